/*
 * Shows the battle HUD through the panel manager and checks what it displays and which screens its
 * buttons open. Tests put state into the GameData singleton, the stored preferences or a live
 * manager, then read the panel's own fields. State set before Hud() is picked up as the panel
 * shows; a later change reaches it through an observer broadcast, an unlock, or the slow refresh
 * that Slow() waits for. Hiding and showing again makes the panel read everything anew, and
 * several cases depend on that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/MonsterManager.h"
#include "battle/UIPanel_HUD.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/frame/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTexts.h"
#include "net/ReplyReader.h"
#include "progression/AbilityData.h"
#include "quests/Attendance.h"
#include "quests/ContentsLockData.h"
#include "quests/MailData.h"
#include "quests/UICom_HUD_Mission.h"
#include "quests/UIPanel_Attendance.h"
#include "shop/ShopRecords.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_135_contents_lock.h"
#include "ui/PanelFixture.h"
#include "ui/UIPanel_SimpleMsg.h"
#include "ui/UIShineEffect.h"

namespace {

using engine::SceneObject;
using ELockType = ContentsLockData::ELockType;
namespace tap = engine::ui::test;

constexpr int32_t kRebirthLockMessage = 99273008;  // the bundled lock row 8's message

// Hud() and Tap() run the frames their action needs, so a test can assert straight after them.
// Direct writes to GameData get no such wait and need a broadcast or Slow() first.
class BattleHud : public panels_test::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // The built texts and the English language come before any panel is shown, because the
        // tests compare whole strings such as "STAGE 12" and "0s".
        testing_support::LoadBuiltTexts();
        TableManager::SetLanguage(ELanguage::English);
        PreloadSounds();
        // The literal texts below count on these two numbers: "STAGE 12" and "BEST 30".
        Game().SetStageCur(12);
        Game().SetStageBest(30);
        Game().pEventNewUser()._isDone = true;  // no event unless a test adds one
        Game().pRemainTimeOfToday(20000);
        Game()._roulette.claim_count = 0;
        Game()._roulette.remain_nexttime = 0;
    }

    static GameData& Game() { return GameData::Instance(); }
    // Writes the entry straight into the map and announces nothing, so a HUD already on screen
    // notices it at its next refresh or press. Unlock() is the call the shown HUD answers at once.
    static void Lock(ELockType type, bool locked) { Game().pContentsLockData()._dicLock[type] = locked; }

    // A second call after Hide() shows the panel again; tests go on using the pointer from the
    // first call.
    UIPanel_HUD* Hud() {
        auto* hud = dynamic_cast<UIPanel_HUD*>(Manager().ShowPanel(EUIPanelType::HUD));
        EXPECT_NE(hud, nullptr);
        driver.RunFrames(1);
        return hud;
    }
    // A button the player could not see must not be pressed, hence the check on the whole parent
    // chain. A failed ASSERT leaves only this helper, and the test that called it carries on.
    void Tap(SceneObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name();
        tap::Tap(o);
        driver.RunFrames(3);
    }
    // Long enough for the slow routine's next refresh.
    void Slow() { driver.RunFor(0.3, 0.05f); }
    // Looks at the object's own flag and not at its parents; an unset reference counts as off.
    static bool On(const engine::Ref<SceneObject>& o) { return o && o->activeSelf(); }
    // A panel that was never created is found as null and counts as not shown.
    bool Shown(EUIPanelType type) {
        UIPanel_Base* p = Manager().FindPanel(type);
        return p && p->IsShow();
    }
    // Call it only after a message was raised, since the panel found is used without a null check.
    // A test that expects no message looks the panel up itself.
    const UIPanel_SimpleMsg_Item& TopToast() {
        auto* toast = Manager().FindPanel(EUIPanelType::SimpleMsg);
        return dynamic_cast<UIPanel_SimpleMsg*>(toast)->_items[0];
    }
    static EventInfo Running(EEventType type, engine::time::DateTime begin) {
        EventInfo e;
        e._type = type;
        // With 10 seconds passed and 1000 left, the event stays in progress for the few seconds a
        // test simulates.
        e._passedTime = 10;
        e._remainTime = 1000;
        e._begin = begin;
        return e;
    }
};

TEST_F(BattleHud, ShowingSetsTheStageLinesAndDimsRebirth) {
    UIPanel_HUD* hud = Hud();
    EXPECT_EQ(hud->_textStageCur->text(), "STAGE 12");
    EXPECT_EQ(hud->_textStageBest->text(), "BEST 30");
    // Rebirth starts dimmed. Index 1 of the backs and the text colours is the dimmed look, index 0
    // the active one.
    EXPECT_FALSE(hud->GetActiveRebirthBtn());
    EXPECT_TRUE(On(hud->_gbjRebirthBacks[1]));
    EXPECT_EQ(hud->_textRebirthText->color(), hud->_colorRebirthTexts[1]);
    hud->SetActiveRebirthBtn(true);
    EXPECT_TRUE(hud->GetActiveRebirthBtn());
    EXPECT_FALSE(On(hud->_gbjRebirthBacks[1]));
    EXPECT_EQ(hud->_textRebirthText->color(), hud->_colorRebirthTexts[0]);

    // A stage change lights the shine; a re-entry at the same stage does not.
    Game().SetStageCur(13);
    // The message carries the old and the new stage. GameData already says 13 here, so a text
    // still at 12 shows that an equal pair is dropped before anything is read.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeStage(13, 13));
    EXPECT_EQ(hud->_textStageCur->text(), "STAGE 12");
    EXPECT_EQ(hud->_effect_stage_info->PlayCount(), 0);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeStage(12, 13));
    EXPECT_EQ(hud->_textStageCur->text(), "STAGE 13");
    EXPECT_EQ(hud->_effect_stage_info->PlayCount(), 1);
}

TEST_F(BattleHud, RebirthWhileLockedShowsTheLockMessageAndOpensNothing) {
    Lock(ELockType::_hud_rebirth, true);
    UIPanel_HUD* hud = Hud();
    Tap(hud->gameObject()->Find("Top/BtnRebirth"));
    EXPECT_FALSE(Shown(EUIPanelType::Rebirth));
    EXPECT_TRUE(On(TopToast()._gbj));
    EXPECT_EQ(TopToast()._text->text(), TableManager::GetString(kRebirthLockMessage));
    EXPECT_FALSE(TopToast()._text->text().empty());
    // A refused press still makes the common button sound. The list is taken once so that both
    // iterators come from the same container.
    const auto sounds = Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), static_cast<int>(SoundManager::ESFX::BtnCommon)),
              sounds.end());

    // Unlocked, the same press opens the rebirth screen, dimmed look or not.
    Lock(ELockType::_hud_rebirth, false);
    Tap(hud->gameObject()->Find("Top/BtnRebirth"));
    EXPECT_TRUE(Shown(EUIPanelType::Rebirth));
}

TEST_F(BattleHud, AMissingLockRowShowsNothing) {
    _135_contents_lock::Values other{};
    other._key = 2;
    ASSERT_TRUE(_135_contents_lock::Add(other).ok());  // a table without row 8
    Lock(ELockType::_hud_rebirth, true);
    UIPanel_HUD* hud = Hud();
    Tap(hud->gameObject()->Find("Top/BtnRebirth"));
    auto* toast = dynamic_cast<UIPanel_SimpleMsg*>(Manager().FindPanel(EUIPanelType::SimpleMsg));
    // With no message to show, the toast panel may never have been created, so null passes; if it
    // exists, none of its items may be up.
    if (toast) {
        for (const auto& item : toast->_items) {
            EXPECT_FALSE(item._gbj && item._gbj->activeSelf());
        }
    }
    // The lock holds even though its row is gone: the missing message must not let the press
    // through.
    EXPECT_FALSE(Shown(EUIPanelType::Rebirth));
}

TEST_F(BattleHud, LockedButtonsStayHiddenUntilTheirOwnUnlock) {
    for (ELockType t : {ELockType::_hud_account, ELockType::_hud_fan, ELockType::_hud_quest,
                        ELockType::_hud_respawnInfo, ELockType::_hud_rebirth})
        Lock(t, true);
    UIPanel_HUD* hud = Hud();
    EXPECT_FALSE(On(hud->_gbjBtnAccount));
    // The roulette button has no entry of its own in the list above; it hides with the account
    // lock and returns with it further down.
    EXPECT_FALSE(On(hud->_gbjBtnRoulette));
    EXPECT_FALSE(On(hud->_gbjBtnFan));
    EXPECT_FALSE(On(hud->_gbjRespawnInfo));
    EXPECT_TRUE(On(hud->_gbjBtnPost));  // no entry: open

    // Goes through Unlock(), and the checks follow without running a frame, so the HUD has to
    // react inside the call.
    auto unlock = [](ELockType t) { Game().pContentsLockData().Unlock(t); };
    unlock(ELockType::_hud_rebirth);
    unlock(ELockType::_hud_fan);
    EXPECT_TRUE(On(hud->_gbjBtnFan));
    // The quest lock is never lifted in this test, so its button must still be hidden after all
    // the other unlocks.
    EXPECT_FALSE(On(hud->_gbjBtnQuest));
    EXPECT_FALSE(On(hud->_gbjBtnAccount));
    unlock(ELockType::_hud_account);
    EXPECT_TRUE(On(hud->_gbjBtnAccount));
    EXPECT_TRUE(On(hud->_gbjBtnRoulette));
    unlock(ELockType::_hud_respawnInfo);
    EXPECT_TRUE(On(hud->_gbjRespawnInfo));
    EXPECT_FALSE(On(hud->_gbjBtnQuest));
}

TEST_F(BattleHud, BadgesFollowTheirConditionsAndShineWhenTheyLight) {
    UIPanel_HUD* hud = Hud();
    EXPECT_FALSE(On(hud->_gbjAttendanceNew));
    EXPECT_FALSE(On(hud->_gbjPostNew));
    // Day 3 reached with only 2 days rewarded leaves one reward to collect, which lights the
    // attendance badge.
    Game().pAttendance()._dayCount = 3;
    Game().pAttendance()._dayReward = 2;
    Game().pMailData().Init(ReplyReader::Parse(R"({"mails":[{"id":7,"remain":60}]})", "mails"));
    Slow();
    EXPECT_TRUE(On(hud->_gbjAttendanceNew));
    EXPECT_TRUE(On(hud->_gbjPostNew));
    EXPECT_EQ(hud->_shinyAttendanceIcon->PlayCount(), 1);
    EXPECT_EQ(hud->_shinyPostIcon->PlayCount(), 1);
    // The shine belongs to the change from off to on. A second refresh with the badge still lit
    // must leave the count at 1.
    Slow();
    EXPECT_EQ(hud->_shinyPostIcon->PlayCount(), 1) << "a badge that stays lit does not shine again";
    Game().pMailData().ClearMails();
    Slow();
    EXPECT_FALSE(On(hud->_gbjPostNew));
    EXPECT_TRUE(On(hud->_gbjAttendanceNew));
}

TEST_F(BattleHud, TheRouletteCountsToTheNextSpinOrTheDaysEnd) {
    struct Case {
        const char* name;
        int32_t claimed;
        // Seconds until the next spin and until the day ends. The countdown runs to the nearer
        // one: 30000 against 7200.2 counts to the day's end. After ten claims it counts there too,
        // even with a next time of 0.
        double next, today;
        bool countdown, freeSpin;
        std::string text;
    };
    // Fractions round up, so 125.2 is shown as 126 and 3600.5 as 3601. The two targets also use
    // different text formats, which tells them apart.
    const Case cases[] = {
        {"a spin later today", 3, 125.2, 20000, true, false, TimeUtils::GetRemainTimeString_4(126)},
        {"a spin now", 3, 0, 20000, false, true, ""},
        {"ten spins claimed", 10, 0, 3600.5, true, false, TimeUtils::GetRemainTimeString_5(3601)},
        {"the next spin after the day's end", 3, 30000, 7200.2, true, false,
         TimeUtils::GetRemainTimeString_5(7201)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game()._roulette.claim_count = c.claimed;
        Game()._roulette.remain_nexttime = c.next;
        Game().pRemainTimeOfToday(c.today);
        UIPanel_HUD* hud = Hud();
        EXPECT_EQ(On(hud->_roulette_remains_bg), c.countdown);
        EXPECT_EQ(On(hud->_roulette_new), c.freeSpin);
        if (c.countdown) {
            EXPECT_EQ(hud->_text_roulette_remains->text(), c.text);
        }
        // Hiding makes the next Hud() a fresh show, so each case's values are read at once without
        // waiting for a refresh.
        hud->Hide(true);
        driver.RunFrames(1);
    }
}

TEST_F(BattleHud, TheEventBadgeLightsForAnEventNewerThanItsCheckDate) {
    const engine::time::DateTime may{2026, 5, 1, 10, 0, 0}, june{2026, 6, 1, 10, 0, 0};
    Game()._events = {Running(EEventType::WeaponChanceUp, may), Running(EEventType::Payment, may)};
    UIPanel_HUD* hud = Hud();
    ASSERT_TRUE(On(hud->_gbjBtnEvent));
    EXPECT_TRUE(On(hud->_gbjEventNew)) << "never opened: the stored date reads as file time zero";

    Tap(hud->_gbjBtnEvent.Get());
    EXPECT_TRUE(Shown(EUIPanelType::Event));
    EXPECT_FALSE(On(hud->_gbjEventNew));
    // What is stored is the event's begin, not the moment of the tap, under a key that ends in the
    // event type's name. One tap writes a date for each running event.
    EXPECT_EQ(engine::Preferences::GetString("EVENT_CHECK_DATE_WeaponChanceUp"), "2026-05-01 10:00:00");
    EXPECT_EQ(engine::Preferences::GetString("EVENT_CHECK_DATE_Payment"), "2026-05-01 10:00:00");

    // A newer event while the button stays up does not light the badge...
    Game()._events[0]._begin = june;
    // June is later than the stored May date, yet the badge stays off: the dates are compared when
    // the button appears, not at each refresh.
    Slow();
    EXPECT_FALSE(On(hud->_gbjEventNew));
    // ...until the button goes and comes back.
    const auto events = Game()._events;
    // The copy already holds the June date. The refresh between clearing and restoring is needed,
    // or the HUD would never see the button go.
    Game()._events.clear();
    Slow();
    EXPECT_FALSE(On(hud->_gbjBtnEvent));
    Game()._events = events;
    Slow();
    EXPECT_TRUE(On(hud->_gbjBtnEvent));
    EXPECT_TRUE(On(hud->_gbjEventNew));
}

TEST_F(BattleHud, AnUnreadableCheckDateCountsAsNeverOpened) {
    engine::Preferences::SetString("EVENT_CHECK_DATE_Seven", "not a date");
    Game()._events = {Running(EEventType::Seven, {2026, 5, 1, 10, 0, 0})};
    UIPanel_HUD* hud = Hud();
    EXPECT_TRUE(On(hud->_gbjEventNew));
    const auto zero = UIPanel_HUD::ReadEventCheckDate(EEventType::Seven);
    // File time zero is the start of 1601 in UTC; the expected value is converted to local time
    // because that is what the reader returns.
    EXPECT_EQ(zero, engine::time::ToLocal(engine::time::FromUtc({1601, 1, 1, 0, 0, 0})));
    // A stored date at the event's begin is not earlier: no badge.
    engine::Preferences::SetString("EVENT_CHECK_DATE_Seven", "2026-05-01 10:00:00");
    // Shown again under the account lock, the event button starts hidden. Lifting the lock makes
    // it appear, and that appearance compares the new date.
    hud->Hide(true);
    Lock(ELockType::_hud_account, true);  // the button goes with the account lock
    Hud();
    EXPECT_FALSE(On(hud->_gbjBtnEvent));
    Lock(ELockType::_hud_account, false);
    Slow();
    EXPECT_TRUE(On(hud->_gbjBtnEvent));
    EXPECT_FALSE(On(hud->_gbjEventNew));
}

TEST_F(BattleHud, TheWaveCountdownFollowsTheMonsterManager) {
    UIPanel_HUD* hud = Hud();
    // Created after the HUD is already up, so the panel has to find the manager during a refresh
    // and not only as it shows.
    auto* monsters = SceneObject::Create("MonsterManager")->AddComponent<MonsterManager>();
    Slow();
    // Before any wave there is no wave time: an empty bar, not a fill of NaN.
    EXPECT_EQ(hud->_imgRespawnProgress->fillAmount(), 0.0f);
    EXPECT_EQ(hud->_textRespawnTime->text(), "0s");

    Game().SetStageCur(1);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnStartStage());
    const double max = monsters->pMaxSpawnTime();
    // The wave has to last longer than the 0.75 seconds that pass next, so that some time remains
    // to compare.
    ASSERT_GT(max, 1.0);
    driver.RunFrame(0.75f);
    // Ticked by hand so that the manager has counted the long frame before the HUD reads its
    // remaining time.
    monsters->Tick();
    Slow();
    const double remain = monsters->pRemainSpawnTime();
    EXPECT_NEAR(hud->_imgRespawnProgress->fillAmount(), remain / max, 1e-5);
    // The cast drops the fraction: 4.6 seconds left would read "4s".
    EXPECT_EQ(hud->_textRespawnTime->text(), std::to_string(static_cast<int64_t>(remain)) + "s");
}

TEST_F(BattleHud, ThePickupIndicatorShowsTheBoostsWholeSeconds) {
    // The indicator cuts fractions off, unlike the roulette's countdown: 3725.6 shows as 3725. At
    // 0.4 no whole second is left, so it disappears although a little time remains.
    Game().pAbilityData().SetAutoTresureGetRemainTime(3725.6);
    UIPanel_HUD* hud = Hud();
    EXPECT_TRUE(On(hud->_gbjAutoTresureGet));
    EXPECT_EQ(hud->_textAutoTresureGetRemainTime->text(), TimeUtils::GetRemainTimeString_11(3725));
    Game().pAbilityData().SetAutoTresureGetRemainTime(0.4);
    Slow();
    EXPECT_FALSE(On(hud->_gbjAutoTresureGet));
}

TEST_F(BattleHud, HiddenItNeitherListensNorRefreshes) {
    UIPanel_HUD* hud = Hud();
    Slow();
    // The mission block's tick count serves as the probe for the slow routine. It must have passed
    // 1 first, or an unchanged count after hiding would prove nothing.
    const int32_t ticks = hud->_mission->pTickCount();
    EXPECT_GT(ticks, 1);
    EXPECT_TRUE(hud->_mission->pIsListening());
    hud->Hide(true);
    driver.RunFrames(1);
    EXPECT_FALSE(hud->_mission->pIsListening());
    Game().SetStageCur(50);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChangeStage(12, 50));
    driver.RunFor(1.0, 0.05f);
    EXPECT_EQ(hud->_mission->pTickCount(), ticks);
    EXPECT_EQ(hud->_textStageCur->text(), "STAGE 12");
    // No message is sent for this show; the stage missed while hidden is read from GameData.
    Hud();
    EXPECT_EQ(hud->_textStageCur->text(), "STAGE 50");
}

TEST_F(BattleHud, ShortcutsOpenTheirScreensByTypeAndMissingOnesAreHarmless) {
    UIPanel_HUD* hud = Hud();
    struct Case {
        const char* button;
        EUIPanelType panel;
    };
    // Collection comes last because the loop leaves its screen open for the second press below.
    const Case cases[] = {
        {"Right/BtnQuest", EUIPanelType::Quest},
        {"Right/BtnPost", EUIPanelType::Post},
        {"Left/BtnAttendance", EUIPanelType::Attendance},
        {"Right/BtnCollection", EUIPanelType::Collection},
    };
    // Left by the game entry's greeting, which asks for the notice.
    auto* attendance =
        dynamic_cast<UIPanel_Attendance*>(UIManager::Instance()->GetPanel(EUIPanelType::Attendance));
    ASSERT_NE(attendance, nullptr);
    // Sets the notice flag beforehand, so that the later check can tell whether opening by the
    // button cleared it.
    attendance->Init(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Tap(hud->gameObject()->Find(c.button));
        EXPECT_TRUE(Shown(c.panel));
        // The quest, mail and attendance windows cover the HUD: closed before the next button.
        if (c.panel == EUIPanelType::Quest || c.panel == EUIPanelType::Post ||
            c.panel == EUIPanelType::Attendance)
            UIManager::Instance()->HidePanel(c.panel, true);
    }
    // The attendance window opened here asks for no new-weapon notice when it closes.
    EXPECT_FALSE(attendance->pIsShowNoticeNewWeapon());
    // The collection button closes its own screen when it is up.
    Tap(hud->gameObject()->Find("Right/BtnCollection"));
    // Half a second gives the screen time to close before it is checked.
    driver.RunFor(0.5, 0.05f);
    EXPECT_FALSE(Shown(EUIPanelType::Collection));
    // The assets toggle opens the asset list (which then covers the HUD).
    Tap(hud->gameObject()->Find("BtnUserAssetsAll"));
    EXPECT_TRUE(Shown(EUIPanelType::AllAsset));
}

}  // namespace
