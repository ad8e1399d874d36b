// Evolution and skill reinforce of weapons in the party, in stage play against the
// devserver: the slot's hero leaves and comes back armed with the new weapon, every slot's
// block stays what a full stats refresh makes, and the server keeps what the client shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Scene_Game.h"
#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/Status.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "fixtures/MessageCount.h"
#include "fixtures/TitleRoad.h"
#include "quests/ContentsLockData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UICom_Weapon_Detail_Stats.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"
#include "weapons/screens/UIPanel_Weapon_Skill_Reinforce.h"

namespace {

using namespace testing_support;
using EgoPtr = std::shared_ptr<WeaponInfo_Ego>;
using ObserverSystem::EType;

// What the battle reads of a block.
struct Block {
    // Order matters: the four computed stats, then the reinforce rate, then the listed float
    // fields. Two blocks compare position by position.
    std::vector<double> values;
    // Equality is exact, with no tolerance, so a refresh has to reproduce the same doubles and not
    // merely close ones.
    bool operator==(const Block&) const = default;
};
// Copies the numbers out of the live Status, so a block read earlier keeps its values while the
// game goes on changing the slot.
Block Read(const Status& s) {
    Block b;
    b.values = {static_cast<double>(s.pAtt_Cal()), static_cast<double>(s.pDef_Cal()),
                static_cast<double>(s.pHpMax_Cal()), static_cast<double>(s.pMpMax_Cal()), s._reinforceRate};
// Expands once per entry of STATUS_FLOAT_FIELDS and ignores the second argument. A field added to
// that list is compared here without a change to this function.
#define READ_FLOAT(field, prop) b.values.push_back(s.field);
    STATUS_FLOAT_FIELDS(READ_FLOAT)
#undef READ_FLOAT
    return b;
}

// The heroes that despawned, in order.
class HeroDespawns : public ObserverSystem::Listener {
public:
    // Listening lasts as long as the object: registered here, removed in the destructor. Create it
    // right before the action under test, or earlier despawns are counted too.
    HeroDespawns() { ObserverSystem::Handler::RegListner(this, EType::OnHeroDespawn); }
    ~HeroDespawns() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        // The pointers serve for comparing addresses. Nothing here keeps the heroes alive, so do
        // not read through them later.
        if (const auto* m = msg.As<ObserverSystem::Msg::OnHeroDespawn>()) heroes.push_back(m->_hero);
    }
    std::vector<const Hero*> heroes;
};

// The tests set up the account on the server through Control first and call EnterGame afterwards,
// so the client starts its session with the granted weapons and currencies.
class EgoGrowthParty : public TitleRoad {
protected:
    // Goes from the title into a running stage and past the notice. A failed ASSERT leaves just
    // this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void EnterGame() {
        ASSERT_NO_FATAL_FAILURE(StartTitle());
        ASSERT_TRUE(Play(InGameEnter, 30)) << testing::PrintToString(boxes);
        ASSERT_TRUE(
            Run([] { return Scene_Game::Find() && Scene_Game::Find()->IsStagePlaying(); }, false, 10));
        ASSERT_NO_FATAL_FAILURE(PastTheNotice());
    }
    // The key goes in front of the optional fields. The tests rely on ids rising in the order of
    // the grants: the new account's weapon is 1, so the first grant is 2, the next 3.
    void Grant(const std::string& key, engine::net::FormFields more = {}) {
        more.insert(more.begin(), {"key", key});
        ASSERT_NO_FATAL_FAILURE(Control("grant_ego_weapon", ThisDevice(std::move(more))));
    }
    void SetCurrency(const std::string& name, int64_t value) {
        ASSERT_NO_FATAL_FAILURE(
            Control("set_currency", ThisDevice({{"currency", name}, {"value", std::to_string(value)}})));
    }
    static GameData& Game() { return GameData::Instance(); }
    static WeaponData& Weapons() { return Game().pWeaponData(); }
    // Null means either that there is no HeroManager or that the slot has no hero at the moment.
    static Hero* HeroOf(int32_t slot) {
        HeroManager* heroes = HeroManager::Instance();
        return heroes ? heroes->GetPlayer_WithEquipIndex(slot) : nullptr;
    }
    // Looks on the board first and then in the slots, because an equipped weapon must be found as
    // well. The cast skips normal weapons and empty slots. Null means the client holds no ego
    // weapon with this id, which is how the tests see that a material was used up.
    static EgoPtr Ego(int64_t id) {
        for (const auto& w : Weapons().pWeapons())
            if (auto e = std::dynamic_pointer_cast<WeaponInfo_Ego>(w); e && e->GetServerID() == id) return e;
        for (const auto& slot : Weapons().pEquips())
            if (auto e = std::dynamic_pointer_cast<WeaponInfo_Ego>(slot.pWeapon());
                e && e->GetServerID() == id)
                return e;
        return nullptr;
    }
    // One block per equip slot, in slot order, as copies that can be held against a later reading.
    static std::vector<Block> Slots() {
        std::vector<Block> blocks;
        for (auto& slot : Weapons().pEquips()) blocks.push_back(Read(slot.pStatus()));
        return blocks;
    }
    // Takes a new account from ServerAccount at each call. The nullptr returned for an unknown id
    // becomes a JSON null, so results can be compared with nullptr or tested with is_null.
    nlohmann::json ServerEgo(int64_t id) const {
        const nlohmann::json account = ServerAccount();
        for (const auto& e : account["features"]["weapon"]["ego"])
            if (e["id"] == id) return e;
        return nullptr;
    }
    // A missing currency gives -1, so it cannot pass for a balance of 0.
    int64_t ServerAsset(const char* name) const {
        return ServerAccount()["features"]["weapon"]["asset"].value(name, int64_t{-1});
    }
};

TEST_F(EgoGrowthParty, AnEvolvedWeaponTakesItsFirstMaterialsSlotAndItsHeroComesBackArmed) {
    // Slot 0: the new account's weapon (id 1). Slot 2 opened for the first material.
    // Its gold level unlocks passives that reach every slot.
    ASSERT_NO_FATAL_FAILURE(Control("set_stage", ThisDevice({{"cur", "100"}, {"best", "100"}})));
    ASSERT_NO_FATAL_FAILURE(Control("set_weapon_slots", ThisDevice({{"lock_2", "0"}})));
    // Skill level 3 and gold level 40 are given to the first material alone, so finding them on
    // the evolved weapon shows which of the two it took them from.
    ASSERT_NO_FATAL_FAILURE(Grant(
        "103105", {{"reinforce", "20"}, {"slot", "2"}, {"skill_level", "3"}, {"gold_level", "40"}}));  // 2
    ASSERT_NO_FATAL_FAILURE(Grant("103105", {{"reinforce", "20"}}));                                   // 3
    // Reinforce 19 instead of 20 makes this the material that the client has to refuse.
    ASSERT_NO_FATAL_FAILURE(Grant("103105", {{"reinforce", "19"}}));                                   // 4
    // 150 is enough for one evolution at 100 and leaves 50, a balance that differs from both the
    // start and zero.
    ASSERT_NO_FATAL_FAILURE(SetCurrency("weapon_stone_1", 150));
    ASSERT_NO_FATAL_FAILURE(SetCurrency("obsidian", 150));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    const EgoPtr material_1 = Ego(2), material_2 = Ego(3);
    // Weapon 4 is checked here too, so the refusal below cannot come from a missing weapon.
    ASSERT_TRUE(material_1 && material_2 && Ego(4));
    ASSERT_EQ(material_1->pEquipIndex(), 2);
    ASSERT_NE(HeroOf(2), nullptr);

    // One of them at 19: refused here, nothing sent.
    const size_t requests = Requests().size();
    // An optional around a pointer tells a callback that has not run from one that ran with null,
    // the sign of a refusal.
    std::optional<EgoPtr> refused;
    WeaponManager::DoEvolution(material_1, Ego(4), [&](EgoPtr w) { refused = w; });
    // No Run in between: the refusal has to reach the callback before DoEvolution returns.
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(*refused, nullptr);
    EXPECT_TRUE(Log().Contains("DoEvolution Error 3"));
    // Gives a request sent by mistake the time to show up before the count is compared.
    Idle(0.3);
    EXPECT_EQ(Requests().size(), requests);

    // Both listeners start after the refused attempt and before the real one, so what they record
    // belongs to this evolution.
    testing_support::MessageLog events{EType::OnWeaponEquip, EType::OnWeaponEvolution};
    HeroDespawns despawns;
    const Hero* before = HeroOf(2);
    ASSERT_NE(before, nullptr);
    std::optional<EgoPtr> result;
    // Copied inside the callback. An event sent after the callback is missing here but present in
    // events.heard, and that difference proves the order.
    std::vector<EType> heardAtResult;
    bool heroGoneWhileEquipping = false;
    WeaponManager::DoEvolution(material_1, material_2, [&](EgoPtr w) {
        result = w;
        heardAtResult = events.heard;
    });
    // The condition also does the observing: the empty slot exists just between two answers and
    // can be seen only while the run is polling.
    ASSERT_TRUE(Run([&] {
        // Between the evolution's answer and the equip's: the slot is empty, its hero gone.
        if (!Weapons().GetEquip(2)->pWeapon() && !HeroOf(2)) heroGoneWhileEquipping = true;
        return result.has_value();
    }));
    const EgoPtr weapon = *result;
    ASSERT_NE(weapon, nullptr);
    EXPECT_TRUE(heroGoneWhileEquipping);
    // Only the slot's own hero goes, once; the fight may take others of its own accord.
    EXPECT_EQ(std::count(despawns.heroes.begin(), despawns.heroes.end(), before), 1);
    EXPECT_EQ(weapon->GetKey(), 103155);
    EXPECT_EQ(weapon->GetWeaponType(), Table_Enums::EWeaponType::SuperEgo);
    EXPECT_EQ(weapon->GetSkillLevel(), 3);
    EXPECT_EQ(weapon->GetLevelGold(), 40);
    // The link is checked from both ends, slot to weapon and weapon to slot index, then from the
    // hero to the weapon.
    EXPECT_EQ(Weapons().GetEquip(2)->pWeapon(), weapon);
    EXPECT_EQ(weapon->pEquipIndex(), 2);
    ASSERT_NE(HeroOf(2), nullptr);
    EXPECT_EQ(HeroOf(2)->pWeapon(), weapon);
    // The callback, then the event, both after the equip's answer.
    EXPECT_EQ(heardAtResult, (std::vector<EType>{EType::OnWeaponEquip}));
    EXPECT_EQ(events.heard, (std::vector<EType>{EType::OnWeaponEquip, EType::OnWeaponEvolution}));
    EXPECT_TRUE(Requests().size() >= 2 && Requests().back() == "/equip_weapon")
        << testing::PrintToString(Requests());

    // The blocks as a full refresh makes them: no buff of the first material stays behind.
    const std::vector<Block> kept = Slots();
    WeaponManager::RefreshAll(true);
    EXPECT_EQ(Slots(), kept);

    // Both currencies fell by 100 on both sides; the materials are gone on both.
    EXPECT_EQ(Game().GetWeaponStone_1(), 50);
    EXPECT_EQ(Game().GetObsidian(), 50);
    EXPECT_EQ(ServerAsset("weapon_stone_1"), 50);
    EXPECT_EQ(ServerAsset("obsidian"), 50);
    EXPECT_EQ(Ego(2), nullptr);
    EXPECT_EQ(Ego(3), nullptr);
    EXPECT_EQ(ServerEgo(2), nullptr);
    EXPECT_EQ(ServerEgo(3), nullptr);
    // Looked up by the id the client's weapon carries, so client and server must agree on the
    // identity of the new weapon as well as on its values.
    const nlohmann::json stored = ServerEgo(weapon->GetServerID());
    ASSERT_FALSE(stored.is_null());
    EXPECT_EQ(stored["equip_index"], 2);
    EXPECT_EQ(stored["weapon_key"], 103155);
    EXPECT_TRUE(Weapons().pDicCollection().contains(103155));
}

TEST_F(EgoGrowthParty, AnEquippedWeaponsHeroUsesItsNewSkillLevelAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Control("set_weapon_slots", ThisDevice({{"lock_1", "0"}})));
    ASSERT_NO_FATAL_FAILURE(Grant("103201", {{"skill_level", "9"}, {"slot", "1"}}));  // 2
    ASSERT_NO_FATAL_FAILURE(Grant("103202"));                                         // 3
    ASSERT_NO_FATAL_FAILURE(Grant("103201"));                                         // 4
    ASSERT_NO_FATAL_FAILURE(Grant("103202"));                                         // 5
    ASSERT_NO_FATAL_FAILURE(SetCurrency("obsidian", 1000));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    const EgoPtr weapon = Ego(2);
    ASSERT_NE(weapon, nullptr);
    Hero* hero = HeroOf(1);
    ASSERT_NE(hero, nullptr);
    const auto* row = weapon->pTableInfo();
    // Fixes the starting point at level 9. Without it the later checks could not show that the
    // hero's skill row changed.
    ASSERT_EQ(hero->pActiveLevelInfo(), TableManager::GetSkillLevel(row->_active, 9));

    // Runs one reinforce to its answer. False stands for a refusal, and a callback that does not
    // come also gives false but fails the EXPECT, so the two can be told apart.
    const auto ask = [&](std::vector<EgoPtr> materials) {
        std::optional<bool> ok;
        WeaponManager::DoSkillReinforce(weapon, materials, [&](bool r) { ok = r; });
        EXPECT_TRUE(Run([&] { return ok.has_value(); }));
        return ok.value_or(false);
    };
    // 9 -> 10 with one material: global value 101600.
    ASSERT_TRUE(ask({Ego(3)}));
    EXPECT_EQ(weapon->GetSkillLevel(), 10);
    // The hero is asked for again, so the check holds whether the reinforce kept the hero or
    // replaced it.
    EXPECT_EQ(HeroOf(1)->pActiveLevelInfo(), TableManager::GetSkillLevel(row->_active, 10));
    EXPECT_EQ(Game().GetObsidian(), 900);
    // From 10 one material gains nothing: refused here.
    EXPECT_FALSE(ask({Ego(4)}));
    EXPECT_TRUE(Log().Contains("DoReinforce Error 6"));
    // 10 -> 11 with two: global value 101601.
    ASSERT_TRUE(ask({Ego(4), Ego(5)}));
    EXPECT_EQ(weapon->GetSkillLevel(), 11);
    EXPECT_EQ(HeroOf(1)->pActiveLevelInfo(), TableManager::GetSkillLevel(row->_active, 11));
    EXPECT_EQ(Game().GetObsidian(), 790);
    EXPECT_EQ(ServerAsset("obsidian"), 790);
    EXPECT_EQ(ServerEgo(2)["skill_level"], 11);
    for (int64_t id : {3, 4, 5}) {
        EXPECT_EQ(Ego(id), nullptr) << id;
        EXPECT_EQ(ServerEgo(id), nullptr) << id;
    }
}

}  // namespace

namespace {

// Drives the same reinforce through taps, from level 19 to 20, where the detail screen leads to
// the super variant of the reinforce screen.
TEST_F(EgoGrowthParty, TheSuperSkillScreenArmsTheEquippedHeroWithTheLevelItReached) {
    ASSERT_NO_FATAL_FAILURE(Control("set_weapon_slots", ThisDevice({{"lock_1", "0"}})));
    ASSERT_NO_FATAL_FAILURE(Grant("103201", {{"skill_level", "19"}, {"slot", "1"}}));  // 2
    ASSERT_NO_FATAL_FAILURE(Grant("103202"));                                          // 3
    ASSERT_NO_FATAL_FAILURE(Grant("103201"));                                          // 4
    ASSERT_NO_FATAL_FAILURE(SetCurrency("obsidian", 100000));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    const EgoPtr weapon = Ego(2);
    ASSERT_NE(weapon, nullptr);
    const int32_t active = weapon->pTableInfo()->_active;
    ASSERT_EQ(HeroOf(1)->pActiveLevelInfo(), TableManager::GetSkillLevel(active, 19));
    // Set straight in the client's data, so the skill button can be used without playing up to the
    // point that unlocks it.
    Game().pContentsLockData()._dicLock[ContentsLockData::ELockType::_weaponDetail_skillLvUp] = false;

    // From the detail screen through the skill section's button, both materials and the question.
    auto* detail = weapon_detail::OpenDetail(EUIPanelType::WeaponDetail, weapon, false, false);
    ASSERT_NE(detail, nullptr);
    Idle(0.5);
    Tap(detail->_activeSkill->_gbjBtnSkillLevelUp.Get(), "skill reinforce");
    ASSERT_TRUE(Run([] { return Shown(EUIPanelType::WeaponSkillReinforce_Super); }));
    auto* screen = Panel<UIPanel_Weapon_Skill_Reinforce_Super>(EUIPanelType::WeaponSkillReinforce_Super);
    ASSERT_NE(screen, nullptr);
    Idle(0.3);
    // Empty references and inactive rows are passed over. The pause lets one tap take effect
    // before the next, and the two materials granted above must both end up registered.
    for (auto& ref : screen->_materials)
        if (auto* row = ref.Get(); row && row->gameObject()->activeSelf()) {
            Tap(row->pGbj(), "material");
            Idle(0.2);
        }
    ASSERT_EQ(screen->_registeds.size(), 2u);
    Tap(screen->_gbjBtnReinforce.Get(), "reinforce");
    // The button brings up a question first, and the reinforce goes ahead once the box is
    // answered.
    ASSERT_TRUE(Run([&] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), TableManager::GetString(UIPanel_Weapon_Skill_Reinforce::kTextAsk));
    ASSERT_NO_FATAL_FAILURE(AnswerBox());
    // The screen hands the test no callback, so the weapon's own level is what tells that the
    // answer has arrived.
    ASSERT_TRUE(Run([&] { return weapon->GetSkillLevel() == 20; }));
    ASSERT_NE(HeroOf(1), nullptr);
    EXPECT_EQ(HeroOf(1)->pActiveLevelInfo(), TableManager::GetSkillLevel(active, 20));
    EXPECT_EQ(ServerEgo(2)["skill_level"], 20);
    EXPECT_EQ(ServerEgo(3), nullptr);
    EXPECT_EQ(ServerEgo(4), nullptr);
}

}  // namespace
