// The quest window played as a player against the devserver: weapons made and merged by
// taps and drags counted on the daily tab the HUD's quest button opens, a daily take after
// the flush, an achievement take-all of a hundred levels, and a fresh
// start that must find the same quests and currencies on the server.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/UIPanel_HUD.h"
#include "engine/frame/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "fixtures/BoardRoad.h"
#include "quests/QuestData.h"
#include "quests/UIPanel_Quest.h"
#include "quests/UIPanel_Quest_Taken.h"
#include "state/GameData.h"
#include "tables/TableManager.h"

namespace {

using namespace testing_support;
namespace tap = engine::ui::test;
using EQuestGroup = Table_Enums::EQuestGroup;

constexpr int32_t kDailyWeaponUp = 127003;    // bundled: 10 weapon upgrades, not bounded by the server
constexpr int32_t kDailyCompose = 127006;     // bundled: 10 merges
constexpr int32_t kDailyProduction = 127007;  // bundled: gold 1000 at 10 makes
constexpr int32_t kWeeklyMaze = 127009;       // maze clears, which the client cannot make here
constexpr int32_t kAchEndless = 127016;       // stage clears, no last level, 20 a level at first
constexpr int32_t kAchWeaponUp = 127014;      // weapon upgrades, 20 for the first level, 10 more a level
constexpr int32_t kHudQuest = 5;
// Gold and soul already flying to the counters land within this on real time, also with
// the game paused, and each landing is a change the next flush carries.
constexpr double kPickupsLand = 2.0;

class QuestRoadTest : public BoardRoad {
protected:
    void SetUp() override {
        BoardRoad::SetUp();
        serverArgs = {"--seed", "7"};
        ASSERT_NO_FATAL_FAILURE(Fresh("quest-road"));
    }
    static UIPanel_Quest* Window() {
        return Shown(EUIPanelType::Quest) ? Panel<UIPanel_Quest>(EUIPanelType::Quest) : nullptr;
    }
    static UIPanel_Quest_Taken* Popup() {
        return Shown(EUIPanelType::Quest_Taken) ? Panel<UIPanel_Quest_Taken>(EUIPanelType::Quest_Taken)
                                                : nullptr;
    }
    void OpenWindow() {
        auto* hud = Panel<UIPanel_HUD>(EUIPanelType::HUD);
        ASSERT_NE(hud, nullptr);
        tap::Tap(hud->_gbjBtnQuest.Get());
        ASSERT_TRUE(Run([] { return Window() != nullptr; }));
        Idle(0.6);
    }
    static UICom_Quest_Slot_Repeat* DailySlot(int32_t key) {
        for (auto& s : Window()->_daily->_slots)
            if (s && s->gameObject()->activeInHierarchy() && s->pQuest()->_tableInfo->_key == key)
                return s.Get();
        return nullptr;
    }
    static QuestData& Quests() { return GameData::Instance().pQuestData(); }
    // Frames until a request to `path` waits in the queue: what the game does from then on
    // reaches the server behind it.
    void UntilQueued(const std::string& path) {
        ASSERT_TRUE(Run([&] {
            for (const auto& request : WebClient::Instance()->pRequests())
                if (request->_method == path) return true;
            return false;
        })) << path;
    }
    static const QuestData::RepeatQuest* Repeat(EQuestGroup group, int32_t key) {
        for (const auto& q : *Quests().GetRepeatQuests(group))
            if (q->_tableInfo->_key == key) return q.get();
        return nullptr;
    }
    static const QuestData::Achievement* Achievement(int32_t key) {
        for (const auto& a : Quests().pAchievements())
            if (a->_tableInfo->_key == key) return a.get();
        return nullptr;
    }
};

TEST_F(QuestRoadTest, TakesFromTheWindowAgreeWithTheServerAfterAFreshStart) {
    Control("contents_lock",
            ThisDevice({{"content_id", std::to_string(kHudQuest)}, {"lock", "0"}, {"taken", "1"}}));
    // A hundred and fifty levels of stage clears would take hours of fighting.
    Control("quest", ThisDevice({{"data_key", std::to_string(kAchEndless)}, {"progress", "3000"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(FillMakerAndRestart(20));

    // Ten presses on the anvil and two merges by drags; a full board is merged first.
    int merges = 0;
    for (int n = 0; n < 10; ++n) {
        if (WeaponManager::GetNorWeaponCount() >= Weapons().GetHaveMax()) {
            ASSERT_LT(merges, 2) << "the board filled up a third time";
            ASSERT_NO_FATAL_FAILURE(MergeOnePair());
            ++merges;
        }
        int32_t index = -1;
        ASSERT_NO_FATAL_FAILURE(Make(index)) << n;
    }
    for (; merges < 2; ++merges) ASSERT_NO_FATAL_FAILURE(MergeOnePair());

    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    EXPECT_EQ(Window()->GetCurrentTab(), 0) << "the window opens on the daily tab";
    UICom_Quest_Slot_Repeat* compose = DailySlot(kDailyCompose);
    ASSERT_NE(compose, nullptr);
    EXPECT_EQ(compose->_textProgress->text(),
              TableManager::GetString(compose->pQuest()->_tableInfo->_ex, 2, 10));
    EXPECT_TRUE(compose->_gbjIng->activeSelf());

    // The daily take: the flush first, then the claim; gold 1000; one popup line.
    UICom_Quest_Slot_Repeat* slot = DailySlot(kDailyProduction);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->_textProgress->text(), TableManager::GetString(slot->pQuest()->_tableInfo->_ex, 10, 10));
    ASSERT_TRUE(slot->_gbjDone->activeSelf());
    // The fight would go on paying gold while the take is on its way: game time stands
    // still until the take's gold is counted.
    engine::Time::SetTimeScale(0);
    const int64_t gold = GameData::Instance().GetGold();
    const size_t asked = Requests().size();
    tap::Tap(slot->_gbjBtnTake.Get());
    ASSERT_TRUE(Run([] { return Popup() != nullptr; })) << testing::PrintToString(boxes);
    const Strings after = Requests();
    const Strings sent(after.begin() + static_cast<std::ptrdiff_t>(asked), after.end());
    ASSERT_GE(Count(sent, "/complete_quest_daily"), 1u) << testing::PrintToString(sent);
    const auto claim = std::find(sent.begin(), sent.end(), "/complete_quest_daily");
    EXPECT_NE(std::find(sent.begin(), claim, "/sync_infos"), claim) << "flushed before the claim";
    // The fight's drops still in flight may land meanwhile: the take's 1000 and a little.
    EXPECT_GE(GameData::Instance().GetGold(), gold + 1000);
    EXPECT_LT(GameData::Instance().GetGold(), gold + 1500) << "the take is credited once";
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(Popup()->ShownLines().size(), 1u);
    EXPECT_TRUE(slot->_gbjTaken->activeSelf());
    Idle(0.6);  // the popup's pop-in
    tap::Tap(Popup()->_gbjBtnCancel.Get());
    ASSERT_TRUE(Run([] { return Popup() == nullptr; }));
    Idle(0.3);

    // Take-all on the achievements: one request, a hundred levels, a hundred lines.
    tap::Tap(Window()->_gbjBtnAchievement.Get());
    Idle(0.2);
    ASSERT_EQ(Window()->GetCurrentTab(), 2);
    const size_t before = Count(Requests(), "/complete_quest_achievements");
    const int64_t gems = GameData::Instance().GetGem();
    tap::Tap(Window()->_achievement->_gbjBtnTakeAll.Get());
    ASSERT_TRUE(Run([] { return Popup() != nullptr; })) << testing::PrintToString(boxes);
    EXPECT_EQ(Count(Requests(), "/complete_quest_achievements"), before + 1);
    EXPECT_EQ(Popup()->ShownLines().size(), 100u);
    ASSERT_NE(Achievement(kAchEndless), nullptr);
    // 3000 less a hundred targets of 20; the fight goes on clearing stages meanwhile.
    EXPECT_GE(Achievement(kAchEndless)->_progress, 1000);
    EXPECT_LT(Achievement(kAchEndless)->_progress, 1020);
    const int64_t gemsTaken = GameData::Instance().GetGem() - gems;
    EXPECT_GE(gemsTaken, 100 * 60);

    // A fresh start: the server holds what the client took.
    const int64_t goldNow = GameData::Instance().GetGold();
    const int64_t gemNow = GameData::Instance().GetGem();
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_GE(GameData::Instance().GetGem(), gemNow) << "a stage's gems may have come since";
    EXPECT_LT(GameData::Instance().GetGem(), gemNow + 60) << "no target taken twice";
    EXPECT_GE(GameData::Instance().GetGold(), goldNow) << "the fight may have paid more since";
    ASSERT_NE(Achievement(kAchEndless), nullptr);
    EXPECT_GE(Achievement(kAchEndless)->_progress, 1000);
    ASSERT_NE(Repeat(EQuestGroup::Daily, kDailyProduction), nullptr);
    EXPECT_TRUE(Repeat(EQuestGroup::Daily, kDailyProduction)->_isTaken);

    // Past the server's midnight, the next flush announces the new day: the open daily
    // tab starts over.
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    const int32_t stamp = Quests().pDateDailyCrypto();
    Control("server_day", {{"remain", "10"}});
    Control("server_day", {{"advance", "20"}});
    ASSERT_NO_FATAL_FAILURE(Flush());
    EXPECT_EQ(Quests().pDateDailyCrypto(), stamp + 1);
    UICom_Quest_Slot_Repeat* production = DailySlot(kDailyProduction);
    ASSERT_NE(production, nullptr);
    EXPECT_FALSE(production->pQuest()->_isTaken);
    EXPECT_TRUE(production->_gbjIng->activeSelf()) << "the window refreshed";
}

// Progress made while a take is on its way reaches the server after the claim: the client
// takes what the server granted, no more, and what came meanwhile stays to be taken.
TEST_F(QuestRoadTest, ProgressMadeWhileATakeAllIsOnItsWayStaysToBeTaken) {
    using EQuestType = QuestData::EQuestType;
    Control("contents_lock",
            ThisDevice({{"content_id", std::to_string(kHudQuest)}, {"lock", "0"}, {"taken", "1"}}));
    // One level of weapon upgrades, one daily done and one a make short.
    Control("quest", ThisDevice({{"data_key", std::to_string(kAchWeaponUp)}, {"progress", "20"}}));
    Control("quest", ThisDevice({{"data_key", std::to_string(kDailyCompose)}, {"progress", "10"}}));
    Control("quest", ThisDevice({{"data_key", std::to_string(kDailyWeaponUp)}, {"progress", "9"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    engine::Time::SetTimeScale(0);
    Idle(kPickupsLand);
    ASSERT_NO_FATAL_FAILURE(Flush());

    // The daily tab's take-all: the make that finishes the second daily comes once the
    // flush is out.
    tap::Tap(Window()->_daily->_gbjBtnTakeAll.Get());
    ASSERT_NO_FATAL_FAILURE(UntilQueued("/complete_quest_daily"));
    Quests().Process(EQuestType::Weapon_Up, 1);
    ASSERT_TRUE(Run([] { return Popup() != nullptr; })) << testing::PrintToString(boxes);
    EXPECT_EQ(Popup()->ShownLines().size(), 1u);
    EXPECT_TRUE(Repeat(EQuestGroup::Daily, kDailyCompose)->_isTaken);
    EXPECT_FALSE(Repeat(EQuestGroup::Daily, kDailyWeaponUp)->_isTaken) << "not claimed";
    Idle(0.6);
    tap::Tap(Popup()->_gbjBtnCancel.Get());
    ASSERT_TRUE(Run([] { return Popup() == nullptr; }));

    // The achievements' take-all: a second level's worth comes once the flush is out.
    tap::Tap(Window()->_gbjBtnAchievement.Get());
    Idle(0.2);
    ASSERT_EQ(Window()->GetCurrentTab(), 2);
    const int64_t gems = GameData::Instance().GetGem();
    tap::Tap(Window()->_achievement->_gbjBtnTakeAll.Get());
    ASSERT_NO_FATAL_FAILURE(UntilQueued("/complete_quest_achievements"));
    Quests().Process(EQuestType::Weapon_Up, 9);
    ASSERT_TRUE(Run([] { return Popup() != nullptr; })) << testing::PrintToString(boxes);
    EXPECT_EQ(Popup()->ShownLines().size(), 1u);
    ASSERT_NE(Achievement(kAchWeaponUp), nullptr);
    EXPECT_EQ(Achievement(kAchWeaponUp)->_takenLevel, 1);
    EXPECT_EQ(GameData::Instance().GetGem(), gems + 60) << "the first level's reward only";
    Idle(0.6);
    tap::Tap(Popup()->_gbjBtnCancel.Get());
    ASSERT_TRUE(Run([] { return Popup() == nullptr; }));

    // Once flushed, the server holds what came meanwhile: both are taken without a refusal.
    ASSERT_NO_FATAL_FAILURE(Flush());
    tap::Tap(Window()->_achievement->_gbjBtnTakeAll.Get());
    ASSERT_TRUE(Run([] { return Popup() != nullptr; })) << testing::PrintToString(boxes);
    EXPECT_EQ(Achievement(kAchWeaponUp)->_takenLevel, 2);
    EXPECT_EQ(GameData::Instance().GetGem(), gems + 60 + 70);
    Idle(0.6);
    tap::Tap(Popup()->_gbjBtnCancel.Get());
    ASSERT_TRUE(Run([] { return Popup() == nullptr; }));
    tap::Tap(Window()->_gbjBtnDaily.Get());
    Idle(0.3);
    UICom_Quest_Slot_Repeat* upgrades = DailySlot(kDailyWeaponUp);
    ASSERT_NE(upgrades, nullptr);
    tap::Tap(upgrades->_gbjBtnTake.Get());
    ASSERT_TRUE(Run([] { return Popup() != nullptr; })) << testing::PrintToString(boxes);
    EXPECT_TRUE(Repeat(EQuestGroup::Daily, kDailyWeaponUp)->_isTaken);
    EXPECT_EQ(Box(), nullptr) << BoxText();
    engine::Time::SetTimeScale(1);

    // A fresh start finds the same on the server.
    const int64_t gemNow = GameData::Instance().GetGem();
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(Achievement(kAchWeaponUp)->_takenLevel, 2);
    EXPECT_TRUE(Repeat(EQuestGroup::Daily, kDailyWeaponUp)->_isTaken);
    EXPECT_GE(GameData::Instance().GetGem(), gemNow);
    EXPECT_LT(GameData::Instance().GetGem(), gemNow + 60) << "no level taken twice";
}

// The server's day rolls while the client still holds yesterday: a claim with its stamp is
// refused and the quests come down again. At the client's own timer, with nothing queued,
// the reset request restarts both groups, and the server's record with them.
TEST_F(QuestRoadTest, YesterdaysClaimDownloadsAgainAndTheTimersResetRestartsBothGroups) {
    Control("contents_lock",
            ThisDevice({{"content_id", std::to_string(kHudQuest)}, {"lock", "0"}, {"taken", "1"}}));
    // Ten merges done at once, and the server's day standing ten minutes before midnight.
    Control("quest", ThisDevice({{"data_key", std::to_string(kDailyCompose)}, {"progress", "10"}}));
    Control("server_day", {{"remain", "600"}});
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    UICom_Quest_Slot_Repeat* compose = DailySlot(kDailyCompose);
    ASSERT_NE(compose, nullptr);
    ASSERT_TRUE(compose->_gbjDone->activeSelf());

    // The game stands still, so nothing is queued once the pickups already flying (they
    // land on real time) are in; midnight passes on the server only.
    engine::Time::SetTimeScale(0);
    Idle(kPickupsLand);
    ASSERT_NO_FATAL_FAILURE(Flush());
    const int32_t yesterday = Quests().pDateDailyCrypto();
    const int64_t gold = GameData::Instance().GetGold();
    Control("server_day", {{"advance", "700"}});
    const size_t asked = Requests().size();
    tap::Tap(compose->_gbjBtnTake.Get());
    auto sentSince = [this](size_t first) {
        const Strings all = Requests();
        return Strings(all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())), all.end());
    };
    ASSERT_TRUE(Run([&] { return Count(sentSince(asked), "/get_quest") > 0; }))
        << testing::PrintToString(sentSince(asked));
    Idle(0.5);
    Strings sent = sentSince(asked);
    const auto claim = std::find(sent.begin(), sent.end(), "/complete_quest_daily");
    ASSERT_NE(claim, sent.end()) << testing::PrintToString(sent);
    EXPECT_NE(std::find(claim, sent.end(), "/get_quest"), sent.end()) << "downloaded after the refusal";
    EXPECT_EQ(Quests().pDateDailyCrypto(), yesterday + 1);
    EXPECT_LT(GameData::Instance().GetGold(), gold + 1000) << "nothing paid";
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(Box(), nullptr) << BoxText();
    compose = DailySlot(kDailyCompose);
    ASSERT_NE(compose, nullptr);
    EXPECT_EQ(compose->pQuest()->_progress, 0);
    EXPECT_TRUE(compose->_gbjIng->activeSelf()) << "the window shows the new day";

#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizer the day's roll reaches the client through a sync before the timer
    // fires, so the timer's own reset cannot be told apart there; the default build shows it.
    return;
#endif
    // The next day ends in eight seconds, told at the next start, with weekly progress
    // held. A day that starts a week would restart the weekly anyway: the roll is taken
    // within a week.
    if (Quests().pRemainTime_weekly() < 86400) Control("server_day", {{"advance", "86400"}});
    Control("server_day", {{"remain", "8"}});
    Control("quest", ThisDevice({{"data_key", std::to_string(kWeeklyMaze)}, {"progress", "3"}}));
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NE(Repeat(EQuestGroup::Weekly, kWeeklyMaze), nullptr);
    ASSERT_EQ(Repeat(EQuestGroup::Weekly, kWeeklyMaze)->_progress, 3);
    engine::Time::SetTimeScale(0);
    Idle(kPickupsLand);
    ASSERT_NO_FATAL_FAILURE(Flush());
    const int32_t today = Quests().pDateDailyCrypto();
    const int32_t week = Quests().pDateWeeklyCrypto();
    const size_t before = Requests().size();
    Control("server_day", {{"advance", "20"}});
    ASSERT_TRUE(Run([&] { return Quests().pDateDailyCrypto() == today + 1; }, false, 30))
        << testing::PrintToString(sentSince(before));
    sent = sentSince(before);
    EXPECT_GE(Count(sent, "/refresh_quest"), 1u) << testing::PrintToString(sent);
    EXPECT_EQ(Count(sent, "/sync_infos"), 0u) << "nothing was queued: the reset request itself";
    EXPECT_EQ(Quests().pDateWeeklyCrypto(), week) << "no week rolled";
    EXPECT_EQ(Repeat(EQuestGroup::Weekly, kWeeklyMaze)->_progress, 0) << "both groups restart";
    EXPECT_EQ(Repeat(EQuestGroup::Daily, kDailyCompose)->_progress, 0);
    engine::Time::SetTimeScale(1);

    // The server's record restarted too: a fresh start finds the weekly at 0.
    ASSERT_NO_FATAL_FAILURE(Restart());
    ASSERT_NE(Repeat(EQuestGroup::Weekly, kWeeklyMaze), nullptr);
    EXPECT_EQ(Repeat(EQuestGroup::Weekly, kWeeklyMaze)->_progress, 0);
    EXPECT_EQ(Quests().pDateDailyCrypto(), today + 1);
}

}  // namespace
