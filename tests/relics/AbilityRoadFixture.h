/*
 * Brings a devserver account and the client to the same known state, then gives the tests ways to
 * read both sides and compare them. SetUp logs in, seeds the server step by step and downloads
 * last, so the client's data comes from the finished account. The client readers look into
 * GameData, while the server readers fetch the state anew at each call. Requests run through Ask,
 * which drives the loop until the callback answers; message boxes are answered by tapping their
 * buttons.
 */
#pragma once
// The weapon ability roads' account against the devserver: a SuperEgo weapon at reinforce 20
// in slot 0, one at 19 in slot 1, a plain Ego on the board, 200 infinity stones, obsidian,
// the abilities of SeedAbilities and three results a draw; with what both sides hold.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "battle/Status.h"
#include "engine/platform/Device.h"
#include "fixtures/WeaponRoad.h"
#include "progression/AbilityData.h"
#include "relics/ABuff.h"
#include "relics/UIPanel_WeaponAbility_Gacha.h"
#include "relics/WeaponAbilityData.h"
#include "relics/WeaponAbilityInfo.h"
#include "relics/WeaponAbilityManager.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"
#include "tables/_139_ability.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MessageBox.h"
#include "weapons/model/WeaponBuffs.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace ability_road {

using M = WeaponAbilityManager;
constexpr int32_t kSuper20 = 103150;  // Knight SuperEgo weapons of three groups
constexpr int32_t kSuper19 = 103151;
constexpr int32_t kSuperThird = 103153;
constexpr int32_t kPlainEgo = 103101;
constexpr int32_t kAttOn = 139006;
constexpr int32_t kJumping = 139004;
constexpr int32_t kTeamKnight = 139002;
// The keys run without a gap from 139001 to 139022.
constexpr int32_t kAbilityCount = 22;

class AbilityRoad : public testing_support::WeaponRoadTest {
protected:
    // An ASSERT inside a helper ends only that helper, so the calls are wrapped to end SetUp as
    // well.
    void SetUp() override {
        WeaponRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        ASSERT_NO_FATAL_FAILURE(LogIn());
        M::Initialize();
        // Old weapons go first; otherwise a weapon left from before could sit in a slot or be
        // found by key in place of a granted one.
        ASSERT_TRUE(Seed({{"action", "clear_weapons"}}));
        ASSERT_TRUE(Seed({{"action", "set_weapon_slots"}, {"lock_1", "0"}, {"lock_2", "0"}}));
        ASSERT_TRUE(Seed({{"action", "grant_ego_weapon"},
                          {"key", std::to_string(kSuper20)},
                          {"reinforce", "20"},
                          {"slot", "0"}}));
        ASSERT_TRUE(Seed({{"action", "grant_ego_weapon"},
                          {"key", std::to_string(kSuper19)},
                          {"reinforce", "19"},
                          {"slot", "1"}}));
        ASSERT_TRUE(Seed({{"action", "grant_ego_weapon"}, {"key", std::to_string(kPlainEgo)}}));
        ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "infinity_stone"}, {"value", "200"}}));
        ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "obsidian"}, {"value", "100000"}}));
        // Virtual, so a derived fixture can seed other abilities and still have them in the
        // download below.
        ASSERT_NO_FATAL_FAILURE(SeedAbilities());
        ASSERT_TRUE(Seed({{"action", "set_ability_draws"}, {"count", "3"}}));
        // Must stay last: what is seeded after it reaches the client only with another download.
        ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
    }

    // Every ability held at level 2 with exp to spare, so every draw is a duplicate.
    virtual void SeedAbilities() {
        for (int32_t k = 0; k < kAbilityCount; ++k)
            ASSERT_TRUE(Seed({{"action", "grant_ability"},
                              {"key", std::to_string(139001 + k)},
                              {"level", "2"},
                              {"exp", "100"}}));
    }

    static GameData& Game() { return GameData::Instance(); }
    // Looks in the slots first, then on the board, and returns null if neither has the key. Call
    // it again after a new download, as the test does, to get the weapon the client holds now.
    static std::shared_ptr<WeaponInfo_Ego> Ego(int32_t key) {
        WeaponData& w = Game().pWeaponData();
        for (auto& e : w.pEquips())
            if (auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(e.pWeapon());
                ego && ego->GetKey() == key)
                return ego;
        for (auto& weapon : w.pWeapons())
            if (auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(weapon); ego && ego->GetKey() == key)
                return ego;
        return nullptr;
    }
    static M::Ability Ability(int32_t key) { return Game().pWeaponAbilityData().GetAbility(key); }

    using Held = std::map<int32_t, std::pair<int32_t, int32_t>>;  // key -> level, exp
    static Held ClientAbilities() {
        Held held;
        // The collection also lists abilities not held; they are left out so that the map can
        // equal the server's.
        for (const auto& a : Game().pWeaponAbilityData().GetAbilities())
            if (a->GetIsHave()) held[a->pTableInfo()->_key] = {a->GetLevel(), a->GetExp()};
        return held;
    }
    Held ServerAbilities() {
        Held held;
        const nlohmann::json state = ServerState();
        for (const auto& a : state["ability"])
            held[a["data_key"].get<int32_t>()] = {a["level"].get<int32_t>(), a["exp"].get<int32_t>()};
        return held;
    }
    // The server's two ability slots of the ego weapon.
    std::pair<int32_t, int32_t> ServerSlots(int64_t id) {
        const nlohmann::json state = ServerState();
        for (const auto& e : state["ego_weapons"]["array"])
            if (e["id"] == id)
                return {e["ability_data_key_1"].get<int32_t>(), e["ability_data_key_2"].get<int32_t>()};
        // An empty slot reads 0, so -1 in both places means that the server has no weapon with
        // this id.
        return {-1, -1};
    }
    // A name the server doesn't list gives -1, which can't be mistaken for a balance of 0.
    int64_t ServerAsset(const char* name) { return ServerState()["asset"].value(name, int64_t{-1}); }

    template <class Start>
    std::optional<bool> Ask(Start&& start) {
        std::optional<bool> result;
        start([&result](bool ok) { result = ok; });
        // If no callback comes before RunUntil gives up, the result stays empty. It then equals
        // neither true nor false, and a comparison with either one fails.
        RunUntil([&] { return result.has_value(); });
        return result;
    }
    void AnswerBox(bool confirm) {
        auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
        ASSERT_TRUE(box && box->IsShow() && !box->Messages().empty());
        // Time runs before the tap so the box can settle, and again afterwards so its answer can
        // take effect.
        driver.RunFor(0.5, 0.05f);
        engine::ui::test::Tap(confirm ? box->_btnConfirm.Get() : box->_btnCancel.Get());
        driver.RunFor(0.5, 0.05f);
    }
    void CloseBoxes() {
        // Boxes may follow one another, so it closes up to five and returns early once none is
        // showing.
        for (int n = 0; n < 5; ++n) {
            auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
            if (!box || !box->IsShow() || box->Messages().empty()) return;
            driver.RunFor(0.5, 0.05f);
            // A box shows either OK or a confirm button; the tap goes to the one that is active.
            engine::ui::test::Tap(box->_btnOK->activeInHierarchy() ? box->_btnOK.Get()
                                                                   : box->_btnConfirm.Get());
            driver.RunFor(0.5, 0.05f);
        }
    }
    // The parameters the slot's battle buff was built with.
    static std::vector<float> BuffParameters(const WeaponInfo_Ego& ego, int32_t slot) {
        // An empty buff slot or a buff of another class makes the cast null, and the result is an
        // empty list. Check for that before reading an element.
        const auto* buff =
            dynamic_cast<const ABuff_HeroBuff*>(ego.pBuffs().pAbuffs()[static_cast<size_t>(slot)].get());
        return buff ? buff->pParameters() : std::vector<float>{};
    }
    // The first parameter at a level is base plus level times ratio: a base of 0.02 and a ratio of
    // 0.01 give 0.05 at level 3. The key must exist in the table, as the row is used unchecked.
    static float V0(int32_t key, int32_t level) {
        const auto* row = _139_ability::GetItem(key);
        return row->_buff_params[0] + static_cast<float>(level) * row->_params_ratio[0];
    }
};

}  // namespace ability_road
