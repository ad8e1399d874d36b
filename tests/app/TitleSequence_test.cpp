// The title scene as the player meets it: the real scenes on the frame driver against
// the devserver over HTTP on 127.0.0.1, every question answered through the screens'
// buttons. The devserver's log tells which requests it answered, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/SceneFlow.h"
#include "engine/ui/Text.h"
#include "fixtures/TitleRoad.h"
#include "weapons/model/WeaponInfo.h"

namespace {

using namespace testing_support;

// String table ids. The checks turn them into text with TableManager::GetString and compare that
// with the box on screen, so a rewording in the table does not break a test while a box with the
// wrong text does.
constexpr int32_t kTextUpdateRequired = 99101364;
constexpr int32_t kTextQueueInconsistent = 99101367;
constexpr int32_t kTextWeapons = 99101371;
constexpr int32_t kTextQuest = 99101378;
constexpr int32_t kTextDuplicateLogin = 99102519;
// These two texts are fed to the devserver as channel config and then expected word for word on
// the screen, so they are literals and not table ids.
constexpr const char* kMaintenanceText = "Back at noon.";
constexpr const char* kNotice = "Double gold all week!";

class TitleSequenceTest : public testing_support::TitleRoad {};

// The requests of the title sequence from the login on, as the devserver answered them.
Strings From(const Strings& requests, const std::string& first) {
    // Starts at the first match, so whatever was asked before it is dropped and later repeats stay
    // in. Without a match the result is empty, which is why callers assert the size before they
    // index or slice it.
    auto it = std::find(requests.begin(), requests.end(), first);
    return {it, requests.end()};
}

}  // namespace

// Runs the title twice on the same device and account. The first run pins down the questions and
// the order of the requests, the second that the stored answers spare the player all of them.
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
    // Three taps are not terms: the server, the guest sign-in and the name. With two documents
    // there are five taps, and 5 - 3 = 2 of them must be "agree".
    EXPECT_EQ(Count(taps, "agree"), taps.size() - 3) << testing::PrintToString(taps);
    EXPECT_GE(Count(taps, "agree"), 2u);

    // The order matters as well as the set: the terms are sent after the player download, and the
    // name goes out last.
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
    // Compares just the first expected.size() requests, since the game may send more once it is
    // entered. The size check above keeps the end iterator inside the list.
    EXPECT_EQ(Strings(title.begin(), title.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
    EXPECT_EQ(ServerAccount().value("name", ""), playerName);
    EXPECT_TRUE(ServerAccount().value("agreedTerms", false));
    EXPECT_EQ(GlobalData::Instance().pLoginType(), ELoginType::Guest);
    EXPECT_EQ(mainShows, 1) << "the main panel is prepared before the weapons";

    // The next start of the application on this device.
    ASSERT_TRUE(engine::Preferences::Save().ok());
    // The request log keeps growing over both starts, so its length here marks where the second
    // one begins.
    const size_t before = Requests().size();
    // Drops the running world but keeps the saved preferences and the server's account, which is
    // what makes the next StartTitle a returning player.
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

// The refusal is limited to one request by its count, so the first name fails and the second one
// passes without any further setup.
TEST_F(TitleSequenceTest, ANameTheServerRefusesIsToldAndAskedForAgain) {
    // The first name is taken on the server: its refusal text, then the panel again.
    Control("fail",
            {{"key", "/set_player_name"}, {"mode", "status"}, {"status", "-100001995"}, {"count", "1"}});
    ASSERT_NO_FATAL_FAILURE(StartTitle());
    ASSERT_TRUE(Play(InGameEnter)) << ETitleStepName(Scene_Logo::pStep()) << " "
                                   << testing::PrintToString(boxes);
    // Compares the whole list, so a second box or a general network error beside the refusal text
    // would fail here too.
    EXPECT_EQ(boxes, Strings{TableManager::GetString(99101357)});
    EXPECT_EQ(Count(taps, "name"), 2u) << testing::PrintToString(taps);
    EXPECT_EQ(Count(Requests(), "/set_player_name"), 2u);
    EXPECT_EQ(ServerAccount().value("name", ""), playerName);
    // The attribution event and the sign-up go out once per answered name, refused or not.
    EXPECT_EQ(engine::services::Attribution::Events().size(), 3u)
        << "login, then two names: " << testing::PrintToString(engine::services::Attribution::Events());
    size_t signUps = 0;
    // The comparison yields a bool that adds 0 or 1, so the sum is the number of sign_up events.
    for (const auto& e : engine::services::Analytics::Events()) signUps += e.name == "sign_up";
    EXPECT_EQ(signUps, 2u);
}

// A table of title runs, one per server or device condition. Each case gets a fresh folder, its
// own setup, a condition to drive to and a check of what was shown and sent.
TEST_F(TitleSequenceTest, ChannelChecksBlockedAccountsFailingDownloadsAndTheDeltaQueue) {
    using T = TitleSequenceTest;
    // Captures the fixture because Box is read from it at every poll; the next condition needs no
    // fixture and captures nothing.
    const auto boxUp = [this] { return Box() != nullptr; };
    const auto blocked = [] { return Shown(EUIPanelType::PlayerBlocked); };
    struct Case {
        const char* name;
        // Runs after Fresh and before StartTitle, so that the server and the device are prepared
        // when the title first looks at them.
        std::function<void(T&)> setup;
        // Until what the title is driven: `play` answers every box, otherwise the first one stops it.
        std::function<bool()> until;
        bool play;
        // Gets the request log as it stands once the condition is reached, or after the idle time
        // for a blocked account.
        std::function<void(T&, const Strings& requests)> check;
        // Handed to Fresh. The queue cases set it to 6, the batch id the server expects next;
        // cases without it start with no such account.
        std::optional<int64_t> returningSyncId = std::nullopt;
    };
    const std::vector<Case> cases = {
        {"maintenance",
         [](T& t) {
             // Upper case here and lower case in the tester case below: this one shows that "TRUE"
             // counts as switched on.
             t.ChannelConfig("maintenance", "TRUE");
             t.ChannelConfig("maintenance_msg_en", kMaintenanceText);
         },
         boxUp, false,
         [](T& t, const Strings& requests) {
             EXPECT_EQ(t.BoxText(), kMaintenanceText);
             EXPECT_EQ(Count(requests, "/login"), 0u);
             EXPECT_EQ(Scene_Logo::pStep(), ETitleStep::StoppedMaintenance);
             ASSERT_NO_FATAL_FAILURE(t.AnswerBox());
             // Quitting may already be under way or still be pending in the frame after the tap,
             // so either state counts.
             EXPECT_TRUE(engine::Application::IsQuitting() || engine::Application::QuitPending());
         }},
        {"maintenance on a tester",
         [](T& t) {
             // The same maintenance switch as above, but the device is registered as a tester, so
             // the title must run through to the game without a box.
             t.ChannelConfig("maintenance", "true");
             t.Control("tester", t.ThisDevice());
             // Switches the guild off for this device on purpose: the guild request expected below
             // can then come from the tester status alone.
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
             // The minimum is set under version_aos, so the device has to be an Android one for it
             // to apply.
             engine::Device::SetKind(engine::DeviceKind::Android);
             // The minimum is inclusive: with game version 100, a minimum of 100 lets the title
             // pass, while the next case sets 101 and is stopped.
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
             // Unlike maintenance, the update box sends the player to the market and leaves the
             // application running.
             EXPECT_FALSE(engine::Application::IsQuitting());
             EXPECT_EQ(Count(requests, "/login"), 0u);
         }},
        {"blocked by the sync",
         [](T& t) {
             t.Control("account_blocked", t.ThisDevice({{"value", "1"}}));
             // One queued batch makes the title send a sync before the downloads, so the block is
             // met there and not at the player download.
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
             // The same block without a queue: no sync goes out, so the title gets as far as the
             // player download before it learns of it.
             EXPECT_EQ(requests.back(), "/get_player") << testing::PrintToString(requests);
         }},
        {"guild switch off",
         [](T& t) {
             t.Control("guild_switch", t.ThisDevice({{"value", "0"}}));
         },
         InGameEnter, true,
         [](T&, const Strings& requests) {
             // The exchange request comes just before the guild's in the sequence, so its presence
             // shows the title got that far and left out the guild alone.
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
             // Two refused attempts with a box each, then the one that succeeds: 2 + 1 = 3
             // requests.
             EXPECT_EQ(Count(requests, "/get_weapon"), 3u);
             EXPECT_EQ(t.mainShows, 1) << "retries do not prepare the main panel again";
         }},
        {"weapons answering non-JSON once",
         [](T& t) {
             // The answer arrives but cannot be parsed, a different failure from a status code; it
             // must lead to the same question and one more attempt.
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
             // Guards against the retry adding to a board that the failed attempt had already
             // filled, which would show as more than three weapons.
             EXPECT_EQ(weapons.pWeapons().size(), 3u) << "the new account's board, once";
             EXPECT_TRUE(weapons.pEquips()[0].pWeapon());
         }},
        {"quest status 5",
         [](T& t) {
             t.Control("fail", {{"key", "/get_quest"}, {"mode", "status"}, {"status", "5"}, {"count", "1"}});
         },
         [] { return Past(ETitleStep::Attendance); }, true,
         [](T& t, const Strings& requests) {
             // The status is appended to the table text, so the player sees which code the server
             // gave.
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
             // A negative status is shown with its sign, in a plain code text and not in one from
             // the string table.
             EXPECT_EQ(Count(t.boxes, "ERROR_CODE = -3"), 1u) << testing::PrintToString(t.boxes);
             EXPECT_EQ(Count(requests, "/get_attendance"), 2u);
         }},
        {"queue 5 6 7 against 6",
         [](T& t) {
             // The server expects batch 6, so 5 is already settled there. The title has to drop it
             // and send 6 and 7, after which the next expected id is 8.
             t.ReturningDevice({5, 6, 7});
         },
         [] { return Past(ETitleStep::Attendance); }, true,
         [](T& t, const Strings& requests) {
             EXPECT_EQ(t.boxes, Strings{});
             const Strings title = From(requests, "/login");
             ASSERT_GE(title.size(), 4u);
             // The sync has to go out before the quest and later downloads, or they would bring a
             // state that lacks the queued progress.
             EXPECT_EQ(Strings(title.begin(), title.begin() + 4),
                       (Strings{"/login", "/get_tables", "/sync_infos", "/get_quest"}));
             const nlohmann::json account = t.ServerAccount();
             EXPECT_EQ(account.value("nextSyncId", 0), 8) << "batches 6 and 7 applied";
             EXPECT_EQ(account.value("gold", 0), 20) << "batch 5 was not sent again";
         },
         6},
        {"queue 6 8 against 6",
         [](T& t) {
             // Batch 7 is missing between 6 and 8, so the queue cannot be applied in order. The
             // title tells the player, sends none of it and starts a new queue.
             t.ReturningDevice({6, 8});
         },
         [] { return Past(ETitleStep::Attendance); }, true,
         [](T& t, const Strings& requests) {
             EXPECT_EQ(t.boxes, Strings{TableManager::GetString(kTextQueueInconsistent)});
             EXPECT_EQ(Count(requests, "/sync_infos"), 0u);
             const auto& queue = GameData::Instance().pSyncData().pSyncInfos();
             // The queue is replaced by a single batch carrying the server's expected id, with no
             // changes in it; the server's counter stays at 6 because nothing was sent.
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
             // An empty queue is no error: it ends in the same single batch 6 as the broken one,
             // but without a box.
             ASSERT_EQ(queue.size(), 1u);
             EXPECT_EQ(queue.front()._syncID, 6);
         },
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string folder = c.name;
        // The case name doubles as the folder name, so its spaces are replaced.
        std::replace(folder.begin(), folder.end(), ' ', '_');
        // A failed ASSERT inside a helper only returns from that helper. The wrapper ends the test
        // here as well, so that no case runs on a half-made setup.
        ASSERT_NO_FATAL_FAILURE(Fresh(folder, c.returningSyncId));
        ASSERT_NO_FATAL_FAILURE(c.setup(*this));
        ASSERT_NO_FATAL_FAILURE(StartTitle());
        // Play would answer the very box that some cases want to read, so those use Run, which
        // leaves it on the screen for the check.
        const bool reached = c.play ? Play(c.until) : Run(c.until, true);
        ASSERT_TRUE(reached) << ETitleStepName(Scene_Logo::pStep()) << " " << testing::PrintToString(boxes)
                             << " " << BoxText() << testing::PrintToString(Requests());
        // Shared by both blocked cases, before their own checks of where the requests ended.
        if (Scene_Logo::pStep() == ETitleStep::StoppedBlocked) {
            // The sequence has ended: nothing more goes out and the blocked layer stays.
            const size_t sent = Requests().size();
            Idle(0.2);
            EXPECT_EQ(Requests().size(), sent);
            EXPECT_TRUE(blocked());
            EXPECT_FALSE(Shown(EUIPanelType::Wait_Login));
            // The cover tells the player why nothing goes on.
            auto* panel = Ui()->FindPanel(EUIPanelType::PlayerBlocked);
            // Each lookup passes a null on to the next, so a missing panel, object or component
            // all end in the one assertion below.
            auto* msg = panel ? panel->gameObject()->Find("Msg") : nullptr;
            auto* text = msg ? msg->GetComponent<engine::Text>() : nullptr;
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(), "This account is blocked and cannot play.");
            // The right text is not enough: an inactive parent would hide it, hence the check up
            // the hierarchy.
            EXPECT_TRUE(text->gameObject()->activeInHierarchy());
        }
        c.check(*this, Requests());
    }
}

// The sync and the player download disagree about the block. Without a limit the player would go
// round between game and title for ever, so the second refusal has to end at the blocked layer.
TEST_F(TitleSequenceTest, SyncsRefusedAsBlockedWhileTheDownloadSaysNotStopAtTheTitleTheSecondTime) {
    ASSERT_NO_FATAL_FAILURE(StartTitle());
    ASSERT_TRUE(Play(InGameEnter)) << ETitleStepName(Scene_Logo::pStep()) << testing::PrintToString(boxes);
    // From here every sync is refused as blocked; the player download still says not.
    Control("fail", {{"key", "/sync_infos"},
                     {"mode", "game_status"},
                     {"status", std::to_string(Scene_Logo::kSyncBlocked)},
                     {"count", "100"}});
    // Counts the rounds that ended back in the game and not at the blocked layer.
    int entries = 0;
    // Six rounds are far more than needed. The bound turns an endless loop between the scenes into
    // a failed expectation after it.
    for (int round = 0; round < 6 && !Shown(EUIPanelType::PlayerBlocked); ++round) {
        // The game's sync of its progress, as its five-minute timer sends it.
        GameData::Instance().pSyncData().AddGold(10);
        WebClient::Instance()->SyncInfos(nullptr, false);
        bool left = false;
        ASSERT_TRUE(Play([&] {
            // InGameEnter may still hold from the round before, so it counts only after another
            // scene has been active. Otherwise Play could stop at once, before the refused sync
            // had any effect.
            left = left || engine::scene::ActiveSceneName() != "2_Game";
            return Shown(EUIPanelType::PlayerBlocked) || (left && InGameEnter());
        })) << ETitleStepName(Scene_Logo::pStep())
            << testing::PrintToString(boxes);
        entries += !Shown(EUIPanelType::PlayerBlocked);
    }
    EXPECT_TRUE(Shown(EUIPanelType::PlayerBlocked));
    EXPECT_EQ(Scene_Logo::pStep(), ETitleStep::StoppedBlocked);
    // At most two returns are allowed: the first refusal may lead back into the game, which makes
    // entries 1, and the second one has to stop at the title. Stopping sooner passes as well.
    EXPECT_LE(SceneFlow::ReturnCount(EReturnToTitle::BlockedAccount), 2);
    EXPECT_LE(entries, 1) << "the game came back after a blocked sync";
}

TEST_F(TitleSequenceTest, ADoubledSlotInTheWeaponDownloadKeepsItsFirstWeaponAndTheTitleGoesOn) {
    // A returning account whose stored record puts two ego weapons into slot 0.
    ASSERT_NO_FATAL_FAILURE(Fresh("doubled_slot", 1));
    // The stored document is rewritten while the server is down, so that the server reads the
    // edited one when it starts again.
    server.Stop();
    auto stored = devserver::ReadStateDocument(StatePath());
    ASSERT_TRUE(stored);
    nlohmann::json state = *stored;
    // Both records get equip_index 0, so they claim the same slot and differ by id and key alone.
    const auto ego = [](int64_t id, int32_t key) {
        return nlohmann::json{{"weapon_key", key}, {"id", id}, {"equip_index", 0}, {"skill_level", 1}};
    };
    // Twelve zeros leave the account without normal weapons, so the board checked below can hold
    // nothing but an ego weapon.
    nlohmann::json normal = nlohmann::json::array();
    for (int i = 0; i < 12; ++i) normal.push_back(0);
    state["accounts"]["accounts"][0]["features"]["weapon"] = {
        {"normal", normal}, {"ego", nlohmann::json::array({ego(5, 103101), ego(6, 103102)})}};
    ASSERT_TRUE(devserver::ReplaceStateDocument(StatePath(), state));
    ASSERT_NO_FATAL_FAILURE(StartServer());
    ASSERT_NO_FATAL_FAILURE(ReturningDevice({}));

    ASSERT_NO_FATAL_FAILURE(StartTitle());
    ASSERT_TRUE(Play(InGameEnter)) << ETitleStepName(Scene_Logo::pStep()) << " "
                                   << testing::PrintToString(boxes);
    // The conflict is settled on the client and does not count as a failed download, so there is
    // neither a retry nor a box.
    EXPECT_EQ(Count(Requests(), "/get_weapon"), 1u) << "not asked again";
    EXPECT_EQ(boxes, Strings{});
    const WeaponData& weapons = GameData::Instance().pWeaponData();
    ASSERT_TRUE(weapons.pEquips()[0].pWeapon());
    // The order in the download decides: 103101 comes first and keeps the slot.
    EXPECT_EQ(weapons.pEquips()[0].pWeapon()->GetKey(), 103101);
    ASSERT_EQ(weapons.pWeapons().size(), 1u);
    EXPECT_EQ(weapons.pWeapons()[0]->GetKey(), 103102) << "the second claim is on the board";
    // The losing weapon stays owned, but its claim to slot 0 is replaced by -1, so it no longer
    // names a slot that another weapon fills.
    EXPECT_EQ(weapons.pWeapons()[0]->pEquipIndex(), -1);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "/get_weapon: slot 0 already holds a weapon"));
}

// Visits the title three times within one run of the application: a first start, a plain return
// and a return after a duplicate login.
TEST_F(TitleSequenceTest, ASecondVisitSkipsTheInitializationAndADuplicateLoginIsToldBeforeTheLogos) {
    ASSERT_NO_FATAL_FAILURE(StartTitle());
    ASSERT_TRUE(Play([] { return Past(ETitleStep::SelectServer); }));
    EXPECT_GT(initializingFrames, 0);
    ASSERT_GE(barWidths.size(), 3u) << "the bar rises over several frames";

    // Back to the title as after a failed login.
    barWidths.clear();
    // Both records of the first visit are emptied, so what follows counts the second visit alone.
    initializingFrames = 0;
    // Loads the scene directly instead of calling StartTitle, so the application keeps running and
    // what it has initialized is still there.
    SceneController::LoadScene("1_Logo");
    ASSERT_TRUE(Play(InGameEnter)) << ETitleStepName(Scene_Logo::pStep());
    EXPECT_EQ(initializingFrames, 0);
    EXPECT_LE(barWidths.size(), 1u) << "the bar is set full at once: " << testing::PrintToString(barWidths);

    // A duplicate login: its notice comes first, with the logos held back.
    GlobalData::Instance()._isOverlapMsg = true;
    SceneController::LoadScene("1_Logo");
    // Run and not Play, because Play would answer the notice before its text could be read.
    ASSERT_TRUE(Run([this] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), TableManager::GetString(kTextDuplicateLogin));
    Idle(0.1);
    // The step is still None after some idle frames, so the sequence waits for the answer and does
    // not just start late.
    EXPECT_EQ(Scene_Logo::pStep(), ETitleStep::None);
    // The search includes inactive children; it has to, since the logos are expected to be
    // inactive and would otherwise not be found.
    for (SceneObject* root : engine::scene::RootObjects())
        if (auto* logo = root->GetComponentInChildren<LogoManager>(true)) {
            EXPECT_FALSE(logo->gameObject()->activeSelf());
        }
    // The flag is used up when the notice is shown, so a later visit to the title does not repeat
    // it.
    EXPECT_FALSE(GlobalData::Instance()._isOverlapMsg);
    ASSERT_NO_FATAL_FAILURE(AnswerBox());
    ASSERT_TRUE(Run([] { return Scene_Logo::pStep() == ETitleStep::Logos; }));
    taps.clear();
    ASSERT_TRUE(Play(InGameEnter)) << ETitleStepName(Scene_Logo::pStep());
    // The server and the account were chosen in the earlier visits, so from the logos to the game
    // nothing is asked again.
    EXPECT_EQ(taps, Strings{});
}

// Each case combines the server's text and end date with what the device stored when the notice
// was last hidden, and states whether the box appears.
TEST_F(TitleSequenceTest, TheNoticeShowsOncePerDayPerTextAndUntilItsEnd) {
    const std::string today = engine::time::ToDateTimeText(engine::time::NowLocal());
    // One day has 86400 seconds. Both dates are local time in the same text form, since the day on
    // the device decides.
    const std::string yesterday =
        engine::time::ToDateTimeText(engine::time::ToLocal(engine::time::NowUnix() - 86400));
    struct Case {
        const char* name;
        std::string notice;
        std::string noticeTo;
        // Without a value the key is not written at all, which stands for a player who has never
        // hidden a notice.
        std::optional<std::string> storedNotice;
        std::optional<std::string> storedDate;
        bool shown;
    };
    // The notice stays hidden for the day only if the stored text is the current one and the
    // stored date is today. Changing either one, or storing "someday" as the date, shows it again;
    // a past end date or a text of blanks suppresses it.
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
        // The running index gives each case its own folder, so no stored text or date carries over
        // to the next one.
        ASSERT_NO_FATAL_FAILURE(Fresh("notice" + std::to_string(index++), 1));
        ChannelConfig("notice_en", c.notice);
        ChannelConfig("notice_to", c.noticeTo);
        // Written after Fresh and before the title starts, so the values belong to this case's
        // device and are there when the title reads them.
        if (c.storedNotice) engine::Preferences::SetString(Scene_Logo::kNoticeKey, *c.storedNotice);
        if (c.storedDate) engine::Preferences::SetString(Scene_Logo::kNoticeDateKey, *c.storedDate);
        ASSERT_NO_FATAL_FAILURE(ReturningDevice({}));
        ASSERT_NO_FATAL_FAILURE(StartTitle());
        // Stops at whichever comes first, the box or the step after the name. Getting past the
        // name without a box is the proof that none was shown.
        ASSERT_TRUE(Play([] { return Shown(EUIPanelType::NoticeBox) || Past(ETitleStep::NameInput); }))
            << ETitleStepName(Scene_Logo::pStep());
        EXPECT_EQ(Shown(EUIPanelType::NoticeBox), c.shown);
        // Without a box there is nothing to read or close, so the case ends here.
        if (!c.shown) continue;
        auto* box = Panel<UIPanel_NoticeBox>(EUIPanelType::NoticeBox);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->_msg->text(), c.notice);
        // The sequence has to stand still at this step while the box is open; the tap on the
        // confirm button below lets it go on.
        EXPECT_EQ(Scene_Logo::pStep(), ETitleStep::Notice);
        SceneObject* confirm = box->gameObject()->Find("Container/BtnConfirm");
        ASSERT_TRUE(Visible(confirm));
        Settle(box);
        engine::ui::test::Tap(confirm);
        EXPECT_TRUE(Play([] { return Past(ETitleStep::NameInput); }, 5))
            << "the sequence goes on once it is closed";
    }
}
