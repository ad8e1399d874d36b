// The main screen: its buttons by content locks, the attack-power line, the chat window
// and the low-power button, played through the screen's buttons and the event bus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelFixture.h"
#include "core/BigIntegerUtils.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/BuiltTexts.h"
#include "fixtures/MessageCount.h"
#include "guild/UIPanel_Chat.h"
#include "quests/ContentsLockData.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/TableManager.h"
#include "tables/_135_contents_lock.h"
#include "ui/UIPanel_Main.h"
#include "weapons/board/MergeBeam.h"
#include "weapons/board/UICom_Main_Merge.h"

namespace {

using engine::SceneObject;
using panels_test::PanelTest;
using ELockType = ContentsLockData::ELockType;
namespace tap = engine::ui::test;

using Ear = testing_support::MessageCount;

// Fixture for the main screen tests. Each test starts in English with the contents-lock table
// loaded and each content locked, so a button that is up was opened by the test itself.
class MainMenuScreen : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        testing_support::LoadBuiltTexts();
        // The loader asserts inside itself, and a fatal failure there only leaves the loader. The
        // wrapper makes SetUp stop too, so no test body runs on a half-filled table.
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadBuiltTable<_135_contents_lock_Loader>());
        TableManager::SetLanguage(ELanguage::English);
        PreloadSounds();
        Locks().Init();  // every content locked
    }

    ContentsLockData& Locks() { return GameData::Instance().pContentsLockData(); }
    // Shows the screen through the manager and runs one frame. A null result is reported with
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    UIPanel_Main* Open() {
        auto* main = dynamic_cast<UIPanel_Main*>(Manager().ShowPanel(EUIPanelType::Main));
        EXPECT_NE(main, nullptr);
        driver.RunFrames(1);
        return main;
    }
    UIPanel_Main* Main() { return Panel<UIPanel_Main>(EUIPanelType::Main); }
    // The names of the switches and buttons that are up, in template order.
    std::vector<std::string> Shown() {
        // activeSelf reads the object's own switch, so a closed parent does not hide a button from
        // this list. The fixed order lets the tests compare whole vectors.
        std::vector<std::string> names;
        for (auto* o : {Main()->_gbjBtnAuto.Get(), Main()->_gbjBtnSpeed2X.Get(), Main()->_gbjBtnSort.Get(),
                        Main()->_gbjBtnChat.Get()})
            if (o->activeSelf()) names.push_back(o->name());
        return names;
    }
    // activeInHierarchy also fails when a parent is off, so a tap on something the player could
    // not reach is reported by name. The assertion leaves only this helper, not the calling test.
    void Tap(SceneObject* o) {
        ASSERT_TRUE(o->activeInHierarchy()) << o->name();
        tap::Tap(o);
        driver.RunFrames(3);
    }
};

TEST_F(MainMenuScreen, ButtonsFollowTheirLocksAndOpenWithTheUnlockEvent) {
    struct Case {
        ELockType key;
        std::vector<std::string> opens;
    };
    // One lock may open several buttons or none: the sort lock brings up the chat button as well,
    // and the shop lock has no button among these four.
    const Case cases[] = {{ELockType::_merge_weaponSort, {"BtnSort", "BtnChat"}},
                          {ELockType::_merge_autoMerge, {"BtnAuto"}},
                          {ELockType::_merge_createSpeed, {"BtnSpeed2X"}},
                          {ELockType::_menu_shop, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        // Locks everything again, so what the previous case opened cannot leak into this one.
        Locks().Init();
        Open();
        EXPECT_TRUE(Shown().empty());
        Locks().Unlock(c.key);  // no re-show
        EXPECT_EQ(Shown(), c.opens);
        // Closed at the end of each round, so that the next Open is a real show that reads the
        // locks afresh.
        Main()->Hide(true);
    }

    // A hidden screen hears nothing; its next show reads the locks again.
    Locks().Init();
    Open();
    Main()->Hide(true);
    Locks().Unlock(ELockType::_merge_autoMerge);
    EXPECT_FALSE(Main()->_gbjBtnAuto->activeSelf());
    // The auto-merge lock is closed again before the show, so BtnAuto in the list below could only
    // come from stale state.
    Locks().Init();
    Locks().Unlock(ELockType::_merge_weaponSort);
    Open();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"BtnSort", "BtnChat"}));
}

TEST_F(MainMenuScreen, AttackPowerIsWrittenFirstAtZeroAndOnlyWhenItChanges) {
    UIPanel_Main* main = Open();
    engine::Text* line = main->_textTeamAttPower.Get();
    const std::string label = TableManager::GetString(UIPanel_Main::kTextTeamAttPower);
    // Zero is the telling value: a screen that remembered 0 as the last written power would find
    // no change and leave the line empty.
    GameData::Instance().SetTeamStatPower(0);
    EXPECT_EQ(line->text(), "");
    main->LateTick();
    EXPECT_EQ(line->text(), label + "   0");

    // Overwriting the text exposes a needless write: if LateTick wrote the unchanged power again,
    // the marker would be gone.
    line->SetText("marker");
    main->LateTick();
    EXPECT_EQ(line->text(), "marker");  // the same power is not written again

    GameData::Instance().SetTeamStatPower(123456789);
    main->LateTick();
    EXPECT_EQ(line->text(), label + "   " + BigIntegerUtils::ConvertToUserAssetString(123456789, false));
    EXPECT_NE(line->text(), label + "   123456789");  // shown in letter units
}

TEST_F(MainMenuScreen, ChatButtonOpensTheChatWindowAndJumpsOncePerMessage) {
    // The chat button hangs on the sort lock, and Tap needs it to be up.
    Locks().Unlock(ELockType::_merge_weaponSort);
    UIPanel_Main* main = Open();
    auto* chat = Panel<UIPanel_Chat>(EUIPanelType::Chat);
    auto* guildChat = Manager().FindPanel(EUIPanelType::Chat_2);
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(guildChat, nullptr);  // made with the screen, never shown by it
    EXPECT_FALSE(guildChat->IsShow());
    EXPECT_FALSE(chat->IsShow());
    EXPECT_EQ(main->_gbjPanelChat.Get(), chat->gameObject());

    SceneObject* button = main->_gbjBtnChat.Get();
    Tap(button);
    EXPECT_TRUE(chat->IsShow());
    chat->Hide(true);

    // Taken before the first message, as the jump has to end exactly where it began.
    const auto rest = button->localPosition();
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChatMessage(nullptr));
    EXPECT_TRUE(engine::tween::IsTweening(button));
    // The second message comes 0.25 s into the jump and the check follows 0.35 s later. The first
    // jump is over within these 0.6 s, while one restarted by the second message would have had
    // only 0.35 s.
    driver.RunFor(0.25, 0.05f);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChatMessage(nullptr));  // still jumping
    driver.RunFor(0.35, 0.05f);
    EXPECT_FALSE(engine::tween::IsTweening(button));  // a second jump would still run
    EXPECT_NEAR(button->localPosition().y, rest.y, 1e-3);

    main->Hide(true);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnChatMessage(nullptr));
    EXPECT_FALSE(engine::tween::IsTweening(button));
}

TEST_F(MainMenuScreen, LowPowerButtonAsksForSleepWithTheClick) {
    // Made before the tap, so that it is already listening when the button broadcasts.
    Ear sleep(ObserverSystem::EType::OnBtnLowpower);
    UIPanel_Main* main = Open();
    Tap(main->_gbjBtnLowPower.Get());
    EXPECT_EQ(sleep.heard, 1);
    // Comparing the whole list also proves that the click sounded once and that no other effect
    // was played.
    EXPECT_EQ(Sounds(), std::vector<int>{static_cast<int>(SoundManager::ESFX::BtnCommon)});
}

TEST_F(MainMenuScreen, TheTitleSequenceLaysOutTheBoardBeforeTheGame) {
    // This area is global and can hold a layout from earlier. Emptied here, a width above zero
    // below must come from this test.
    GlobalDefines::_mergeArea = {};
    // As the title's weapon step does it.
    auto* main = dynamic_cast<UIPanel_Main*>(Manager().ShowPanel(EUIPanelType::Main));
    ASSERT_NE(main, nullptr);
    main->InitMergeArea();
    main->Hide(false);
    EXPECT_TRUE(main->_merge->pIsMergeAreaReady());
    EXPECT_GT(GlobalDefines::_mergeArea.width, 0);
    EXPECT_FALSE(main->IsShow());
    // The board's neighbours keep to their own showing: the title brings up neither.
    EXPECT_EQ(Manager().FindPanel(EUIPanelType::WeaponGenerator), nullptr);
    // A null from FindPanel says more than a hidden panel would: the panel was not even made.
    EXPECT_EQ(Manager().FindPanel(EUIPanelType::QuartzCollector), nullptr);
    // The generator is shown on its own first, then the main screen is shown and hidden over it,
    // to prove that the two do not close together.
    Manager().ShowPanel(EUIPanelType::WeaponGenerator);
    Manager().ShowPanel(EUIPanelType::Main);
    Manager().HidePanel(EUIPanelType::Main, true);
    EXPECT_TRUE(Manager().IsShowPanel(EUIPanelType::WeaponGenerator)) << "hiding the board leaves the anvil";
    EXPECT_EQ(Manager().FindPanel(EUIPanelType::QuartzCollector), nullptr);

    // The screen is hidden at this point, so the beam and the equip flag must take these calls
    // without a show.
    main->ShowMergeBeam(true);
    EXPECT_TRUE(main->_merge->_mergeBeam->pIsShow());
    main->ShowMergeBeam(false);
    EXPECT_FALSE(main->_merge->_mergeBeam->pIsShow());
    main->SetIsAbleToEquip(false);
    EXPECT_FALSE(main->_merge->pIsAbleToEquip());
    EXPECT_FALSE(main->IsDragingInMerge());
}

}  // namespace
