/*
 * Plays the name popup through its input field, its buttons and the back key. The fixture fills
 * three tables by hand with one price and one word for each filter, so the expected results can be
 * read off SetUp. Open shows the popup and then hands it a use, a starting name and a callback,
 * and that callback collects the replies in answers. Tests compare the whole list, which checks
 * how often the caller was told as well as what. Refusals are looked for in the popup's error line
 * or, when gems are short, in a toast.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PanelFixture.h"
#include "core/SoundManager.h"
#include "engine/frame/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTexts.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_992_StringFilter_Curse.h"
#include "tables/_992_StringFilter_Name.h"
#include "ui/UIPanel_NameInput.h"

namespace {

using engine::SceneObject;
using panels_test::PanelTest;
using EType = UIPanel_NameInput::EType;
namespace tap = engine::ui::test;

// The price of a change, and also the gems each test starts with, so a single gem less is already
// too few.
constexpr int64_t kPrice = 500;

class NameInput : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        testing_support::LoadBuiltTexts();
        TableManager::SetLanguage(ELanguage::English);
        SoundManager::Instance()->Preload();
        _101_global_value::Values price{};
        price._key = UIPanel_NameInput::kChangePriceKey;
        price._value1 = kPrice;
        ASSERT_TRUE(_101_global_value::Add(price));
        _992_StringFilter_Name::Values name{};
        // Stored in lower case. The tests also expect "SysAdmin" to be refused, so the match has
        // to ignore case.
        name._key = "sysadmin";
        ASSERT_TRUE(_992_StringFilter_Name::Add(name));
        _992_StringFilter_Curse::Values curse{};
        curse._key = "dammit";
        // The row carries a masked form, but the popup refuses such a name outright and does not
        // mask it.
        curse._to = "******";
        ASSERT_TRUE(_992_StringFilter_Curse::Add(curse));
        GameData::Instance().SetPlayerName("Hero");
        GameData::Instance().SetGem(kPrice);
    }

    // Shown and set up the way its callers do it.
    UIPanel_NameInput* Open(EType type, const std::string& name = "") {
        // The show comes first and Init second, because ShowPanel is given only the panel type.
        // The use, the name and the callback arrive through Init.
        auto* panel = dynamic_cast<UIPanel_NameInput*>(Manager().ShowPanel(EUIPanelType::NameInput));
        EXPECT_NE(panel, nullptr);
        panel->Init(type, name, [this](bool ok, const std::string& n) { answers.emplace_back(ok, n); });
        driver.RunFrames(1);
        return panel;
    }
    UIPanel_NameInput* Popup() { return Panel<UIPanel_NameInput>(EUIPanelType::NameInput); }
    engine::InputField* Field() { return Popup()->_inputField.Get(); }
    std::string Error() { return Popup()->_textError->text(); }

    void Tap(SceneObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name();
        tap::Tap(o);
        driver.RunFrames(3);
    }
    // The button that confirms for the popup's use.
    SceneObject* ConfirmButton() {
        // Each use has a confirm button of its own. The default branch stands for Regist, the one
        // use left.
        switch (Popup()->_type) {
            case EType::New:
                return Popup()->_gbjBtnConform.Get();
            case EType::Change:
                return Popup()->_gbjBtnChange.Get();
            default:
                return Popup()->_gbjBtnRegist.Get();
        }
    }
    void Type(const std::string& text) { Field()->TypeText(text); }
    std::string Toast() {
        auto* toasts = Panel<UIPanel_SimpleMsg>(EUIPanelType::SimpleMsg);
        auto& item = toasts->_items[static_cast<size_t>(UIPanel_SimpleMsg::ShowPosition::Middle)];
        return item._gbj && item._gbj->activeSelf() ? item._text->text() : std::string();
    }

    // The replies in the order they came: true with the name after a confirmation, false with an
    // empty name after a cancel.
    std::vector<std::pair<bool, std::string>> answers;
};

TEST_F(NameInput, EachUseShowsItsOwnButtonsTextsAndPlace) {
    struct Case {
        EType type;
        const char* button;
        int32_t desc;
        bool templatePlace;
    };
    // New is run a second time after Regist, which moves the body to the origin. The last round
    // proves that the template's place is restored.
    for (const Case& c :
         {Case{EType::New, "BtnConform", 99101815, true}, Case{EType::Change, "BtnChange", 99101815, true},
          Case{EType::Regist, "BtnRegist", 99103099, false},
          Case{EType::New, "BtnConform", 99101815, true}}) {
        SCOPED_TRACE(c.button);
        UIPanel_NameInput* popup = Open(c.type, "Hero");
        std::vector<std::string> shown;
        for (auto* b : {popup->_gbjBtnConform.Get(), popup->_gbjBtnChange.Get(), popup->_gbjBtnRegist.Get(),
                        popup->_gbjBtnCancel.Get()})
            if (b->activeSelf()) shown.push_back(b->name());
        std::vector<std::string> expected{c.button};
        // A first name cannot be declined, so that use has no cancel button.
        if (c.type != EType::New) expected.push_back("BtnCancel");
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(popup->_title->text(), TableManager::GetString(99101547));
        EXPECT_EQ(popup->_textDesc->text(), TableManager::GetString(c.desc));
        EXPECT_EQ(popup->_rtContainer->anchoredPosition(),
                  c.templatePlace ? popup->_posContainer : engine::Vec2{});
        EXPECT_NE(popup->_posContainer, engine::Vec2{});  // the template raises the body
        EXPECT_EQ(Field()->text(), "Hero");
        EXPECT_TRUE(Field()->isFocused());
        EXPECT_EQ(Error(), "");
        popup->Hide(true);
    }
    EXPECT_EQ(Popup()->_textNeedGem->text(), "500");
}

TEST_F(NameInput, TypingIsCleanedAndCutToEightUnits) {
    Open(EType::New);
    // The space is dropped and does not count toward the limit, so the four letters typed next
    // still fit and make exactly eight.
    Type("ab cd");
    EXPECT_EQ(Field()->text(), "abcd");  // spaces go while typing
    Type("efgh");
    EXPECT_EQ(Field()->text(), "abcdefgh");
    Type("i");
    EXPECT_EQ(Field()->text(), "abcdefgh");  // a 9th character is undone at once
    EXPECT_EQ(Popup()->_userName, "abcdefgh");

    Field()->SetText("  pasted long text  ");
    // Spaces go first and the cut comes second: "pastedlongtext" is cut to its first eight,
    // "pastedlo". Cutting first would have left fewer letters.
    EXPECT_EQ(Field()->text(), "pastedlo");
    // A character of two units that would be cut in half stays out whole.
    Field()->SetText("abcdefg\U00020000");
    // Seven letters and a character of two UTF-16 units make 9, one over the limit. Keeping half
    // of the pair would leave broken text, so the result has seven units and not eight.
    EXPECT_EQ(Field()->text(), "abcdefg");
    EXPECT_EQ(Popup()->_userName, "abcdefg");
}

TEST_F(NameInput, ConfirmationRefusesBadNamesWithTheirText) {
    struct Case {
        EType type;
        std::string name;
        int32_t error;  // 0: accepted
    };
    // The same name can pass in one use and fail in another: "Hero" is the player's current name,
    // allowed as a first name but refused as a change and for the block list.
    const Case cases[] = {
        {EType::New, "", 99101548},
        {EType::New, "a", 99101549},
        {EType::New, "ab", 0},
        {EType::New, "\u3131\u3134", 99101816},  // lone jamo
        {EType::New, "SysAdmin", 99101551},
        {EType::New, "dammit", 99101551},
        {EType::New, "Hero", 0},  // a first name may equal the current one
        {EType::Change, "Hero", 99102188},
        {EType::Change, "sysadmin", 99101551},
        {EType::Change, "Newbie", 0},
        {EType::Regist, "Hero", 99103106},
        {EType::Regist, "dammit", 0},  // the block list skips the filters
        {EType::Regist, "x", 99101549},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " " + c.name);
        // Emptied for each case, so an accepted name must give exactly one reply of its own.
        answers.clear();
        Open(c.type, c.name);
        Tap(ConfirmButton());
        if (c.error == 0) {
            EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{true, c.name}}));
            EXPECT_EQ(Error(), "");
            EXPECT_TRUE(Popup()->IsShow());  // the caller closes it
        } else {
            EXPECT_TRUE(answers.empty());
            EXPECT_EQ(Error(), TableManager::GetString(c.error));
        }
        Popup()->Hide(true);
    }
}

TEST_F(NameInput, AChangeWithoutEnoughGemsShowsAToastInstead) {
    // One gem short, 499 against 500. The name itself is fine, so the error line stays empty and
    // only the toast speaks.
    GameData::Instance().SetGem(kPrice - 1);
    Open(EType::Change, "Newbie");
    Tap(ConfirmButton());
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(Toast(), TableManager::GetString(99101463));

    GameData::Instance().SetGem(kPrice);
    // The popup is still open with its name. Both confirmations pass with gems for just one
    // change, so the popup checks the price but leaves the spending to its caller.
    Tap(ConfirmButton());
    Tap(ConfirmButton());  // the callback stays set after a confirmation
    EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{true, "Newbie"}, {true, "Newbie"}}));
}

TEST_F(NameInput, CancelTellsTheCallerOnceAndCloses) {
    UIPanel_NameInput* popup = Open(EType::Change, "Hero");
    Tap(popup->_gbjBtnCancel.Get());
    EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{false, ""}}));
    EXPECT_FALSE(popup->IsShow());
    // Called directly, because the button went away with the popup. A second reply would tell the
    // caller twice about one cancel.
    popup->OnBtnClose(false);  // the callback is gone
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(NameInput, TheBackKeyCancelsAllButTheFirstName) {
    UIPanel_NameInput* popup = Open(EType::New);
    // The key is not used up and the popup stays, as a first name has to be given.
    EXPECT_FALSE(Manager().HideByBackButton());
    EXPECT_TRUE(popup->IsShow());
    EXPECT_TRUE(answers.empty());
    popup->Hide(true);

    for (EType type : {EType::Change, EType::Regist}) {
        answers.clear();
        popup = Open(type, "Hero");
        EXPECT_TRUE(Manager().HideByBackButton());
        EXPECT_FALSE(popup->IsShow());
        EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{false, ""}}));
        driver.RunFor(0.5);
    }
}

TEST_F(NameInput, TheErrorLinePopsAndFadesOnRealTime) {
    Open(EType::New, "a");
    // Stops game time. An animation that ran on scaled time would stay at its first frame and fail
    // the checks below.
    engine::Time::SetTimeScale(0);
    Tap(ConfirmButton());
    auto* text = Popup()->_textError.Get();
    SceneObject* line = Popup()->_rtTextError->gameObject();
    // Only the three frames of Tap have passed, so the line is still growing but already at full
    // opacity.
    EXPECT_LT(line->localScale().x, 1.0f);
    EXPECT_EQ(text->color().a, 1.0f);
    driver.RunFor(0.5);
    // After half a second the pop is done and the fade has not begun; one second later the line is
    // gone completely.
    EXPECT_FLOAT_EQ(line->localScale().x, 1.0f);
    EXPECT_EQ(text->color().a, 1.0f);
    driver.RunFor(1.0);
    EXPECT_EQ(text->color().a, 0.0f);

    // A new error brings the line back at full colour.
    Tap(ConfirmButton());
    EXPECT_EQ(text->color().a, 1.0f);
    // The whole colour is compared, so the fade must not have changed the stored one that a new
    // error starts from.
    EXPECT_EQ(text->color(), Popup()->_textErrorColor);
}

}  // namespace
