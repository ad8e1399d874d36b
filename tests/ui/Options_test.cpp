// The options screen and its popups, driven through their buttons on the frame driver.
// The server road runs over the scripted transport, answered by command.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Logo_GoogleLogin.h"
#include "core/SoundManager.h"
#include "core/Utils.h"
#include "engine/data/Json.h"
#include "engine/frame/TestDriver.h"
#include "engine/media/AudioSource.h"
#include "engine/net/ScriptedHttp.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Services.h"
#include "engine/platform/SignIn.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTexts.h"
#include "fixtures/CleanWorld.h"
#include "guild/ChatClient.h"
#include "net/WebClient.h"
#include "quests/MailData.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "state/GameOption.h"
#include "state/GlobalData.h"
#include "tables/DBGlobalValues.h"
#include "tables/TableManager.h"
#include "tables/_140_hard_mission.h"
#include "ui/UICom_Logo_Channel.h"
#include "ui/UICom_Option_Coupon.h"
#include "ui/UICom_Option_Language.h"
#include "ui/UICom_Option_Load.h"
#include "ui/UICom_Option_Save.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MessageBox.h"
#include "ui/UIPanel_Option.h"
#include "ui/UIPanel_SimpleMsg.h"

namespace {

namespace fs = std::filesystem;
namespace tap = engine::ui::test;
using engine::SceneObject;
using engine::net::ScriptedReply;
using Json = engine::json::OrderedJson;

// WebClient gets this key in SetUp and Opened decrypts with it. The two must match, or a request
// reads as an empty object and its command is recorded as an empty string.
constexpr const char* kKey = "UnitTestKey16abc";
constexpr int32_t kCouponMission = 140050;
constexpr int kBtnCommon = static_cast<int>(SoundManager::ESFX::BtnCommon);

// A world chat client that can be put into its room, to see who leaves it: the leave
// message takes it out as the server would.
class OptionsChatProbe : public ChatClient {
public:
    // Sets the flags directly, with no connection or join message, so a test can start from a
    // joined room in one call.
    void EnterRoom() {
        _isConnected = true;
        _isJoinRoom = true;
    }
    // Validity follows room membership alone, so the client turns invalid the moment the leave
    // message has gone through Send.
    bool IsValid() const override { return _isJoinRoom; }

protected:
    // Nothing goes out. PlayerLeave clears the join flag and every message reports success, so
    // IsJoinRoom() turning false shows that the code under test really sent the leave message.
    bool Send(const Map& map) override {
        if (map.value("cmd", 0) == static_cast<int>(ChatClientCmd::PlayerLeave)) _isJoinRoom = false;
        return true;
    }
};

// Fixture that runs the real screen with its edges replaced. A tap reaches the panel through the
// event system, a request reaches the responder, which logs it and answers from replies, and the
// frame driver moves time on so that replies, fades and scene loads can happen. A restart of the
// title is seen only as a count in titleLoads. Tests usually set global state first, then call
// Open, tap, and read markers, boxes, preferences or the save file.
class Options : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        engine::Device::SetScreenSize(720, 1280);
        http = &engine::net::InstallScriptedHttp();
        // The lambda runs for each request and holds this, so it sees the fixture's current state.
        // It logs the command and body before it answers, even when the command has no scripted
        // reply.
        http->SetResponder([this](const engine::net::HttpRequest& r) -> std::optional<ScriptedReply> {
            const Json sent = Opened(r);
            const std::string cmd = sent.value("cmd", std::string());
            sentCmds.push_back(cmd);
            sentBodies.push_back(sent);
            // The lookup happens per request, so a test can change replies halfway. A command with
            // no entry gets status 1, which means a test has to script a refusal but gets success
            // for free.
            auto it = replies.find(cmd);
            return ScriptedReply::Ok(it != replies.end() ? it->second : R"({"status":1})");
        });
        // A successful coupon is followed by a mailbox request, which needs a mails list, here an
        // empty one, rather than the bare default reply.
        replies["/get_mail"] = R"({"status":1,"mails":[]})";
        testing_support::LoadBuiltTexts();
        TableManager::SetLanguage(ELanguage::English);
        SoundManager::Instance()->Preload_Title();
        SoundManager::Instance()->Preload();
        // The title scene is replaced by a counter. Restarting the title therefore runs no title
        // code and leaves the state it set up open to inspection.
        engine::scene::RegisterScene("1_Logo", [this] { ++titleLoads; });
        auto channel = std::make_shared<ChannelData>();
        channel->_channel_configs["use_coupon_aos"] = "True";
        GlobalData::Instance()._channel_data = channel;

        auto* app = SceneObject::Create("App");
        // Confirmed changes load the title scene. The object must outlive that load, because tests
        // read chat and WebClient::Instance() afterwards.
        app->DontDestroyOnLoad();
        WebClient* client = app->AddComponent<WebClient>();
        client->SetApiUrl("http://api.test");
        client->pEncryptKey(kKey);
        chat = app->AddComponent<OptionsChatProbe>();
        driver.RunFrame();
    }

    // Takes the sealed "request" field, decrypts it and parses it. A missing field, a failed
    // decryption and bad JSON all give an empty object, so the responder can log any request
    // without special cases.
    static Json Opened(const engine::net::HttpRequest& request) {
        const std::string* sealed = engine::net::FindField(request.form, "request");
        if (!sealed) return Json::object();
        auto plain = Utils::Decrypt(*sealed, kKey);
        if (!plain) return Json::object();
        auto json = engine::json::ParseOrdered(*plain);
        return json ? *json : Json::object();
    }

    UIManager& Ui() {
        if (!UIManager::Instance()) UIManager::Create();
        return *UIManager::Instance();
    }
    // Shows the panel and runs half a second before handing it back. EXPECT is used because ASSERT
    // needs a void function, so a wrong panel type is recorded as a failure and null is returned.
    UIPanel_Option* Open() {
        auto* panel = dynamic_cast<UIPanel_Option*>(Ui().ShowPanel(EUIPanelType::Option));
        EXPECT_NE(panel, nullptr) << "the screen's own template, not a placeholder";
        driver.RunFor(0.5);
        return panel;
    }
    // Looks the panel up without showing it, so it can be used after a tap without changing what
    // is on display.
    UIPanel_Option* Screen() { return dynamic_cast<UIPanel_Option*>(Ui().FindPanel(EUIPanelType::Option)); }
    // Button names are relative to the screen's "Container" node. The screen must have been opened
    // before, since the panel is used without a null check.
    SceneObject* Button(const char* name) {
        return Screen()->gameObject()->Find(std::string("Container/") + name);
    }

    // All tap overloads end here. A missing object, or one hidden by itself or by a parent, fails
    // the test instead of being tapped. Three frames follow so that the handler's effects can
    // show. A failed ASSERT leaves only this helper, and the calling test goes on.
    void Tap(SceneObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name();
        tap::Tap(o);
        driver.RunFrames(3);
    }
    void Tap(const char* button) { Tap(Button(button)); }
    void TapIn(engine::Component* popup, const char* path) { Tap(popup->gameObject()->Find(path)); }

    UIPanel_MessageBox* Box() {
        return dynamic_cast<UIPanel_MessageBox*>(Ui().FindPanel(EUIPanelType::MessageBox));
    }
    // The text of the message box on top; empty when none is up.
    std::string BoxText() {
        UIPanel_MessageBox* box = Box();
        // The panel can exist while hidden, so its visibility is checked before its messages. An
        // empty result therefore means no box is up, and tests compare with "" to prove that
        // nothing was asked.
        return box && box->IsShow() && !box->Messages().empty() ? box->Messages().back()._msg : std::string();
    }
    void Answer(bool confirm) {
        driver.RunFor(0.5);  // the box fades in first
        UIPanel_MessageBox* box = Box();
        ASSERT_TRUE(box && box->IsShow());
        // Confirming works for both kinds of box: _btnConfirm is pressed when it is active,
        // otherwise _btnOK. Cancelling takes _btnCancel, and Tap fails if the box does not show
        // one.
        SceneObject* button =
            confirm ? (box->_btnConfirm->activeSelf() ? box->_btnConfirm.Get() : box->_btnOK.Get())
                    : box->_btnCancel.Get();
        Tap(button);
        driver.RunFor(1.0);  // and out, with its container
    }
    // Reads only the middle position. A toast shown elsewhere, a finished one and a panel that was
    // never created all read as an empty string.
    std::string Toast() {
        auto* toasts = dynamic_cast<UIPanel_SimpleMsg*>(Ui().FindPanel(EUIPanelType::SimpleMsg));
        if (!toasts) return "";
        auto& item = toasts->_items[static_cast<size_t>(UIPanel_SimpleMsg::ShowPosition::Middle)];
        return item._gbj && item._gbj->activeSelf() ? item._text->text() : std::string();
    }
    // Adds one id per playing source, not per effect, so an effect playing twice is listed twice.
    // Comparing with a one-element list thus proves that exactly one source is playing.
    static std::vector<int> Sounds() {
        std::vector<int> playing;
        for (const auto& r : SoundManager::SfxTable())
            for (const auto& source :
                 SoundManager::Instance()->SfxSources(static_cast<SoundManager::ESFX>(r.id)))
                if (source && source->isPlaying()) playing.push_back(r.id);
        return playing;
    }
    // Looks at the object's own flag, not at its parents. An unset reference counts as not shown,
    // so a false result does not prove that the object exists.
    static bool Shown(const engine::Ref<SceneObject>& o) { return o && o->activeSelf(); }
    // Overload for popups, told apart from the Open() that shows the screen by its argument. It
    // answers whether the popup's own object is active.
    template <class T>
    static bool Open(const engine::Ref<T>& c) {
        return c && c->gameObject()->activeSelf();
    }
    static std::string Text(int32_t key) { return TableManager::GetString(key); }

    // A named player on server 1 whose last auto-save holds a treasure stage of 7; the
    // stage is 9 by now.
    void PlayerWithProgressSinceTheAutoSave() {
        GlobalData::Instance()._selectedServer = 1;
        GlobalData::Instance()._loginType = ELoginType::Guest;
        GameData& game = GameData::Instance();
        game.InitFilePath();
        game.Load();
        game.SetPlayerID(1001);
        game.pTresureBoxStage(7);
        // The ASSERT ends only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
        // the test as well.
        ASSERT_TRUE(game.Save());
        // Changed in memory only. From here the file says 7 until something saves again, so
        // reading back 9 proves that the restart path saved first, and 7 that it did not.
        game.pTresureBoxStage(9);
    }
    // The treasure stage the save file holds, read back as the next start reads it.
    int32_t SavedTreasureStage() {
        GameData& game = GameData::Instance();
        // Wiping the value in memory first makes sure the result comes from the file and is not
        // the 9 still held by GameData. This overwrites live state, so tests call it last.
        game.pTresureBoxStage(0);
        game.Load();
        return game.pTresureBoxStage();
    }

    engine::frame::TestDriver driver;
    engine::net::ScriptedHttp* http = nullptr;
    OptionsChatProbe* chat = nullptr;
    // Maps a command, with its leading slash, to the JSON text sent back for it.
    std::map<std::string, std::string> replies;
    // Filled together with sentBodies, one entry each per request, so the same index in both lists
    // means the same request.
    std::vector<std::string> sentCmds;
    std::vector<Json> sentBodies;
    int titleLoads = 0;
};

TEST_F(Options, TheMarkersFollowTheStoredOptions) {
    struct Case {
        bool muteMusic, muteSfx;
        int32_t fps;
    };
    // The four cases cover every combination of the two mutes. The rate 45 has no button, so in
    // the last case none of the three rate markers may be lit.
    for (const Case& c :
         {Case{false, false, 60}, Case{true, false, 120}, Case{false, true, 30}, Case{true, true, 45}}) {
        SCOPED_TRACE(c.fps);
        GameOption::_mute_music = c.muteMusic;
        GameOption::_mute_sfx = c.muteSfx;
        GameOption::_target_fps = c.fps;
        UIPanel_Option* screen = Open();
        EXPECT_EQ(Shown(screen->_gbjBtnSelected_BGM_ON), !c.muteMusic);
        EXPECT_EQ(Shown(screen->_gbjBtnSelected_BGM_OFF), c.muteMusic);
        EXPECT_EQ(Shown(screen->_gbjBtnSelected_SFX_ON), !c.muteSfx);
        EXPECT_EQ(Shown(screen->_gbjBtnSelected_SFX_OFF), c.muteSfx);
        EXPECT_EQ(Shown(screen->_gbjBtnSelected_FPS_120), c.fps == 120);
        EXPECT_EQ(Shown(screen->_gbjBtnSelected_FPS_60), c.fps == 60);
        EXPECT_EQ(Shown(screen->_gbjBtnSelected_FPS_30), c.fps == 30);
        EXPECT_NE(screen->_textGameVersion->text().find(engine::Device::Version()), std::string::npos);
        EXPECT_FALSE(Shown(screen->_gbjBtnCafe));
        EXPECT_FALSE(Shown(screen->_gbjBtnYoutube));
        EXPECT_FALSE(Shown(screen->_gbjBtnLinkGameCenter));
        EXPECT_TRUE(Shown(screen->_gbjBtnLogout));
        // Hidden so that the next round shows the screen again. The options are written straight
        // to GameOption, and the markers can only follow if showing the screen reads them afresh.
        screen->Hide(true);
    }
}

TEST_F(Options, SwitchesAreSavedAtOnce) {
    Open();
    engine::AudioSource* music = SoundManager::Instance()->PlayMusic(SoundManager::EMusic::Title);
    ASSERT_NE(music, nullptr);
    Tap("BtnBGM_OFF");
    EXPECT_TRUE(music->mute());
    EXPECT_TRUE(GameOption::_mute_music);
    // The default of -1 tells a missing entry from a stored 0 or 1.
    EXPECT_EQ(engine::Preferences::GetInt("MUTE_MUSIC", -1), 1);
    // The value must already be written out, not just set, so that it survives if the game is
    // killed right after the tap.
    EXPECT_FALSE(engine::Preferences::HasUnsavedChanges());
    EXPECT_TRUE(Shown(Screen()->_gbjBtnSelected_BGM_OFF));
    EXPECT_FALSE(Shown(Screen()->_gbjBtnSelected_BGM_ON));

    // Each rate differs from the one before, so a marker left over from the last tap is caught:
    // after 120 the 30 marker must be off, and after 60 both checked markers must be.
    for (int32_t fps : {30, 120, 60}) {
        Tap(("BtnFPS_" + std::to_string(fps)).c_str());
        EXPECT_EQ(engine::Preferences::GetInt("TARGET_FPS", -1), fps);
        EXPECT_EQ(engine::Device::TargetFrameRate(), fps);
        EXPECT_FALSE(engine::Preferences::HasUnsavedChanges());
        EXPECT_EQ(Shown(Screen()->_gbjBtnSelected_FPS_30), fps == 30);
        EXPECT_EQ(Shown(Screen()->_gbjBtnSelected_FPS_120), fps == 120);
    }

    Tap("BtnBGM_ON");
    EXPECT_FALSE(music->mute());
    EXPECT_FALSE(GameOption::_mute_music);
    EXPECT_EQ(engine::Preferences::GetInt("MUTE_MUSIC", -1), 0);
}

TEST_F(Options, EffectsOffStopsWhatIsPlayingAndItsOwnClick) {
    Open();
    // Looped so that it cannot end by itself. Silence after the tap can then only come from the
    // switch.
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon, 0, 1, 1, /*loop=*/true);
    ASSERT_FALSE(Sounds().empty());
    Tap("BtnSFX_OFF");
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(engine::Preferences::GetInt("MUTE_SFX", -1), 1);
    EXPECT_TRUE(Shown(Screen()->_gbjBtnSelected_SFX_OFF));

    Tap("BtnSFX_ON");
    // Exactly one entry: the click of the button that turned effects on. Had the stopped loop come
    // back, the same id would be listed twice.
    EXPECT_EQ(Sounds(), std::vector<int>{kBtnCommon});
    EXPECT_EQ(engine::Preferences::GetInt("MUTE_SFX", -1), 0);
}

TEST_F(Options, TheCouponButtonFollowsTheChannelSwitch) {
    EXPECT_TRUE(Shown(Open()->_gbjBtnCoupon));
    // Destroyed and given a frame, so that the second Open builds a new panel instead of showing
    // the one made under the old setting.
    Ui().DestroyPanel(EUIPanelType::Option);
    driver.RunFrame();
    GlobalData::Instance()._channel_data->_channel_configs["use_coupon_aos"] = "false";
    EXPECT_FALSE(Shown(Open()->_gbjBtnCoupon));
}

TEST_F(Options, OnlyGuestsAreOfferedTheGoogleLink) {
    for (ELoginType type :
         {ELoginType::None, ELoginType::Google, ELoginType::GameCenter, ELoginType::Guest}) {
        GlobalData::Instance()._loginType = type;
        UIPanel_Option* screen = Open();
        // One panel is reused for all four types, so the link button has to be turned off as well
        // as on each time the screen is shown.
        EXPECT_EQ(Shown(screen->_gbjBtnLinkGoogleLogin), type == ELoginType::Guest) << ELoginTypeName(type);
        screen->Hide(true);
    }
}

TEST_F(Options, TheBackKeyClosesThePopupThenTheServerListThenTheScreen) {
    UIPanel_Option* screen = Open();
    Tap("BtnSelectServer");
    ASSERT_TRUE(Open(screen->_channel));
    // The hard-mission shortcut opens the coupon popup over whatever is up.
    screen->OnBtnCoupon(false);
    ASSERT_TRUE(Open(screen->_popupCoupon));

    // Each press takes away one layer and reports that it handled the key. The checks after it
    // make sure that the layer below is still up.
    EXPECT_TRUE(Ui().HideByBackButton());
    EXPECT_FALSE(Open(screen->_popupCoupon));
    EXPECT_TRUE(Open(screen->_channel));
    EXPECT_TRUE(Ui().HideByBackButton());
    EXPECT_FALSE(Open(screen->_channel));
    EXPECT_TRUE(screen->IsShow());
    EXPECT_TRUE(Ui().HideByBackButton());
    EXPECT_FALSE(screen->IsShow());

    // Every popup closes alone, the screen staying up.
    for (const char* button : {"BtnLanguage", "BtnCoupon", "BtnSave", "BtnLoad"}) {
        SCOPED_TRACE(button);
        screen = Open();
        Tap(button);
        // True when any of the four popups is up. After one press of the back key it must be
        // false, which also rules out a second popup opened by the same button.
        const auto open = [&] {
            return Open(screen->_popupLanguage) || Open(screen->_popupCoupon) || Open(screen->_accountSave) ||
                   Open(screen->_accountLoad);
        };
        ASSERT_TRUE(open());
        EXPECT_TRUE(Ui().HideByBackButton());
        EXPECT_FALSE(open());
        EXPECT_TRUE(screen->IsShow());
        screen->Hide(true);
    }
}

TEST_F(Options, ACouponIsSentAsTypedUnlessItIsBlank) {
    GameOption::_mute_sfx = true;
    UIPanel_Option* screen = Open();
    Tap("BtnCoupon");
    UICom_Option_Coupon* popup = screen->_popupCoupon.Get();
    ASSERT_TRUE(popup->_inputField->isFocused());

    // Empty, spaces only, and spaces around a tab all count as blank. None of them may reach the
    // server.
    for (const char* blank : {"", "   ", " \t "}) {
        popup->_inputField->SetText(blank);
        TapIn(popup, "Box/BtnConfirm");
        driver.RunFrames(3);
    }
    EXPECT_TRUE(sentCmds.empty());

    replies["/use_coupon"] = R"({"status":1})";
    popup->_inputField->SetText(" GOLD RUSH ");
    TapIn(popup, "Box/BtnConfirm");
    driver.RunFrames(5);
    // The exact list shows that one request was sent for the coupon and that the mailbox was
    // fetched after it, in that order.
    ASSERT_EQ(sentCmds, (std::vector<std::string>{"/use_coupon", "/get_mail"}));
    // The outer spaces are still there: trimming may serve the blank check but must not change
    // what is sent.
    EXPECT_EQ(sentBodies[0]["coupon_code"], " GOLD RUSH ");
    EXPECT_EQ(BoxText(), Text(UICom_Option_Coupon::kTextUsed));
    EXPECT_FALSE(Open(screen->_popupCoupon));

    // Opened again it starts empty.
    Answer(true);
    Tap("BtnCoupon");
    EXPECT_EQ(popup->_inputField->text(), "");
    EXPECT_EQ(popup->_textError->text(), "");
}

TEST_F(Options, ARefusedCouponIsShownUnderTheFieldAndThePopupStays) {
    replies["/use_coupon"] = R"({"status":-100023021})";
    UIPanel_Option* screen = Open();
    Tap("BtnCoupon");
    UICom_Option_Coupon* popup = screen->_popupCoupon.Get();
    popup->_inputField->SetText("IDLEHERO");
    TapIn(popup, "Box/BtnConfirm");
    driver.RunFrames(3);
    EXPECT_EQ(popup->_textError->text(), Text(99102526));
    // The error text pops in. A few frames after the reply it is still below full size, and half a
    // second later it has reached 1.
    EXPECT_LT(popup->_rtTextError->gameObject()->localScale().x, 1.0f);
    driver.RunFor(0.5);
    EXPECT_FLOAT_EQ(popup->_rtTextError->gameObject()->localScale().x, 1.0f);
    EXPECT_TRUE(Open(screen->_popupCoupon));
    EXPECT_EQ(popup->_inputField->text(), "IDLEHERO");
    EXPECT_EQ(BoxText(), "");
    EXPECT_EQ(sentCmds, std::vector<std::string>{"/use_coupon"});  // no mailbox refresh
}

TEST_F(Options, TheMissionCouponCountsOnlyWhenTypedExactly) {
    // The row is added only when the loaded table lacks this mission, so the test runs with either
    // table content.
    if (!_140_hard_mission::GetItem(kCouponMission)) {
        _140_hard_mission::Values row{};
        row._key = kCouponMission;
        row._type = Table_Enums::EQuestType::Coupon_Use;
        ASSERT_TRUE(_140_hard_mission::Add(row));
    }
    // Hard missions count from this best stage.
    GameData::Instance().SetStageBest(50);
    // Comes after the row and the best stage are in place, because the mission has to be in
    // pDicHardItem by then. The at() in the loop throws if it is not.
    GameData::Instance().pMissionData().Init();
    const std::string mission = UICom_Option_Coupon::MissionCouponCode();
    // Pinned because the cases below are spelled as variations of this exact code.
    ASSERT_EQ(mission, "ALPHA31");
    replies["/use_coupon"] = R"({"status":1})";  // this server takes any letter case
    struct Case {
        std::string typed;
        int32_t progress;
    };
    int32_t expected = 0;
    // The server accepts all four, so only the client's own comparison decides. Wrong case and a
    // trailing space add nothing, the exact code adds 1, and another coupon leaves it there: the
    // totals run 0, 0, 1, 1.
    for (const Case& c : {Case{"alpha31", 0}, Case{"ALPHA31 ", 0}, Case{"ALPHA31", 1}, Case{"IDLEHERO", 0}}) {
        SCOPED_TRACE(c.typed);
        UIPanel_Option* screen = Open();
        Tap("BtnCoupon");
        screen->_popupCoupon->_inputField->SetText(c.typed);
        TapIn(screen->_popupCoupon.Get(), "Box/BtnConfirm");
        driver.RunFrames(5);
        Answer(true);
        expected += c.progress;
        EXPECT_EQ(GameData::Instance().pMissionData().pDicHardItem().at(kCouponMission)->_progress, expected);
        screen->Hide(true);
    }
}

TEST_F(Options, TheCurrentLanguageClosesAndAnotherRestartsTheTitleInIt) {
    UIPanel_Option* screen = Open();
    Tap("BtnLanguage");
    UICom_Option_Language* popup = screen->_popupLanguage.Get();
    // The server sent no language switches: only the languages always offered.
    EXPECT_TRUE(Shown(popup->_gbjBtnThai));
    for (auto* o : {&popup->_gbjBtnGerman, &popup->_gbjBtnRussian, &popup->_gbjBtnItalian,
                    &popup->_gbjBtnFrench, &popup->_gbjBtnSpanish, &popup->_gbjBtnPortuguese})
        EXPECT_FALSE(Shown(*o));

    // English is the language SetUp chose, so picking it closes the popup without a question.
    TapIn(popup, "Box/BtnEng");
    EXPECT_FALSE(Open(screen->_popupLanguage));
    EXPECT_EQ(BoxText(), "");

    Tap("BtnLanguage");
    TapIn(popup, "Box/BtnKor");
    EXPECT_EQ(BoxText(), Text(UICom_Option_Language::kTextAskChange));
    // Declining closes the popup too, and neither the language nor the scene changes.
    Answer(false);
    EXPECT_FALSE(Open(screen->_popupLanguage));
    EXPECT_EQ(TableManager::pLanguageType(), ELanguage::English);
    EXPECT_EQ(titleLoads, 0);

    // Prepared only after the declined attempt, so the save and the room checked at the end belong
    // to the confirmed change.
    ASSERT_NO_FATAL_FAILURE(PlayerWithProgressSinceTheAutoSave());
    chat->EnterRoom();
    Tap("BtnLanguage");
    TapIn(popup, "Box/BtnKor");
    Answer(true);
    EXPECT_EQ(titleLoads, 1);
    EXPECT_EQ(engine::scene::ActiveSceneName(), "1_Logo");
    EXPECT_EQ(TableManager::pLanguageType(), ELanguage::Korean);
    EXPECT_EQ(engine::Preferences::GetInt("LANGUAGE", 0), static_cast<int32_t>(ELanguage::Korean));
    EXPECT_FALSE(chat->IsJoinRoom());
    EXPECT_EQ(SavedTreasureStage(), 9);
}

TEST_F(Options, TheSwitchedLanguagesFollowTheServersValues) {
    // The rows with 1, 13 and 18, switch on the two languages shown. Row 14 holds 0, row 16 holds
    // 2, and 15 and 17 are not given at all, so the other four stay hidden.
    ASSERT_TRUE(DBGlobalValues::Refill(std::vector<DBGlobalValue>{{13, 1}, {14, 0}, {16, 2}, {18, 1}}));
    UIPanel_Option* screen = Open();
    Tap("BtnLanguage");
    UICom_Option_Language* popup = screen->_popupLanguage.Get();
    EXPECT_TRUE(Shown(popup->_gbjBtnGerman));
    EXPECT_FALSE(Shown(popup->_gbjBtnRussian));
    EXPECT_FALSE(Shown(popup->_gbjBtnItalian));
    EXPECT_FALSE(Shown(popup->_gbjBtnFrench));  // only 1 switches on
    EXPECT_FALSE(Shown(popup->_gbjBtnSpanish));
    EXPECT_TRUE(Shown(popup->_gbjBtnPortuguese));
}

TEST_F(Options, LogoutKeepsTheSaveFileWithTheLatestProgress) {
    ASSERT_NO_FATAL_FAILURE(PlayerWithProgressSinceTheAutoSave());
    // Signed in first, so that being signed out after the logout is a real change.
    engine::services::SignIn::SignInSilent(nullptr);
    chat->EnterRoom();
    Open();
    Tap("BtnLogout");
    EXPECT_EQ(BoxText(), Text(UIPanel_Option::kTextAskLogout));
    Answer(false);
    EXPECT_EQ(titleLoads, 0);
    EXPECT_TRUE(chat->IsJoinRoom());

    Tap("BtnLogout");
    Answer(true);
    EXPECT_EQ(titleLoads, 1);
    EXPECT_FALSE(engine::services::SignIn::IsSignedIn());
    EXPECT_EQ(GlobalData::Instance().pLoginType(), ELoginType::None);
    // Read with a default of -1, so the 0 shows that the cleared login type was stored and not
    // merely left absent.
    EXPECT_EQ(engine::Preferences::GetInt(GlobalData::kLoginTypeKey, -1), 0);
    EXPECT_FALSE(chat->IsJoinRoom());
    EXPECT_TRUE(GameData::Instance().pIsResetPending());
    ASSERT_TRUE(fs::exists(GameData::Instance().pSaveFilePath()));
    // Checked last because it loads the file into GameData. The 9 means the logout saved the
    // current progress, not just kept the older file with 7.
    EXPECT_EQ(SavedTreasureStage(), 9);
}

TEST_F(Options, TheSelectedServerAsksNothingAndAnotherRestartsTheTitle) {
    // A shared pointer to the data the game itself uses, so closing a server through it later in
    // the test is seen by the open screen.
    auto channel = GlobalData::Instance()._channel_data;
    for (int32_t id : {1, 2}) {
        ChannelAPIServer s;
        s.server_id = id;
        s.server_name = "Server " + std::to_string(id);
        s.ipaddress = "http://api" + std::to_string(id) + ".test";
        s.port = 80;
        s.is_open = 1;
        channel->api_servers.push_back(s);
    }
    GlobalData::Instance()._channel_data = channel;
    engine::Preferences::SetInt(UIPanel_Option::kSelectedServerKey, 1);
    ASSERT_NO_FATAL_FAILURE(PlayerWithProgressSinceTheAutoSave());
    UIPanel_Option* screen = Open();
    // Finds the list entry for a server id among the active ones. It returns null when there is
    // none, which Tap then reports as a failure.
    auto item = [&](int32_t id) -> SceneObject* {
        for (auto& ref : screen->_channel->_items)
            if (ref && ref->gameObject()->activeSelf() && ref->pID() == id) return ref->gameObject();
        return nullptr;
    };

    Tap("BtnSelectServer");
    Tap(item(1));
    EXPECT_FALSE(Open(screen->_channel));
    EXPECT_EQ(BoxText(), "");

    Tap("BtnSelectServer");
    Tap(item(2));
    EXPECT_EQ(BoxText(), Text(UIPanel_Option::kTextAskServerChange));
    Answer(false);
    EXPECT_FALSE(Open(screen->_channel));
    EXPECT_EQ(engine::Preferences::GetInt(UIPanel_Option::kSelectedServerKey), 1);

    // A server closed meanwhile is refused and the list stays.
    Tap("BtnSelectServer");
    Tap(item(2));
    // Closed while the question is already up. The refusal shows that the server's state is
    // checked again on confirming, not only when the entry is tapped.
    channel->api_servers[1].is_open = 0;
    Answer(true);
    EXPECT_TRUE(Open(screen->_channel));
    EXPECT_EQ(titleLoads, 0);
    channel->api_servers[1].is_open = 1;

    chat->EnterRoom();
    // The refused change left the list open, so the entry is tapped without pressing
    // BtnSelectServer again.
    Tap(item(2));
    Answer(true);
    EXPECT_EQ(titleLoads, 1);
    EXPECT_EQ(engine::Preferences::GetInt(UIPanel_Option::kSelectedServerKey), 2);
    EXPECT_EQ(WebClient::Instance()->pApiUrl(), "http://api2.test:80");
    EXPECT_FALSE(chat->IsJoinRoom());
    EXPECT_EQ(SavedTreasureStage(), 9);
}

TEST_F(Options, LinkingAGuestDeletesTheSaveFileAndRestarts) {
    GlobalData::Instance()._loginType = ELoginType::Guest;
    ASSERT_NO_FATAL_FAILURE(PlayerWithProgressSinceTheAutoSave());
    chat->EnterRoom();
    // The id the sign-in service will report, looked for later in the body of the link request.
    engine::services::SignIn::SetUserId("gp-77");

    // A failed sign-in sends nothing and leaves the guest as it was.
    engine::services::Configure("signin.interactive", {engine::services::Outcome::Failure, 0, "no account"});
    Open();
    Tap("BtnLinkGoogleLogin");
    driver.RunFrames(3);
    EXPECT_EQ(BoxText(), Text(UIPanel_Option::kTextSignInFailed));
    // A touch lock left behind after the failure would block the whole screen, and a leftover
    // sign-in component could get in the way of the second attempt.
    EXPECT_FALSE(Ui().IsShowPanel(EUIPanelType::TouchLock));
    EXPECT_TRUE(sentCmds.empty());
    EXPECT_EQ(Screen()->gameObject()->GetComponent<Logo_GoogleLogin>(), nullptr);
    while (!BoxText().empty()) Answer(true);

    engine::services::Configure("signin.interactive", {engine::services::Outcome::Success, 0, ""});
    Tap("BtnLinkGoogleLogin");
    driver.RunFrames(6);
    ASSERT_FALSE(sentCmds.empty());
    EXPECT_EQ(sentCmds[0], "/link_google_login");
    EXPECT_EQ(sentBodies[0]["gameservice_playerid"], "gp-77");
    driver.RunFrames(4);
    EXPECT_EQ(BoxText(), Text(UIPanel_Option::kTextLinked));
    // The guest login is already dropped while the box is up, but the new type is set and the
    // title restarted only once the box is answered.
    EXPECT_EQ(GlobalData::Instance().pLoginType(), ELoginType::None);
    EXPECT_EQ(titleLoads, 0);
    Answer(true);
    EXPECT_EQ(titleLoads, 1);
    EXPECT_EQ(GlobalData::Instance().pLoginType(), ELoginType::GameCenter);
    EXPECT_EQ(engine::Preferences::GetInt(GlobalData::kLoginTypeKey, -1), 2);
    // Unlike logout, linking removes the file, so the guest's local progress, the unsaved 9
    // included, is not carried into the restart.
    EXPECT_FALSE(fs::exists(GameData::Instance().pSaveFilePath()));
    EXPECT_FALSE(chat->IsJoinRoom());
}

TEST_F(Options, LoadingAnAccountStaysInTheChatRoomAndDeletesTheSaveFile) {
    ASSERT_NO_FATAL_FAILURE(PlayerWithProgressSinceTheAutoSave());
    chat->EnterRoom();
    UIPanel_Option* screen = Open();
    Tap("BtnLoad");
    UICom_Option_Load* popup = screen->_accountLoad.Get();
    // Spaces alone count as no code, so the load button sends nothing.
    popup->_inputField->SetText("   ");
    TapIn(popup, "Box/BtnLoad");
    EXPECT_TRUE(sentCmds.empty());

    replies["/account_load"] = R"({"status":-100026001})";
    engine::Clipboard::SetText("WRONG-1");
    TapIn(popup, "Box/BtnPaste");
    EXPECT_EQ(popup->_inputField->text(), "WRONG-1");
    TapIn(popup, "Box/BtnLoad");
    driver.RunFrames(3);
    // A refused code is reported inside the popup and nothing restarts, so another code can be
    // typed straight away.
    EXPECT_EQ(popup->_textError->text(), Text(100402627));
    EXPECT_EQ(titleLoads, 0);

    replies["/account_load"] = R"({"status":1})";
    popup->_inputField->SetText("CODE-7");
    TapIn(popup, "Box/BtnLoad");
    driver.RunFrames(3);
    // The last body is read because the refused attempt with WRONG-1 is still in the list before
    // it.
    EXPECT_EQ(sentBodies.back()["code"], "CODE-7");
    EXPECT_EQ(BoxText(), Text(UICom_Option_Load::kTextLoaded));
    Answer(true);
    EXPECT_EQ(titleLoads, 1);
    EXPECT_TRUE(chat->IsJoinRoom()) << "the room is not left first here";
    EXPECT_FALSE(fs::exists(GameData::Instance().pSaveFilePath()));
    EXPECT_TRUE(GameData::Instance().pIsResetPending());
}

TEST_F(Options, TheTransferCodeIsCopiedOnlyWhenThereIsOne) {
    // A marker value: if it is still there after the copy button is pressed, an empty code did not
    // overwrite the player's clipboard.
    engine::Clipboard::SetText("kept");
    UIPanel_Option* screen = Open();
    Tap("BtnSave");
    UICom_Option_Save* popup = screen->_accountSave.Get();
    EXPECT_EQ(popup->_textCode->text(), "");
    TapIn(popup, "Box/BtnCodeCopy");
    EXPECT_EQ(Toast(), Text(UICom_Option_Save::kTextNothingToCopy));
    EXPECT_EQ(engine::Clipboard::Text(), "kept");
    driver.RunFor(4.0);  // the toast's text takes the taps under it until it is gone
    EXPECT_EQ(Toast(), "");

    replies["/account_save"] = R"({"status":1,"code":"T9X2"})";
    TapIn(popup, "Box/BtnTake");
    driver.RunFrames(3);
    EXPECT_EQ(popup->_textCode->text(), "T9X2");
    // The code is kept in GameData as well as on the label, which is where the popup can find it
    // when it is shown again.
    EXPECT_EQ(GameData::Instance().GetSaveCode(), "T9X2");
    TapIn(popup, "Box/BtnCodeCopy");
    EXPECT_EQ(engine::Clipboard::Text(), "T9X2");
    EXPECT_EQ(Toast(), Text(UICom_Option_Save::kTextCopied));

    // A refused request leaves the old code; shown again, the popup shows the stored one.
    replies["/account_save"] = R"({"status":-5})";
    TapIn(popup, "Box/BtnTake");
    driver.RunFrames(3);
    EXPECT_EQ(popup->_textCode->text(), "T9X2");
    TapIn(popup, "Box/BtnClose");
    EXPECT_FALSE(Open(screen->_accountSave));
    Tap("BtnSave");
    EXPECT_EQ(popup->_textCode->text(), "T9X2");
}

TEST_F(Options, OutsidePagesAndTheDrawOdds) {
    Open();
    Tap("BtnReview");
    Tap("BtnInquiry");
    Tap("BtnFacebook");
    // Comparing the whole list checks the order too: each button opened one page, its own, and
    // nothing else was opened.
    EXPECT_EQ(engine::Application::OpenedURLs(),
              (std::vector<std::string>{"market://details?id=com.idlerpg.client", UIPanel_Option::kInquiryUrl,
                                        UIPanel_Option::kSocialUrl}));
    Tap("BtnWeaponPercent");
    EXPECT_TRUE(Ui().IsShowPanel(EUIPanelType::Weapon_GachaPercent));
}

}  // namespace
