// The equip road in stage play, played with a finger against the devserver over HTTP: an
// account with empty slots, a normal weapon dragged from the board onto the first slot
// starts the fight; an ego weapon dragged over it takes the old one's place on the lane,
// and the old one lies where the ego weapon was. The lane's monsters lose HP faster.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/Scene_Game.h"
#include "battle/BattleRandom.h"
#include "battle/Hero.h"
#include "battle/HeroManager.h"
#include "battle/Monster.h"
#include "battle/MonsterManager.h"
#include "battle/Status.h"
#include "engine/base/Random.h"
#include "engine/frame/Time.h"
#include "engine/ui/ScreenSpace.h"
#include "fixtures/TitleRoad.h"
#include "tables/_104_enemy.h"
#include "tables/_105_stage.h"
#include "weapons/board/UICom_Formation_Slot.h"
#include "weapons/board/UICom_Main_Merge_Slot.h"
#include "weapons/board/UIPanel_Formation.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace {

using namespace testing_support;
using engine::Vec2;
namespace tap = engine::ui::test;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWindowFrames = 300;
constexpr int32_t kEgoKey = 103101;

WeaponData& Weapons() {
    return GameData::Instance().pWeaponData();
}

class EquipRoad : public TitleRoad {
protected:
    void SetUp() override {
        serverArgs = {"--seed", "5"};
        TitleRoad::SetUp();
    }

    static UIPanel_Formation* Bar() {
        return Shown(EUIPanelType::Formation) ? Panel<UIPanel_Formation>(EUIPanelType::Formation) : nullptr;
    }
    static std::shared_ptr<WeaponInfo> Equipped(int32_t i) { return Weapons().GetEquip(i)->pWeapon(); }
    static Hero* HeroOf(int32_t slot) {
        HeroManager* heroes = HeroManager::Instance();
        return heroes ? heroes->GetPlayer_WithEquipIndex(slot) : nullptr;
    }
    static bool Playing() {
        Scene_Game* scene = Scene_Game::Find();
        return scene && scene->pFsm().GetCurrentState() &&
               scene->pFsm().GetCurrentStateID() == EGameState::Stage_Play;
    }
    static Vec2 Screen(UICom_Formation_Slot* slot) { return tap::ScreenPointOf(slot->gameObject()); }

    // A board weapon held, carried onto the slot and let go there.
    void DropOnSlot(const std::shared_ptr<WeaponInfo>& w, int32_t slot) {
        ASSERT_NE(Board()->GetSlot(w), nullptr);
        ASSERT_TRUE(Run([] { return !Shown(EUIPanelType::StageClear) && !Shown(EUIPanelType::StageJump); }));
        tap::Drag(ScreenOf(w), Screen(Bar()->GetSlot(slot)), 8, 0);
        driver.RunFrames(11);
    }

    // HP the lane's monsters (the portal among them) lost this frame: each one's drop since
    // the last look (a monster taken again from the pool comes back whole and counts from there).
    int64_t Lost() {
        int64_t lost = 0;
        MonsterManager* monsters = MonsterManager::Instance();
        if (!monsters) return 0;
        for (Monster* m : monsters->pMonsters()) {
            if (!m) continue;
            const int64_t hp = m->pStatus()->_hp;
            auto [it, fresh] = _seen.try_emplace(m, hp);
            if (!fresh && hp < it->second) lost += it->second - hp;
            it->second = hp;
        }
        return lost;
    }

    struct Window {
        int64_t lost = 0;
        double seconds = 0;
        double Rate() const { return seconds > 0 ? static_cast<double>(lost) / seconds : 0; }
    };
    // From the hero's first hit on, 300 game frames with the battle's randomness seeded.
    Window Measure(int32_t stage) {
        Window w;
        Lost();
        double waited = 0;
        while (waited < 30 && Lost() == 0) {
            driver.RunFrame(kFrame);
            waited += static_cast<double>(engine::Time::deltaTime());
        }
        EXPECT_LT(waited, 30) << "the hero never reached the monsters";
        engine::random::Seed(21);
        BattleRandom::Seed(21);
        for (int n = 0; n < kWindowFrames; ++n) {
            driver.RunFrame(kFrame);
            w.lost += Lost();
            w.seconds += static_cast<double>(engine::Time::deltaTime());
        }
        EXPECT_EQ(GameData::Instance().GetStageCur(), stage) << "the lane changed under the measure";
        EXPECT_TRUE(Playing());
        return w;
    }

    nlohmann::json ServerWeapons() const { return ServerAccount()["features"]["weapon"]; }

private:
    std::unordered_map<const Monster*, int64_t> _seen;
};

TEST_F(EquipRoad, ANormalWeaponStartsTheFightAndAnEgoWeaponDroppedOverItStrikesHarder) {
    // Empty slots: one normal weapon of index 0 and one ego weapon on the board.
    ASSERT_NO_FATAL_FAILURE(Control("clear_weapons", ThisDevice()));
    ASSERT_NO_FATAL_FAILURE(Control("grant_normal_weapon", ThisDevice({{"index", "0"}})));
    ASSERT_NO_FATAL_FAILURE(Control("grant_ego_weapon", ThisDevice({{"key", std::to_string(kEgoKey)}})));
    engine::random::Seed(21);
    ASSERT_NO_FATAL_FAILURE(StartTitle());
    ASSERT_TRUE(Play(InGameEnter, 30)) << testing::PrintToString(boxes);
    ASSERT_TRUE(Run([] { return Board() && Board()->pIsMergeAreaReady() && Bar(); }));
    ASSERT_NO_FATAL_FAILURE(PastTheNotice());
    Idle(0.3);

    // Both heroes meet the same lane: the portal and one stage-1 monster a wave, too tough
    // to fall in the measure and too weak to fell either hero, so the rate is the weapon's.
    auto* stage = _105_stage::GetItem(1);
    ASSERT_NE(stage, nullptr);
    stage->_mon_count_min = {1, 0, 0};
    stage->_mon_count_max = {1, 0, 0};
    for (int32_t key : stage->_mon) {
        if (key == 0) continue;
        // The last kind listed also sets the portal's HP.
        auto* monster = _104_enemy::GetItem(key);
        ASSERT_NE(monster, nullptr) << key;
        monster->_hp = 1'000'000;
        monster->_attack = 1;
        monster->_attack_ratio = 0;
    }

    // The game waits for a first weapon before any stage.
    ASSERT_TRUE(InGameEnter());
    ASSERT_EQ(WeaponManager::GetTeamAttPower(), 0);
    ASSERT_EQ(Weapons().pWeapons().size(), 2u);
    std::shared_ptr<WeaponInfo> normal, ego;
    for (const auto& w : Weapons().pWeapons())
        (w->GetWeaponType() == Table_Enums::EWeaponType::Normal ? normal : ego) = w;
    ASSERT_TRUE(normal && ego);
    ASSERT_EQ(normal->GetIndex(), 0);
    auto egoInfo = std::dynamic_pointer_cast<WeaponInfo_Ego>(ego);
    ASSERT_NE(egoInfo, nullptr);

    ASSERT_NO_FATAL_FAILURE(DropOnSlot(normal, 0));
    ASSERT_TRUE(Run([&] { return Equipped(0) == normal; })) << testing::PrintToString(boxes);
    const int64_t power = WeaponManager::GetTeamAttPower();
    EXPECT_GT(power, 0);
    EXPECT_EQ(Bar()->GetSlot(0)->pWeapon(), normal);
    ASSERT_TRUE(Run([] { return Playing() && HeroOf(0) != nullptr; }, false, 10));
    Hero* hero = HeroOf(0);
    EXPECT_EQ(hero->pWeapon(), normal);

    const int32_t stageCur = GameData::Instance().GetStageCur();
    const Window first = Measure(stageCur);
    ASSERT_GT(first.lost, 0);
    ASSERT_FALSE(hero->IsDied());

    // The ego weapon over it; its hero's HP percent is followed up to the server's answer.
    const Vec2 egoWas = ego->pPos();
    float percent = hero->pStatus()->pHpPercent();
    ASSERT_LT(percent, 1.0f) << "the monsters never touched the first hero";
    ASSERT_NO_FATAL_FAILURE(DropOnSlot(ego, 0));
    ASSERT_TRUE(Run([&] {
        if (Equipped(0) == ego) return true;
        if (Hero* h = HeroOf(0)) percent = h->pStatus()->pHpPercent();
        return false;
    })) << testing::PrintToString(boxes);
    ASSERT_EQ(HeroOf(0), hero) << "the slot's hero is re-armed";
    EXPECT_EQ(hero->pWeapon(), ego);
    EXPECT_LE(hero->pStatus()->pHpPercent(), percent);
    EXPECT_GT(hero->pStatus()->_hp, 0);
    EXPECT_EQ(Bar()->GetSlot(0)->pWeapon(), ego);
    EXPECT_GT(WeaponManager::GetTeamAttPower(), power);

    // The old weapon lies on the board where the ego weapon was.
    EXPECT_EQ(normal->pEquipIndex(), -1);
    EXPECT_EQ(normal->pPos(), egoWas);
    ASSERT_TRUE(Run([&] {
        UICom_Main_Merge_Slot* s = Board()->GetSlot(normal);
        return s && s->gameObject()->activeSelf() && s->gameObject()->localPosition().xy() == egoWas;
    }));
    EXPECT_EQ(Board()->GetSlot(ego), nullptr);

    const Window second = Measure(stageCur);
    std::cout << "[ equip road ] monsters lost " << first.Rate() << " HP/s to the normal hero, "
              << second.Rate() << " HP/s to the ego hero\n";
    EXPECT_GT(second.Rate(), first.Rate() * 2);
    EXPECT_FALSE(hero->IsDied());

    // After a flush the server holds the same: the ego weapon's id in slot 0, the normal
    // weapon back on the board.
    std::optional<int32_t> flushed;
    WebClient::Instance()->SyncInfos([&](int32_t r) { flushed = r; }, false);
    ASSERT_TRUE(Run([&] { return flushed.has_value(); }));
    ASSERT_EQ(*flushed, 1);
    const nlohmann::json held = ServerWeapons();
    EXPECT_EQ(held["equip"][0]["is_equip"], false) << held.dump();
    EXPECT_EQ(held["normal"][0], 1) << held.dump();
    bool found = false;
    for (const auto& e : held["ego"]) {
        if (e["id"] != egoInfo->GetServerID()) continue;
        found = true;
        EXPECT_EQ(e["equip_index"], 0) << e.dump();
    }
    EXPECT_TRUE(found) << held.dump();
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
}

}  // namespace
