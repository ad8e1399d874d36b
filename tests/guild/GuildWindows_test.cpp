// The guild windows over the scripted transport, driven through their buttons: the list's
// loading and refresh, the search, the creation window's filter and name rules, and the
// main window's buttons by relation and role, its tabs, members, ranking and popups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TimeUtils.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/Screens.h"
#include "fixtures/Toast.h"
#include "guild/GuildData.h"
#include "guild/GuildManager.h"
#include "guild/UICom_Guild_Main_Inform.h"
#include "guild/UICom_Guild_Main_Member.h"
#include "guild/UICom_Guild_ManageMember.h"
#include "guild/UIPanel_Guild_FindGuild.h"
#include "guild/UIPanel_Guild_List.h"
#include "guild/UIPanel_Guild_Main.h"
#include "guild/UIPanel_Guild_MakeGuild.h"
#include "net/WebClientTestFixture.h"
#include "state/GameData.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MessageBox.h"

namespace {

using engine::SceneObject;
using engine::net::ScriptedReply;
using RT = GuildManager::RefreshType;

GuildData& Guild() {
    return GameData::Instance().pGuildData();
}

// The tests use join_type 3 for a guild open to auto-join, 2 for one that needs permission and 1
// for a private one. The name goes in unescaped, so it must hold no quotes or backslashes.
std::string GuildJson(int id, const std::string& name, int joinType, int members = 3) {
    return R"({"id":)" + std::to_string(id) + R"(,"name":")" + name + R"(","join_type":)" +
           std::to_string(joinType) + R"(,"member_count":)" + std::to_string(members) +
           R"(,"master_player_level":7,"master_player_name":"Mo","exp":0})";
}

// One shape serves the applied guilds, the random list and the search result. With no arguments it
// gives a successful reply with an empty array, which is not the same as a failed read.
std::string ListReply(std::initializer_list<std::string> guilds) {
    std::string out = R"({"status":1,"guilds":[)";
    bool first = true;
    for (const auto& g : guilds) {
        out += (first ? "" : ",") + g;
        first = false;
    }
    return out + "]}";
}

// Replies are scripted before the action that asks for them and are handed out in the order
// queued, so each test queues them in the order the game sends its requests. Cmds, Sent and
// SentCount run over the whole test, not just the last step.
class GuildWindows : public testing_support::WebClientTest {
protected:
    void SetUp() override {
        WebClientTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(testing_support::StartScreens(ui));
        ASSERT_NO_FATAL_FAILURE(testing_support::LoadEveryBuiltTable());
        GameData::Instance().Init(true);
        GuildManager::Initialize();
        // Player 41, Ann, is the one whose role the main window tests set: master when Own gets 41
        // first, sub-master when it gets 41 second.
        GameData::Instance().SetPlayerID(41);
        GameData::Instance().SetPlayerName("Ann");
        // The record was just read: the screens open from the stored id.
        Guild().RefreshGuildPlayerRefreshTime();
    }
    void TearDown() override {
        // These are statics of GuildManager and outlive the fixture, so they are zeroed to keep
        // one test's values out of the next.
        GuildManager::GuildMakePrice = GuildManager::Guild_AttendnaceExp = 0;
        WebClientTest::TearDown();
    }
    void Tap(SceneObject* o) {
        ASSERT_NE(o, nullptr);
        // A hidden button fails here with its name, so a passing Tap also shows that the button
        // was visible.
        ASSERT_TRUE(o->activeInHierarchy()) << o->name();
        engine::ui::test::Tap(o);
        Frames(3);
    }
    template <class T>
    T* Panel(EUIPanelType type) {
        // Gives null when the panel does not exist or is of another class.
        return dynamic_cast<T*>(ui->GetPanel(type));
    }
    UIPanel_Guild_List* List() { return Panel<UIPanel_Guild_List>(EUIPanelType::Guild_List); }
    UIPanel_Guild_Main* Main() { return Panel<UIPanel_Guild_Main>(EUIPanelType::Guild_Main); }
    std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        // The names come from the guild objects bound to the rows, not from the drawn text.
        for (auto* row : List()->ShownRows()) names.push_back(row->_guildinfo->_name);
        return names;
    }
    long Count(const std::string& cmd) {
        const auto cmds = Cmds();
        return std::count(cmds.begin(), cmds.end(), cmd);
    }
    void Type(engine::InputField* field, const std::string& text) {
        ASSERT_NE(field, nullptr);
        // Setting the text still passes the field's own filter, so a test can read back what was
        // kept: " A l " comes back as "Al".
        field->SetText(text);  // as the keyboard leaves it
        Frames(1);
    }
    std::string Error(engine::Text* line) { return line ? line->text() : std::string(); }

    UIManager* ui = nullptr;
};

TEST_F(GuildWindows, TheListLoadsOnceRefreshesWithItsCoolDownAndSearches) {
    // The first reply answers the read of the guilds applied to, here none, and the second the
    // random list.
    http->Script(ScriptedReply::Ok(ListReply({})));
    http->Script(ScriptedReply::Ok(ListReply({GuildJson(1, "Oak", 3), GuildJson(2, "Ash", 2)})));
    GuildManager::Guild_Open(false, true);
    Frames(6);
    ASSERT_TRUE(ui->IsShowPanel(EUIPanelType::Guild_List));
    ASSERT_EQ(Cmds(), (std::vector<std::string>{"/guild_get_select_list", "/guild_get_random_list"}));
    const auto select = Opened(Sent(0));
    // The request has five fixed slots for applied guilds; an unused slot is sent as 0 and not
    // left out.
    for (const char* slot : {"guild_id_1", "guild_id_2", "guild_id_3", "guild_id_4", "guild_id_5"})
        EXPECT_EQ(select[slot], 0) << slot;
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Oak", "Ash"}));
    auto rows = List()->ShownRows();
    EXPECT_EQ(rows[0]->_textguildState->text(), Text(99103626));
    EXPECT_EQ(rows[1]->_textguildState->text(), Text(99103627));
    EXPECT_EQ(rows[0]->_textguildMemberNumber->text(),
              "( 3 / " + std::to_string(GuildManager::GuildMemberMax) + " )");
    // Kept to compare by pointer after the reopening: the same object means that the list was not
    // built anew from a reply.
    const auto oak = rows[0]->_guildinfo;

    // Closed and opened again: the same guilds, nothing asked.
    Tap(List()->gameObject()->Find("Container/BtnClose"));
    GuildManager::Guild_Open(false, true);
    Frames(4);
    EXPECT_EQ(SentCount(), 2u);
    EXPECT_EQ(List()->ShownRows()[0]->_guildinfo, oak);

    // Applied to Ash: a refresh keeps it above the new random list, and counts down 3, 2, 1.
    Guild()._join_RequestGuildIds = {2};
    // The id and the guild object are both set by hand, in place of an application sent to the
    // server. Ash is row 1 at this point.
    Guild()._joinRequestGuildLIsts = {List()->ShownRows()[1]->_guildinfo};
    // Elm is open to auto-join but has the full number of members, which pits the two states
    // against each other.
    http->Script(ScriptedReply::Ok(ListReply({GuildJson(5, "Elm", 3, GuildManager::GuildMemberMax)})));
    Tap(List()->_gbjBtnRefresh.Get());
    EXPECT_FALSE(List()->_gbjBtnRefresh->activeSelf());
    EXPECT_TRUE(List()->_gbjBtnRefresh_CoolDown->activeSelf());
    std::vector<std::string> counts;
    // The limit of 400 frames of 0.05 s, or 20 s, makes a cool-down that does not end fail the
    // test instead of hanging it. A text is recorded when it differs from the last one, so the
    // result is the sequence of numbers shown.
    for (int i = 0; i < 400 && List()->_gbjBtnRefresh_CoolDown->activeSelf(); ++i) {
        const std::string shown = List()->_textRefreshCoolDown->text();
        if (counts.empty() || counts.back() != shown) counts.push_back(shown);
        driver.RunFrame(0.05f);
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_TRUE(List()->_gbjBtnRefresh->activeSelf());
    // Oak came from the old random list and is gone; Ash stays because it was applied to.
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Ash", "Elm"}));
    rows = List()->ShownRows();
    // The same guild showed the text of its join type before; having applied replaces it.
    EXPECT_EQ(rows[0]->_textguildState->text(), Text(99103628));
    EXPECT_EQ(rows[1]->_textguildState->text(), Text(99103629)) << "full before anything else";
    EXPECT_EQ(rows[1]->_textguildMemberNumber->color(), rows[1]->_MaxColor);

    // Reopened after a press: the cool-down runs again.
    Tap(List()->gameObject()->Find("Container/BtnClose"));
    GuildManager::Guild_Open(false, true);
    Frames(2);
    EXPECT_TRUE(List()->_gbjBtnRefresh_CoolDown->activeSelf());
    // Longer than the 3 s cool-down, so it is over before the search begins.
    driver.RunFor(3.5, 0.1f);

    // A search: only the found guilds; the applied one found is the very same object.
    Tap(List()->gameObject()->Find("Container/BtnFind"));
    auto* find = Panel<UIPanel_Guild_FindGuild>(EUIPanelType::Guild_FindGuild);
    ASSERT_TRUE(find->IsShow());
    // Confirming with nothing typed gives the error and leaves the window open for the real
    // keyword.
    Tap(find->gameObject()->Find("Container/BtnConfirm"));
    EXPECT_EQ(Error(find->_textError.Get()), Text(99101548)) << "an empty keyword";
    Type(find->_inputField.Get(), " A l ");
    EXPECT_EQ(find->_inputField->text(), "Al");
    // The reply holds the applied guild and a new one, to show that the first is matched by id to
    // the object already held while the second is added.
    http->Script(ScriptedReply::Ok(ListReply({GuildJson(2, "Ash", 2), GuildJson(8, "Alder", 3)})));
    Tap(find->gameObject()->Find("Container/BtnConfirm"));
    Frames(4);
    EXPECT_FALSE(find->IsShow());
    EXPECT_EQ(Opened(Sent(SentCount() - 1))["keyword"], "Al");
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Ash", "Alder"}));
    // A pointer comparison: a second object for Ash with equal fields would fail here.
    EXPECT_EQ(List()->ShownRows()[0]->_guildinfo, Guild().pJoin_RequestGuildLists()[0]);
}

TEST_F(GuildWindows, AFailedApplicationListHidesTheListAndIsNotAskedAgain) {
    // A status other than 1 on the very first read: the window goes away and the random list is
    // not requested.
    http->Script(ScriptedReply::Ok(R"({"status":-5})"));
    GuildManager::Guild_Open(false, true);
    Frames(6);
    EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::Guild_List));
    boxes.clear();
    http->Script(ScriptedReply::Ok(ListReply({GuildJson(1, "Oak", 3)})));
    GuildManager::Guild_Open(false, true);
    Frames(6);
    // The commands of both openings together: the first sent just the application list and the
    // second just the random list.
    EXPECT_EQ(Cmds(), (std::vector<std::string>{"/guild_get_select_list", "/guild_get_random_list"}));
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Oak"}));
}

TEST_F(GuildWindows, TheCreationWindowFiltersChecksAndAsksThePrice) {
    http->Script(ScriptedReply::Ok(ListReply({})));
    http->Script(ScriptedReply::Ok(ListReply({})));
    GuildManager::Guild_Open(false, true);
    Frames(6);
    EXPECT_TRUE(List()->_gbjIsEmptyText->activeSelf());
    Tap(List()->gameObject()->Find("Container/BtnMake"));
    auto* make = Panel<UIPanel_Guild_MakeGuild>(EUIPanelType::Guild_MakeGuild);
    ASSERT_TRUE(make->IsShow());
    EXPECT_EQ(make->_textPrice->text(), "500");
    SceneObject* confirm = make->gameObject()->Find("Container/BtnConfirm");

    struct Case {
        const char* typed;
        const char* kept;
        int32_t error;
    };
    // The space in "Al phaBeta" is dropped first and the nine letters left are cut to eight,
    // giving "AlphaBet". The "!" is not dropped but replaced by a three-byte UTF-8 character,
    // which the name check then refuses. One letter is too short, with an error of its own,
    // different from the one for an empty name.
    const Case cases[] = {
        {"", "", 99101548},
        {"A", "A", 99101549},
        {"Al!", "Al\xEF\xBC\x81", 99101816},
        {"Al phaBeta", "AlphaBet", 0},
        {"abcdefghij", "abcdefgh", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(make->_inputField.Get(), c.typed);
        EXPECT_EQ(make->_inputField->text(), c.kept);
        Tap(confirm);
        EXPECT_EQ(Error(make->_textError.Get()), c.error ? Text(c.error) : "");
        // The price popup opens just for a name that passed the checks.
        EXPECT_EQ(make->_gbjBuyTicketPopUp->activeSelf(), c.error == 0);
        // Popup and error line are cleared by hand, so that the next case cannot pass on what this
        // one left behind.
        make->_gbjBuyTicketPopUp->SetActive(false);
        make->_textError->SetText("");
    }

    // Private switches auto-join off, and switching it off again leaves auto-join off.
    EXPECT_TRUE(make->_gbjToggleAutoJoin->activeSelf());
    Tap(make->gameObject()->Find("Container/BtnPrivate"));
    EXPECT_TRUE(make->_gbjToggleIsPrivate->activeSelf());
    EXPECT_FALSE(make->_gbjToggleAutoJoin->activeSelf());
    EXPECT_TRUE(make->_gbjAutoJoinBtn_Deactive->activeSelf());
    Tap(make->gameObject()->Find("Container/BtnPrivate"));
    EXPECT_FALSE(make->_gbjToggleAutoJoin->activeSelf());
    // The auto-join button can be used again, even though its toggle stays off until the player
    // presses it.
    EXPECT_TRUE(make->_gbjAutoJoinBtn_Active->activeSelf());

    // Too few gems: the toast, nothing sent, the popup stays.
    Type(make->_inputField.Get(), "Alpha");
    Tap(confirm);
    ASSERT_TRUE(make->_gbjBuyTicketPopUp->activeSelf());
    EXPECT_EQ(make->_textPricePopUp->text(), "500");
    // Taken after the popup opened, so the comparison below covers the press on its confirm button
    // alone.
    const size_t sent = SentCount();
    Tap(make->gameObject()->Find("PricePopUp/Box/BtnConfirm"));
    EXPECT_EQ(testing_support::MiddleToast(), Text(99101463));
    EXPECT_EQ(SentCount(), sent);
    EXPECT_TRUE(make->_gbjBuyTicketPopUp->activeSelf());
    // The back key closes the popup first, then the window.
    EXPECT_TRUE(ui->HideByBackButton());  // as the scene does with the back key
    Frames(2);
    EXPECT_FALSE(make->_gbjBuyTicketPopUp->activeSelf());
    EXPECT_TRUE(make->IsShow());
}

// The main window on a guild of `master` with the player's relation set by the caller.
class GuildMainWindow : public GuildWindows {
protected:
    // The id has to be set first, as Set_PlayerGuildOnlyID builds the player's guild from it. The
    // returned pointer is the stored guild itself, so later writes through it are what the windows
    // read. A sub of -1 stands for no sub-master.
    std::shared_ptr<GuildInfo> Own(int32_t master, int32_t sub) {
        Guild()._playerGuildId = 9;
        Guild().Set_PlayerGuildOnlyID();
        auto g = Guild().pPlayerGuild();
        g->_name = "Moss";
        g->_masterplayerid = master;
        g->_submasterplayerid = sub;
        g->_joinType = EGuildJoinType::NeedPermission;
        g->_box_lv = 3;
        return g;
    }
    // The fields of one entry in the member reply; as in GuildJson, the name is not escaped.
    static std::string Member(int id, const std::string& name, int level, int exp = 0) {
        return R"({"id":)" + std::to_string(id) + R"(,"player_name":")" + name + R"(","player_level":)" +
               std::to_string(level) + R"(,"guild_exp":)" + std::to_string(exp) + "}";
    }
    // The six reads of the own guild; the members given.
    void ScriptOwnReads(int master, int sub, const std::string& members, const std::string& rankings = "[]",
                        int my = 1, int count = 1) {
        // The order is fixed by the order of the requests: guild, members, log, chest, ranking,
        // applicants. A reply moved to another place would be given to the wrong read. Level 3 and
        // join type 2 repeat what Own sets, so the reads do not change them.
        http->Script(ScriptedReply::Ok(R"({"status":1,"guild":{"name":"Moss","join_type":2,"member_count":4,)"
                                       R"("master_player_id":)" +
                                       std::to_string(master) + R"(,"sub_master_player_id":)" +
                                       std::to_string(sub) + R"(,"box_level":3,"box_exp":7}})"));
        http->Script(ScriptedReply::Ok(R"({"status":1,"members":)" + members + "}"));
        // One log entry of a known type and one of type 0, which has no text of its own.
        http->Script(ScriptedReply::Ok(
            R"({"status":1,"logList":[{"type":7,"target_name":"Cy","orderer_name":"Ann"},{"type":0}]})"));
        http->Script(ScriptedReply::Ok(R"({"status":1,"guild":{"box_level":3,"box_exp":7}})"));
        http->Script(ScriptedReply::Ok(R"({"status":1,"rankings":)" + rankings + R"(,"myRanking":)" +
                                       std::to_string(my) + R"(,"guild_count":)" + std::to_string(count) +
                                       "}"));
        http->Script(ScriptedReply::Ok(R"({"status":1,"request_join_infos":[]})"));
    }
    UICom_Guild_Main_Member* Members() {
        return dynamic_cast<UICom_Guild_Main_Member*>(Main()->Tab(UIPanel_Guild_Main::TabType::Member));
    }
    std::vector<std::string> MemberNames() {
        std::vector<std::string> out;
        for (auto* s : Members()->ShownSlots()) out.push_back(s->_memberinfo->_basicInfo->_name);
        return out;
    }
    std::vector<std::string> Shown(std::initializer_list<engine::Ref<SceneObject>> objects) {
        std::vector<std::string> out;
        // Tests the object's own flag and not that of its parents, so a button counts as shown
        // even while its popup is closed. The names come out in the order of the arguments, not of
        // the screen.
        for (const auto& o : objects)
            if (o && o->activeSelf()) out.push_back(o->name());
        return out;
    }
};

TEST_F(GuildMainWindow, AMasterSeesTheInformationTabMembersInOrderAndManagesByRole) {
    Own(41, 43);
    // The members come in mixed up on purpose, so the order checked below has to be the window's
    // own work.
    ScriptOwnReads(41, 43,
                   "[" + Member(42, "Anna", 30) + "," + Member(44, "Bert", 30) + "," + Member(43, "Sub", 2) +
                       "," + Member(41, "Ann", 1) + "," + Member(45, "Cleo", 31) + "]");
    GuildManager::Guild_Open(false, true);
    // Enough frames for the six replies to arrive one after another and be drawn.
    Frames(12);
    UIPanel_Guild_Main* main = Main();
    ASSERT_TRUE(main->IsShow());
    EXPECT_EQ(main->pNowTabType(), UIPanel_Guild_Main::TabType::Inform);
    // The player has a guild, so none of the three joining buttons shows. The applicants' button
    // is there because the player is the master.
    EXPECT_EQ(Shown({main->_gbjAutoJoinBtn, main->_gbjApplyBtn, main->_gbjCancelApplyBtn, main->_gbjLeaveBtn,
                     main->_gbjAttendanceCoolTimeBtn, main->_gbjShowApplymemberBtn}),
              (std::vector<std::string>{"BtnLeave", "BtnAttendanceCoolTime", "BtnShowApplyMember"}));
    auto* inform = dynamic_cast<UICom_Guild_Main_Inform*>(main->Tab(UIPanel_Guild_Main::TabType::Inform));
    const auto logs = inform->ShownLogs();
    ASSERT_EQ(logs.size(), 2u);
    // The entry's target fills the first place of the text and the one who gave the order the
    // second: Cy, then Ann.
    EXPECT_EQ(logs[0]->textLog->text(), TableManager::GetString(99103697, "Cy", "Ann"));
    EXPECT_EQ(logs[1]->textLog->text(), "") << "an unknown type: an empty line";
    EXPECT_TRUE(inform->_gbjChangeOptionsBtn->activeSelf());

    Tap(main->_gbjTabBtns_Active[1].Get());
    // Role goes before level: Ann leads at level 1 and Sub follows at level 2. The rest go by
    // falling level, Cleo's 31 before the two at 30, and of those Bert, id 44, stands before Anna,
    // id 42.
    EXPECT_EQ(MemberNames(), (std::vector<std::string>{"Ann", "Sub", "Cleo", "Bert", "Anna"}));
    // The master manages everyone else: the sub-master by dismissal and hand-over only.
    auto slots = Members()->ShownSlots();
    // Row 0 is the player's own, and nobody manages themselves.
    EXPECT_FALSE(slots[0]->_gbjManageBtn->activeSelf());
    for (size_t i = 1; i < slots.size(); ++i) EXPECT_TRUE(slots[i]->_gbjManageBtn->activeSelf()) << i;
    auto* manage = main->pManageMember();
    Tap(slots[1]->_gbjManageBtn.Get());
    EXPECT_EQ(Shown({manage->_gbjRetreatBtn, manage->_gbjAppointSubmasterBtn, manage->_gbjDismissSubmasterBtn,
                     manage->_gbjAppointMasterBtn}),
              (std::vector<std::string>{"BtnDismissSubmaster", "BtnAppointMaster"}));
    Tap(manage->gameObject()->Find("Box/BtnClose"));
    // Row 3 is Bert, an ordinary member. The popup is the same object as before, so its buttons
    // must be set anew for each member it opens on.
    Tap(slots[3]->_gbjManageBtn.Get());
    EXPECT_EQ(Shown({manage->_gbjRetreatBtn, manage->_gbjAppointSubmasterBtn, manage->_gbjDismissSubmasterBtn,
                     manage->_gbjAppointMasterBtn}),
              (std::vector<std::string>{"BtnRetreat", "BtnAppointSubmaster"}));
    // With a sub-master, appointing asks first; cancelled, nothing is sent.
    const size_t sent = SentCount();
    // Own named 43 as sub-master, so the post is taken and a new appointment would replace
    // someone.
    Tap(manage->_gbjAppointSubmasterBtn.Get());
    auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
    ASSERT_TRUE(box && box->IsShow());
    EXPECT_EQ(box->_label->text(), Text(99103739));
    Tap(box->_btnCancel.Get());
    EXPECT_EQ(SentCount(), sent);
    // The back key closes the popup before the window.
    EXPECT_TRUE(ui->HideByBackButton());  // as the scene does with the back key
    Frames(2);
    EXPECT_FALSE(manage->gameObject()->activeSelf());
    EXPECT_TRUE(main->IsShow());
}

TEST_F(GuildMainWindow, TheSubMasterKicksOnlyOrdinaryMembers) {
    // Now the player, 41, is the sub-master and 40 the master.
    Own(40, 41);
    ScriptOwnReads(40, 41,
                   "[" + Member(40, "Max", 9) + "," + Member(41, "Ann", 5) + "," + Member(42, "Ed", 3) + "]");
    GuildManager::Guild_Open(false, true);
    Frames(12);
    Tap(Main()->_gbjTabBtns_Active[1].Get());
    auto slots = Members()->ShownSlots();
    ASSERT_EQ(MemberNames(), (std::vector<std::string>{"Max", "Ann", "Ed"}));
    // The master's row and the player's own row both go without the button; that leaves Ed, the
    // ordinary member.
    EXPECT_FALSE(slots[0]->_gbjManageBtn->activeSelf());
    EXPECT_FALSE(slots[1]->_gbjManageBtn->activeSelf());
    ASSERT_TRUE(slots[2]->_gbjManageBtn->activeSelf());
    Tap(slots[2]->_gbjManageBtn.Get());
    auto* manage = Main()->pManageMember();
    // Appointing and dismissing belong to the master, so the same popup offers the sub-master
    // nothing but the removal.
    EXPECT_EQ(Shown({manage->_gbjRetreatBtn, manage->_gbjAppointSubmasterBtn, manage->_gbjDismissSubmasterBtn,
                     manage->_gbjAppointMasterBtn}),
              (std::vector<std::string>{"BtnRetreat"}));
}

TEST_F(GuildMainWindow, AnOutsiderSeesTheMembersAndNoOtherTab) {
    // Own is not called, so the player has no guild and this one is a stranger's.
    auto other = std::make_shared<GuildInfo>();
    other->_id = 5;
    // A guild that is not the player's takes two reads, the guild and its members, where the own
    // guild takes six.
    http->Script(ScriptedReply::Ok(R"({"status":1,"guild":{"name":"Fern","join_type":3,"member_count":2}})"));
    http->Script(
        ScriptedReply::Ok(R"({"status":1,"members":[{"id":7,"player_name":"Kai","player_level":4}]})"));
    ui->ShowPanel(EUIPanelType::Guild_Main);
    Main()->InIt(other);
    Frames(8);
    UIPanel_Guild_Main* main = Main();
    // The information tab is closed to outsiders, so the window opens on the members.
    EXPECT_EQ(main->pNowTabType(), UIPanel_Guild_Main::TabType::Member);
    // Join type 3 gives the auto-join button and not the application.
    EXPECT_EQ(Shown({main->_gbjAutoJoinBtn, main->_gbjApplyBtn, main->_gbjLeaveBtn}),
              (std::vector<std::string>{"BtnAutoJoin"}));
    EXPECT_FALSE(Members()->ShownSlots()[0]->_gbjManageBtn->activeSelf());
    const size_t sent = SentCount();
    // Tabs 0, 2 and 3 are the ones other than Member. Their buttons can be pressed, but each press
    // gives the toast and leaves the tab where it is.
    for (int tab : {0, 2, 3}) {
        Tap(main->_gbjTabBtns_Active[tab].Get());
        EXPECT_EQ(testing_support::MiddleToast(), Text(99103633)) << tab;
        EXPECT_EQ(main->pNowTabType(), UIPanel_Guild_Main::TabType::Member);
    }
    // The refusal is decided in the client: none of the three presses sent a request.
    EXPECT_EQ(SentCount(), sent);
    // Full, it offers the application instead.
    other->_membercount = GuildManager::GuildMemberMax;
    // The loaded member list is emptied along with raising the count, so it cannot contradict the
    // full count.
    other->_guildmembers.clear();
    main->Refresh(RT::Button);
    EXPECT_EQ(Shown({main->_gbjAutoJoinBtn, main->_gbjApplyBtn}), (std::vector<std::string>{"BtnApply"}));
}

TEST_F(GuildMainWindow, TheRankingSharesTiedRanksOncePerReadAndShowsTheOwnRow) {
    Own(41, -1);
    // Bo and Cy tie at 500 to test the shared rank. The player's guild is third of 40 and is not
    // matched to any of the listed rows.
    ScriptOwnReads(41, -1, "[" + Member(41, "Ann", 1) + "]",
                   R"([{"name":"Top","exp":900,"member_count":9},{"name":"Bo","exp":500,"member_count":5},)"
                   R"({"name":"Cy","exp":500,"member_count":4},{"name":"Di","exp":400,"member_count":3}])",
                   3, 40);
    GuildManager::Guild_Open(false, true);
    Frames(12);
    Tap(Main()->_gbjTabBtns_Active[2].Get());
    auto* ranking =
        dynamic_cast<UICom_Guild_Main_Ranking*>(Main()->Tab(UIPanel_Guild_Main::TabType::Ranking));
    auto ranks = [&] {
        std::vector<std::string> out;
        for (auto* s : ranking->ShownSlots()) out.push_back(s->_textRanking->text());
        return out;
    };
    // The tied two share rank 2 and still use up two places, so Di is fourth and not third.
    const std::vector<std::string> expected = {
        TableManager::GetString(99101411, "1"), TableManager::GetString(99101411, "2"),
        TableManager::GetString(99101411, "2"), TableManager::GetString(99101411, "4")};
    EXPECT_EQ(ranks(), expected);
    // Draws the same data a second time. Ranks changed in place on each drawing would move further
    // here.
    Main()->Refresh(RT::Ranking);
    EXPECT_EQ(ranks(), expected) << "not lowered twice";
    EXPECT_EQ(ranking->_slot_My->_textRanking->text(), TableManager::GetString(99101411, "3"));
    // 3 of 40 is 7.5 percent; the rank and the number of guilds both come from the reply, not from
    // the length of the list.
    EXPECT_EQ(ranking->_slot_My->_textPercent->text(), TableManager::GetString(99101412, 7.5f));
    struct Case {
        int rank, last;
        float percent;
    };
    // 3 of 20 is 15. A count of 0 gives 0 instead of a division by zero. 1 of 3 gives 33.33 and
    // not 33.3333, so the value is held to two decimals.
    for (const Case& c : {Case{3, 20, 15.0f}, Case{3, 0, 0.0f}, Case{1, 3, 33.33f}})
        EXPECT_FLOAT_EQ(UICom_Guild_Main_Ranking_Slot::Percent(c.rank, c.last), c.percent)
            << c.rank << "/" << c.last;
}

TEST_F(GuildMainWindow, TheChestShowsThisLevelAndTheNextAndStopsDuringTheCalculation) {
    Own(41, -1);
    ScriptOwnReads(41, -1, "[" + Member(41, "Ann", 1, 5) + "," + Member(42, "Bo", 1, 9) + "]");
    // Set before the window opens, since the remaining time is already read for the first drawing.
    GameData::Instance().pRemainTimeOfToday(700);
    GuildManager::Guild_Open(false, true);
    Frames(12);
    auto* inform = dynamic_cast<UICom_Guild_Main_Inform*>(Main()->Tab(UIPanel_Guild_Main::TabType::Inform));
    // The countdown aims at the start of the calculation, 600 s before the day ends: 700 - 600
    // leaves 100 s.
    EXPECT_EQ(inform->_textChestLeftTime->text(), TimeUtils::GetRemainTimeString(100));
    Tap(Main()->gameObject()->Find("Container/Tabs")->GetChild(0)->Find("BtnChest"));
    auto* chest = Main()->pChestInform();
    ASSERT_TRUE(chest->gameObject()->activeSelf());
    // The guild's chest is at level 3, so the second list is that of level 4.
    EXPECT_EQ(chest->ShownRewards(false).size(), UICom_Guild_ChestInform::GetGuildChestReward(3).size());
    EXPECT_EQ(chest->ShownRewards(true).size(), UICom_Guild_ChestInform::GetGuildChestReward(4).size());
    EXPECT_TRUE(chest->_gbjNextLevelRewardBtn->activeSelf());
    auto members = chest->ShownMembers();
    ASSERT_EQ(members.size(), 2u);
    // Bo has 9 and Ann 5, so the chest's list puts Bo first even though Ann is the master and
    // leads the member tab.
    EXPECT_EQ(members[0]->_textName->text(), "Bo") << "more guild exp first";
    // Written straight into the guild the window holds. At the top level there is no next reward
    // to show, so the button goes.
    Main()->pGuildInfo()->_box_lv = GuildManager::GuildMaxLv;
    chest->Refresh();
    EXPECT_FALSE(chest->_gbjNextLevelRewardBtn->activeSelf());
    // Closed here so that the last check can tell whether the press opens it again.
    chest->gameObject()->SetActive(false);

    // 590 s left: the calculation; the chest button does nothing, the attendance area hides.
    GameData::Instance().pRemainTimeOfToday(590);
    // No refresh is called: more than a second of frames goes by, and the window has to notice the
    // new time by itself.
    driver.RunFor(1.2, 0.1f);
    EXPECT_EQ(inform->_textChestLeftTime->text(), Text(99101957));
    EXPECT_EQ(inform->_textChestLeftTime->color(), engine::Color::yellow());
    EXPECT_FALSE(Main()->_gbjAttendanceParent->activeSelf());
    // Tap demands a visible button, so the chest button is still there during the calculation; it
    // just opens nothing.
    Tap(Main()->gameObject()->Find("Container/Tabs")->GetChild(0)->Find("BtnChest"));
    EXPECT_FALSE(chest->gameObject()->activeSelf());
}

TEST_F(GuildMainWindow, TheOfficersEditTheNoticeAndOptionsAndAnswerApplicants) {
    Own(41, -1);
    ScriptOwnReads(41, -1, "[" + Member(41, "Ann", 1) + "]");
    GuildManager::Guild_Open(false, true);
    Frames(12);
    UIPanel_Guild_Main* main = Main();
    ASSERT_TRUE(main->IsShow());
    auto* intro = dynamic_cast<UICom_Guild_Main_Introduce*>(main->_IntroduceItem.Get());
    ASSERT_NE(intro, nullptr);
    // With no notice set, a standard text stands in its place.
    EXPECT_EQ(intro->_textGuildNotice->text(), Text(99103655)) << "an empty notice";

    // The notice editor keeps 200 units, the server's bound, and sends them cleaned.
    Tap(intro->_gbjModifyGuildInformBtn.Get());
    ASSERT_TRUE(intro->IsEditing());
    intro->_inputGuildInform->SetText(std::string(210, 'x'));
    // 210 units are cut to 200 while still in the editor, before anything is sent.
    EXPECT_EQ(intro->_guildinform.size(), 200u);
    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    Tap(intro->_gbjGuildInformConformBtn.Get());
    Frames(4);
    EXPECT_EQ(Opened(Sent(SentCount() - 1))["notice"], std::string(200, 'x'));
    EXPECT_FALSE(intro->IsEditing()) << "closed by the redraw after the reply";
    // The reply carries no notice, just its status, so the text shown is the one the client sent.
    EXPECT_EQ(intro->_textGuildNotice->text(), std::string(200, 'x'));

    // Options: private sent as join type 1.
    auto* inform = dynamic_cast<UICom_Guild_Main_Inform*>(main->Tab(UIPanel_Guild_Main::TabType::Inform));
    Tap(inform->_gbjChangeOptionsBtn.Get());
    Tap(inform->_gbjIsPrivateToggleBtn.Get());
    // A private guild cannot take auto-join, so choosing the one disables the other, as in the
    // creation window.
    EXPECT_TRUE(inform->_gbjIsAutoJoinToggleBtn_Deactive->activeSelf());
    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    Tap(inform->_gbjConformOptionsBtn.Get());
    Frames(4);
    EXPECT_EQ(Opened(Sent(SentCount() - 1))["join_type"], 1);
    EXPECT_EQ(inform->_textIsPrivate->text(), Text(99103687));

    // Applicants: one accepted, one gone meanwhile (its slot goes with the toast).
    for (int id : {50, 51}) {
        // The scripted read brought no applicants, so two are put into the guild by hand; ids 50
        // and 51 are not among its members.
        auto a = std::make_shared<ApplyMemberInfo>();
        a->_basicInfo->_id = id;
        a->_basicInfo->_name = "P" + std::to_string(id);
        main->pGuildInfo()->_applymembers.push_back(a);
    }
    // The guild was changed behind the window's back, so it has to be told to redraw before its
    // mark for new applicants appears.
    main->Refresh(RT::MainPanel);
    EXPECT_TRUE(main->_gbjShowApplyMemberNew->activeSelf());
    Tap(main->_gbjShowApplymemberBtn.Get());
    auto* apply = main->pShowApplyMember();
    ASSERT_TRUE(apply->gameObject()->activeSelf());
    ASSERT_EQ(apply->ShownSlots().size(), 2u);
    // Hidden until an applicant has been accepted; the check after the first press finds it shown.
    EXPECT_FALSE(apply->_gbjApplyTex->activeSelf());
    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    Tap(apply->ShownSlots()[0]->gameObject()->Find("BtnAccept"));
    Frames(4);
    EXPECT_TRUE(apply->_gbjApplyTex->activeSelf());
    EXPECT_EQ(apply->ShownSlots().size(), 1u);
    // Ann and the accepted applicant. The reply holds just a status, so the client moves the entry
    // from applicants to members itself.
    EXPECT_EQ(main->pGuildInfo()->_guildmembers.size(), 2u) << "the accepted one is a member";
    // This status means that the applicant is no longer there to accept. The client drops the
    // entry from the slots and from the guild's own list, though the request failed.
    http->Script(ScriptedReply::Ok(R"({"status":-123011004})"));
    Tap(apply->ShownSlots()[0]->gameObject()->Find("BtnAccept"));
    Frames(4);
    EXPECT_EQ(testing_support::MiddleToast(), Text(99103651));
    EXPECT_TRUE(apply->ShownSlots().empty());
    EXPECT_TRUE(apply->_gbjIsEmptyTex->activeSelf());
    EXPECT_TRUE(main->pGuildInfo()->_applymembers.empty());
    // The failed answer was told by a toast alone, with no message box.
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
