/*
 * Drives the message box, price box, toasts, notice strip and notice boxes through the panel
 * manager and reads the outcome from the panels' own widgets. A typical test sends a request with
 * a recording callback, calls a button handler, then compares the collected answers and sounds in
 * order. Several popups animate out, so the driver advances time, and the durations bracket the
 * moment a panel stops counting as shown or its object goes inactive. Tests that need real texts
 * or the notice row load the built tables first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelFixture.h"
#include "core/SoundManager.h"
#include "engine/base/Time.h"
#include "engine/frame/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/BuiltTexts.h"
#include "tables/_001_notice.h"
#include "ui/UIPanel_NoticeBox.h"
#include "ui/UIPanel_SimpleNotice.h"

namespace {

using panels_test::PanelTest;
using Position = UIPanel_MessageBox::MessageBoxPosition;

// Answers collect in one vector across all callbacks of a test, so an expected list checks both
// what was answered and in which order.
class Popups : public PanelTest {
protected:
    // The base fixture has to be set up before the sounds are preloaded; the tests then compare
    // Sounds() as an exact list, so one extra or missing click sound fails them.
    void SetUp() override {
        PanelTest::SetUp();
        PreloadSounds();
    }
    UIPanel_MessageBox* Box() { return Panel<UIPanel_MessageBox>(EUIPanelType::MessageBox); }
    std::string Label() { return Box()->_label->text(); }
    std::vector<std::string> answers;
    // The name is captured by value, so the callback stays valid after the call that registered it
    // returns. It also captures the fixture, which owns the vector. Record("one") answered with
    // true appends "one:yes", with false "one:no".
    std::function<void(bool)> Record(std::string name) {
        return [this, name](bool r) { answers.push_back(name + (r ? ":yes" : ":no")); };
    }
};

TEST_F(Popups, MessagesStackAndAreAnsweredTopFirst) {
    UIManager& m = Manager();
    // Each call returns the id of its message, the one RemoveMessageBox takes. In a fresh world
    // the ids run 2, 3, 4 here, so a change in where the numbering starts shows up in this test.
    EXPECT_EQ(m.ShowMessageBox("one", EMessageBoxType::OK, Record("one")), 2);
    EXPECT_EQ(m.ShowMessageBox("two", EMessageBoxType::OK, Record("two")), 3);
    EXPECT_EQ(m.ShowMessageBox("three", EMessageBoxType::ConfirmCancel, Record("three")), 4);
    EXPECT_EQ(Label(), "three");
    // The button set belongs to the message on top: ConfirmCancel swaps the single OK button for
    // the pair, and uncovering "two" below must swap it back.
    EXPECT_FALSE(Box()->_btnOK->activeSelf());
    EXPECT_TRUE(Box()->_btnCancel->activeSelf());

    Box()->OnBtnConfirm();
    EXPECT_EQ(answers, (std::vector<std::string>{"three:yes"}));
    EXPECT_EQ(Label(), "two");
    EXPECT_TRUE(Box()->_btnOK->activeSelf());
    EXPECT_FALSE(Box()->_btnConfirm->activeSelf());
    // "two" is an OK message without a visible cancel button, yet the cancel handler still answers
    // it with no.
    Box()->OnBtnCancel();
    Box()->OnBtnConfirm();
    EXPECT_EQ(answers, (std::vector<std::string>{"three:yes", "two:no", "one:yes"}));
    // Three answers, three times sound 1: the message box clicks on each answer, confirm or cancel
    // alike.
    EXPECT_EQ(Sounds(), (std::vector<int>(3, 1)));
    driver.RunFor(0.45);  // the content animates out first
    EXPECT_FALSE(Box()->IsShow());
    Box()->OnBtnConfirm();  // an empty stack does nothing
    EXPECT_EQ(answers.size(), 3u);
    // IsShow turns false before the object is switched off, so the inactive object is checked only
    // after another full second.
    driver.RunFor(1.0);
    EXPECT_FALSE(Box()->gameObject()->activeSelf());
}

TEST_F(Popups, ACallbackThatPushesLandsAboveTheRemainingMessages) {
    UIManager& m = Manager();
    m.ShowMessageBox("below", EMessageBoxType::OK, Record("below"));
    m.ShowMessageBox("asks", EMessageBoxType::OK, [&](bool) {
        EXPECT_EQ(Box()->Messages().size(), 1u);  // its own message is gone already
        m.ShowMessageBox("follow-up", EMessageBoxType::OK, Record("follow-up"));
    });
    // Pops "asks" first and calls its callback afterwards. If the pop came after the callback, it
    // would take away "follow-up", which the callback has just pushed on top.
    Box()->OnBtnConfirm(false);
    EXPECT_EQ(Label(), "follow-up");
    // The list runs from bottom to top: index 0 is the oldest message and the last entry is the
    // one on screen.
    ASSERT_EQ(Box()->Messages().size(), 2u);
    EXPECT_EQ(Box()->Messages()[0]._msg, "below");
}

TEST_F(Popups, RemovingAMessageCallsNoCallback) {
    UIManager& m = Manager();
    m.RemoveMessageBox(7);  // before the first box: nothing
    m.ShowMessageBox("a", EMessageBoxType::OK, Record("a"));
    const int middle = m.ShowMessageBox("b", EMessageBoxType::OK, Record("b"));
    m.ShowMessageBox("c", EMessageBoxType::OK, Record("c"));
    // Taking out a covered message must leave the visible one alone, and the unknown id 999 is
    // ignored. Answering "c" then uncovers "a", which proves "b" has really left the stack.
    m.RemoveMessageBox(middle);
    m.RemoveMessageBox(999);
    EXPECT_EQ(Label(), "c");
    EXPECT_EQ(Box()->Messages().size(), 2u);
    EXPECT_TRUE(answers.empty());
    Box()->OnBtnConfirm();
    EXPECT_EQ(Label(), "a");
}

TEST_F(Popups, TextsLayoutAndPositionFollowTheTopMessage) {
    testing_support::LoadBuiltTexts();
    UIManager& m = Manager();
    // Both captions are left as nullopt, so the buttons fall back to the words of the loaded text
    // table; without LoadBuiltTexts the two caption checks below would have nothing to match.
    m.ShowMessageBox("low", EMessageBoxType::ConfirmCancel, {}, std::nullopt, std::nullopt,
                     engine::TextAnchor::UpperLeft, 1.5f, Position::Bottom);
    auto* box = Box();
    EXPECT_EQ(box->_container_rt->anchoredPosition(), (engine::Vec2{0, -250}));
    EXPECT_EQ(box->_label->alignment(), engine::TextAnchor::UpperLeft);
    EXPECT_EQ(box->_label->lineSpacing(), 1.5f);
    EXPECT_EQ(box->_btnConfirm->GetComponentInChildren<engine::Text>(true)->text(), "확인");
    EXPECT_EQ(box->_btnCancel->GetComponentInChildren<engine::Text>(true)->text(), "취소");
    // Passes only a caption and leaves the rest at the defaults. The offset must return from -250
    // to 0 and the alignment to the centre, so nothing of the "low" message may stick to the
    // shared widgets.
    m.ShowMessageBox("mid", EMessageBoxType::OK, {}, std::string("Sure"));
    EXPECT_EQ(box->_container_rt->anchoredPosition(), (engine::Vec2{0, 0}));
    EXPECT_EQ(box->_label->alignment(), engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(box->_btnOK->GetComponentInChildren<engine::Text>(true)->text(), "Sure");
}

TEST_F(Popups, TheMessageBoxHidesTheWaitLayerFirst) {
    UIManager& m = Manager();
    m.ShowMessageBox("up");
    // The box is already up when the wait layer appears, so the second message has to hide the
    // layer even though the panel itself need not be opened again.
    m.ShowWait(true, false);
    m.ShowMessageBox("again");
    EXPECT_FALSE(m.FindPanel(EUIPanelType::Wait)->IsShow());
}

TEST_F(Popups, AMessagePushedWhileTheBoxAnimatesOutKeepsItUp) {
    UIManager& m = Manager();
    m.ShowMessageBox("first", EMessageBoxType::OK, Record("first"));
    // Lets the opening animation finish, so that the confirm below starts a plain hide.
    driver.RunFor(1.0);
    Box()->OnBtnConfirm();
    // 0.2 s falls inside the hide, which other tests give 0.45 s to end. The new message must
    // cancel it; otherwise the old animation's end would switch the box off during the 2 s that
    // follow.
    driver.RunFor(0.2);
    m.ShowMessageBox("second", EMessageBoxType::OK, Record("second"));
    driver.RunFor(2.0);
    EXPECT_TRUE(Box()->IsShow());
    EXPECT_TRUE(Box()->gameObject()->activeSelf());
    EXPECT_EQ(Label(), "second");
}

TEST_F(Popups, ButtonsAnswerThroughTaps) {
    UIManager& m = Manager();
    m.ShowMessageBox("tap me", EMessageBoxType::ConfirmCancel, Record("tap"));
    driver.RunFor(1.0);
    // Goes through input instead of calling the handler, so it also covers the button's wiring.
    // The box needs its second to open first, and the tap a few frames to be delivered.
    engine::ui::test::Tap(Box()->_btnCancel.Get());
    driver.RunFrames(3);
    EXPECT_EQ(answers, (std::vector<std::string>{"tap:no"}));
}

TEST_F(Popups, PriceBoxShowsTheButtonOfItsCurrency) {
    UIManager& m = Manager();
    m.ShowPriceBox("Buy?", "Gems", EAssetType::Gem, 1500, UIPanel_PriceBox::PriceBoxPosition::Top,
                   Record("buy"));
    auto* box = Panel<UIPanel_PriceBox>(EUIPanelType::PriceBox);
    // Exactly one entry of the button list may be active: index 2 for gems here, index 14 for the
    // six-star soul stone below.
    for (size_t i = 0; i < box->_btns.size(); ++i) EXPECT_EQ(box->_btns[i]._gbj->activeSelf(), i == 2) << i;
    EXPECT_EQ(box->_btns[2]._textPrice->text(), "1500");
    EXPECT_EQ(box->_btns[2]._textPriceTitle->text(), "Gems");
    EXPECT_EQ(box->_textMsg->text(), "Buy?");
    EXPECT_EQ(box->_rtContainer->anchoredPosition(), (engine::Vec2{0, 250}));
    // The container starts at scale 0 and has grown to full size within 0.6 s.
    EXPECT_EQ(box->_rtContainer->gameObject()->localScale().x, 0);
    driver.RunFor(0.6);
    EXPECT_NEAR(box->_rtContainer->gameObject()->localScale().x, 1, 1e-4);

    // Unlike the message box, the price box plays no sound on confirm and its object is inactive
    // at once, with no time advanced.
    box->OnBtnConfirm();
    EXPECT_EQ(answers, (std::vector<std::string>{"buy:yes"}));
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(box->gameObject()->activeSelf());

    m.ShowPriceBox("Soul stones", "", Table_Enums::EItemType::Soulstone_6star, 123456,
                   UIPanel_PriceBox::PriceBoxPosition::Bottom, Record("stone"));
    for (size_t i = 0; i < box->_btns.size(); ++i) EXPECT_EQ(box->_btns[i]._gbj->activeSelf(), i == 14) << i;
    // Large prices are shortened: 123456 becomes "123a", with the part below a thousand dropped,
    // while 1500 above is written in full.
    EXPECT_EQ(box->_btns[14]._textPrice->text(), "123a");
    // The back button counts as a cancel: it answers no, and without a sound.
    EXPECT_TRUE(box->HideByBackButton());
    EXPECT_EQ(answers.back(), "stone:no");
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(Popups, ASecondPriceBoxAnswersTheFirstAsCancelled) {
    UIManager& m = Manager();
    m.ShowPriceBox("first", "", EAssetType::Gem, 10, UIPanel_PriceBox::PriceBoxPosition::Middle,
                   Record("first"));
    m.ShowPriceBox("second", "", EAssetType::Gold, 20, UIPanel_PriceBox::PriceBoxPosition::Middle,
                   Record("second"));
    // There is one price box and no stack, so the newer request closes the older one with no
    // before taking over. No caller is left waiting for an answer.
    EXPECT_EQ(answers, (std::vector<std::string>{"first:no"}));
    auto* box = Panel<UIPanel_PriceBox>(EUIPanelType::PriceBox);
    box->OnBtnCancel();
    EXPECT_EQ(answers, (std::vector<std::string>{"first:no", "second:no"}));
    // One sound for two answers: the cancel button clicked, but replacing the first request was
    // silent.
    EXPECT_EQ(Sounds(), (std::vector<int>{1}));
    // Once answered, a new request does not answer the old one again.
    m.ShowPriceBox("third", "", EAssetType::Gem, 30, UIPanel_PriceBox::PriceBoxPosition::Middle,
                   Record("third"));
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(Popups, APriceTypeWithoutButtonIsReportedAndStillAnswered) {
    UIManager& m = Manager();
    m.ShowPriceBox("keys", "", EAssetType::MazeKey, 1, UIPanel_PriceBox::PriceBoxPosition::Middle,
                   Record("key"));
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "no price button"));
    auto* box = Panel<UIPanel_PriceBox>(EUIPanelType::PriceBox);
    // With no matching button all of them must be off; one left on from another currency would
    // show a wrong price. The request itself stays open and can still be cancelled.
    for (auto& b : box->_btns) EXPECT_FALSE(b._gbj->activeSelf());
    box->OnBtnCancel(false);
    EXPECT_EQ(answers, (std::vector<std::string>{"key:no"}));
}

TEST_F(Popups, ToastsRiseFadeAndReplaceEachOther) {
    UIManager& m = Manager();
    // Items are indexed by position: 0 is the top toast, 1 the middle one, which is used when no
    // position is given.
    auto* toast = Panel<UIPanel_SimpleMsg>(EUIPanelType::SimpleMsg);
    const auto& middle = toast->_items[1];
    const auto& top = toast->_items[0];
    m.ShowSimpleErrorMsg("first");
    EXPECT_TRUE(middle._gbj->activeSelf());
    EXPECT_EQ(middle._text->text(), "first");
    EXPECT_EQ(middle._text->color().r, 1);  // the all-zero colour is white
    EXPECT_EQ(Sounds(), (std::vector<int>{17}));
    driver.RunFor(1.0);
    EXPECT_NEAR(middle._cg->alpha(), 1, 1e-4);
    EXPECT_GT(middle._gbj->localPosition().y, 40);

    // Black is passed with alpha 1, since only a colour with all four parts zero is taken as "not
    // given" and turned white.
    m.ShowSimpleErrorMsg("second", UIPanel_SimpleMsg::ShowPosition::Top, {0, 0, 0, 1});
    EXPECT_FALSE(middle._gbj->activeSelf());
    EXPECT_TRUE(top._gbj->activeSelf());
    EXPECT_EQ(top._text->color().a, 1);
    EXPECT_EQ(top._text->color().r, 0);  // black stays black
    // At 3.0 s the toast is already fading but still active; at 4.1 s it is gone. The first toast
    // started a second earlier, so its remaining tweens would have fallen inside this span too.
    driver.RunFor(3.0);
    EXPECT_TRUE(top._gbj->activeSelf());
    EXPECT_LT(top._cg->alpha(), 1);
    driver.RunFor(1.1);
    EXPECT_FALSE(top._gbj->activeSelf());
    EXPECT_FALSE(middle._gbj->activeSelf());  // the first one's late tweens never came back
    EXPECT_TRUE(toast->gameObject()->activeSelf());
}

TEST_F(Popups, ToastsRunOnRealTime) {
    Manager().ShowSimpleErrorMsg("paused");
    // Scaled time now stands still; a toast whose tweens followed it would still be up after 4.2
    // s.
    engine::Time::SetTimeScale(0);
    driver.RunFor(4.2);
    EXPECT_FALSE(Panel<UIPanel_SimpleMsg>(EUIPanelType::SimpleMsg)->_items[1]._gbj->activeSelf());
}

TEST_F(Popups, TheToastAndNoticePanelsCannotBeShownOrHiddenAsPanels) {
    UIManager& m = Manager();
    // Show and Hide without a text refuse and return false, and the object stays active because
    // the toasts live beneath it. Toasts and strips come up through their own calls that carry a
    // text.
    EXPECT_FALSE(m.GetPanel(EUIPanelType::SimpleMsg)->Show());
    EXPECT_FALSE(m.GetPanel(EUIPanelType::SimpleMsg)->Hide());
    EXPECT_TRUE(m.GetPanel(EUIPanelType::SimpleMsg)->gameObject()->activeSelf());
    m.ShowPanel(EUIPanelType::SimpleNotice);
    EXPECT_FALSE(m.IsShowPanel(EUIPanelType::SimpleNotice));
}

TEST_F(Popups, ANoticeStripStaysTenSecondsAndASecondOneRestartsTheCount) {
    auto* notice = Panel<UIPanel_SimpleNotice>(EUIPanelType::SimpleNotice);
    notice->Show(std::string("maintenance soon"));
    EXPECT_TRUE(notice->IsShow());
    EXPECT_EQ(notice->_text->text(), "maintenance soon");
    // Full strength until 10 s, then a short fade: still solid at 9.9 s, fainter at 10.2 s, gone
    // at 10.6 s.
    driver.RunFor(9.9);
    EXPECT_FLOAT_EQ(Alpha(notice), 1);
    driver.RunFor(0.3);
    EXPECT_LT(Alpha(notice), 1);
    EXPECT_TRUE(notice->IsShow());
    driver.RunFor(0.4);
    EXPECT_FALSE(notice->IsShow());
    EXPECT_FALSE(notice->gameObject()->activeSelf());

    notice->Show(std::string("one"));
    driver.RunFor(6);
    notice->Show(std::string("two"));
    // 12 s after "one" but only 6 s after "two": the strip would be gone had the first count gone
    // on. Another 4.7 s makes 10.7 s for "two", past its fade.
    driver.RunFor(6);
    EXPECT_TRUE(notice->IsShow());
    EXPECT_EQ(notice->_text->text(), "two");
    driver.RunFor(4.7);
    EXPECT_FALSE(notice->IsShow());
}

TEST_F(Popups, TheNoticeBoxRemembersOnlyWhenTheToggleIsOn) {
    // Local time is set nine hours ahead of UTC, so midnight UTC is stored as 09:00:00 below; the
    // saved date is therefore the local one.
    engine::time::SetLocalOffset(9 * 3600);
    engine::time::SetNow(1767225600);  // 2026-01-01 00:00:00 UTC
    auto* box = Panel<UIPanel_NoticeBox>(EUIPanelType::NoticeBox);
    Manager().ShowPanel(EUIPanelType::NoticeBox);
    box->SetNotice("Patch notes");
    EXPECT_FALSE(box->_toggleDontShow->isOn());
    box->OnBtnConfirm();
    // With the toggle off, confirming just closes the box and writes no key, so the notice is not
    // marked as read.
    EXPECT_FALSE(engine::Preferences::HasKey("NOTICE"));
    driver.RunFor(0.45);
    EXPECT_FALSE(box->IsShow());
    EXPECT_EQ(Sounds(), (std::vector<int>{1, 1}));  // the confirm and the close

    driver.RunFor(1.0);
    Manager().ShowPanel(EUIPanelType::NoticeBox);
    box->_toggleDontShow->SetIsOn(true);
    box->OnBtnConfirm();
    EXPECT_EQ(engine::Preferences::GetString("NOTICE"), "Patch notes");
    EXPECT_EQ(engine::Preferences::GetString("NOTICE_DATE"), "2026-01-01 09:00:00");
    // The values are flushed to storage as part of the confirm, not left pending.
    EXPECT_FALSE(engine::Preferences::HasUnsavedChanges());

    driver.RunFor(1.0);
    Manager().ShowPanel(EUIPanelType::NoticeBox);
    EXPECT_FALSE(box->_toggleDontShow->isOn());  // every show starts with the toggle off
    EXPECT_TRUE(box->HideByBackButton());
    driver.RunFor(0.45);
    EXPECT_FALSE(box->IsShow());
}

TEST_F(Popups, TheOneTimeNoticeShowsTheNoticeRowAndRemembersItsConfirm) {
    // The box takes its text from row 1 of the notice table, so the table has to be loaded before
    // the panel opens.
    testing_support::LoadBuiltTable<_001_notice_Loader>();
    auto* box = Panel<UIPanel_NoticeBox_OnlyOne>(EUIPanelType::NoticeBox_OnlyOne);
    Manager().ShowPanel(EUIPanelType::NoticeBox_OnlyOne);
    ASSERT_NE(_001_notice::GetItem(1), nullptr);
    EXPECT_FALSE(_001_notice::GetItem(1)->_text.empty());
    EXPECT_EQ(box->_msg->text(), _001_notice::GetItem(1)->_text);
    // The back button is refused here, unlike in the box above; the confirm is what closes it and
    // stores the mark.
    EXPECT_FALSE(box->HideByBackButton());
    box->OnBtnConfirm();
    EXPECT_EQ(engine::Preferences::GetInt("NOTICE_DATE_ONLY_ONE"), 1);
    driver.RunFor(0.45);
    EXPECT_FALSE(box->IsShow());
}

}  // namespace
