// The quest window through its buttons over the scripted transport: the order of the daily
// slots, a take and a take-all of one claim with their popup lines, the progress event that
// refreshes the first slot of its kind only, and the numbers of an achievement slot and of
// a weapon reward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/Screens.h"
#include "net/WebClientTestFixture.h"
#include "quests/QuestData.h"
#include "quests/UIPanel_Quest.h"
#include "quests/UIPanel_Quest_Taken.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/TableManager.h"
#include "tables/_127_quest.h"
#include "ui/UIManager.h"

namespace {

using engine::json::Json;
using EQuestType = Table_Enums::EQuestType;
using EItemType = Table_Enums::EItemType;
using Keys = std::vector<int32_t>;
namespace tap = engine::ui::test;

// Bundled dailies, reordered by the suite: A taken (order 1), B done (3), C in progress
// (2), D done (2), E done (7), F in progress with C's kind (8).
constexpr int32_t kA = 127003, kB = 127004, kC = 127005, kD = 127006, kE = 127007, kF = 127008;
constexpr int32_t kAchCompose = 127024;

class QuestWindow : public testing_support::WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        ASSERT_NO_FATAL_FAILURE(testing_support::StartScreens(ui));
        for (auto [key, order] : {std::pair{kA, 1}, {kB, 3}, {kC, 2}, {kD, 2}, {kE, 7}, {kF, 8}})
            Row(key)._order = order;
        Row(kF)._type = Row(kC)._type;
        GameData::Instance().Init(true);
        GameData::Instance().pSyncData().Init(&GameData::Instance());
        Quests().Init({11, 22, 400, 9000},
                      {{kA, 10, true},
                       {kB, 10, false},
                       {kC, 3, false},
                       {kD, 10, false},
                       {kE, 10, false},
                       {kF, 0, false}},
                      {}, {{kAchCompose, 1, 18}});
        http->SetResponder([](const engine::net::HttpRequest&) {
            return engine::net::ScriptedReply::Ok(R"({"status":1})");
        });
    }
    static _127_quest::Values& Row(int32_t key) { return *_127_quest::GetItem(key); }
    static QuestData& Quests() { return GameData::Instance().pQuestData(); }

    // As the HUD's quest button opens it.
    UIPanel_Quest* Open() {
        auto* window = dynamic_cast<UIPanel_Quest*>(ui->ShowPanel(EUIPanelType::Quest));
        Frames(2);
        return window;
    }
    UIPanel_Quest_Taken* Popup() const {
        auto* popup = dynamic_cast<UIPanel_Quest_Taken*>(ui->GetPanel(EUIPanelType::Quest_Taken));
        return popup && popup->IsShow() ? popup : nullptr;
    }
    static Keys DailyOrder(UIPanel_Quest* window) {
        Keys keys;
        for (const auto& s : window->_daily->_slots)
            if (s && s->gameObject()->activeSelf()) keys.push_back(s->pQuest()->_tableInfo->_key);
        return keys;
    }
    static UICom_Quest_Slot_Repeat* Daily(UIPanel_Quest* window, int32_t key) {
        for (const auto& s : window->_daily->_slots)
            if (s && s->pQuest() && s->pQuest()->_tableInfo->_key == key) return s.Get();
        return nullptr;
    }
    // Taps and lets the claim's request and its answer go through.
    void TapAndAnswer(engine::SceneObject* button) {
        tap::Tap(button);
        Frames(20);
    }
    std::vector<Keys> Claims() const {
        std::vector<Keys> claims;
        for (const auto& r : http->Sent())
            if (Cmd(r) == "/complete_quest_daily") claims.push_back(Opened(r)["data_keys"].get<Keys>());
        return claims;
    }

    UIManager* ui = nullptr;
};

TEST_F(QuestWindow, DailySlotsSortAndATakeAndATakeAllListWhatTheyPaid) {
    UIPanel_Quest* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetCurrentTab(), 0);
    // Done before in progress, untaken before taken, then by order.
    EXPECT_EQ(DailyOrder(window), (Keys{kD, kB, kE, kC, kF, kA}));

    // One take and its popup line; closed, then take-all: one claim for the rest, in slot
    // order, and a new list of their two lines.
    TapAndAnswer(Daily(window, kD)->_gbjBtnTake.Get());
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->ShownLines().size(), 1u);
    EXPECT_TRUE(Daily(window, kD)->_gbjTaken->activeSelf());
    tap::Tap(Popup()->_gbjBtnCancel.Get());
    Frames(2);
    ASSERT_EQ(Popup(), nullptr);
    TapAndAnswer(window->_daily->_gbjBtnTakeAll.Get());
    EXPECT_EQ(Claims(), (std::vector<Keys>{{kD}, {kB, kE}}));
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->ShownLines().size(), 2u);
    EXPECT_TRUE(Daily(window, kB)->_gbjTaken->activeSelf());
    EXPECT_FALSE(window->_daily->_gbjBtnTakeAll->activeSelf());
    EXPECT_TRUE(window->_daily->_gbjBtnTakeAll_Disabled->activeSelf());
}

TEST_F(QuestWindow, AProgressEventRefreshesTheFirstSlotOfItsKindOnly) {
    UIPanel_Quest* window = Open();
    ASSERT_NE(window, nullptr);
    Quests().Process(Row(kC)._type, 1);
    EXPECT_EQ(Daily(window, kC)->_textProgress->text(), TableManager::GetString(Row(kC)._ex, 4, 10));
    EXPECT_EQ(Daily(window, kF)->_textProgress->text(), TableManager::GetString(Row(kF)._ex, 0, 10))
        << "the second of the kind waits for the next refresh";
}

TEST_F(QuestWindow, AnAchievementShowsItsLevelTargetBarAndRewardAndAWeaponRewardOfOneNoCount) {
    _127_quest::Values& ach = Row(kAchCompose);
    ach._condition = 10;
    ach._condition_ratio = 5;
    Row(kD)._reward_type = EItemType::Weapon_Nor_3;
    Row(kD)._reward_count = 1;
    UIPanel_Quest* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Daily(window, kD)->_textRewardCount->text(), "");
    Row(kD)._reward_count = 2;
    Daily(window, kD)->Refresh();
    EXPECT_EQ(Daily(window, kD)->_textRewardCount->text(), "2");

    tap::Tap(window->_gbjBtnAchievement.Get());
    Frames(2);
    ASSERT_EQ(window->GetCurrentTab(), 2);
    const UICom_Quest_Slot_Achievement* slot = nullptr;
    for (const auto& s : window->_achievement->_slots)
        if (s && s->gameObject()->activeSelf() && s->pAchievement()->_tableInfo->_key == kAchCompose)
            slot = s.Get();
    ASSERT_NE(slot, nullptr);
    // Taken level 1 at 18: the third level, 18 of 20, the bar from 15 to 20.
    EXPECT_EQ(slot->_textName->text(), TableManager::GetString(ach._name, 3));
    EXPECT_EQ(slot->_textProgress->text(), TableManager::GetString(ach._ex, 18, 20));
    EXPECT_FLOAT_EQ(slot->_sliderProgress->value(), 0.6f);
    EXPECT_EQ(slot->_textRewardCount->text(), std::to_string(ach._reward_count + 2 * ach._reward_ratio));
    EXPECT_TRUE(slot->_gbjIng->activeSelf());
}

}  // namespace
