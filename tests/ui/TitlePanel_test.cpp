/*
 * Drives the title panel through its language logos, loading bar, login buttons, server list and
 * terms, and checks what the player would see and hear. Tests put their input in shared state
 * first (the table language, the channel data in GlobalData, the stored server id) and then show
 * the panel, which reads it at that moment. Taps go through the event system and need a few frames
 * before their results can be read. Effects of earlier taps may still be playing, so click sounds
 * are mostly compared with a count taken just before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "core/SoundManager.h"
#include "engine/base/Random.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/Preferences.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTexts.h"
#include "state/GlobalData.h"
#include "tables/TableManager.h"
#include "ui/UICom_Logo_Channel.h"
#include "ui/UICom_Logo_Terms.h"
#include "ui/UIPanel_Logo.h"

namespace {

using engine::SceneObject;
using panels_test::PanelTest;
namespace tap = engine::ui::test;

using Sfx = SoundManager::ESFX;

class TitlePanel : public PanelTest {
protected:
    // English is set for every test, which gives the three-document terms and the English title. A
    // test that wants the two-document form must change the language before it shows the terms.
    void SetUp() override {
        PanelTest::SetUp();
        testing_support::LoadBuiltTexts();
        TableManager::SetLanguage(ELanguage::English);
        SoundManager::Instance()->Preload_Title();
        SoundManager::Instance()->Preload();
    }

    // EXPECT is used because the fatal ASSERT macros need a function that returns void. A missing
    // panel is reported here, and the null pointer still goes back to the caller.
    UIPanel_Logo* Logo() {
        auto* logo = Panel<UIPanel_Logo>(EUIPanelType::Logo);
        EXPECT_NE(logo, nullptr);
        return logo;
    }
    UIPanel_Logo* Shown() {
        Manager().ShowPanel(EUIPanelType::Logo);
        driver.RunFrames(1);
        return Logo();
    }
    UICom_Logo_Channel* Channel() { return Logo()->_channel.Get(); }
    UICom_Logo_Terms* Terms() { return Logo()->_terms.Get(); }

    // Presses and releases, then lets the handlers run.
    void Tap(SceneObject* o) {
        ASSERT_NE(o, nullptr);
        tap::Tap(o);
        driver.RunFrames(3);
    }

    // Playing sources of an effect (the clicks outlast the frames of one tap).
    int Playing(Sfx sfx) {
        // Counts playing sources instead of answering yes or no, so that two clicks that overlap
        // can be told apart.
        int n = 0;
        for (auto* source : SoundManager::Instance()->SfxSources(sfx))
            if (source && source->isPlaying()) ++n;
        return n;
    }

    // Builds one entry of the server list, open and not new unless told otherwise. An empty name
    // becomes one made from the id: Server(7) is called "Server 7".
    static ChannelAPIServer Server(int32_t id, int32_t isOpen = 1, int32_t isNew = 0, std::string name = {}) {
        ChannelAPIServer s;
        s.server_id = id;
        s.server_name = name.empty() ? "Server " + std::to_string(id) : name;
        s.is_open = isOpen;
        s.is_new = isNew;
        return s;
    }
    // Puts a whole new ChannelData in place. A list that is already on screen is not touched; the
    // tests call ShowChannel again to see the change.
    static void SetServers(std::vector<ChannelAPIServer> servers) {
        auto data = std::make_shared<ChannelData>();
        data->api_servers = std::move(servers);
        GlobalData::Instance()._channel_data = data;
    }

    // The server ids of the shown items, top first.
    std::vector<int32_t> ListedIds() {
        // Walks the container's children, so the result follows the order on screen and not the
        // order of _items. Inactive children are items left over from a longer list and are
        // skipped.
        std::vector<int32_t> ids;
        SceneObject* container = Channel()->_itemContainer->gameObject();
        for (size_t i = 0; i < container->childCount(); ++i) {
            SceneObject* child = container->GetChild(i);
            if (!child->activeSelf()) continue;
            ids.push_back(child->GetComponent<UICom_Logo_Channel_Item>()->pID());
        }
        return ids;
    }
    // Leftover items stay in _items and may keep an old id, so an item counts only while it is
    // active. Returns null when no shown item has the id.
    UICom_Logo_Channel_Item* ItemOf(int32_t id) {
        for (auto& item : Channel()->_items)
            if (item && item->gameObject()->activeSelf() && item->pID() == id) return item.Get();
        return nullptr;
    }
    bool FitterOn() { return Channel()->_contentSizeFitter->enabled(); }

    // Gives an empty string for a missing asset, so a caller comparing texts must also check that
    // the document is not empty.
    static std::string Document(const char* path) {
        auto asset = engine::resources::Load<engine::TextAsset>(path);
        return asset ? std::string(asset->text()) : std::string();
    }
};

// ---- title, bar and buttons

TEST_F(TitlePanel, TheTitleLogoAndTheTermsFollowTheLanguage) {
    struct Case {
        ELanguage language;
        const char* logo;
        bool twoDocuments;
        std::vector<const char*> documents;
    };
    // German has no title or terms of its own and gets the English title with the foreign
    // documents. Japanese shares the English title but has its own two documents.
    const Case cases[] = {
        {ELanguage::English, "Title_Eng", false, {"Terms/foreign_1", "Terms/foreign_2", "Terms/foreign_3"}},
        {ELanguage::German, "Title_Eng", false, {"Terms/foreign_1", "Terms/foreign_2", "Terms/foreign_3"}},
        {ELanguage::Japanese, "Title_Eng", true, {"Terms/jap_1", "Terms/jap_2"}},
        {ELanguage::Korean, "Title_Kor", true, {"Terms/kor_1", "Terms/kor_2"}},
        {ELanguage::Chinese_Simplified, "Title_Cha_S", true, {"Terms/cha_s_1", "Terms/cha_s_2"}},
        {ELanguage::Chinese_Traditional, "Title_Cha_T", true, {"Terms/cha_t_1", "Terms/cha_t_2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        TableManager::SetLanguage(c.language);
        UIPanel_Logo* logo = Logo();
        // Show returns false on a panel that is already up, so from the second language on it must
        // be hidden first or the new language would not be applied.
        logo->ForceHide();
        ASSERT_TRUE(logo->Show());
        std::vector<std::string> shown;
        // Collects the active titles by name. Comparing the whole list proves that the right one
        // is on and the other three are off.
        for (auto* title : {logo->_gbjTitle_Kor.Get(), logo->_gbjTitle_Eng.Get(), logo->_gbjTitle_Cha_S.Get(),
                            logo->_gbjTitle_Cha_T.Get()})
            if (title->activeSelf()) shown.push_back(title->name());
        EXPECT_EQ(shown, std::vector<std::string>{c.logo});
        EXPECT_FALSE(Terms()->gameObject()->activeSelf());

        logo->ShowTerms([] {});
        EXPECT_TRUE(Terms()->gameObject()->activeSelf());
        EXPECT_EQ(Terms()->_gbjType_1->activeSelf(), c.twoDocuments);
        EXPECT_EQ(Terms()->_gbjType_2->activeSelf(), !c.twoDocuments);
        // The marks are matched to the documents of the language: two entries for the two-document
        // form, three for the other.
        ASSERT_EQ(Terms()->_gbjAgrees.size(), c.documents.size());
        for (auto& mark : Terms()->_gbjAgrees) EXPECT_FALSE(mark->activeSelf());
        const std::vector<engine::Text*> texts =
            c.twoDocuments
                ? std::vector<engine::Text*>{Terms()->_text_type_1_1.Get(), Terms()->_text_type_1_2.Get()}
                : std::vector<engine::Text*>{Terms()->_text_type_2_1.Get(), Terms()->_text_type_2_2.Get(),
                                             Terms()->_text_type_2_3.Get()};
        for (size_t i = 0; i < texts.size(); ++i) {
            // Without this check a missing document would compare equal to an empty text and the
            // next line would pass for the wrong reason.
            EXPECT_FALSE(Document(c.documents[i]).empty()) << c.documents[i];
            EXPECT_EQ(texts[i]->text(), Document(c.documents[i])) << c.documents[i];
        }
        for (auto& title : Terms()->textTitles) EXPECT_EQ(title->text(), TableManager::GetString(99103140));
        for (auto& agree : Terms()->_textAgrees) EXPECT_EQ(agree->text(), TableManager::GetString(99103139));
    }
    // One count for all six languages: a document that failed to load in any pass would have left
    // a warning.
    EXPECT_EQ(Log().Count(engine::log::Level::Warning) + Log().Count(engine::log::Level::Error), 0u);
}

TEST_F(TitlePanel, ShowResetsTheScreen) {
    // Fixes the random choice of the character: 2 picks the third one, which gives {false, false,
    // true} below.
    engine::random::ForceInts({2});
    UIPanel_Logo* logo = Logo();
    // Tints the fill red beforehand, so that the white found after the show proves a reset and not
    // just the template's colour.
    logo->_imgFill->SetColor({1, 0, 0, 1});
    ASSERT_TRUE(Manager().ShowPanel(EUIPanelType::Logo));
    EXPECT_FALSE(logo->Show());                      // already up: nothing changes
    EXPECT_EQ(logo->pCanvasGroup()->alpha(), 1.0f);  // no fade on the title
    EXPECT_TRUE(logo->_gbjProgress->activeSelf());
    EXPECT_EQ(logo->_imgFill->color(), engine::Color::white());
    // The width is 0 until the first SetPercent; from then on even 0 percent gives 50 units.
    EXPECT_EQ(logo->_rtProgress->sizeDelta().x, 0.0f);
    std::vector<bool> characters;
    for (auto& c : logo->_characters) characters.push_back(c->activeSelf());
    EXPECT_EQ(characters, (std::vector<bool>{false, false, true}));
    for (auto* o : {logo->_gbjBtnGoogleLogin.Get(), logo->_gbjBtnGameCenterLogin.Get(),
                    logo->_gbjBtnGuestLogin.Get(), logo->_gbjTabToStart.Get(), Channel()->gameObject()})
        EXPECT_FALSE(o->activeSelf()) << o->name();
}

// The percent is clamped to 0..1 and then mapped onto the range from 50 to the full width. With a
// full width of 450, 0.5 gives 50 + 400 / 2 = 250, 1.5 gives 450 and -1 gives 50. The character
// moves with the end of the bar.
TEST_F(TitlePanel, TheBarRunsFromFiftyUnitsToTheFullLength) {
    UIPanel_Logo* logo = Shown();
    const float full = logo->_rtFill->rect().width;
    ASSERT_GT(full, 100.0f);
    // Heights are kept from before the calls, since SetPercent may change only the x values of the
    // bar and the character.
    const float height = logo->_rtProgress->sizeDelta().y;
    const float characterY = logo->_rtCharacter->anchoredPosition().y;
    struct Case {
        float percent;
        float width;
    };
    for (const Case& c :
         {Case{0, 50}, Case{0.5f, 50 + (full - 50) / 2}, Case{1, full}, Case{1.5f, full}, Case{-1, 50}}) {
        logo->SetPercent(c.percent, "ignored");
        EXPECT_FLOAT_EQ(logo->_rtProgress->sizeDelta().x, c.width) << c.percent;
        EXPECT_EQ(logo->_rtProgress->sizeDelta().y, height);
        EXPECT_FLOAT_EQ(logo->_rtCharacter->anchoredPosition().x, c.width) << c.percent;
        EXPECT_EQ(logo->_rtCharacter->anchoredPosition().y, characterY);
    }
}

TEST_F(TitlePanel, TheBackgroundCoversThePanel) {
    UIPanel_Logo* logo = Shown();
    const engine::Vec2 panel = Manager().pPanelSize();
    const engine::Vec2 native = logo->_imgBack->sprite()->size;
    // The larger factor makes the picture cover both sides and lets the other side run over. A
    // 1000 x 1000 picture on a 720 x 1280 panel has factors 0.72 and 1.28, so it becomes 1280 x
    // 1280; the smaller factor would leave a gap.
    const float factor = std::max(panel.x / native.x, panel.y / native.y);
    driver.RunFrames(1);
    EXPECT_FLOAT_EQ(logo->_imgBack->rectTransform()->sizeDelta().x, native.x * factor);
    EXPECT_FLOAT_EQ(logo->_imgBack->rectTransform()->sizeDelta().y, native.y * factor);
    EXPECT_GE(logo->_imgBack->rectTransform()->sizeDelta().y, panel.y);
}

TEST_F(TitlePanel, HidingTheLoadingInfoPlaysTheFinishSound) {
    UIPanel_Logo* logo = Shown();
    logo->HideLoadingInfo();
    EXPECT_FALSE(logo->_gbjProgress->activeSelf());
    EXPECT_EQ(Playing(Sfx::LoadingFinish), 1);
}

TEST_F(TitlePanel, ALoginButtonHidesAllThreeAndReportsItsType) {
    struct Case {
        const char* button;
        ELoginType type;
    };
    for (const Case& c :
         {Case{"BtnGoogleLogin", ELoginType::Google}, Case{"BtnGameCenterLogin", ELoginType::GameCenter},
          Case{"BtnGuestLogin", ELoginType::Guest}}) {
        SCOPED_TRACE(c.button);
        // From the second pass on the panel is already up, so its show resets nothing. The three
        // calls below bring back the buttons that the last login hid.
        UIPanel_Logo* logo = Shown();
        std::vector<ELoginType> pressed;
        logo->_onBtnLogin = [&](ELoginType t) { pressed.push_back(t); };
        logo->ShowGoogleLogin();
        logo->ShowGameCenterLogin();
        logo->ShowGuestLogin();
        // The click of the pass before may still be playing, so the tap is measured as one more
        // than this count.
        const int clicks = Playing(Sfx::BtnCommon);
        Tap(logo->gameObject()->Find(c.button));
        EXPECT_EQ(pressed, std::vector<ELoginType>{c.type});
        for (auto* o : {logo->_gbjBtnGoogleLogin.Get(), logo->_gbjBtnGameCenterLogin.Get(),
                        logo->_gbjBtnGuestLogin.Get()})
            EXPECT_FALSE(o->activeSelf()) << o->name();
        EXPECT_EQ(Playing(Sfx::BtnCommon), clicks + 1);
        EXPECT_TRUE(logo->_onBtnLogin);  // kept until the sequence replaces it
    }
}

TEST_F(TitlePanel, TapToStartFiresOnce) {
    UIPanel_Logo* logo = Shown();
    int started = 0;
    logo->_onTabToStart = [&] { ++started; };
    logo->ShowTabToStart();
    EXPECT_TRUE(logo->_gbjTabToStart->activeSelf());
    Tap(logo->_gbjTabToStart.Get());
    // The second tap stands for an impatient player: the start callback must not run twice.
    Tap(logo->_gbjTabToStart.Get());
    EXPECT_EQ(started, 1);
    logo->HideTabToStart();
    EXPECT_FALSE(logo->_gbjTabToStart->activeSelf());
}

// ---- server list

TEST_F(TitlePanel, ANewServerGoesToTheTopAndALongListGrows) {
    // Server 13 is the only new one and moves to the front; the others keep their order, so 11,
    // 12, 13, 14, 15 is listed as 13, 11, 12, 14, 15. Five shown items are enough to switch the
    // size fitter on.
    SetServers({Server(11), Server(12), Server(13, 1, 1), Server(14), Server(15)});
    UIPanel_Logo* logo = Shown();
    EXPECT_FALSE(FitterOn());  // off in the template
    logo->ShowChannel([](int32_t) {});
    EXPECT_TRUE(Channel()->gameObject()->activeSelf());
    EXPECT_EQ(ListedIds(), (std::vector<int32_t>{13, 11, 12, 14, 15}));
    EXPECT_TRUE(FitterOn());
    EXPECT_EQ(Channel()->_textTitle->text(), TableManager::GetString(99102902));
    EXPECT_EQ(Channel()->_items.front().Get(),
              Channel()->_itemTemplate.Get());  // the template is the first item

    // A shorter list later reuses the items, in its own order; the fitter stays on.
    SetServers({Server(21), Server(22), Server(23)});
    // Three servers would not switch the fitter on by themselves, as the short list in the next
    // test shows. It stays on here because a shorter list does not switch it off again.
    logo->ShowChannel([](int32_t) {});
    EXPECT_EQ(ListedIds(), (std::vector<int32_t>{21, 22, 23}));
    // Five items were built for the first list. Three are reused and the other two are hidden, not
    // destroyed.
    EXPECT_EQ(Channel()->_items.size(), 5u);
    EXPECT_TRUE(FitterOn());
}

TEST_F(TitlePanel, AShortListKeepsItsSizeAndClosedServersAreLeftOut) {
    // Server 2 is closed, so four entries give three items and the fitter stays off.
    SetServers({Server(1), Server(2, 0), Server(3), Server(4)});
    UIPanel_Logo* logo = Shown();
    logo->ShowChannel([](int32_t) {});
    EXPECT_EQ(ListedIds(), (std::vector<int32_t>{1, 3, 4}));
    EXPECT_FALSE(FitterOn());
}

TEST_F(TitlePanel, EachItemShowsTheOneMarkThatApplies) {
    SetServers({Server(1), Server(2, 1, 1), Server(3, 1, 1), Server(4)});
    // Makes server 2 the one chosen last. It is also new, so it must show the combined mark alone,
    // not the combined mark along with the two single ones.
    engine::Preferences::SetInt("SELECTED_SERVER_ID", 2);
    Shown()->ShowChannel([](int32_t) {});
    struct Case {
        int32_t id;
        bool current, fresh, both;
    };
    for (const Case& c : {Case{1, false, false, false}, Case{2, false, false, true},
                          Case{3, false, true, false}, Case{4, false, false, false}}) {
        UICom_Logo_Channel_Item* item = ItemOf(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->_gbjCurrent->activeSelf(), c.current) << c.id;
        EXPECT_EQ(item->_gbjNew->activeSelf(), c.fresh) << c.id;
        EXPECT_EQ(item->_gbjCurrentNew->activeSelf(), c.both) << c.id;
    }
    // Server 2 is no longer new in this list. Its item must drop the combined mark for the plain
    // current one, which also shows that marks are set afresh when items are reused.
    SetServers({Server(1), Server(2)});
    Logo()->ShowChannel([](int32_t) {});
    EXPECT_TRUE(ItemOf(2)->_gbjCurrent->activeSelf());
    EXPECT_FALSE(ItemOf(2)->_gbjCurrentNew->activeSelf());
    EXPECT_FALSE(ItemOf(1)->_gbjCurrent->activeSelf());
}

TEST_F(TitlePanel, MarkedServerNamesReadTheStringTable) {
    struct Case {
        std::string name;
        std::string shown;
        bool error;
    };
    // A name that starts with the marker once outer blanks are gone is read as a string id. If the
    // rest is not wholly a number, that rest is shown as it is and an error is logged: "
    // #text=12x " shows 12x, not the string with id 12.
    const Case cases[] = {
        {"Asia 1", "Asia 1", false},
        {" #text=99102902 ", TableManager::GetString(99102902), false},
        {"#text=abc", "abc", true},
        {"  #text=12x ", "12x", true},
    };
    std::vector<ChannelAPIServer> servers;
    // Ids run from 1 in the order of the cases, so the item with id i + 1 belongs to cases[i].
    for (size_t i = 0; i < std::size(cases); ++i)
        servers.push_back(Server(static_cast<int32_t>(i + 1), 1, 0, cases[i].name));
    SetServers(servers);
    Shown()->ShowChannel([](int32_t) {});
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ItemOf(static_cast<int32_t>(i + 1))->_textName->text(), cases[i].shown) << cases[i].name;
    EXPECT_EQ(Log().Count(engine::log::Level::Error), 2u);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "abc"));
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "12x"));
}

TEST_F(TitlePanel, AnItemTapReportsTheServerAndTheListStaysOpen) {
    SetServers({Server(7), Server(8, 1, 1), Server(9)});
    UIPanel_Logo* logo = Shown();
    std::vector<int32_t> chosen;
    logo->ShowChannel([&](int32_t id) { chosen.push_back(id); });
    driver.RunFrames(1);  // the layout settles
    const int clicks = Playing(Sfx::BtnCommon);
    Tap(ItemOf(9)->gameObject());
    // Server 8 is new and therefore stands at the top. The items are found by id, so the test does
    // not depend on their places.
    Tap(ItemOf(8)->gameObject());
    EXPECT_EQ(chosen, (std::vector<int32_t>{9, 8}));
    EXPECT_TRUE(Channel()->gameObject()->activeSelf());
    EXPECT_EQ(Playing(Sfx::BtnCommon), clicks + 2);

    Tap(Channel()->gameObject()->Find("Box/BtnClose"));
    EXPECT_FALSE(Channel()->gameObject()->activeSelf());
    // Closing must not count as a choice: the two ids from the taps are still all there is.
    EXPECT_EQ(chosen.size(), 2u);
    EXPECT_EQ(Playing(Sfx::BtnCommon), clicks + 3);

    // This callback stores negative ids, so a call caused by showing or hiding the list could be
    // told from the earlier taps.
    logo->ShowChannel([&](int32_t id) { chosen.push_back(-id); });
    logo->HideChannel();
    EXPECT_FALSE(Channel()->gameObject()->activeSelf());
}

TEST_F(TitlePanel, WithoutChannelDataTheListIsEmpty) {
    // The pointer itself is null here, which is a different case from channel data with an empty
    // server list.
    GlobalData::Instance()._channel_data.reset();
    Shown()->ShowChannel([](int32_t) {});
    EXPECT_TRUE(ListedIds().empty());
    EXPECT_FALSE(FitterOn());
}

// ---- terms

TEST_F(TitlePanel, TheTwoDocumentTermsConfirmOnlyWithBothMarks) {
    TableManager::SetLanguage(ELanguage::Korean);
    UIPanel_Logo* logo = Shown();
    int confirmed = 0;
    logo->ShowTerms([&] { ++confirmed; });
    SceneObject* agree1 = Terms()->gameObject()->Find("Type_1/Doc_1/BtnAgree");
    SceneObject* agree2 = Terms()->gameObject()->Find("Type_1/Doc_2/BtnAgree");
    // A reference, so the checks below see the marks as they are after each tap.
    auto& marks = Terms()->_gbjAgrees;

    Tap(agree1);
    EXPECT_TRUE(marks[0]->activeSelf());
    Tap(agree1);  // taken back
    EXPECT_FALSE(marks[0]->activeSelf());
    Tap(agree2);
    EXPECT_TRUE(marks[1]->activeSelf());
    EXPECT_EQ(confirmed, 0);
    EXPECT_TRUE(Terms()->gameObject()->activeSelf());
    // Called directly as a handler. There are just two marks in this form, so a third index must
    // be ignored and not looked up.
    Terms()->OnBtnAgree_3();  // no third document here
    EXPECT_EQ(confirmed, 0);
    // The second mark is still on from before, so this tap completes the pair. The order of
    // agreeing does not matter, and the terms close on their own.
    Tap(agree1);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(Terms()->gameObject()->activeSelf());
}

TEST_F(TitlePanel, TheThreeDocumentTermsNeedEveryMark) {
    UIPanel_Logo* logo = Shown();
    int confirmed = 0;
    logo->ShowTerms([&] { ++confirmed; });
    const int clicks = Playing(Sfx::BtnCommon);
    // The count is checked before each tap, so only the third one can have confirmed.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(confirmed, 0) << i;
        Tap(Terms()->gameObject()->Find("Type_2/Doc_" + std::to_string(i) + "/BtnAgree"));
    }
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(Terms()->gameObject()->activeSelf());
    EXPECT_EQ(Playing(Sfx::BtnCommon), clicks + 3);

    // Shown again, every mark starts off.
    logo->ShowTerms([&] { confirmed += 10; });
    for (auto& mark : Terms()->_gbjAgrees) EXPECT_FALSE(mark->activeSelf());
}

TEST_F(TitlePanel, AMissingDocumentLeavesItsTextEmpty) {
    TableManager::SetLanguage(ELanguage::Japanese);
    UIPanel_Logo* logo = Shown();
    // Old text is put in so that an empty result proves the text was cleared, not merely left as
    // it was.
    Terms()->_text_type_1_1->SetText("old");
    // The panel was shown before the roots change, so it is built from the real resources. The
    // cache must be emptied too, or a document loaded earlier could still be found.
    engine::resources::SetRoots({TempDir()});
    engine::resources::ClearCache();
    logo->ShowTerms([] {});
    EXPECT_EQ(Terms()->_text_type_1_1->text(), "");
    EXPECT_EQ(Terms()->_text_type_1_2->text(), "");
    EXPECT_TRUE(Log().Contains(engine::log::Level::Warning, "Terms/jap_1"));
}

}  // namespace
