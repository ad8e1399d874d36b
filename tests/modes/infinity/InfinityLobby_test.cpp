// The co-op lobby through its buttons against the devserver over HTTP: the room closed
// once after a start, the ticket view and its video, a friend's room found by the owner's
// polls, a room nobody joins, joining as a player or a helper, random matching, the day
// missions in order, the ranking's own row and the marble draw's lock; and the count
// dialog for boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/ADManagerWrapper.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/frame/Frame.h"
#include "engine/platform/Device.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fixtures/GuildScreensRoad.h"
#include "fixtures/Toast.h"
#include "fixtures/WeaponRoad.h"
#include "modes/infinity/InfinityData.h"
#include "modes/infinity/UICom_Infinity_Lists.h"
#include "modes/infinity/UIPanel_Infinity.h"
#include "modes/infinity/UIPanel_Infinity_AskBuyBox.h"
#include "modes/infinity/UIPanel_Infinity_Game.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "tables/DBGlobalValues.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MessageBox.h"

namespace {

using Json = nlohmann::json;

// String key of the wait view's countdown line. Its one argument is whole seconds, so 300 reads
// "Waiting for a partner (300s)".
constexpr int32_t kTextCountdown = 99103056;

// Counts the events that start a run. It registers itself on construction and removes itself on
// destruction, so a test declares it as a local before the action it watches; an event sent
// earlier is not counted.
class EnterListener : public ObserverSystem::Listener {
public:
    EnterListener() { ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::DoEnter_Infinity); }
    ~EnterListener() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base&) override { ++entered; }
    int entered = 0;
};

class InfinityLobby : public testing_support::WeaponRoadTest {
protected:
    // All seeding comes before the login and the downloads, so the client's first copy of the
    // player already holds it. The nested checks need ASSERT_NO_FATAL_FAILURE because a failed
    // ASSERT returns only from the helper it stands in.
    void SetUp() override {
        WeaponRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(SetUpScreens());
        // Mid-day with the day clock stopped: the room clocks move only when a test says.
        ASSERT_TRUE(Seed({{"action", "server_day"}, {"remain", "50000"}}));
        ASSERT_TRUE(Seed({{"action", "set_stage"}, {"cur", "30"}, {"best", "30"}}));
        // Clearing first leaves the granted weapon in slot 0 as the only one, so each test starts
        // from the same equipment.
        ASSERT_TRUE(Seed({{"action", "clear_weapons"}}));
        ASSERT_TRUE(
            Seed({{"action", "grant_ego_weapon"}, {"key", "103101"}, {"soul_level", "20"}, {"slot", "0"}}));
        for (const char* lock : {"18", "48"})  // the world map and the co-op mode open
            ASSERT_TRUE(
                Seed({{"action", "contents_lock"}, {"content_id", lock}, {"lock", "0"}, {"taken", "1"}}));
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_NO_FATAL_FAILURE(DownloadPlayerAndWeapons());
        GlobalData::Instance()._push_user_id = "push-user-1";
        engine::SceneObject::Create("Application")->AddComponent<ADManagerWrapper>();
        ADManagerWrapper::SetUpChannelConfig({{"aos_ad_1", "admob"}});
        // Every request the client puts in its queue, in order.
        recorder = std::make_unique<engine::frame::ScopedSystem>(
            "infinity.sent", engine::frame::Phase::AfterUpdate, [this] {
                // Runs after each frame's update and compares requests by pointer, not by path:
                // two requests to the same path count twice, while one that waits in the queue for
                // many frames counts once.
                for (const auto& r : client->pRequests())
                    if (std::find(seen.begin(), seen.end(), r) == seen.end()) {
                        // Holding the shared pointer keeps the request's memory in use, so a later
                        // request cannot get the same address and be taken for one already
                        // counted.
                        seen.push_back(r);
                        sent.push_back(r->_method);
                    }
            });
        driver.RunFrame();
    }
    // The recorder goes first because its lambda reads the client and the two lists through this
    // fixture. The server's day clock, stopped in SetUp, is set running again for whoever uses the
    // devserver next.
    void TearDown() override {
        recorder.reset();
        seen.clear();
        Seed({{"action", "server_day"}, {"run", "1"}});
        WeaponRoadTest::TearDown();
    }

    static InfinityData& Data() { return GameData::Instance().pInfinityData(); }
    // Counts from SetUp to now, including what opening the lobby sent. A test that cares about one
    // step compares with a count taken before it.
    size_t Sent(const std::string& path) const {
        return static_cast<size_t>(std::count(sent.begin(), sent.end(), path));
    }
    // Further fields in the form are written to the server's state; with none the call just reads
    // it. The answer is the server's own view, used to check that the client's numbers agree with
    // it.
    Json ServerInfinity(engine::net::FormFields form = {}) {
        form.insert(form.begin(), {"action", "infinity_state"});
        return SeedAnswer(std::move(form));
    }
    // The daily info again, as the lobby reads it.
    void Reload() {
        // Empty means no answer yet, which keeps a pending request apart from one answered with
        // false. A seed made after the login reaches the client's daily info only through a call
        // like this.
        std::optional<bool> ok;
        client->GetInfinity([&](bool r) { ok = r; });
        ASSERT_TRUE(RunUntil([&] { return ok.has_value(); }));
        ASSERT_NO_FATAL_FAILURE(Settle());
        ASSERT_TRUE(*ok);
    }
    // The world map's infinity button, which loads the ranking first.
    UIPanel_Infinity* OpenLobby() {
        // Uses EXPECT and a null return because ASSERT works only in functions returning void.
        // Callers therefore check the pointer before they go on.
        UIPanel_WorldMap* map = OpenMap();
        EXPECT_NE(map, nullptr);
        if (!map) return nullptr;
        Touch(map->_gbjBtns[4].Get());
        auto* lobby = dynamic_cast<UIPanel_Infinity*>(ui->FindPanel(EUIPanelType::Infinity));
        EXPECT_TRUE(RunUntil([&] {
            // Looked up again on every pass, since the panel may not exist yet when the button is
            // tapped. Being shown is not enough: the client must also be idle, so the requests
            // sent by the opening are counted before the test reads them.
            lobby = dynamic_cast<UIPanel_Infinity*>(ui->FindPanel(EUIPanelType::Infinity));
            return lobby && lobby->IsShow() && client->IsAllTaskDone();
        }));
        driver.RunFrames(3);
        return lobby;
    }
    // Null when the panel is missing, hidden or has no message, so front() in BoxText has an
    // element to read, and an empty BoxText means that no box is up.
    UIPanel_MessageBox* Box() {
        auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
        return box && box->IsShow() && !box->Messages().empty() ? box : nullptr;
    }
    std::string BoxText() {
        UIPanel_MessageBox* box = Box();
        return box ? box->Messages().front()._msg : std::string();
    }
    // Until nothing is queued or in flight: the queue sends its next request a frame after
    // the last answer, so an idle connection alone is not the end.
    void Settle() {
        // The frames after the queue runs dry give the panels time to redraw from the last answer
        // before a test reads their texts.
        ASSERT_TRUE(RunUntil([&] { return client->pRequests().empty() && client->IsAllTaskDone(); },
                             std::chrono::seconds(20)));
        driver.RunFrames(3);
    }
    // The panels shown now, to tell what took a tap.
    std::string ShownPanels() {
        // Goes through the panel ids 0 to 199 and adds the requests sent so far. It serves as the
        // message of a failed check.
        std::string out;
        for (int32_t t = 0; t < 200; ++t)
            if (ui->IsShowPanel(static_cast<EUIPanelType>(t)))
                out += ui_panel_type::Name(static_cast<EUIPanelType>(t)) + " ";
        return out + "| sent " + testing::PrintToString(sent);
    }
    // A player's tap, a moment after whatever came before it.
    void Touch(engine::SceneObject* button) {
        driver.RunFor(0.3);
        ASSERT_NO_FATAL_FAILURE(Press(button));
    }
    // Looks at the whole parent chain, so an active object under a hidden view counts as not
    // shown, and so does null.
    static bool Shown(const engine::SceneObject* o) { return o && o->activeInHierarchy(); }
    static std::string TextOf(const engine::SceneObject* o) {
        const auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "";
    }
    // Expected texts come from the same string table the screens use, so the checks compare keys
    // and arguments. Where the wording itself matters, a test compares with a literal.
    static std::string Text(int32_t key) { return TableManager::GetString(key); }
    template <class... A>
    static std::string Text(int32_t key, const A&... args) {
        return TableManager::GetString(key, args...);
    }
    // The owner's wait, driven in steps of game time: before each poll the server's day
    // clock moves 4 s, the shortest gap it accepts between polls, so its own 300 s room
    // lifetime outlasts the client's wait.
    void Wait(UICom_Infinity_Room_WaitPartner* wait, double seconds, EnterListener* entered = nullptr) {
        // The loop counts only its own steps as time. It ends early when the wait view is hidden
        // or, if a listener is given, when the run has started.
        constexpr float kStep = 0.25f;
        for (double t = 0; t < seconds && Shown(wait->gameObject()); t += kStep) {
            if (entered && entered->entered > 0) return;
            // The remaining time as the coming frame will leave it, so that the poll can be
            // foreseen before it is sent.
            const float next = std::max(0.0f, wait->pRemainTime() - kStep);
            // True when the coming frame will poll. With a last check at 300 and a step of 5, a
            // next value of 296.0 gives 4 and no poll, while 295.75 is cut to 295, gives 5 and
            // polls. A request still on its way holds the poll back.
            if (!wait->pIsRequestingEnter() && !wait->pIsRequestingClose() &&
                wait->pLastCheckRequestEnterTime() - static_cast<int32_t>(next) >= wait->kPollStep) {
                // Moved before the frame because the poll leaves during it. Sixty polls move the
                // server 240 s, which stays under the room's 300 s.
                ASSERT_TRUE(Seed({{"action", "server_day"}, {"advance", "4"}}));
            }
            driver.RunFrame(kStep);
            if (wait->pIsRequestingEnter() || wait->pIsRequestingClose()) {
                // The answer is taken in before the next step, so a found partner or a closed room
                // is seen before more waiting time is spent.
                ASSERT_NO_FATAL_FAILURE(Settle());
            }
        }
    }
    // The login name carries the test's name, so peers of different tests do not share an account.
    // The player name stays the plain one, which is what a banner can be searched for.
    std::unique_ptr<testing_support::GuildPeer> Peer(const std::string& name) {
        auto peer = std::make_unique<testing_support::GuildPeer>(
            server, name + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        EXPECT_TRUE(peer->Login());
        EXPECT_EQ(peer->Api({{"cmd", "/set_player_name"}, {"player_name", name}}).value("status", 0), 1);
        return peer;
    }

    std::unique_ptr<engine::frame::ScopedSystem> recorder;
    // Kept for the whole test and cleared in TearDown; see the recorder for why it holds the
    // requests themselves.
    std::vector<std::shared_ptr<WebClientRequest>> seen;
    // The paths in the order the recorder first saw them, one entry per request.
    std::vector<std::string> sent;
};

TEST_F(InfinityLobby, TheFirstRefreshClosesTheRoomOnceAndTheTicketViewOffersItsVideoAtZero) {
    // Both counts are set to 0 because the client's ticket number is the sum of the two.
    ASSERT_TRUE(Seed({{"action", "infinity_state"}, {"ticket", "0"}, {"ticket_extra", "0"}}));
    ASSERT_NO_FATAL_FAILURE(Reload());
    UIPanel_Infinity* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(Sent("/get_infinity_ranking"), 1u);
    EXPECT_EQ(Sent("/infinity_room_close"), 1u) << "a room left open before the start is closed";
    lobby->Refresh();
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(Sent("/infinity_room_close"), 1u) << "until a wait view was shown";
    EXPECT_TRUE(roadUI.boxes.empty()) << testing::PrintToString(roadUI.BoxTexts());

    UICom_Infinity_Ticket* ticket = lobby->pTicket();
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->_textRemainCount->text(), "0 / " + std::to_string(Data().GetTicketMax()));
    // A precondition: without a video left today the button would not be offered, and the rest of
    // the test would have nothing to tap.
    ASSERT_GT(GameData::Instance().GetADRewardRemainCount_InfinityKey(), 0);
    ASSERT_TRUE(Shown(ticket->_gbjADReward.Get()));

    // No ticket: matching and a room are refused without a request.
    Touch(lobby->gameObject()->Find("BtnRandom"));
    EXPECT_EQ(testing_support::BottomToast(), Text(99103050));
    EXPECT_EQ(Sent("/infinity_random_matching"), 0u);

    Touch(ticket->_gbjADReward.Get());
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(BoxText(), Text(99103052, _101_global_value::Value1(1010955)));
    Touch(Box()->_btnConfirm.Get());
    // Waits for the count and not just for an idle client, since the client may be idle while the
    // video still runs and before its reward is requested.
    ASSERT_TRUE(RunUntil([&] { return Data().GetTicket() == 1 && client->IsAllTaskDone(); }));
    driver.RunFrames(2);
    EXPECT_EQ(ticket->_textRemainCount->text(), "1 / " + std::to_string(Data().GetTicketMax()));
    EXPECT_FALSE(Shown(ticket->_gbjADReward.Get())) << "hidden with a ticket, videos left or not";
    ASSERT_NO_FATAL_FAILURE(Reload());
    EXPECT_EQ(Data().GetTicket(), 1) << "the server holds the video's ticket";
}

TEST_F(InfinityLobby, AFriendJoinsTheRoomAndTheOwnersNextPollStartsTheRunWithTheirName) {
    const auto b = Peer("Bea");
    UIPanel_Infinity* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    // Registered before the room is made, so the start of the run cannot slip by unseen.
    EnterListener entered;
    // The button follows a global switch. The handler is called directly below, so the test runs
    // whether the switch is on or off.
    ASSERT_TRUE(Shown(lobby->_gbjBtnFriendMatching.Get()) == DBGlobalValues::IsOn(9));
    lobby->OnBtnFriend();
    driver.RunFor(0.6);  // the frame's entrance
    UICom_Infinity_Room_Create* create = lobby->pRoomCreate();
    ASSERT_TRUE(Shown(create->gameObject()))
        << create->gameObject()->activeSelf() << " " << lobby->gameObject()->activeInHierarchy();
    Touch(create->gameObject()->Find("Container/BtnCreate"));
    ASSERT_NO_FATAL_FAILURE(Settle());
    UICom_Infinity_Room_WaitPartner* wait = lobby->pRoomWaitPartner();
    ASSERT_TRUE(Shown(wait->gameObject())) << ShownPanels();
    EXPECT_FALSE(Shown(create->gameObject()));
    const std::string code = wait->_textRoomCode->text();
    ASSERT_GE(code.size(), 4u);
    // Not exactly 300: the frames run while the requests settled have already used up some of the
    // wait.
    EXPECT_GE(wait->pRemainTime(), 298.0f);
    // The text shows the remaining time cut to whole seconds, so 298.7 reads as 298.
    EXPECT_EQ(wait->_textRemainTime->text(), Text(kTextCountdown, static_cast<int32_t>(wait->pRemainTime())));
    EXPECT_EQ(Text(kTextCountdown, 300), "Waiting for a partner (300s)");
    // Read after the room was made, so the drop of one checked below belongs to finding the
    // partner and not to creating the room.
    const int ticketsBefore = Data().GetTicket();

    // Seven seconds from a start between 298 and 300 end between 291 and 293: past the poll at 295
    // but short of the one at 290.
    ASSERT_NO_FATAL_FAILURE(Wait(wait, 7));
    EXPECT_EQ(Sent("/infinity_room_enter"), 1u) << "one poll at 295 s";
    EXPECT_EQ(wait->_textRemainTime->text(), Text(kTextCountdown, static_cast<int32_t>(wait->pRemainTime())));

    // The friend joins straight through the server, so the owner's client can learn of it only
    // from its own next poll.
    const Json joined =
        b->Api({{"cmd", "/infinity_room_join"}, {"room_code", std::stoi(code)}, {"is_help", 0}});
    ASSERT_EQ(joined.value("status", 0), 1) << joined.dump();
    // Six more seconds are enough to cross 290, and the wait stops as soon as the run starts.
    ASSERT_NO_FATAL_FAILURE(Wait(wait, 6, &entered));
    ASSERT_EQ(entered.entered, 1);
    EXPECT_EQ(Sent("/infinity_room_enter"), 2u) << "found at the next 5 s step";
    auto* banner = dynamic_cast<UIPanel_Infinity_Game_Begin*>(ui->FindPanel(EUIPanelType::Infinity_Begin));
    ASSERT_NE(banner, nullptr);
    EXPECT_NE(banner->pText().find("Bea"), std::string::npos) << banner->pText();
    EXPECT_EQ(Data().GetTicket(), ticketsBefore - 1) << "the owner's ticket goes when the partner is found";
    EXPECT_EQ(ServerInfinity()["ticket"].get<int>() + ServerInfinity()["ticket_extra"].get<int>(),
              Data().GetTicket());
    // The found partner ends the polls and the time-out.
    const size_t polls = Sent("/infinity_room_enter");
    // Twenty seconds would cover four more polls at one every 5 s, so an unchanged count shows
    // that the polling has ended.
    driver.RunFor(20, 0.25f);
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(Sent("/infinity_room_enter"), polls);
}

TEST_F(InfinityLobby, ARoomNobodyJoinsPollsAtMostSixtyTimesThenClosesWithItsBox) {
    UIPanel_Infinity* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    // Opening the lobby sends a close of its own, so the closes of this test are counted from
    // here.
    const size_t closes = Sent("/infinity_room_close");
    lobby->pRoomCreate()->Show([lobby](auto type, int32_t code) { lobby->OnBtnRoomCreate(type, code); });
    driver.RunFor(0.6);
    Touch(lobby->pRoomCreate()->gameObject()->Find("Container/BtnCreate"));
    ASSERT_NO_FATAL_FAILURE(Settle());
    UICom_Infinity_Room_WaitPartner* wait = lobby->pRoomWaitPartner();
    ASSERT_TRUE(Shown(wait->gameObject()));
    // Longer than the 300 s the view waits; the helper returns as soon as the time-out hides it.
    ASSERT_NO_FATAL_FAILURE(Wait(wait, 320));
    ASSERT_NO_FATAL_FAILURE(Settle());
    // One poll every 5 s over 300 s gives at most 60. The lower bound leaves room for time spent
    // in settling and for the end of the wait, where the room closes.
    EXPECT_LE(Sent("/infinity_room_enter"), 60u);
    EXPECT_GE(Sent("/infinity_room_enter"), 55u);
    EXPECT_EQ(Sent("/infinity_room_close"), closes + 1);
    EXPECT_FALSE(Shown(wait->gameObject()));
    EXPECT_EQ(BoxText(), Text(99103145));
    EXPECT_TRUE(roadUI.boxes.empty()) << "no poll was refused: " << testing::PrintToString(roadUI.BoxTexts());

    // The back button during a wait closes the room and keeps the lobby.
    Touch(Box()->_btnOK.Get());
    // The time-out box was confirmed first; left open, it would also be found by the check for no
    // box at the end of the test.
    lobby->pRoomCreate()->Show([lobby](auto type, int32_t code) { lobby->OnBtnRoomCreate(type, code); });
    driver.RunFor(0.6);
    Touch(lobby->pRoomCreate()->gameObject()->Find("Container/BtnCreate"));
    ASSERT_NO_FATAL_FAILURE(Settle());
    ASSERT_TRUE(Shown(wait->gameObject()));
    // True means a panel took the back button. The checks below show that it ended the wait only,
    // as the lobby is still up.
    EXPECT_TRUE(ui->HideByBackButton());
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_FALSE(Shown(wait->gameObject()));
    EXPECT_EQ(Sent("/infinity_room_close"), closes + 2);
    EXPECT_TRUE(lobby->IsShow());
    EXPECT_EQ(Box(), nullptr) << "no time-out box for a closed wait";
}

TEST_F(InfinityLobby, JoiningChecksTheCodeTheTicketAndTheHelpJoinsBeforeItSends) {
    UIPanel_Infinity* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    lobby->OnBtnRoomCreate(UICom_Infinity_Room_Create::EType::Join, 0);
    UICom_Infinity_Room_Join* join = lobby->pRoomJoin();
    ASSERT_TRUE(Shown(join->gameObject()));
    // The help line shows the joins left next to the value from the global table.
    EXPECT_EQ(join->_textHelp->text(),
              Text(99103061, Data().GetHelpRemain(), _101_global_value::Value1(1010954)));
    engine::SceneObject* confirm = join->gameObject()->Find("Box/BtnConfirm");
    struct Case {
        std::string code;
        bool sent;
    };
    // The field takes digits only; a code typed as text still gets the same check.
    for (const Case& c : {Case{"123", false}, Case{"12ab", false}, Case{"99999999999", false}}) {
        SCOPED_TRACE(c.code);
        // The three codes are too short, not all digits, and larger than a 32-bit integer can hold
        // (99999999999 against 2147483647). Calling the handler directly passes by the input
        // field's own filter.
        join->OnChangeCode(c.code);
        Touch(confirm);
        EXPECT_EQ(Sent("/infinity_room_join"), 0u);
        EXPECT_GT(join->_textError->color().a, 0.5f) << "the error line shows";
        driver.RunFor(1.5, 0.1f);
        EXPECT_LT(join->_textError->color().a, 0.05f) << "and fades after a second";
    }

    // Help on without help joins left: refused even with tickets.
    ASSERT_TRUE(Seed({{"action", "infinity_state"}, {"help_remain", "0"}}));
    ASSERT_NO_FATAL_FAILURE(Reload());
    // With tickets in hand and a well-formed code below, the missing help joins are the one thing
    // left that can refuse.
    ASSERT_GT(Data().GetTicket(), 0);
    join->Show();
    join->_toggleHelp->SetIsOn(true);
    join->OnChangeCode("1234");
    Touch(confirm);
    EXPECT_EQ(testing_support::MiddleToast(), Text(99103141));
    EXPECT_EQ(Text(99103141), "You have no uses left today.");
    EXPECT_EQ(Sent("/infinity_room_join"), 0u);

    // A room nobody has: the server refuses and the error line shows, the view stays.
    ASSERT_TRUE(Seed({{"action", "infinity_state"}, {"help_remain", "2"}}));
    // Two help joins are given back so that the request gets past the client's check whichever way
    // the help toggle stands.
    ASSERT_NO_FATAL_FAILURE(Reload());
    join->Show();
    join->OnChangeCode("4321");
    Touch(confirm);
    ASSERT_NO_FATAL_FAILURE(Settle());
    // The first join request of the whole test, which also confirms that the refusals above sent
    // nothing.
    EXPECT_EQ(Sent("/infinity_room_join"), 1u);
    EXPECT_TRUE(Shown(join->gameObject()));
    EXPECT_GT(join->_textError->color().a, 0.5f);
}

TEST_F(InfinityLobby, AHelperJoinsAnotherOwnersRoomAndThatOwnersPollBringsTheHelper) {
    // B owns a room; A helps it through the join view.
    const auto b = Peer("Bo");
    // The room is made through the server's interface, so its code comes from the reply and not
    // from a view.
    const Json room = b->Api({{"cmd", "/infinity_room_create"}});
    ASSERT_EQ(room.value("status", 0), 1) << room.dump();
    const int32_t code = room.value("room_code", 0);
    UIPanel_Infinity* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    // Read after the lobby has opened, so both are the figures the client holds just before
    // joining.
    const int helps = Data().GetHelpRemain(), tickets = Data().GetTicket();
    ASSERT_GT(helps, 0);
    lobby->OnBtnRoomCreate(UICom_Infinity_Room_Create::EType::Join, 0);
    UICom_Infinity_Room_Join* join = lobby->pRoomJoin();
    join->_toggleHelp->SetIsOn(true);
    // Goes through the input field instead of the join view's handler, so the link between the two
    // is tested as well.
    join->_inputField->SetText(std::to_string(code));
    EXPECT_EQ(join->pRoomCode(), std::to_string(code)) << "the entry's change event";
    Touch(join->gameObject()->Find("Box/BtnConfirm"));
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(testing_support::MiddleToast(), Text(99103146));
    EXPECT_FALSE(Shown(join->gameObject()));
    EXPECT_EQ(Data().GetHelpRemain(), helps - 1);
    EXPECT_EQ(Data().GetTicket(), tickets) << "a helper plays no run";
    EXPECT_EQ(ServerInfinity()["help_remain"], helps - 1);

    // The server's clock stands still unless moved. Five seconds clear the 4 s it asks for between
    // polls.
    ASSERT_TRUE(Seed({{"action", "server_day"}, {"advance", "5"}}));
    const Json polled = b->Api({{"cmd", "/infinity_room_enter"}});
    EXPECT_EQ(polled.value("status", 0), 1) << polled.dump();
}

TEST_F(InfinityLobby, RandomMatchingStartsTheRunWithTheBannerOfABot) {
    UIPanel_Infinity* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    EnterListener entered;
    const int tickets = Data().GetTicket();
    Touch(lobby->gameObject()->Find("BtnRandom"));
    // The event can come while requests are still open, so an idle client is awaited too before
    // the partner and the tickets are read.
    ASSERT_TRUE(RunUntil([&] { return entered.entered == 1 && client->IsAllTaskDone(); }));
    ASSERT_NE(Data().pPartner(), nullptr);
    auto* banner = dynamic_cast<UIPanel_Infinity_Game_Begin*>(ui->FindPanel(EUIPanelType::Infinity_Begin));
    ASSERT_NE(banner, nullptr);
    // The name is taken from the partner data, so the test does not depend on which one the server
    // picks.
    EXPECT_NE(banner->pText().find(Data().pPartner()->pName()), std::string::npos) << banner->pText();
    EXPECT_EQ(Data().GetTicket(), tickets - 1);
}

TEST_F(InfinityLobby, DayMissionsAreTakenInOrderAndADayChangeRefreshesTheLobby) {
    // The taken value is the index of the last mission taken, and -1 stands for none; after rows 0
    // and 1 it is 1.
    ASSERT_TRUE(Seed({{"action", "infinity_state"}, {"stage_day", "12"}, {"take_day_mission", "-1"}}));
    ASSERT_NO_FATAL_FAILURE(Reload());
    UIPanel_Infinity* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    UICom_Infinity_Mission* missions = lobby->pMission();
    ASSERT_EQ(missions->pItems().size(), 10u);
    auto row = [&](size_t n) { return missions->pItems()[n].Get(); };
    EXPECT_EQ(missions->_textStageDay->text(), Text(99103036, 12));
    for (size_t n = 0; n < 10; ++n) {
        SCOPED_TRACE(n);
        // A row is active as soon as the day's stage equals its need, so 12 against a need of 12
        // counts as reached.
        const bool reached = row(n)->GetNeedStage() <= 12;
        EXPECT_EQ(Shown(row(n)->_gbjActive.Get()), reached);
        EXPECT_FALSE(Shown(row(n)->_gbjTake.Get()));
        EXPECT_EQ(row(n)->_textStage->text(), Text(99103038, row(n)->GetNeedStage()));
    }
    // Fixes what the rest relies on: with a day stage of 12, rows 0 and 1 can be taken and row 2
    // cannot.
    ASSERT_LE(row(1)->GetNeedStage(), 12);
    ASSERT_GT(row(2)->GetNeedStage(), 12);

    const int64_t stones = GameData::Instance().GetInfinityStone();
    // Row 3 is tapped while row 0 is still the next to take. The client answers with a toast and
    // sends nothing.
    Touch(row(3)->gameObject());
    EXPECT_EQ(testing_support::MiddleToast(), Text(99102521));
    EXPECT_EQ(Sent("/take_infinity_day_mission"), 0u);
    for (size_t n : {size_t{0}, size_t{1}}) {
        Touch(row(n)->gameObject());
        ASSERT_NO_FATAL_FAILURE(Settle());
        EXPECT_TRUE(ui->IsShowPanel(EUIPanelType::ItemTaken)) << "the stones received";
        // The reward panel is closed at once so that it does not take the next tap.
        ui->HidePanel(EUIPanelType::ItemTaken, true);
        driver.RunFrames(2);
        EXPECT_TRUE(Shown(row(n)->_gbjTake.Get())) << n;
    }
    // The rewards of the two rows taken. The sum is checked on the client and on the server, so a
    // payment booked on just one side would show.
    const int64_t paid = _101_global_value::Value1(1010974) + _101_global_value::Value1(1010975);
    EXPECT_EQ(GameData::Instance().GetInfinityStone(), stones + paid);
    EXPECT_EQ(ServerState()["asset"].value("infinity_stone", int64_t{-1}), stones + paid);
    EXPECT_EQ(Data().GetTakeDayMission(), 1);

    // The day ends while the lobby is open: the next take is answered with the new day.
    ASSERT_TRUE(Seed({{"action", "infinity_state"}, {"stage_day", "12"}}));
    // SetUp left 50000 s of the day, so 50001 s puts the server one second into the next. The
    // client is not reloaded and still holds the old day.
    ASSERT_TRUE(Seed({{"action", "server_day"}, {"advance", "50001"}}));
    Touch(row(2)->gameObject());
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(BoxText(), Text(99103151));
    EXPECT_EQ(Data().GetTakeDayMission(), -1);
    EXPECT_TRUE(Shown(row(0)->_gbjActive.Get()) || !Shown(row(0)->_gbjTake.Get()))
        << "redrawn for the new day";
    EXPECT_FALSE(Shown(row(0)->_gbjTake.Get()));
}

TEST_F(InfinityLobby, TheRankingShowsTheOwnRowAndTheMarbleDrawOpensAtItsStage) {
    // The own row from the ranking's figures; rows from a held list, as the reply fills it.
    std::vector<InfinityRankingInfo> rows(2);
    // Ranks 3 and 20 are picked to fall into different colour bands, and 12345 to show the
    // thousands separator.
    rows[0]._rank = 3;
    rows[0]._userName = "Ann";
    rows[0]._stageBest = 12345;
    rows[1]._rank = 20;
    rows[1]._userName = "Cy";
    rows[1]._stageBest = 10;
    Data().Init_Ranking(rows, 40, 0, 50000);
    UIPanel_Infinity* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    UICom_Infinity_Ranking* ranking = lobby->pRanking();
    const auto& items = ranking->pItems();
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0]->_textRank->text(), Text(99101411, 3));
    // Rank 3 out of 40 is 7.5 percent.
    EXPECT_EQ(items[0]->_textRankPercent->text(), Text(99101412, 7.5));
    EXPECT_EQ(items[0]->_textRank->color(), items[0]->_rankColors[1]);
    EXPECT_EQ(items[1]->_textRank->color(), items[1]->_rankColors[2]);
    EXPECT_EQ(items[0]->_textBestStage->text(), "12,345");
    UICom_Infinity_Ranking_Item* my = ranking->pItemMy();
    // The larger of 40 and the last row's 20 is 40, and 40 of 40 gives the 100 percent below.
    EXPECT_EQ(my->_textRank->text(), Text(99101411, 40)) << "the larger of the last ranking and the last row";
    EXPECT_EQ(my->_textRankPercent->text(), Text(99101412, 100.0));
    EXPECT_EQ(my->_textUserName->text(), GameData::Instance().GetPlayerName());

    // The marble draw below its stage: the locked look, and the server refuses a draw.
    const int64_t opensAt = _101_global_value::Value1(UIPanel_Infinity::kBox2StageKey);
    // Pinned to a number so that a change in the table is noticed here; the seeds below follow the
    // table's value and test 29 as locked and 30 as open.
    EXPECT_EQ(opensAt, 30);
    ASSERT_TRUE(Seed({{"action", "infinity_state"}, {"stage_best", std::to_string(opensAt - 1)}}));
    // More than enough marbles, so that the stage and not the price is what refuses the draw.
    ASSERT_TRUE(Seed({{"action", "set_currency"}, {"currency", "infinity_marble"}, {"value", "100000"}}));
    ASSERT_NO_FATAL_FAILURE(DownloadPlayer());
    lobby->Refresh();
    EXPECT_TRUE(Shown(lobby->_box_2_gbjDeactived.Get()));
    EXPECT_FALSE(Shown(lobby->_box_2_gbjActived.Get()));
    EXPECT_EQ(lobby->_box_2_textLock->text(), Text(99103048, opensAt));
    std::optional<bool> drawn;
    // Calls the client directly, past the locked look, to show that the server applies the stage
    // rule itself.
    client->AbilityGacha(1, [&](bool ok, const auto&) { drawn = ok; });
    ASSERT_TRUE(RunUntil([&] { return drawn.has_value() && client->IsAllTaskDone(); }));
    EXPECT_FALSE(*drawn);
    // Drops what the refusal may have recorded, so it does not carry over into the open part.
    roadUI.boxes.clear();
    ASSERT_TRUE(Seed({{"action", "infinity_state"}, {"stage_best", std::to_string(opensAt)}}));
    ASSERT_NO_FATAL_FAILURE(Reload());
    lobby->Refresh();
    EXPECT_TRUE(Shown(lobby->_box_2_gbjActived.Get()));
    EXPECT_FALSE(Shown(lobby->_box_2_gbjDeactived.Get()));
    // Without the reset the wait below would end at once on the old answer.
    drawn.reset();
    client->AbilityGacha(1, [&](bool ok, const auto&) { drawn = ok; });
    ASSERT_TRUE(RunUntil([&] { return drawn.has_value() && client->IsAllTaskDone(); }));
    EXPECT_TRUE(*drawn);
}

// The count dialog alone: its bounds and its answers.
class InfinityAskBuyBox : public testing_support::WeaponRoadTest {};

TEST_F(InfinityAskBuyBox, TheCountStaysBetweenOneAndWhatTheStonesPayForAndEveryWayOutAnswers) {
    // No login here: the dialog works from the price given to it and the stones set in the game
    // data.
    ASSERT_NO_FATAL_FAILURE(SetUpScreens());
    auto* box = dynamic_cast<UIPanel_Infinity_AskBuyBox*>(ui->ShowPanel(EUIPanelType::Infinity_AskBuyBox));
    ASSERT_NE(box, nullptr);
    std::vector<std::pair<bool, int32_t>> answers;
    // Collects each answer in order; the list is compared as a whole at the end, so a missing or
    // doubled answer fails the test.
    auto record = [&](bool ok, int32_t n) { answers.emplace_back(ok, n); };
    EXPECT_FALSE(box->Init("Boxes", 0, record)) << "a price of 0 opens nothing";

    // 250 stones at 100 each pay for 2 boxes, and the 50 left over do not count.
    GameData::Instance().SetInfinityStone(250);
    ASSERT_TRUE(box->Init("Boxes", 100, record));
    EXPECT_EQ(box->pCountMax(), 2);
    EXPECT_EQ(box->_textCount->text(), "1 / 2");
    EXPECT_EQ(box->_textNeedInfinityStone->text(), "100 / 100");
    box->OnBtnCount_Right_1();
    // The first number is the total for the chosen count and the second the price of one, so two
    // boxes read 200 / 100.
    EXPECT_EQ(box->_textNeedInfinityStone->text(), "200 / 100");
    // A step of ten is cut to the bounds instead of being refused: 1 + 10 becomes 2, and 2 - 10
    // becomes 1.
    box->OnBtnCount_Right_10();
    EXPECT_EQ(box->pSelectedCount(), 2);
    box->OnBtnCount_Left_10();
    EXPECT_EQ(box->pSelectedCount(), 1);
    box->OnBtnConfirm();
    EXPECT_FALSE(box->IsShow());

    // 50 stones at a price of 100 pay for none, so the upper bound of 0 lies below the lower bound
    // of 1.
    GameData::Instance().SetInfinityStone(50);
    ui->ShowPanel(EUIPanelType::Infinity_AskBuyBox);
    ASSERT_TRUE(box->Init("Boxes", 100, record));
    EXPECT_EQ(box->pSelectedCount(), 1) << "starts at 1 with nothing affordable";
    box->OnBtnCount_Right_1();
    EXPECT_EQ(box->pSelectedCount(), 0) << "the upper bound wins";
    // Stepping down from 0 lands on 1, because this direction ends at the lower bound.
    box->OnBtnCount_Left_1();
    EXPECT_EQ(box->pSelectedCount(), 1);
    box->OnBtnCancel();
    ui->ShowPanel(EUIPanelType::Infinity_AskBuyBox);
    ASSERT_TRUE(box->Init("Boxes", 100, record));
    EXPECT_TRUE(ui->HideByBackButton());
    // Confirm gives true with the count, while cancel and the back button both give false with 0.
    // The refused price of 0 left no answer.
    EXPECT_EQ(answers, (std::vector<std::pair<bool, int32_t>>{{true, 1}, {false, 0}, {false, 0}}));
}

}  // namespace
