// The guild windows against the devserver, played through their buttons: founding a guild
// past the name rules, a taken name and the gem check; applying to one guild and joining
// another from the list; attending and leaving through the leave question; a notice and the
// private switch as a member and an outsider meet them; the day's chest mailed once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "fixtures/GuildScreensRoad.h"
#include "guild/UICom_Guild_Main_Inform.h"
#include "guild/UICom_Guild_ManageMember.h"
#include "guild/UIPanel_Guild_List.h"
#include "guild/UIPanel_Guild_Main.h"
#include "guild/UIPanel_Guild_MakeGuild.h"
#include "quests/MailData.h"
#include "ui/UIPanel_MessageBox.h"

namespace {

using engine::SceneObject;

class GuildWindowsRoad : public testing_support::GuildScreensRoad {
protected:
    void Tap(SceneObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name();
        engine::ui::test::Tap(o);
        driver.RunFrames(3);
    }
    template <class T>
    T* Panel(EUIPanelType type) {
        return dynamic_cast<T*>(ui->GetPanel(type));
    }
    UIPanel_Guild_List* List() { return Panel<UIPanel_Guild_List>(EUIPanelType::Guild_List); }
    UIPanel_Guild_Main* Main() { return Panel<UIPanel_Guild_Main>(EUIPanelType::Guild_Main); }
    // Opens the guild screens as the menu's button does and waits for the list's rows.
    void OpenList() {
        GuildManager::Guild_Open(false, true);
        ASSERT_TRUE(RunUntil(
            [&] { return Shown(EUIPanelType::Guild_List) && !Guild().pDiscoverGuildLists().empty(); }));
        driver.RunFrames(2);
    }
    UICom_Guild_List_Item* Row(const std::string& name) {
        for (auto* row : List()->ShownRows())
            if (row->_guildinfo->_name == name) return row;
        ADD_FAILURE() << "no row " << name;
        return nullptr;
    }
    // The main window has read its guild and shows its tab.
    bool MainReady() {
        return Shown(EUIPanelType::Guild_Main) && Main()->pNowTabType() != UIPanel_Guild_Main::TabType::None;
    }
    UIPanel_MessageBox* Box() {
        auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->FindPanel(EUIPanelType::MessageBox));
        return box && box->IsShow() ? box : nullptr;
    }
    int64_t GuildExpHeld(int32_t id) { return GuildHeld(id).value("exp", int64_t{-1}); }
    nlohmann::json GuildHeld(int32_t id) {
        return Server("guild_state", {{"guild_id", std::to_string(id)}})["guild"];
    }
    // A guild this device's account masters, with `member` in it.
    int32_t MastersGuildWith(const testing_support::GuildPeer& member, const std::string& name,
                             int boxLevel = 1) {
        const auto made = Server("guild_make", {{"name", name},
                                                {"members", std::to_string(member.PlayerId())},
                                                {"join_type", "3"},
                                                {"box_level", std::to_string(boxLevel)}});
        return made.value("guild_id", 0);
    }
    // The guild screens opened on the account's own guild.
    void OpenOwnGuild() {
        ASSERT_NO_FATAL_FAILURE(Download());
        GuildManager::Guild_Open(true, true);
        ASSERT_TRUE(RunUntil([&] { return MainReady() && Main()->pGuildInfo() == Guild().pPlayerGuild(); }));
        driver.RunFrames(2);
    }
    // The mails titled `title` the client reads from the server.
    size_t ClientMails(const std::string& title) {
        std::optional<bool> read;
        client->GetMail([&](bool ok) { read = ok; });
        EXPECT_TRUE(RunUntil([&] { return read.has_value(); }));
        size_t n = 0;
        for (const auto& m : GameData::Instance().pMailData().pMails())
            if (m && m->_title == title) ++n;
        return n;
    }
    static size_t PeerMails(testing_support::GuildPeer& peer, const std::string& title) {
        size_t n = 0;
        for (const auto& m : peer.Api({{"cmd", "/get_mail"}}).value("mails", nlohmann::json::array()))
            if (m.value("title", "") == title) ++n;
        return n;
    }
};

TEST_F(GuildWindowsRoad, FoundingAGuildPastTheNameRulesATakenNameAndTheGemCheck) {
    OthersGuild("B", "Beta", 3);
    ASSERT_NO_FATAL_FAILURE(SetGems(499));
    OpenList();
    Tap(List()->gameObject()->Find("Container/BtnMake"));
    auto* make = Panel<UIPanel_Guild_MakeGuild>(EUIPanelType::Guild_MakeGuild);
    SceneObject* confirm = make->gameObject()->Find("Container/BtnConfirm");
    SceneObject* buy = make->gameObject()->Find("PricePopUp/Box/BtnConfirm");

    make->_inputField->SetText("Beta");
    Tap(confirm);
    Tap(buy);
    EXPECT_EQ(testing_support::MiddleToast(), Text(99101463)) << "499 gems";
    ASSERT_NO_FATAL_FAILURE(SetGems(500));
    driver.RunFor(4.0);
    Tap(buy);
    ASSERT_TRUE(RunUntil([&] { return !roadUI.boxes.empty(); }));
    EXPECT_EQ(roadUI.BoxTexts(), (std::vector<std::string>{Text(99101357)})) << "the name is B's";
    roadUI.boxes.clear();
    EXPECT_EQ(ServerGem(), 500);

    make->_inputField->SetText("Alpha");
    Tap(confirm);
    Tap(buy);
    ASSERT_TRUE(RunUntil([&] { return MainReady(); }));
    EXPECT_EQ(GameData::Instance().GetGem(), 0);
    EXPECT_EQ(ServerGem(), 0);
    EXPECT_FALSE(Shown(EUIPanelType::Guild_List));
    EXPECT_FALSE(Shown(EUIPanelType::Guild_MakeGuild));
    UIPanel_Guild_Main* main = Main();
    EXPECT_EQ(main->pGuildInfo(), Guild().pPlayerGuild());
    EXPECT_EQ(main->_textGuildName->text(), "Alpha");
    EXPECT_EQ(main->pNowTabType(), UIPanel_Guild_Main::TabType::Inform);
    EXPECT_TRUE(main->_gbjLeaveBtn->activeSelf());
    EXPECT_TRUE(main->_gbjShowApplymemberBtn->activeSelf()) << "the master's";
    EXPECT_EQ(GuildManager::pDirtyPlayerGuildID(), Guild().pPlayerGuildId());
}

TEST_F(GuildWindowsRoad, ApplyingToOneGuildJoiningAnotherAttendingAndLeaving) {
    const auto asking = OthersGuild("C", "Ask", 2);
    const auto open = OthersGuild("B", "Open", 3);
    OpenList();

    // A guild that asks for permission: the question, the toast and the apply cool-down.
    Tap(Row("Ask")->gameObject());
    ASSERT_TRUE(RunUntil([&] { return MainReady(); }));
    EXPECT_EQ(Main()->pNowTabType(), UIPanel_Guild_Main::TabType::Member) << "an outsider's tab";
    Tap(Main()->_gbjApplyBtn.Get());
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->_label->text(), Text(99103765));
    Tap(Box()->_btnConfirm.Get());
    ASSERT_TRUE(ToastReads(Text(99103644)));
    EXPECT_EQ(Guild().pJoin_RequestGuildIds(), (std::vector<int32_t>{asking->_id}));
    EXPECT_TRUE(Main()->_gbjApplyBtn_Deactive->activeSelf());
    EXPECT_EQ(Main()->_textApplyDelay->text(), "5");
    EXPECT_EQ(Row("Ask")->_textguildState->text(), Text(99103628)) << "the list's rows redrawn";
    driver.RunFor(5.5);
    EXPECT_TRUE(Main()->_gbjCancelApplyBtn->activeSelf());

    // An open guild takes A at once: the list closes, the window shows the guild as A's own.
    EXPECT_TRUE(ui->HideByBackButton());  // as the scene does with the back key
    driver.RunFrames(3);
    ASSERT_TRUE(Shown(EUIPanelType::Guild_List));
    Tap(Row("Open")->gameObject());
    ASSERT_TRUE(RunUntil([&] { return MainReady() && Main()->_gbjAutoJoinBtn->activeSelf(); }));
    Tap(Main()->_gbjAutoJoinBtn.Get());
    ASSERT_TRUE(ToastReads(Text(99103643)));
    ASSERT_TRUE(RunUntil([&] { return !Shown(EUIPanelType::Guild_List); }));
    EXPECT_EQ(Guild().pPlayerGuildId(), open->_id);
    EXPECT_EQ(GuildManager::pDirtyPlayerGuildID(), open->_id) << "the guild chat follows";
    EXPECT_TRUE(Main()->_gbjLeaveBtn_Deactive->activeSelf()) << "the leave cool-down";

    // Attended, then left through the question: the guild loses A's exp.
    GuildManager::Guild_Open(true, true);
    ASSERT_TRUE(RunUntil([&] { return MainReady() && Main()->_gbjAttendanceBtn->activeSelf(); }));
    Tap(Main()->_gbjAttendanceBtn.Get());
    ASSERT_TRUE(ToastReads(TableManager::GetString(99103746, 5)));
    EXPECT_EQ(GuildExpHeld(open->_id), 5);
    EXPECT_TRUE(Main()->_gbjAttendanceCoolTimeBtn->activeSelf());
    driver.RunFor(5.5);
    Tap(Main()->_gbjLeaveBtn.Get());
    auto* ask = Main()->pAskLeave();
    ASSERT_TRUE(ask->gameObject()->activeSelf());
    Tap(ask->gameObject()->Find("Box/BtnConform"));
    ASSERT_TRUE(RunUntil([&] { return !Shown(EUIPanelType::Guild_Main); }));
    EXPECT_EQ(Guild().pPlayerGuildId(), 0);
    EXPECT_EQ(GuildManager::pDirtyPlayerGuildID(), 0);
    EXPECT_EQ(GuildExpHeld(open->_id), 0);
    EXPECT_TRUE(Guild().pDiscoverGuildLists().empty()) << "the list reads again at its next opening";
    EXPECT_TRUE(roadUI.boxes.empty());
}

TEST_F(GuildWindowsRoad, ANoticeAndThePrivateSwitchMadeInTheWindowReachAMemberAndAnApplicant) {
    testing_support::GuildPeer b(server, "guild-road-B"), c(server, "guild-road-C");
    ASSERT_TRUE(b.Login());
    ASSERT_TRUE(c.Login());
    const int32_t id = MastersGuildWith(b, "Notes");
    ASSERT_GT(id, 0);
    ASSERT_NO_FATAL_FAILURE(OpenOwnGuild());
    UIPanel_Guild_Main* main = Main();

    // The notice as A types it: the editor keeps the server's 200 units; B's next detail reads them.
    auto* intro = dynamic_cast<UICom_Guild_Main_Introduce*>(main->_IntroduceItem.Get());
    ASSERT_NE(intro, nullptr);
    Tap(intro->_gbjModifyGuildInformBtn.Get());
    intro->_inputGuildInform->SetText(std::string(210, 'n'));
    Tap(intro->_gbjGuildInformConformBtn.Get());
    const std::string kept(200, 'n');
    ASSERT_TRUE(RunUntil([&] { return GuildHeld(id).value("notice", "") == kept; }));
    ASSERT_TRUE(RunUntil([&] { return intro->_textGuildNotice->text() == kept; }));
    const auto detail = b.Api({{"cmd", "/guild_get_detail"}, {"guild_id", id}});
    EXPECT_EQ(detail.value("status", 0), 1) << detail.dump();
    EXPECT_EQ(detail["guild"].value("notice", ""), kept);

    // A switches to private: the server holds it, and C's join is refused with nothing changed.
    auto* inform = dynamic_cast<UICom_Guild_Main_Inform*>(main->Tab(UIPanel_Guild_Main::TabType::Inform));
    ASSERT_NE(inform, nullptr);
    Tap(inform->_gbjChangeOptionsBtn.Get());
    Tap(inform->_gbjIsPrivateToggleBtn.Get());
    Tap(inform->_gbjConformOptionsBtn.Get());
    ASSERT_TRUE(RunUntil([&] { return GuildHeld(id).value("join_type", 0) == 1; }));
    EXPECT_EQ(inform->_textIsPrivate->text(), Text(99103687));
    const auto join = c.Api({{"cmd", "/guild_join_request"}, {"guild_id", id}});
    EXPECT_EQ(join.value("status", 0), -123009005) << join.dump();
    const auto held = GuildHeld(id);
    EXPECT_EQ(held["members"].size(), 2u);
    EXPECT_TRUE(held["applicants"].empty());
    EXPECT_TRUE(roadUI.boxes.empty());
}

TEST_F(GuildWindowsRoad, TheDayRollingOverWhileTheWindowIsOpenMailsEachMemberTheChestOnce) {
    // Far from the day's end, so the new guild's day is settled when it is made.
    Server("server_day", {{"remain", "50000"}});
    testing_support::GuildPeer b(server, "guild-road-B");
    ASSERT_TRUE(b.Login());
    // A chest at level 3: levels 1 and 2 are completed, so the day pays level 2's rewards.
    const int32_t id = MastersGuildWith(b, "Chest", 3);
    ASSERT_GT(id, 0);
    ASSERT_NO_FATAL_FAILURE(OpenOwnGuild());
    const std::string title = "Guild chest";
    ASSERT_EQ(ClientMails(title), 0u);
    ASSERT_EQ(PeerMails(b, title), 0u);

    // The day's last 590 s: the window's next read of its guild settles the day.
    Server("server_day", {{"remain", "590"}});
    GuildManager::Guild_Open(true, true);
    ASSERT_TRUE(RunUntil([&] { return MainReady(); }));
    // Asked before any control reads the guild, so the window's own read is what settled it.
    EXPECT_TRUE(RunUntil([&] { return ClientMails(title) == 1u; }));
    EXPECT_EQ(PeerMails(b, title), 1u);
    EXPECT_EQ(GuildHeld(id).value("box_level", 0), 1) << "the chest starts again";

    // Further reads inside the window and past midnight settle nothing more.
    GuildManager::Guild_Open(true, true);
    ASSERT_TRUE(RunUntil([&] { return MainReady(); }));
    Server("server_day", {{"advance", "600"}});
    GuildManager::Guild_Open(true, true);
    ASSERT_TRUE(RunUntil([&] { return MainReady(); }));
    driver.RunFrames(5);
    EXPECT_EQ(ClientMails(title), 1u);
    EXPECT_EQ(PeerMails(b, title), 1u);
    Server("server_day", {{"run", "1"}});
}

}  // namespace
