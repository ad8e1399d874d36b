// The chat window of client A driven through its buttons over real rooms of the devserver,
// with B speaking through RoomClient: lines in the world tab, sending (the 100-unit cut,
// repeat suppression), private lines from a tapped line, the block panel and its file,
// the ticker; and the tab's line limit.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/Scene_Logo.h"
#include "engine/base/World.h"
#include "engine/data/Bson.h"
#include "engine/frame/TestDriver.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/BuiltTexts.h"
#include "guild/BlockedUserInChat.h"
#include "guild/ChatClient.h"
#include "guild/ChatClientA.h"
#include "guild/UIPanel_Chat.h"
#include "guild/UIPanel_Chat_Block.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_NameInput.h"

namespace {

using testing_support::ChatPeer;
namespace uitest = engine::ui::test;

// Each test starts with the window open and the world client in its room, because SetUp waits for
// the join. The tests read the window's logs directly: index 0 of _chat_log_normal is the newest
// line and back() the oldest, while the list's rows run the other way, oldest first.
class ChatWindow : public chat_test::ClientATest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SetUpClientA("chatw-", "Wa"));
        engine::Device::SetScreenSize(720, 1280);
        ui = UIManager::Create();
        frame = [this] { driver.RunFrame(0.05f); };
        chat = dynamic_cast<UIPanel_Chat*>(ui->ShowPanel(EUIPanelType::Chat));
        ASSERT_NE(chat, nullptr);
        // Opening checks the connection: the world client connects by itself.
        ASSERT_TRUE(PollUntil({}, [&] { return world->IsJoinRoom(); }));
    }
    engine::SceneObject* Find(const std::string& path) {
        return chat->gameObject()->Find("Window/Content/" + path);
    }
    // The ASSERT leaves just this helper: the failure is recorded, but the calling test runs on to
    // its next statement.
    void Tap(engine::SceneObject* o) {
        ASSERT_NE(o, nullptr);
        uitest::Tap(o);
        // The tap is followed by 0.15 s of frames, so callers can check its result right after the
        // call.
        driver.RunFrames(3, 0.05f);
    }
    // Type() takes no field: the text goes to whatever has the focus, so the input field has to be
    // tapped first. BtnSend is pressed after two frames, once the typed text is in.
    void Say(const std::string& text) {
        Tap(Find("InputField"));
        uitest::Type(text);
        driver.RunFrames(2, 0.05f);
        Tap(Find("BtnSend"));
    }
    // Looks at the rows on screen, not at the log. A line that is in the log but scrolled out of
    // view gives null, so a null here does not by itself prove that a line was dropped.
    engine::SceneObject* ShownRowWith(const std::string& text) {
        auto* list = chat->_listNormal.Get();
        for (int32_t i : list->VisibleIndexes())
            if (auto* row = list->ItemAt(i))
                if (auto* t = row->GetComponent<UICom_ChatItem>();
                    t && t->_log && t->_log->msg.find(text) != std::string::npos)
                    return row;
        return nullptr;
    }

    UIManager* ui = nullptr;
    UIPanel_Chat* chat = nullptr;
};

TEST_F(ChatWindow, LinesSendingAndPrivateLinesThroughTheButtons) {
    Account& b = As("B", "Wb" + suffix);
    ChatPeer pb;
    // B joins after A, which has been in the room since SetUp, so B's lines reach A live.
    pb.Join(server->WsUrl(), b.token, World("1_English_app"));
    ASSERT_TRUE(PollUntil({&pb}, [&] { return pb.joined; }));

    pb.room->Send(ChatPeer::Line("hi there"));
    ASSERT_TRUE(PollUntil({&pb}, [&] { return ShownRowWith("hi there") != nullptr; }));
    EXPECT_EQ(chat->_chat_log_normal[0]->msg,
              "[Lv." + chat->_chat_log_normal[0]->player_level + "] Wb" + suffix + ": hi there");

    // A 150-unit line goes out cut to 100; the same text again is not sent.
    Say(std::string(150, 'z'));
    // These 100 units equal what the first line became after its cut, so the repeat check has to
    // compare the cut text: 150 and 100 typed units count as the same line.
    Say(std::string(100, 'z'));
    // B gets its own "hi there" back as well, so the wait is for a newer last line and not just
    // for a first one.
    ASSERT_TRUE(
        PollUntil({&pb}, [&] { return !pb.OfCmd(1).empty() && pb.OfCmd(1).back()["m"] != "hi there"; }));
    // Counting straight away could miss a wrongly sent repeat that is still on its way.
    Settle({&pb});
    const auto lines = pb.OfCmd(1);
    // Two lines in all: B's own "hi there" and a single line of z's.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["m"], std::string(100, 'z'));
    // The field is empty even though the last text was held back as a repeat.
    EXPECT_EQ(chat->_inputField->text(), "");

    // Tapping B's line aims the next one at B only.
    Tap(ShownRowWith("hi there"));
    EXPECT_TRUE(Find("PrivateBar")->activeSelf());
    // The bar writes "[Lv 5]" with a space where a chat line has "[Lv.5]" with a dot. The level is
    // taken from the oldest line in the tab.
    EXPECT_EQ(Find("PrivateBar/Text")->GetComponent<engine::Text>()->text(),
              "DM [Lv " + chat->_chat_log_normal.back()->player_level + "] Wb" + suffix);
    Say("just you");
    ASSERT_TRUE(PollUntil({&pb}, [&] { return !pb.OfCmd(6).empty(); }));
    EXPECT_EQ(pb.OfCmd(6)[0]["m"], "just you");
    // A sees its own private line with the DM prefix and its own name, not B's.
    EXPECT_EQ(chat->_chat_log_normal[0]->msg, "DM [Lv.0] Wa" + suffix + ": just you");
    // Back to the public bar first, so that the tap on the failure line below starts from there.
    Tap(Find("PrivateBar/BtnCancel"));
    EXPECT_FALSE(Find("PrivateBar")->activeSelf());

    // A failure line has no sender: tapping it leaves the public bar.
    chat->AddChat(std::make_shared<ChatLog>(ChatType::Normal, "", "", "", "failed", false, false));
    // AddChat takes the line directly, without the server; the frames let the list draw the row
    // that ShownRowWith looks for.
    driver.RunFrames(2, 0.05f);
    Tap(ShownRowWith("failed"));
    EXPECT_TRUE(Find("PublicBar")->activeSelf());
}

TEST_F(ChatWindow, TheBlockPanelDropsTheNamesLinesAndKeepsThemInItsFile) {
    Account& b = As("B", "Wb" + suffix);
    ChatPeer pb;
    pb.Join(server->WsUrl(), b.token, World("1_English_app"));
    ASSERT_TRUE(PollUntil({&pb}, [&] { return pb.joined; }));

    Tap(Find("BtnBlock"));
    auto* block = dynamic_cast<UIPanel_Chat_Block*>(ui->GetPanel(EUIPanelType::Chat_Block));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->gameObject()->Find("Container/Empty")->activeSelf());
    // The name is entered in a second panel, NameInput, and its own BtnRegist hands it back to the
    // block panel, whose rows are then checked.
    Tap(block->gameObject()->Find("Container/BtnRegist"));
    auto* input = dynamic_cast<UIPanel_NameInput*>(ui->GetPanel(EUIPanelType::NameInput));
    ASSERT_NE(input, nullptr);
    Tap(input->gameObject()->Find("Container/InputField"));
    uitest::Type("Wb" + suffix);
    driver.RunFrames(2, 0.05f);
    Tap(input->gameObject()->Find("Container/BtnRegist"));
    ASSERT_EQ(block->ShownRows().size(), 1u);
    EXPECT_EQ(block->ShownRows()[0]->ShownName(), "Wb" + suffix);
    EXPECT_FALSE(block->gameObject()->Find("Container/Empty")->activeSelf());

    pb.room->Send(ChatPeer::Line("blocked now"));
    // Absence cannot be polled for, so the test lets the line's travel time pass before it looks.
    Settle({&pb});
    EXPECT_EQ(ShownRowWith("blocked now"), nullptr);
    // The log is searched too, because ShownRowWith would miss a line that is merely out of view.
    for (const auto& line : chat->_chat_log_normal)
        EXPECT_EQ(line->msg.find("blocked now"), std::string::npos);

    // What a restart reads back.
    BlockedUserInChat after;
    // A fresh object has none of the running game's names in memory, so the name it lists must
    // come from storage.
    after.Init();
    EXPECT_EQ(after.GetBlockedUsers(), std::vector<std::string>{"Wb" + suffix});

    // Removing it brings B's lines back.
    Tap(block->ShownRows()[0]->gameObject()->Find("BtnRemove"));
    EXPECT_TRUE(block->ShownRows().empty());
    EXPECT_TRUE(block->gameObject()->Find("Container/Empty")->activeSelf());
    pb.room->Send(ChatPeer::Line("back again"));
    ASSERT_TRUE(PollUntil({&pb}, [&] { return ShownRowWith("back again") != nullptr; }));
}

TEST_F(ChatWindow, AnOwnedStarSixNoticeRunsInTheTickerForThirtySeconds) {
    Account& b = As("B", "Wb" + suffix);
    ChatPeer pb;
    pb.Join(server->WsUrl(), b.token, World("1_English_app"));
    ASSERT_TRUE(PollUntil({&pb}, [&] { return pb.joined; }));
    MustControl("grant_ego_weapon", {{"key", "103106"}});
    // The key that was not granted goes first: if its notice got through, it would be the first
    // one in the ticker and the key check below would fail.
    for (int key : {103206, 103106}) pb.room->Send(ChatPeer::Notice(key));
    ASSERT_TRUE(PollUntil({&pb}, [&] { return chat->_current_chat_target != nullptr; }));
    EXPECT_EQ(chat->_current_chat_target->key, 103106);
    const auto* text = Find("Ticker/Running/Text")->GetComponent<engine::Text>();
    EXPECT_NE(text->text().find("Wb" + suffix), std::string::npos) << text->text();
    // 29 s is still inside the 30 s run; 1.5 s more makes 30.5 s and passes its end.
    driver.RunFor(29, 0.1f);
    EXPECT_NE(chat->_current_chat_target, nullptr);
    driver.RunFor(1.5, 0.1f);
    EXPECT_EQ(chat->_current_chat_target, nullptr);
    EXPECT_TRUE(chat->_scrollmsg_queue.empty()) << "the unowned key's notice never came";
}

TEST_F(ChatWindow, ATabHoldsAtMost513LinesAndAHiddenWindowQueuesNoMore) {
    // 514 lines numbered 0 to 513 are one more than the tab holds: "0" falls out, leaving "513" at
    // the front and "1" at the back.
    for (int i = 0; i < 514; ++i)
        chat->AddChat(
            std::make_shared<ChatLog>(ChatType::Normal, "", "", "", std::to_string(i), false, false));
    ASSERT_EQ(chat->_chat_log_normal.size(), 513u);
    EXPECT_EQ(chat->_chat_log_normal.front()->msg, "513");
    EXPECT_EQ(chat->_chat_log_normal.back()->msg, "1");
    Tap(Find("BtnClose"));
    EXPECT_FALSE(chat->IsShown());
    // The hidden window queues instead of listing. Of 600 lines the oldest 87 are dropped, and
    // showing the window moves the remaining 513 into the log with "599" in front. The guild tab
    // is used because the normal one is already full.
    for (int i = 0; i < 600; ++i)
        chat->AddChat(
            std::make_shared<ChatLog>(ChatType::Guild, "", "", "", std::to_string(i), false, false));
    EXPECT_EQ(chat->_chat_queue_guild.size(), 513u);
    ASSERT_NE(ui->ShowPanel(EUIPanelType::Chat), nullptr);
    EXPECT_EQ(chat->_chat_log_guild.size(), 513u);
    EXPECT_EQ(chat->_chat_log_guild.front()->msg, "599");
}

TEST_F(ChatWindow, RowsFitTheirWrappedLinesAndTheInputRowClearsTheKeyboard) {
    // The guild tab: no recent lines of the world room come in between.
    chat->OnBtnTab(ChatType::Guild);
    std::string wordy;
    for (int i = 0; i < 30; ++i) wordy += "word ";
    // The long line is 150 units, and it stands between two short ones so that its height can be
    // compared with rows on both sides.
    for (const std::string& m : {std::string("short"), wordy, std::string("after")})
        chat->AddChat(std::make_shared<ChatLog>(ChatType::Guild, "", "", "", m, false, false));
    driver.RunFrames(2, 0.05f);
    auto* list = chat->_listGuild.Get();
    ASSERT_EQ(list->dataCount(), 3);
    // Row 0 is the oldest ("short"), row 1 the long line.
    for (int32_t row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        auto* item = list->ItemAt(row);
        ASSERT_NE(item, nullptr);
        const auto* text = item->Find("Text")->GetComponent<engine::Text>();
        const float height = engine::RectTransform::Of(item)->sizeDelta().y;
        EXPECT_LE(text->preferredHeight(), height) << "the text is not cut off";
        EXPECT_FLOAT_EQ(height, list->SizeOf(row));
        if (row > 0) {
            // A row begins no higher than the end of the one before it, so a tall row pushes its
            // followers down instead of covering them.
            EXPECT_GE(list->OffsetOf(row), list->OffsetOf(row - 1) + list->SizeOf(row - 1));
        }
    }
    EXPECT_GT(list->SizeOf(1), list->SizeOf(0)) << "the long line wraps onto more lines";
    // The short row after the long one has the height of the first short row: the long row's size
    // is not carried over.
    EXPECT_FLOAT_EQ(list->SizeOf(2), list->SizeOf(0));

    // Where the input row stands: the keyboard's share of the 1280 screen times the
    // 1000 window plus 120, the keyboard's own height, or 92 when neither is up.
    struct Case {
        int keyboard;
        bool focused;
        float bottom;
    };
    // With 400 the share is 312.5 + 120 = 432.5, more than the keyboard itself. With 800 it would
    // be 745, less than the keyboard, so the row stands at 800. Focus without a keyboard height
    // leaves the 120 alone.
    const Case cases[] = {
        {0, false, 92}, {0, true, 120}, {400, false, 400.0f / 1280 * 1000 + 120}, {800, false, 800}};
    auto* input = engine::RectTransform::Of(Find("InputField"));
    // Read while no keyboard is up and nothing has the focus, so it stands for the 92 case; the
    // others are checked as shifts from it, such as 120 - 92 = 28.
    const float rest = input->anchoredPosition().y;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyboard);
        engine::Device::SetKeyboardHeight(c.keyboard);
        if (c.focused) Tap(Find("InputField"));
        driver.RunFrames(2, 0.05f);
        EXPECT_FLOAT_EQ(input->anchoredPosition().y, rest + c.bottom - 92);
        // Drops the focus again, so that the next case starts unfocused.
        if (c.focused) chat->OnClick_HideInputField();
    }
}

}  // namespace
