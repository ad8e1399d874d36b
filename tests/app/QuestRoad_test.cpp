// The quest window played as a player against the devserver: the HUD's quest button, a
// daily take after the flush, an achievement take-all of a hundred levels, and a fresh
// start that must find the same quests and currencies on the server.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/UIPanel_HUD.h"
#include "engine/base/Random.h"
#include "engine/frame/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "fixtures/TitleRoad.h"
#include "quests/QuestData.h"
#include "quests/UIPanel_Quest.h"
#include "quests/UIPanel_Quest_Taken.h"
#include "state/GameData.h"
#include "tables/TableManager.h"

namespace {

using namespace testing_support;
namespace tap = engine::ui::test;
using EQuestGroup = Table_Enums::EQuestGroup;

constexpr int32_t kDailyProduction = 127007;  // bundled: gold 1000 at 10 makes
constexpr int32_t kAchEndless = 127016;       // stage clears, no last level, 20 a level at first
constexpr int32_t kHudQuest = 5;

class QuestRoadTest : public TitleRoad {
protected:
    void SetUp() override {
        TitleRoad::SetUp();
        serverArgs = {"--seed", "7"};
        ASSERT_NO_FATAL_FAILURE(Fresh("quest-road"));
    }
    void EnterGame() {
        engine::random::Seed(11);
        ASSERT_NO_FATAL_FAILURE(StartTitle());
        ASSERT_TRUE(Play(InGameEnter, 30)) << testing::PrintToString(boxes);
        ASSERT_NO_FATAL_FAILURE(PastTheNotice());
        Idle(0.3);
    }
    void Restart() {
        ASSERT_NO_FATAL_FAILURE(Flush());
        ASSERT_TRUE(engine::Preferences::Save().ok());
        engine::world::Reset();
        taps.clear();
        ASSERT_NO_FATAL_FAILURE(EnterGame());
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
    static const QuestData::Achievement* Achievement(int32_t key) {
        for (const auto& a : Quests().pAchievements())
            if (a->_tableInfo->_key == key) return a.get();
        return nullptr;
    }
    static size_t Count(const Strings& list, const std::string& path) {
        return static_cast<size_t>(std::count(list.begin(), list.end(), path));
    }
};

TEST_F(QuestRoadTest, TakesFromTheWindowAgreeWithTheServerAfterAFreshStart) {
    Control("contents_lock",
            ThisDevice({{"content_id", std::to_string(kHudQuest)}, {"lock", "0"}, {"taken", "1"}}));
    Control("quest", ThisDevice({{"data_key", std::to_string(kDailyProduction)}, {"progress", "10"}}));
    Control("quest", ThisDevice({{"data_key", std::to_string(kAchEndless)}, {"progress", "3000"}}));
    ASSERT_NO_FATAL_FAILURE(EnterGame());
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    EXPECT_EQ(Window()->GetCurrentTab(), 0) << "the window opens on the daily tab";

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
    EXPECT_EQ(GameData::Instance().GetGem(), gemNow);
    EXPECT_GE(GameData::Instance().GetGold(), goldNow) << "the fight may have paid more since";
    ASSERT_NE(Achievement(kAchEndless), nullptr);
    EXPECT_GE(Achievement(kAchEndless)->_progress, 1000);
    for (const auto& q : *Quests().GetRepeatQuests(EQuestGroup::Daily))
        if (q->_tableInfo->_key == kDailyProduction) {
            EXPECT_TRUE(q->_isTaken);
        }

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

}  // namespace
