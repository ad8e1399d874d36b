// The chat block list: trimmed, case-sensitive, sorted lists per server, the broadcasts,
// and the file: its layout, the earlier layout, trailing bytes and unreadable files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/EType.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/World.h"
#include "engine/data/Bson.h"
#include "fixtures/CleanWorld.h"
#include "guild/BlockedUserInChat.h"
#include "state/ChannelData.h"
#include "state/GlobalData.h"

namespace {

using engine::bson::Array;
using engine::bson::Document;

// Records what the block list broadcasts.
class BlockListener : public ObserverSystem::Listener {
public:
    // The handler is given this object's address, so the destructor must unregister it before the
    // memory goes away.
    BlockListener() {
        ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnAddBlockUserInChat);
        ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnRemoveBlockUserInChat);
    }
    ~BlockListener() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        // The cast gives null for another message type, so one event adds at most one entry, such
        // as "+Amy" or "-Amy".
        if (const auto* add = msg.As<ObserverSystem::Msg::OnAddBlockUserInChat>())
            heard.push_back("+" + add->_userName);
        if (const auto* remove = msg.As<ObserverSystem::Msg::OnRemoveBlockUserInChat>())
            heard.push_back("-" + remove->_userName);
    }
    std::vector<std::string> heard;
};

// Each test prepares the file first and then calls Init on the blocks member, since Init is what
// loads the lists.
class BlockList : public testing_support::CleanWorld {
protected:
    void SetUp() override {
        CleanWorld::SetUp();
        auto channel = std::make_shared<ChannelData>();
        // Servers 3 and 4 are the channel's, with 3 selected. An id such as 9 in a file therefore
        // stands for a server the channel doesn't list.
        for (int32_t id : {3, 4}) {
            ChannelAPIServer server;
            server.server_id = id;
            channel->api_servers.push_back(server);
        }
        GlobalData::Instance()._channel_data = channel;
        GlobalData::Instance()._selectedServer = 3;
    }
    std::filesystem::path File() const { return engine::world::DataFolder() / "save_blockedUsers.dat"; }
    // A BSON document begins with its own length, so zeros appended after it lie outside the
    // document. A failed assertion leaves only this helper, not the calling test.
    void WriteFile(const Document& doc, size_t trailingZeros = 0) {
        auto bytes = engine::bson::Write(doc);
        ASSERT_TRUE(bytes);
        bytes->resize(bytes->size() + trailingZeros, 0);
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // a following Init opens the file.
        std::ofstream(File(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }
    // A parse failure marks the test as failed but still returns an empty document.
    Document ReadFile() {
        std::ifstream in(File(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto doc = engine::bson::Read(bytes);
        EXPECT_TRUE(doc) << doc.error();
        return doc ? *doc : Document{};
    }
    static std::vector<std::string> Names(const Document& lists, const std::string& server) {
        std::vector<std::string> names;
        // A missing server, a value that isn't an array and an empty array all give no names.
        // Tests that care about the difference look up the key as well.
        const auto* list = lists.Find(server) ? lists.Find(server)->If<Array>() : nullptr;
        if (list)
            for (const auto& n : *list) names.push_back(*n.If<std::string>());
        return names;
    }
    BlockedUserInChat blocks;
};

TEST_F(BlockList, NamesAreTrimmedCaseSensitiveSortedAndBroadcastOnlyOnChange) {
    blocks.Init();
    BlockListener heard;
    blocks.AddBlockedUser("  Zed ");
    blocks.AddBlockedUser("Zed");  // already there once trimmed
    blocks.AddBlockedUser("Amy");
    EXPECT_EQ(blocks.GetBlockedUsers(), (std::vector<std::string>{"Amy", "Zed"}));
    EXPECT_TRUE(blocks.IsBlockedUsers("Zed"));
    EXPECT_TRUE(blocks.IsBlockedUsers(" Zed\t"));
    EXPECT_FALSE(blocks.IsBlockedUsers("zed"));

    blocks.RemoveBlockedUser("Nobody");
    blocks.RemoveBlockedUser(" Amy ");
    EXPECT_EQ(blocks.GetBlockedUsers(), std::vector<std::string>{"Zed"});
    // Names are stored trimmed but broadcast as the caller passed them, hence the spaces in "+
    // Zed ". The repeated add and the removal of an unknown name leave no entry.
    EXPECT_EQ(heard.heard, (std::vector<std::string>{"+  Zed ", "+Amy", "- Amy "}));

    // Each server keeps its own list.
    GlobalData::Instance()._selectedServer = 4;
    // The selected server is looked up on each call, so switching it takes effect without another
    // Init.
    EXPECT_FALSE(blocks.IsBlockedUsers("Zed"));
    EXPECT_TRUE(blocks.GetBlockedUsers().empty());
}

TEST_F(BlockList, SavesUnderBlockedUsersAndReadsItBackSorted) {
    blocks.Init();
    blocks.AddBlockedUser("Mallory");
    blocks.AddBlockedUser("Eve");
    const Document saved = ReadFile();
    // The top level holds a single key, with the lists per server nested below it.
    ASSERT_EQ(saved.size(), 1u);
    const auto* lists = saved.Find("blocked_users")->If<Document>();
    ASSERT_NE(lists, nullptr);
    EXPECT_EQ(Names(*lists, "3"), (std::vector<std::string>{"Eve", "Mallory"}));
    // Server 4 is written even with nobody blocked, which the empty result of Names alone wouldn't
    // prove.
    ASSERT_NE(lists->Find("4"), nullptr);
    EXPECT_TRUE(Names(*lists, "4").empty());

    // Written unsorted by someone else, with trailing zero bytes: read sorted, bytes ignored.
    Document lists2;
    // Server ids are text keys in the file but integers in pLists, so "9" comes back as 9.
    lists2.Set("3", Array{std::string("Zed"), std::string("Bob")});
    lists2.Set("9", Array{std::string("Old")});
    Document doc;
    doc.Set("blocked_users", lists2);
    WriteFile(doc, 16);
    // A second object starts with nothing in memory, so what it holds after Init comes from the
    // file.
    BlockedUserInChat again;
    again.Init();
    EXPECT_EQ(again.GetBlockedUsers(), (std::vector<std::string>{"Bob", "Zed"}));
    EXPECT_EQ(again.pLists().count(4), 1u);                            // added for the channel's server
    EXPECT_EQ(again.pLists().at(9), std::vector<std::string>{"Old"});  // kept though gone
}

TEST_F(BlockList, AnEarlierTopLevelFileIsReadOnceAndRewrittenInTheNewLayout) {
    Document old;
    // In the earlier layout the server ids sit at the top level, with no "blocked_users" around
    // them.
    old.Set("3", Array{std::string("Mallory")});
    WriteFile(old);
    blocks.Init();
    EXPECT_TRUE(blocks.IsBlockedUsers("Mallory"));
    // Adding a name saves at once, without a separate call, and carries over the name read from
    // the earlier layout.
    blocks.AddBlockedUser("Eve");
    const Document saved = ReadFile();
    ASSERT_NE(saved.Find("blocked_users"), nullptr);
    EXPECT_EQ(saved.Find("3"), nullptr);
    EXPECT_EQ(Names(*saved.Find("blocked_users")->If<Document>(), "3"),
              (std::vector<std::string>{"Eve", "Mallory"}));
}

TEST_F(BlockList, AnUnreadableFileIsKeptAsideAndTheListsStartEmpty) {
    std::ofstream(File(), std::ios::binary) << "not a document at all";
    blocks.Init();
    EXPECT_TRUE(blocks.GetBlockedUsers().empty());
    // One empty list each for servers 3 and 4, so a failed read leaves the same lists as a missing
    // file.
    EXPECT_EQ(blocks.pLists().size(), 2u);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "block list"));
    const auto aside = File().string() + ".damaged";
    ASSERT_TRUE(std::filesystem::exists(aside));
    // This saves a new file over the usual path; the copy put aside must keep its original bytes
    // through that.
    blocks.AddBlockedUser("Eve");
    std::ifstream in(aside, std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "not a document at all");
}

TEST_F(BlockList, AMissingFileGivesAnEmptyListForEveryServer) {
    blocks.Init();
    EXPECT_EQ(blocks.pLists().size(), 2u);
    // Init alone creates no file; in these tests one is written when a name is added.
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_FALSE(Log().Contains(engine::log::Level::Error, ""));
}

}  // namespace
