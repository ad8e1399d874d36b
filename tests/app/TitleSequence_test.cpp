// The title scene as the player meets it: the real scenes on the frame driver against
// the devserver over HTTP on 127.0.0.1, every question answered through the screens'
// buttons. The devserver's log tells which requests it answered, in order.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/AppInitializer.h"
#include "app/EGameState.h"
#include "app/LogoManager.h"
#include "app/SceneController.h"
#include "app/Scene_Game.h"
#include "app/Scene_Logo.h"
#include "app/Scenes.h"
#include "core/BuildSettings.h"
#include "engine/base/Time.h"
#include "engine/base/World.h"
#include "engine/data/Json.h"
#include "engine/frame/TestDriver.h"
#include "engine/net/Http.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fixtures/CleanWorld.h"
#include "fixtures/DevServer.h"
#include "fixtures/DevServerRoad.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "state/SyncData.h"
#include "state/SyncInfo.h"
#include "tables/TableManager.h"
#include "ui/UICom_Logo_Channel.h"
#include "ui/UICom_Logo_Terms.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Logo.h"
#include "ui/UIPanel_Main.h"
#include "ui/UIPanel_MessageBox.h"
#include "ui/UIPanel_NameInput.h"
#include "ui/UIPanel_NoticeBox.h"
#include "ui/UIRoadUI.h"
#include "weapons/model/UICom_Main_Merge.h"
#include "weapons/model/WeaponData.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneObject;
using Strings = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

constexpr int32_t kTextUpdateRequired = 99101364;
constexpr int32_t kTextQueueInconsistent = 99101367;
constexpr int32_t kTextWeapons = 99101371;
constexpr int32_t kTextQuest = 99101378;
constexpr int32_t kTextDuplicateLogin = 99102519;
constexpr const char* kMaintenanceText = "Back at noon.";
constexpr const char* kNotice = "Double gold all week!";

bool Visible(SceneObject* object) {
    return object != nullptr && object->activeInHierarchy();
}

UIManager* Ui() {
    return UIManager::Instance();
}

template <class P>
P* Panel(EUIPanelType type) {
    UIManager* ui = Ui();
    return ui ? dynamic_cast<P*>(ui->FindPanel(type)) : nullptr;
}

bool Shown(EUIPanelType type) {
    UIManager* ui = Ui();
    return ui != nullptr && ui->FindPanel(type) != nullptr && ui->IsShowPanel(type);
}

UIPanel_Logo* Title() {
    auto* logo = Panel<UIPanel_Logo>(EUIPanelType::Logo);
    return logo != nullptr && logo->IsShow() ? logo : nullptr;
}

bool InGameEnter() {
    if (engine::scene::ActiveSceneName() != "2_Game") return false;
    Scene_Game* game = Scene_Game::Find();
    return game != nullptr && game->pFsm().GetCurrentState() != nullptr &&
           game->pFsm().GetCurrentStateID() == EGameState::Enter;
}

bool Past(ETitleStep step) {
    return static_cast<int>(Scene_Logo::pStep()) >= static_cast<int>(step);
}

size_t Count(const Strings& list, const std::string& item) {
    return static_cast<size_t>(std::count(list.begin(), list.end(), item));
}

// A local delta queue of batches with these ids, each with 10 gold.
engine::json::OrderedJson Queue(const std::vector<int64_t>& ids) {
    SyncData& sync = GameData::Instance().pSyncData();
    engine::json::OrderedJson list = engine::json::OrderedJson::array();
    for (int64_t id : ids) {
        sync.ClearInfos(id);
        sync.AddGold(10);
        list.push_back(sync.GetLastSyncInfo()->GetData());
    }
    engine::json::OrderedJson doc = engine::json::OrderedJson::object();
    doc["sync_infos"] = std::move(list);
    return doc;
}

class TitleSequenceTest : public testing_support::CleanWorld {
public:
    void SetUp() override {
        CleanWorld::SetUp();
        ASSERT_NO_FATAL_FAILURE(Fresh("first"));
    }

    // A new device in a data folder of its own and a devserver with no accounts, or
    // with this device's returning account (named, terms agreed) expecting batch
    // `returningSyncId` next.
    void Fresh(const std::string& name, std::optional<int64_t> returningSyncId = std::nullopt) {
        server.Stop();
        _folder = TempDir() / name;
        fs::create_directories(_folder / "data");
        engine::world::SetDataFolder(_folder / "data");
        engine::world::Reset();
        engine::Device::SetLanguage(engine::SystemLanguage::English);
        engine::Device::SetKind(engine::DeviceKind::Desktop);
        taps.clear();
        boxes.clear();
        mainShows = initializingFrames = 0;
        barWidths.clear();
        if (returningSyncId) {
            const std::string device = engine::Device::UniqueId();
            const nlohmann::json account = {{"playerId", 1001},
                                            {"deviceId", device},
                                            {"name", "Sam"},
                                            {"agreedTerms", true},
                                            {"nextSyncId", *returningSyncId}};
            const nlohmann::json accounts = {{"accounts", nlohmann::json::array({account})},
                                             {"devices", {{device, 1001}}},
                                             {"superseded", nlohmann::json::object()},
                                             {"transfer_codes", nlohmann::json::object()},
                                             {"next_player_id", 1002}};
            std::ofstream(StatePath()) << nlohmann::json{
                {"format", 1},
                {"accounts", accounts},
                {"sessions",
                 nlohmann::json::object()}}.dump();
        }
        ASSERT_NO_FATAL_FAILURE(StartServer());
    }

    fs::path StatePath() const { return _folder / "devserver-state.json"; }
    fs::path ServerLog() const { return _folder / "devserver.log"; }

    // The devserver writes its log to its standard error, which it gets from here.
    void StartServer() {
        auto passphrase = BuildSettings::RequireText(WebClient::kPassphraseSetting);
        auto iv = BuildSettings::RequireText("core.string_cipher.iv");
        ASSERT_TRUE(passphrase && iv);
        const int log = ::open(ServerLog().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(log, 0);
        const int saved = ::dup(STDERR_FILENO);
        ::dup2(log, STDERR_FILENO);
        const bool started =
            server.StartWithCipher(*passphrase, *iv, _folder, {"--state", StatePath().string()});
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        ::close(log);
        ASSERT_TRUE(started) << server.Error();
    }

    // The paths the devserver answered, in order, without the test's own controls.
    Strings Requests() const {
        Strings paths;
        std::ifstream in(ServerLog());
        for (std::string line; std::getline(in, line);) {
            const auto arrow = line.find(" -> ");
            const auto start = line.find("] ");
            if (arrow == std::string::npos || start == std::string::npos) continue;
            std::istringstream words(line.substr(start + 2, arrow - start - 2));
            std::string method, path;
            words >> method >> path;
            if (!path.empty() && path != "/__control" && path != "/servers" && path != "/config")
                paths.push_back(path);
        }
        return paths;
    }

    nlohmann::json ServerAccount() const {
        std::ifstream in(StatePath());
        const auto doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded()) return {};
        for (const auto& a : doc["accounts"]["accounts"])
            if (a.value("deviceId", "") == engine::Device::UniqueId()) return a;
        return {};
    }

    void Control(engine::net::FormFields form) {
        std::optional<int> status;
        testing_support::SendControl(server, std::move(form), status);
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!status && Clock::now() < deadline) {
            driver.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(status.value_or(0), 200);
    }
    void Control(const std::string& action, engine::net::FormFields more = {}) {
        engine::net::FormFields form{{"action", action}};
        form.insert(form.end(), more.begin(), more.end());
        Control(std::move(form));
    }
    void ChannelConfig(const std::string& key, const std::string& value) {
        Control("channel_config", {{"key", key}, {"value", value}});
    }
    engine::net::FormFields ThisDevice(engine::net::FormFields more = {}) const {
        more.emplace_back("device_id", engine::Device::UniqueId());
        return more;
    }

    // What a returning guest of server 1 left on the device: the choices and a save
    // file with `queue` as its delta queue.
    void ReturningDevice(const std::vector<int64_t>& queue) {
        auto& global = GlobalData::Instance();
        engine::Preferences::SetInt(Scene_Logo::kSelectedServerKey, 1);
        global._selectedServer = 1;
        global.SetLoginType(ELoginType::Guest);
        GameData& game = GameData::Instance();
        game.Init(true);
        game.InitFilePath();
        game.Load();
        game.SetPlayerID(1001);
        if (!queue.empty()) {
            ASSERT_TRUE(game.pSyncData().Load(Queue(queue), 0).ok());
            ASSERT_TRUE(game.Save());
        }
    }

    void StartTitle() {
        UIRoadUI::InstallForm();
        Scenes::Register();
        SceneController::LoadScene("1_Logo");
        ASSERT_NE(WebClient::Instance(), nullptr);
        WebClient::Instance()->pChannelUrl(server.BaseUrl());
    }

    // --- the player

    // The box while it asks something; not one on its way out.
    UIPanel_MessageBox* Box() {
        auto* box =
            Shown(EUIPanelType::MessageBox) ? Panel<UIPanel_MessageBox>(EUIPanelType::MessageBox) : nullptr;
        return box != nullptr && box->IsShow() && !box->Messages().empty() ? box : nullptr;
    }
    std::string BoxText() {
        UIPanel_MessageBox* box = Box();
        return box && box->_label ? box->_label->text() : std::string();
    }
    void AnswerBox(bool ok = true) {
        UIPanel_MessageBox* box = Box();
        ASSERT_NE(box, nullptr);
        SceneObject* button = ok ? (Visible(box->_btnOK.Get()) ? box->_btnOK.Get() : box->_btnConfirm.Get())
                                 : box->_btnCancel.Get();
        ASSERT_TRUE(Visible(button));
        Settle(box);
        engine::ui::test::Tap(button);
        const std::string text = BoxText();
        const int32_t answered = box->Messages().empty() ? 0 : box->Messages().back()._uid;
        ASSERT_TRUE(Run([&] {
            return Box() == nullptr || box->Messages().empty() || box->Messages().back()._uid != answered;
        })) << text;
    }

    // A panel takes taps once it has faded in, as the player sees it whole.
    static bool Opaque(UIPanel_Base* panel) {
        engine::CanvasGroup* group = panel->pCanvasGroup();
        return group == nullptr || group->alpha() >= 1.0f;
    }
    void Settle(UIPanel_Base* panel) {
        Run([panel] { return Opaque(panel); });
    }

    // One tap at most on what a player would answer: a tap on each logo, the first
    // open server, the guest sign-in, each terms mark, a name. Boxes are left to the test.
    void Act() {
        if (--_cooldown > 0) return;
        if (Scene_Logo::pStep() == ETitleStep::Logos && !Box()) {
            engine::ui::test::TapScreen(engine::Vec2{360.0f, 640.0f});
            _cooldown = 3;
            return;
        }
        // A box on its way out still covers the screen until it is gone.
        if (Box() || Shown(EUIPanelType::MessageBox)) return;
        if (Shown(EUIPanelType::NameInput)) {
            auto* input = Panel<UIPanel_NameInput>(EUIPanelType::NameInput);
            if (_nameAsked || !input || !input->_inputField || !Opaque(input)) return;
            _nameAsked = true;
            input->_inputField->SetText(playerName);
            Tap(input->_gbjBtnConform.Get(), "name");
            return;
        }
        _nameAsked = false;
        UIPanel_Logo* logo = Title();
        if (!logo) return;
        if (UICom_Logo_Terms* terms = logo->_terms.Get(); terms && Visible(terms->gameObject())) {
            for (const auto& mark : terms->_gbjAgrees)
                if (mark && !mark->activeSelf() && mark->parent()) return Tap(mark->parent(), "agree");
            return;
        }
        if (UICom_Logo_Channel* channel = logo->_channel.Get(); channel && Visible(channel->gameObject())) {
            for (const auto& item : channel->_items)
                if (item && item->pID() == 1 && Visible(item->gameObject()))
                    return Tap(item->gameObject(), "server 1");
            return;
        }
        if (Visible(logo->_gbjBtnGuestLogin.Get())) Tap(logo->_gbjBtnGuestLogin.Get(), "guest");
    }
    void Tap(SceneObject* object, const char* what) {
        if (!object) return;
        taps.emplace_back(what);
        engine::ui::test::Tap(object);
        _cooldown = 8;
    }

    // Frames with real time between them until `done`; the player acts when `play`.
    bool Run(const std::function<bool()>& done, bool play = false, double seconds = 15) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            driver.RunFrame();
            Watch();
            if (done()) return true;
            if (play) Act();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Frames for `seconds` of real time, nobody acting.
    void Idle(double seconds) {
        Run([] { return false; }, false, seconds);
    }
    // Plays until `done`; every box that comes up is read and answered with OK.
    bool Play(const std::function<bool()>& done, double seconds = 15) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            if (!Run([&] { return done() || Box() != nullptr; }, true, 15)) return false;
            if (done()) return true;
            boxes.push_back(BoxText());
            AnswerBox();
            _nameAsked = false;  // a refused name brings the panel back
        }
        return false;
    }

    // Per frame: what a player could see come and go.
    void Watch() {
        // The main screen opens and closes in one step (it does not fade): its board's
        // area tells that it was prepared.
        const auto* mainPanel = Panel<UIPanel_Main>(EUIPanelType::Main);
        const bool main = mainPanel && mainPanel->_merge && mainPanel->_merge->pIsMergeAreaReady();
        if (main && !_mainShown) ++mainShows;
        _mainShown = main;
        if (AppInitializer* app = AppInitializer::Find(); app && app->pIsGameInitializing())
            initializingFrames++;
        if (UIPanel_Logo* logo = Title(); logo && logo->_rtProgress && Visible(logo->_gbjProgress.Get())) {
            const float width = logo->_rtProgress->sizeDelta().x;
            if (barWidths.empty() || barWidths.back() != width) barWidths.push_back(width);
        }
    }

    testing_support::DevServer server;
    engine::frame::TestDriver driver;
    std::string playerName = "Robin";
    Strings taps;
    Strings boxes;
    int mainShows = 0;
    int initializingFrames = 0;
    std::vector<float> barWidths;

private:
    fs::path _folder;
    int _cooldown = 0;
    bool _nameAsked = false;
    bool _mainShown = false;
};

// The requests of the title sequence from the login on, as the devserver answered them.
Strings From(const Strings& requests, const std::string& first) {
    auto it = std::find(requests.begin(), requests.end(), first);
    return {it, requests.end()};
}

}  // namespace

TEST_F(TitleSequenceTest, ANewAccountIsAskedEverythingOnceAndAReturningOneNothing) {
    ASSERT_NO_FATAL_FAILURE(StartTitle());
    ASSERT_TRUE(Play(InGameEnter)) << ETitleStepName(Scene_Logo::pStep()) << " "
                                   << testing::PrintToString(boxes);
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
    // The server list, the sign-in, every document of the terms and the name.
    ASSERT_GE(taps.size(), 4u);
    EXPECT_EQ(taps.front(), "server 1");
    EXPECT_EQ(taps[1], "guest");
    EXPECT_EQ(taps.back(), "name");
    EXPECT_EQ(Count(taps, "agree"), taps.size() - 3) << testing::PrintToString(taps);
    EXPECT_GE(Count(taps, "agree"), 2u);

    const Strings expected = {"/login",
                              "/get_tables",
                              "/get_quest",
                              "/get_attendance",
                              "/get_player",
                              "/agree_terms",
                              "/get_mail",
                              "/get_weapon",
                              "/get_relics",
                              "/refresh_lab_shop_items",
                              "/get_mine",
                              "/get_maze",
                              "/refresh_maze_shop_items",
                              "/get_shop_exchange",
                              "/guild_get_player",
                              "/set_player_name"};
    const Strings title = From(Requests(), "/login");
    ASSERT_GE(title.size(), expected.size()) << testing::PrintToString(title);
    EXPECT_EQ(Strings(title.begin(), title.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
    EXPECT_EQ(ServerAccount().value("name", ""), playerName);
    EXPECT_TRUE(ServerAccount().value("agreedTerms", false));
    EXPECT_EQ(GlobalData::Instance().pLoginType(), ELoginType::Guest);
    EXPECT_EQ(mainShows, 1) << "the main panel is prepared before the weapons";

    // The next start of the application on this device.
    ASSERT_TRUE(engine::Preferences::Save().ok());
    const size_t before = Requests().size();
    engine::world::Reset();
    taps.clear();
    ASSERT_NO_FATAL_FAILURE(StartTitle());
    ASSERT_TRUE(Play(InGameEnter)) << ETitleStepName(Scene_Logo::pStep());
    EXPECT_EQ(taps, Strings{}) << "a returning player is asked nothing";
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
    const Strings all = Requests();
    const Strings again(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    EXPECT_EQ(Count(again, "/login"), 1u);
    EXPECT_EQ(Count(again, "/agree_terms"), 0u);
    EXPECT_EQ(Count(again, "/set_player_name"), 0u);
    EXPECT_EQ(Count(again, "/get_player"), 1u);
}

TEST_F(TitleSequenceTest, ANameTheServerRefusesIsToldAndAskedForAgain) {
    // The first name is taken on the server: its refusal text, then the panel again.
    Control("fail",
            {{"key", "/set_player_name"}, {"mode", "status"}, {"status", "-100001995"}, {"count", "1"}});
    ASSERT_NO_FATAL_FAILURE(StartTitle());
    ASSERT_TRUE(Play(InGameEnter)) << ETitleStepName(Scene_Logo::pStep()) << " "
                                   << testing::PrintToString(boxes);
    EXPECT_EQ(boxes, Strings{TableManager::GetString(99101357)});
    EXPECT_EQ(Count(taps, "name"), 2u) << testing::PrintToString(taps);
    EXPECT_EQ(Count(Requests(), "/set_player_name"), 2u);
    EXPECT_EQ(ServerAccount().value("name", ""), playerName);
    // The attribution event goes out once per submitted name, the sign-up once.
    EXPECT_EQ(engine::services::Attribution::Events().size(), 3u)
        << "login, then two names: " << testing::PrintToString(engine::services::Attribution::Events());
    size_t signUps = 0;
    for (const auto& e : engine::services::Analytics::Events()) signUps += e.name == "sign_up";
    EXPECT_EQ(signUps, 1u);
}

TEST_F(TitleSequenceTest, ChannelChecksBlockedAccountsFailingDownloadsAndTheDeltaQueue) {
    using T = TitleSequenceTest;
    const auto boxUp = [this] { return Box() != nullptr; };
    const auto blocked = [] { return Shown(EUIPanelType::PlayerBlocked); };
    struct Case {
        const char* name;
        std::function<void(T&)> setup;
        // Until what the title is driven: `play` answers every box, otherwise the first one stops it.
        std::function<bool()> until;
        bool play;
        std::function<void(T&, const Strings& requests)> check;
        std::optional<int64_t> returningSyncId = std::nullopt;
    };
    const std::vector<Case> cases = {
        {"maintenance",
         [](T& t) {
             t.ChannelConfig("maintenance", "TRUE");
             t.ChannelConfig("maintenance_msg_en", kMaintenanceText);
         },
         boxUp, false,
         [](T& t, const Strings& requests) {
             EXPECT_EQ(t.BoxText(), kMaintenanceText);
             EXPECT_EQ(Count(requests, "/login"), 0u);
             EXPECT_EQ(Scene_Logo::pStep(), ETitleStep::StoppedMaintenance);
             ASSERT_NO_FATAL_FAILURE(t.AnswerBox());
             EXPECT_TRUE(engine::Application::IsQuitting() || engine::Application::QuitPending());
         }},
        {"maintenance on a tester",
         [](T& t) {
             t.ChannelConfig("maintenance", "true");
             t.Control("tester", t.ThisDevice());
             t.Control("guild_switch", t.ThisDevice({{"value", "0"}}));
         },
         InGameEnter, true,
         [](T& t, const Strings& requests) {
             EXPECT_EQ(t.boxes, Strings{});
             EXPECT_EQ(Count(requests, "/guild_get_player"), 1u)
                 << "a tester has the guild whatever the switch";
             EXPECT_FALSE(engine::Application::IsQuitting() || engine::Application::QuitPending());
         }},
        {"version equal to the minimum",
         [](T& t) {
             engine::Device::SetKind(engine::DeviceKind::Android);
             t.ChannelConfig("version_aos", std::to_string(GameData::GetGameVersion()));
         },
         [] { return Past(ETitleStep::Login); }, false,
         [](T& t, const Strings&) {
             EXPECT_EQ(t.Box(), nullptr) << t.BoxText();
             EXPECT_TRUE(engine::Application::OpenedURLs().empty());
         }},
        {"version below the minimum",
         [](T& t) {
             engine::Device::SetKind(engine::DeviceKind::Android);
             t.ChannelConfig("version_aos", std::to_string(GameData::GetGameVersion() + 1));
             t.ChannelConfig("marketurl_aos", "market://details?id=title.test");
         },
         boxUp, false,
         [](T& t, const Strings& requests) {
             EXPECT_EQ(t.BoxText(), TableManager::GetString(kTextUpdateRequired));
             EXPECT_EQ(Scene_Logo::pStep(), ETitleStep::StoppedUpdate);
             ASSERT_NO_FATAL_FAILURE(t.AnswerBox());
             EXPECT_EQ(engine::Application::OpenedURLs(), Strings{"market://details?id=title.test"});
             EXPECT_FALSE(engine::Application::IsQuitting());
             EXPECT_EQ(Count(requests, "/login"), 0u);
         }},
        {"blocked by the sync",
         [](T& t) {
             t.Control("account_blocked", t.ThisDevice({{"value", "1"}}));
             t.ReturningDevice({1});
         },
         blocked, true,
         [](T&, const Strings& requests) {
             ASSERT_FALSE(requests.empty());
             EXPECT_EQ(requests.back(), "/sync_infos") << testing::PrintToString(requests);
             EXPECT_EQ(Count(requests, "/get_quest"), 0u);
         }},
        {"blocked by the download",
         [](T& t) {
             t.Control("account_blocked", t.ThisDevice({{"value", "1"}}));
         },
         blocked, true,
         [](T&, const Strings& requests) {
             ASSERT_FALSE(requests.empty());
             EXPECT_EQ(requests.back(), "/get_player") << testing::PrintToString(requests);
         }},
        {"guild switch off",
         [](T& t) {
             t.Control("guild_switch", t.ThisDevice({{"value", "0"}}));
         },
         InGameEnter, true,
         [](T&, const Strings& requests) {
             EXPECT_EQ(Count(requests, "/get_shop_exchange"), 1u);
             EXPECT_EQ(Count(requests, "/guild_get_player"), 0u);
         }},
        {"weapons failing twice",
         [](T& t) {
             t.Control("fail", {{"key", "/get_weapon"}, {"mode", "status"}, {"status", "5"}, {"count", "2"}});
         },
         InGameEnter, true,
         [](T& t, const Strings& requests) {
             EXPECT_EQ(Count(t.boxes, TableManager::GetString(kTextWeapons)), 2u)
                 << testing::PrintToString(t.boxes);
             EXPECT_EQ(Count(requests, "/get_weapon"), 3u);
             EXPECT_EQ(t.mainShows, 1) << "retries do not prepare the main panel again";
         }},
        {"weapons answering non-JSON once",
         [](T& t) {
             t.Control("fail", {{"key", "/get_weapon"}, {"mode", "non_json"}, {"count", "1"}});
         },
         InGameEnter, true,
         [](T& t, const Strings& requests) {
             EXPECT_EQ(Count(t.boxes, TableManager::GetString(kTextWeapons)), 1u)
                 << testing::PrintToString(t.boxes);
             EXPECT_EQ(Count(t.boxes, TableManager::GetString(WebClient::kTextHandlerFailed)), 0u)
                 << "the title's own question is the only one";
             EXPECT_EQ(Count(requests, "/get_weapon"), 2u);
             const WeaponData& weapons = GameData::Instance().pWeaponData();
             EXPECT_EQ(weapons.pWeapons().size(), 3u) << "the new account's board, once";
             EXPECT_TRUE(weapons.pEquips()[0].pWeapon());
         }},
        {"quest status 5",
         [](T& t) {
             t.Control("fail", {{"key", "/get_quest"}, {"mode", "status"}, {"status", "5"}, {"count", "1"}});
         },
         [] { return Past(ETitleStep::Attendance); }, true,
         [](T& t, const Strings& requests) {
             EXPECT_EQ(Count(t.boxes, TableManager::GetString(kTextQuest) + "5"), 1u)
                 << testing::PrintToString(t.boxes);
             EXPECT_EQ(Count(requests, "/get_quest"), 2u);
         }},
        {"attendance -3",
         [](T& t) {
             t.Control("fail",
                       {{"key", "/get_attendance"}, {"mode", "status"}, {"status", "-3"}, {"count", "1"}});
         },
         [] { return Past(ETitleStep::Player); }, true,
         [](T& t, const Strings& requests) {
             EXPECT_EQ(Count(t.boxes, "ERROR_CODE = -3"), 1u) << testing::PrintToString(t.boxes);
             EXPECT_EQ(Count(requests, "/get_attendance"), 2u);
         }},
        {"queue 5 6 7 against 6",
         [](T& t) {
             t.ReturningDevice({5, 6, 7});
         },
         [] { return Past(ETitleStep::Attendance); }, true,
         [](T& t, const Strings& requests) {
             EXPECT_EQ(t.boxes, Strings{});
             const Strings title = From(requests, "/login");
             ASSERT_GE(title.size(), 4u);
             EXPECT_EQ(Strings(title.begin(), title.begin() + 4),
                       (Strings{"/login", "/get_tables", "/sync_infos", "/get_quest"}));
             const nlohmann::json account = t.ServerAccount();
             EXPECT_EQ(account.value("nextSyncId", 0), 8) << "batches 6 and 7 applied";
             EXPECT_EQ(account.value("gold", 0), 20) << "batch 5 was not sent again";
         },
         6},
        {"queue 6 8 against 6",
         [](T& t) {
             t.ReturningDevice({6, 8});
         },
         [] { return Past(ETitleStep::Attendance); }, true,
         [](T& t, const Strings& requests) {
             EXPECT_EQ(t.boxes, Strings{TableManager::GetString(kTextQueueInconsistent)});
             EXPECT_EQ(Count(requests, "/sync_infos"), 0u);
             const auto& queue = GameData::Instance().pSyncData().pSyncInfos();
             ASSERT_EQ(queue.size(), 1u);
             EXPECT_EQ(queue.front()._syncID, 6);
             EXPECT_FALSE(GameData::Instance().pSyncData().IsChaned());
             EXPECT_EQ(t.ServerAccount().value("nextSyncId", 0), 6);
         },
         6},
        {"empty queue", [](T& t) { t.ReturningDevice({}); }, [] { return Past(ETitleStep::Attendance); },
         true,
         [](T& t, const Strings& requests) {
             EXPECT_EQ(t.boxes, Strings{});
             EXPECT_EQ(Count(requests, "/sync_infos"), 0u);
             const auto& queue = GameData::Instance().pSyncData().pSyncInfos();
             ASSERT_EQ(queue.size(), 1u);
             EXPECT_EQ(queue.front()._syncID, 6);
         },
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string folder = c.name;
        std::replace(folder.begin(), folder.end(), ' ', '_');
        ASSERT_NO_FATAL_FAILURE(Fresh(folder, c.returningSyncId));
        ASSERT_NO_FATAL_FAILURE(c.setup(*this));
        ASSERT_NO_FATAL_FAILURE(StartTitle());
        const bool reached = c.play ? Play(c.until) : Run(c.until, true);
        ASSERT_TRUE(reached) << ETitleStepName(Scene_Logo::pStep()) << " " << testing::PrintToString(boxes)
                             << " " << BoxText() << testing::PrintToString(Requests());
        if (Scene_Logo::pStep() == ETitleStep::StoppedBlocked) {
            // The sequence has ended: nothing more goes out and the blocked layer stays.
            const size_t sent = Requests().size();
            Idle(0.2);
            EXPECT_EQ(Requests().size(), sent);
            EXPECT_TRUE(blocked());
            EXPECT_FALSE(Shown(EUIPanelType::Wait_Login));
        }
        c.check(*this, Requests());
    }
}

TEST_F(TitleSequenceTest, ASecondVisitSkipsTheInitializationAndADuplicateLoginIsToldBeforeTheLogos) {
    ASSERT_NO_FATAL_FAILURE(StartTitle());
    ASSERT_TRUE(Play([] { return Past(ETitleStep::SelectServer); }));
    EXPECT_GT(initializingFrames, 0);
    ASSERT_GE(barWidths.size(), 3u) << "the bar rises over several frames";

    // Back to the title as after a failed login.
    barWidths.clear();
    initializingFrames = 0;
    SceneController::LoadScene("1_Logo");
    ASSERT_TRUE(Play(InGameEnter)) << ETitleStepName(Scene_Logo::pStep());
    EXPECT_EQ(initializingFrames, 0);
    EXPECT_LE(barWidths.size(), 1u) << "the bar is set full at once: " << testing::PrintToString(barWidths);

    // A duplicate login: its notice comes first, with the logos held back.
    GlobalData::Instance()._isOverlapMsg = true;
    SceneController::LoadScene("1_Logo");
    ASSERT_TRUE(Run([this] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), TableManager::GetString(kTextDuplicateLogin));
    Idle(0.1);
    EXPECT_EQ(Scene_Logo::pStep(), ETitleStep::None);
    for (SceneObject* root : engine::scene::RootObjects())
        if (auto* logo = root->GetComponentInChildren<LogoManager>(true)) {
            EXPECT_FALSE(logo->gameObject()->activeSelf());
        }
    EXPECT_FALSE(GlobalData::Instance()._isOverlapMsg);
    ASSERT_NO_FATAL_FAILURE(AnswerBox());
    ASSERT_TRUE(Run([] { return Scene_Logo::pStep() == ETitleStep::Logos; }));
    taps.clear();
    ASSERT_TRUE(Play(InGameEnter)) << ETitleStepName(Scene_Logo::pStep());
    EXPECT_EQ(taps, Strings{});
}

TEST_F(TitleSequenceTest, TheNoticeShowsOncePerDayPerTextAndUntilItsEnd) {
    const std::string today = engine::time::ToDateTimeText(engine::time::NowLocal());
    const std::string yesterday =
        engine::time::ToDateTimeText(engine::time::ToLocal(engine::time::NowUnix() - 86400));
    struct Case {
        const char* name;
        std::string notice;
        std::string noticeTo;
        std::optional<std::string> storedNotice;
        std::optional<std::string> storedDate;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"hidden for today", kNotice, "2099-12-31 23:59:59", kNotice, today, false},
        {"stored yesterday", kNotice, "2099-12-31 23:59:59", kNotice, yesterday, true},
        {"another text today", kNotice, "2099-12-31 23:59:59", "Last week's news", today, true},
        {"never hidden", kNotice, "2099-12-31 23:59:59", std::nullopt, std::nullopt, true},
        {"ended", kNotice, "2000-01-01 00:00:00", std::nullopt, std::nullopt, false},
        {"stored date unreadable", kNotice, "2099-12-31 23:59:59", kNotice, "someday", true},
        {"blank text", "  \n ", "2099-12-31 23:59:59", std::nullopt, std::nullopt, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Fresh("notice" + std::to_string(index++), 1));
        ChannelConfig("notice_en", c.notice);
        ChannelConfig("notice_to", c.noticeTo);
        if (c.storedNotice) engine::Preferences::SetString(Scene_Logo::kNoticeKey, *c.storedNotice);
        if (c.storedDate) engine::Preferences::SetString(Scene_Logo::kNoticeDateKey, *c.storedDate);
        ASSERT_NO_FATAL_FAILURE(ReturningDevice({}));
        ASSERT_NO_FATAL_FAILURE(StartTitle());
        ASSERT_TRUE(Play([] { return Shown(EUIPanelType::NoticeBox) || Past(ETitleStep::NameInput); }))
            << ETitleStepName(Scene_Logo::pStep());
        EXPECT_EQ(Shown(EUIPanelType::NoticeBox), c.shown);
        if (!c.shown) continue;
        auto* box = Panel<UIPanel_NoticeBox>(EUIPanelType::NoticeBox);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->_msg->text(), c.notice);
        EXPECT_EQ(Scene_Logo::pStep(), ETitleStep::Notice);
        SceneObject* confirm = box->gameObject()->Find("Container/BtnConfirm");
        ASSERT_TRUE(Visible(confirm));
        Settle(box);
        engine::ui::test::Tap(confirm);
        EXPECT_TRUE(Play([] { return Past(ETitleStep::NameInput); }, 5))
            << "the sequence goes on once it is closed";
    }
}
