// Making and merging played as a player from a new account: the title up to the game
// scene, presses on the anvil, drags and double taps on the board, the new-weapon reveal,
// all against the devserver over HTTP, and then a fresh start that must find the same
// board and quartz on the server.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/frame/Time.h"
#include "fixtures/BoardRoad.h"
#include "guild/GuildData.h"
#include "progression/AbilityData.h"
#include "quests/QuestData.h"
#include "state/SyncInfo.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UIPanel_Weapon_NewItem.h"

namespace {

using namespace testing_support;
using Table_Enums::EWeaponType;
namespace tap = engine::ui::test;

constexpr int32_t kDailyProduction = 127007;  // bundled: 10 makes

// What the server keeps of a board: normal weapons by index, ego weapons by key and id.
using Held = std::multiset<std::pair<int32_t, int64_t>>;
Held HeldOf(const std::vector<std::shared_ptr<WeaponInfo>>& list) {
    Held held;
    for (const auto& w : list) {
        if (w->GetWeaponType() == EWeaponType::Normal)
            held.emplace(w->GetIndex(), -1);
        else if (auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(w))
            held.emplace(ego->GetKey(), ego->GetServerID());
    }
    return held;
}

class MergeRoadTest : public BoardRoad {
protected:
    void SetUp() override {
        BoardRoad::SetUp();
        serverArgs = {"--seed", "7"};
        ASSERT_NO_FATAL_FAILURE(Fresh("merge-road"));
    }

    void DoubleTap(const std::shared_ptr<WeaponInfo>& w) {
        for (int n = 0; n < 2; ++n) {
            tap::TapScreen(ScreenOf(w));
            driver.RunFrame(0.01f);
            driver.RunFrame(0.05f);
        }
    }
    // Every pair below index 8 merged on the client by dragging one onto the other.
    void MergeLocally() {
        for (int guard = 0; guard < 200; ++guard) {
            if (!Pair(0, kLastNormalIndex)) return;
            ASSERT_NO_FATAL_FAILURE(MergeOnePair());
        }
        FAIL() << "pairs never ran out";
    }
    // Every quest's key and progress, as the client counts them; without the stage and
    // box quests when asked, which the fight on the way back in may advance.
    static std::vector<std::pair<int32_t, int32_t>> QuestProgress(bool withStages = true) {
        QuestData& quests = GameData::Instance().pQuestData();
        std::vector<std::pair<int32_t, int32_t>> out;
        auto add = [&](const auto& q) {
            const auto type = q->_tableInfo->_type;
            if (withStages ||
                (type != Table_Enums::EQuestType::Stage_Clear &&
                 type != Table_Enums::EQuestType::Stage_Best && type != Table_Enums::EQuestType::Box_Get))
                out.emplace_back(q->_tableInfo->_key, q->_progress);
        };
        for (auto group : {Table_Enums::EQuestGroup::Daily, Table_Enums::EQuestGroup::Weekly})
            for (const auto& q : *quests.GetRepeatQuests(group)) add(q);
        for (const auto& a : quests.pAchievements()) add(a);
        return out;
    }
    static int32_t DailyProgress(int32_t key) {
        for (const auto& q :
             *GameData::Instance().pQuestData().GetRepeatQuests(Table_Enums::EQuestGroup::Daily))
            if (q->_tableInfo->_key == key) return q->_progress;
        return -1;
    }
};

TEST_F(MergeRoadTest, MakeAndMergeUpToAnEgoWeaponAndFindItAllOnTheServerAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(FillMakerAndRestart(20));
    SyncData& sync = GameData::Instance().pSyncData();
    ASSERT_TRUE(sync.GetLastSyncInfo()->_norWeaponChanges.empty());

    // Twenty presses on the anvil, each taking one from the stock (which refills on the
    // maker's clock meanwhile); a full board is merged down first.
    std::vector<int32_t> made;
    for (int n = 0; n < 20; ++n) {
        if (WeaponManager::GetNorWeaponCount() >= Weapons().GetHaveMax()) {
            ASSERT_NO_FATAL_FAILURE(MergeOnePair());
        }
        int32_t index = -1;
        ASSERT_NO_FATAL_FAILURE(Make(index)) << n;
        made.push_back(index);
    }
    std::vector<int32_t> makeCodes;
    for (int32_t code : sync.GetLastSyncInfo()->_norWeaponChanges)
        if (code < 10) makeCodes.push_back(code);
    EXPECT_EQ(makeCodes, made) << "one code per make, its index";
    EXPECT_EQ(DailyProgress(kDailyProduction), 10) << "twenty makes fill the daily quest of ten";

    ASSERT_NO_FATAL_FAILURE(MergeLocally());

    // Climbing to index 8 from twenty makes would need hundreds more, and minutes of the
    // maker's clock: the server grants the upper rungs, the next start brings them.
    // The fight would go on clearing stages, and counting them, while the progress is
    // flushed: game time stands still until the restart (the world's reset starts it again).
    // The way back in may clear a stage or drop a box too (a slow machine stays away
    // longer), so those quests are left out of the comparison. What the board held goes first: the
    // stage rewards dropped on it while merging depend on the machine's pace, and could
    // leave no room for the grants.
    engine::Time::SetTimeScale(0);
    const auto counted = QuestProgress(false);
    ASSERT_NO_FATAL_FAILURE(Restart([this] {
        Control("clear_weapons", ThisDevice({{"board", "1"}}));
        Control("grant_normal_weapon", ThisDevice({{"index", "7"}, {"count", "2"}}));
        Control("grant_normal_weapon", ThisDevice({{"index", "8"}, {"count", "3"}}));
    }));
    EXPECT_EQ(QuestProgress(false), counted) << "the server keeps the quest progress it was sent";
    EXPECT_EQ(DailyProgress(kDailyProduction), 10);
    ASSERT_NO_FATAL_FAILURE(MergeLocally());  // the 7s make an 8

    // The 8s go through the server, one pair after the other, until a pair of 9 stands.
    for (int guard = 0; guard < 4 && !Pair(9, 10); ++guard) {
        auto eights = Pair(kLastNormalIndex, kLastNormalIndex + 1);
        ASSERT_TRUE(eights) << "no pair of 8 left";
        const size_t asked = Count(Requests(), "/merge_last_nor_weapon");
        DragOnto(eights->first, eights->second);
        ASSERT_TRUE(Run([&] { return !OnBoard(eights->first) && !OnBoard(eights->second); }))
            << testing::PrintToString(boxes);
        EXPECT_EQ(Count(Requests(), "/merge_last_nor_weapon"), asked + 1);
        Idle(0.3);
    }
    auto nines = Pair(9, 10);
    ASSERT_TRUE(nines) << "the server's draws gave no pair of 9";
    const auto nine1 = nines->first;
    const auto nine2 = nines->second;

    // Refused once: both come back to the board as they were, and no guild points.
    Control("fail",
            {{"key", "/merge_ego_weapon"}, {"mode", "game_status"}, {"status", "-1"}, {"count", "1"}});
    const int64_t guild = GameData::Instance().pGuildData().pGuildExp();
    const int64_t quartzBefore = GameData::Instance().GetQuartz();
    DoubleTap(nine1);
    ASSERT_TRUE(Run([this] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), TableManager::GetString(99101362));
    ASSERT_NO_FATAL_FAILURE(AnswerBox());
    ASSERT_TRUE(Run([&] { return Settled(nine1) && Settled(nine2); }));
    EXPECT_TRUE(OnBoard(nine1) && OnBoard(nine2));
    EXPECT_EQ(GameData::Instance().pGuildData().pGuildExp(), guild);
    EXPECT_EQ(GameData::Instance().GetQuartz(), quartzBefore);

    // Again: the ego weapon is revealed first, on real time whatever the game speed.
    Idle(0.5);
    DoubleTap(nine1);
    auto* reveal = Panel<UIPanel_Weapon_NewItem>(EUIPanelType::WeaponNewItem);
    ASSERT_TRUE(Run([&] {
        reveal = Panel<UIPanel_Weapon_NewItem>(EUIPanelType::WeaponNewItem);
        return reveal && reveal->IsShow();
    })) << testing::PrintToString(boxes);
    EXPECT_FALSE(OnBoard(nine1) || OnBoard(nine2));
    const auto ego = Weapons().pWeapons().back();
    ASSERT_NE(ego->GetWeaponType(), EWeaponType::Normal);
    EXPECT_EQ(SlotOf(ego), nullptr) << "the reveal shows it first";
    // Its waits add up to 6.1 s: one second at the normal speed, the rest with the game
    // stopped.
    driver.RunFor(1.0, 0.05f);
    EXPECT_FALSE(reveal->pIsFinished());
    EXPECT_FALSE(Visible(reveal->_gbjBtnClose.Get()));
    engine::Time::SetTimeScale(0);
    driver.RunFor(5.3, 0.05f);
    EXPECT_TRUE(reveal->pIsFinished());
    engine::Time::SetTimeScale(1);
    ASSERT_TRUE(Visible(reveal->_gbjBtnClose.Get()));
    EXPECT_TRUE(Visible(reveal->_gbjBtnDetail.Get()));
    tap::Tap(reveal->_gbjBtnClose.Get());
    ASSERT_TRUE(Run([&] { return !reveal->IsShow(); }));
    ASSERT_NE(SlotOf(ego), nullptr);
    EXPECT_TRUE(Visible(SlotOf(ego)->gameObject()));

    // A fresh start finds on the server what the board held.
    const Held board = HeldOf(Weapons().pWeapons());
    const int64_t quartz = GameData::Instance().GetQuartz();
    EXPECT_GT(quartz, 0);
    const auto quests = QuestProgress();
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(HeldOf(Weapons().pWeapons()), board);
    EXPECT_EQ(GameData::Instance().GetQuartz(), quartz);
    EXPECT_EQ(QuestProgress(), quests);
    EXPECT_EQ(Board()->pSlots().size(), Weapons().pWeapons().size());
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
}

}  // namespace
