// The local save file: round trip, refusals, the old file's migration, the path.
#include <fstream>
#include <iterator>

#include "engine/base/Time.h"
#include "engine/base/World.h"
#include "engine/data/Bson.h"
#include "engine/frame/Frame.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Device.h"
#include "fixtures/CleanWorld.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "state/SyncData.h"
#include "state/SyncInfo.h"
#include "weapons/model/WeaponData.h"

namespace {

// A file that cannot be opened gives an empty vector rather than a failure, so comparisons against
// a known file catch it.
std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The file begins with little-endian 32-bit words, each a block length rotated left. This reads
// word i and rotates it right again: with rotation 5, a stored 3200 gives 100. The rotation must
// be from 1 to 31, because a shift by 32 is undefined, and the file must hold at least 4 * i + 4
// bytes.
uint32_t StoredLength(const std::vector<uint8_t>& file, int i, int rotation) {
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= static_cast<uint32_t>(file[static_cast<size_t>(4 * i + b)]) << (8 * b);
    return (v >> rotation) | (v << (32 - rotation));
}

}  // namespace

class GameDataSaveTest : public testing_support::CleanWorld {
protected:
    GameData& game() { return GameData::Instance(); }

    void SetUp() override {
        CleanWorld::SetUp();
        // A fixed clock: a second boundary between a save and its load would count as
        // passed time and move the timers.
        engine::time::SetNow(1'780'000'000);
        // The server and login type go in before InitFilePath, which builds the save path from
        // them. The forced Init clears what an earlier test may have left in the singleton.
        GlobalData::Instance()._selectedServer = 2;
        GlobalData::Instance()._loginType = ELoginType::Guest;
        game().Init(true);
        game().InitFilePath();
    }

    // A saved account with values in each part of the file.
    std::vector<uint8_t> SavedAccount() {
        game().Load();  // no file yet: allows saving
        // Naming a player lifts the refusal to save that the forced Init in SetUp left behind;
        // without it the Save below would return false.
        game().SetPlayerID(5);
        game().pTresureBoxStage(12);
        game().pIsStageFinish(true);
        game().pWeaponData().SetNormalCreateCur(3);
        game().pWeaponData().SetNormalTimeCur(7.5);
        game().pAbilityData().SetIsAutoMerge(true);
        game().pSyncData().AddGold(44);
        EXPECT_TRUE(game().Save());
        return ReadAll(game().pSaveFilePath());
    }

    // The plaintext document of a file, for checks on its elements.
    engine::bson::Document Plain(const std::vector<uint8_t>& file) {
        // A failed read is reported but does not stop the test. The caller then gets an empty
        // document, and its own checks on the elements fail as well.
        GameData_Crypto crypto;
        auto doc = engine::bson::Read(crypto.Decrypt(file));
        EXPECT_TRUE(doc) << doc.error();
        return doc ? *doc : engine::bson::Document{};
    }

    // The reverse of Plain. A test can change one element of a real save and get a file whose
    // blocks and lengths are still consistent, so a refusal comes from the element and not from
    // the encryption.
    std::vector<uint8_t> Encrypted(const engine::bson::Document& doc) {
        auto bytes = engine::bson::Write(doc);
        EXPECT_TRUE(bytes);
        return GameData_Crypto().Encrypt(*bytes);
    }
};

TEST_F(GameDataSaveTest, PathFollowsServerAndLoginTypeWithNoneAsGuest) {
    EXPECT_EQ(game().pSaveFilePath(), engine::world::DataFolder() / "save_2_3.dat");
    EXPECT_EQ(game().pSaveFileOldName(), engine::world::DataFolder() / "save.dat");
    // None is written as 3, the same number as Guest, so the path does not change from the one
    // above.
    GlobalData::Instance()._loginType = ELoginType::None;
    game().InitFilePath();
    EXPECT_EQ(game().pSaveFilePath(), engine::world::DataFolder() / "save_2_3.dat");
    GlobalData::Instance()._loginType = ELoginType::Google;
    game().InitFilePath();
    EXPECT_EQ(game().pSaveFilePath(), engine::world::DataFolder() / "save_2_1.dat");
}

TEST_F(GameDataSaveTest, RoundTripKeepsEveryPartAndTheDocumentShape) {
    const auto file = SavedAccount();
    const auto doc = Plain(file);
    std::vector<std::string> keys;
    for (const auto& [k, v] : doc) keys.push_back(k);
    // The vectors are compared in order, so a part that is moved, added or renamed fails here even
    // if it would still load.
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "device_id", "date", "tresure_box_stage",
                                              "is_stage_finish", "sync_data", "weapon_data", "ability_data",
                                              "exhibition_data", "mine_data"}));
    EXPECT_EQ(*engine::bson::Get<int32_t>(doc, "version").value(), 1);
    const auto& weapons = *engine::bson::Get<engine::bson::Document>(doc, "weapon_data").value();
    // The element type matters as well as the value: the counter is stored as a 32-bit integer and
    // the timer as a double.
    EXPECT_TRUE(engine::bson::Get<int32_t>(weapons, "normal_create_cur"));
    EXPECT_TRUE(engine::bson::Get<double>(weapons, "normal_time_cur"));
    EXPECT_TRUE((*engine::bson::Get<engine::bson::Document>(doc, "exhibition_data").value()).empty());

    // The reset wipes the values still in memory, so whatever is found after Load can only have
    // come from the file.
    game().Init(true);
    EXPECT_FALSE(game().pIsLoaded());
    EXPECT_TRUE(game().Load(file));
    EXPECT_TRUE(game().pIsLoaded());
    EXPECT_EQ(game().pTresureBoxStage(), 12);
    EXPECT_TRUE(game().pIsStageFinish());
    EXPECT_EQ(game().pWeaponData().GetNormalCreateCur(), 3);
    EXPECT_DOUBLE_EQ(game().pWeaponData().GetNormalTimeCur(), 7.5);
    EXPECT_TRUE(game().pAbilityData().GetIsAutoMerge());
    ASSERT_FALSE(game().pSyncData().pSyncInfos().empty());
    EXPECT_EQ(game().pSyncData().pSyncInfos().front()._addGold, 44);
    EXPECT_EQ(Log().Count(engine::log::Level::Error), 0u);
}

// A batch's 64-bit members are stored as int64 even when small; files written with
// int32 there (earlier builds) still load.
TEST_F(GameDataSaveTest, SyncBatchKeepsItsSixtyFourBitKindsAndReadsOldThirtyTwoBitOnes) {
    // These go in before SavedAccount adds its gold. Its Load finds no file and leaves them alone,
    // so all of them end up in one batch, as the size check below confirms.
    game().pSyncData().AddGoldLevelUpInfo(900, 4);
    game().pSyncData().AddTreasureBox_Gem(3);
    game().pSyncData().AddStage(2);
    const auto doc = Plain(SavedAccount());
    const auto& sync = *engine::bson::Get<engine::bson::Document>(doc, "sync_data").value();
    const auto& batches = *engine::bson::Get<engine::bson::Array>(sync, "sync_infos").value();
    ASSERT_EQ(batches.size(), 1u);
    const auto* batch = batches[0].If<engine::bson::Document>();
    ASSERT_NE(batch, nullptr);
    for (const char* key : {"sync_id", "add_gold", "add_droped_gold"})
        EXPECT_TRUE(engine::bson::Get<int64_t>(*batch, key)) << key;
    for (const char* key : {"add_stage", "tresure_box_count", "quest_date_daily_crypto"})
        EXPECT_TRUE(engine::bson::Get<int32_t>(*batch, key)) << key;
    for (const char* key : {"gold_level_up_infos", "tresure_box_gem"}) {
        const auto& list = *engine::bson::Get<engine::bson::Array>(*batch, key).value();
        ASSERT_FALSE(list.empty()) << key;
        for (const auto& v : list) EXPECT_NE(v.If<int64_t>(), nullptr) << key;
    }

    // The same batch as an earlier build wrote it: every small integer as int32.
    engine::bson::Document narrow = *batch;
    narrow.Set("sync_id", int32_t{0});
    narrow.Set("add_gold", int32_t{44});
    narrow.Set("add_droped_gold", int32_t{0});
    narrow.Set("gold_level_up_infos",
               engine::bson::Array{engine::bson::Value(int32_t{900}), engine::bson::Value(int32_t{4})});
    engine::bson::Document oldSync;
    oldSync.Set("sync_infos", engine::bson::Array{engine::bson::Value(std::move(narrow))});
    // Only the sync part is swapped. The version, the device and the other parts stay as saved, so
    // the load gets as far as the batch.
    auto old = doc;
    old.Set("sync_data", std::move(oldSync));
    game().Init(true);
    ASSERT_TRUE(game().Load(Encrypted(old)));
    ASSERT_EQ(game().pSyncData().pSyncInfos().size(), 1u);
    const SyncInfo& loaded = game().pSyncData().pSyncInfos().front();
    EXPECT_EQ(loaded._addGold, 44);
    EXPECT_EQ(loaded._goldLevelUpInfos, (std::vector<int64_t>{900, 4}));
    // This list was not narrowed above, so a single load reads both widths.
    EXPECT_EQ(loaded._treasureBox_Gem, (std::vector<int64_t>{3}));
}

TEST_F(GameDataSaveTest, RefusesAChangedByteInEachBlockAndTrailingBytesDoNotMatter) {
    const auto file = SavedAccount();
    // Three 4-byte length words come before the first block, which therefore starts at byte 12.
    size_t start = 12;
    for (int block = 0; block < 3; ++block) {
        // Each length word has its own rotation: 5, 19 and 27 for the first, second and third
        // block.
        const uint32_t length = StoredLength(file, block, block == 0 ? 5 : block == 1 ? 19 : 27);
        // The first, middle and last byte of the block are tried, so a check that covers just part
        // of a block would be noticed.
        for (size_t at : {start, start + length / 2, start + length - 1}) {
            auto changed = file;
            // Flipping one bit makes the byte differ whatever it held; writing a fixed value might
            // change nothing.
            changed[at] ^= 0x40;
            Log().Clear();
            EXPECT_FALSE(game().Load(changed)) << "block " << block << " byte " << at;
            // The log is cleared before each load, so this asks for exactly one error per refused
            // file.
            EXPECT_EQ(Log().Count(engine::log::Level::Error), 1u) << "block " << block;
        }
        start += length;
    }
    // SavedAccount found no file to load and each damaged copy was refused, so the loaded flag has
    // never been set.
    EXPECT_FALSE(game().pIsLoaded());

    auto longer = file;
    // The stored lengths say where the third block ends, and the bytes after it are ignored.
    longer.insert(longer.end(), {1, 2, 3, 4, 5});
    EXPECT_TRUE(game().Load(longer));
}

TEST_F(GameDataSaveTest, AChangedCopyThatStillDecryptsIsCheated) {
    // Three blocks that decrypt cleanly but to different documents.
    const auto a = SavedAccount();
    game().pTresureBoxStage(13);
    ASSERT_TRUE(game().Save());
    const auto b = ReadAll(game().pSaveFilePath());
    const uint32_t l1 = StoredLength(a, 0, 5);
    const uint32_t l2a = StoredLength(a, 1, 19);
    const uint32_t l2b = StoredLength(b, 1, 19);
    // The second block is overwritten in place while the length words stay those of a. It has to
    // be equally long in both files, or the copy would run into the third block and fail for
    // another reason. Changing an int32 from 12 to 13 keeps the size.
    ASSERT_EQ(l2a, l2b);
    auto mixed = a;
    std::copy(b.begin() + 12 + l1, b.begin() + 12 + l1 + l2b, mixed.begin() + 12 + l1);
    EXPECT_FALSE(game().Load(mixed));
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "Save file is cheated"));
}

TEST_F(GameDataSaveTest, RefusesAnotherDeviceAndTheNextSaveReplacesIt) {
    auto doc = Plain(SavedAccount());
    doc.Set("device_id", "another-device");
    WriteAll(game().pSaveFilePath(), Encrypted(doc));
    game().Init(true);
    // Clearing the log here makes sure that the device error found below comes from this load.
    Log().Clear();
    game().Load();
    EXPECT_FALSE(game().pIsLoaded());
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "device_id error"));
    // A refused file still counts as looked for, so saving is allowed and the player is not stuck
    // with a file that cannot be loaded.
    EXPECT_TRUE(game().pIsAbleToSave());
    game().SetPlayerID(5);
    EXPECT_TRUE(game().Save());
    EXPECT_EQ(*engine::bson::Get<std::string>(Plain(ReadAll(game().pSaveFilePath())), "device_id").value(),
              engine::Device::UniqueId());
}

TEST_F(GameDataSaveTest, VersionRules) {
    auto doc = Plain(SavedAccount());
    game().Init(true);

    // A document without a version is refused silently: the load returns false but logs nothing,
    // unlike the damaged files and the wrong device.
    auto noVersion = doc;
    noVersion.Erase("version");
    Log().Clear();
    EXPECT_FALSE(game().Load(Encrypted(noVersion)));
    EXPECT_EQ(Log().Entries().size(), 0u);
    EXPECT_FALSE(game().pIsLoaded());

    // An older version is accepted and nothing else is read, not even the device.
    engine::bson::Document old;
    // Version 0 is below the current 1. The foreign device id would be refused in a current file,
    // so its acceptance shows that loading stops at the version.
    old.Set("version", int32_t{0});
    old.Set("device_id", "another-device");
    EXPECT_TRUE(game().Load(Encrypted(old)));
    EXPECT_TRUE(game().pIsLoaded());
    // The saved 12 was wiped by the forced Init above, and the old document put nothing in its
    // place.
    EXPECT_EQ(game().pTresureBoxStage(), 0);
}

TEST_F(GameDataSaveTest, DamagedOrShortFilesAreRefusedAndSavingIsAllowed) {
    const auto file = SavedAccount();
    // The sizes are chosen at the edges: nothing at all, 11 bytes, which is one short of the three
    // length words, and a file whose last block lacks its final byte.
    for (const auto& bad : {std::vector<uint8_t>{}, std::vector<uint8_t>(file.begin(), file.begin() + 11),
                            std::vector<uint8_t>(file.begin(), file.end() - 1)}) {
        EXPECT_FALSE(game().Load(bad)) << bad.size();
    }
    EXPECT_FALSE(game().Load(std::nullopt));
    EXPECT_TRUE(game().pIsAbleToSave());
    auto doc = Plain(file);
    // This file decrypts and passes the version and device checks, then fails in the weapon part.
    // The error names the first element that is missing there.
    doc.Set("weapon_data", engine::bson::Document{});
    EXPECT_FALSE(game().Load(Encrypted(doc)));
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "normal_create_cur"));
}

TEST_F(GameDataSaveTest, OldFileMovesToTheCurrentPathOrIsDroppedBesideIt) {
    const auto file = SavedAccount();
    // With the current file gone, Load has only the old one to take up.
    std::filesystem::remove(game().pSaveFilePath());
    WriteAll(game().pSaveFileOldName(), file);
    game().Init(true);
    game().Load();
    EXPECT_TRUE(game().pIsLoaded());
    EXPECT_FALSE(std::filesystem::exists(game().pSaveFileOldName()));
    // The bytes are identical, so the old file was moved as it stood and not written anew from the
    // loaded state.
    EXPECT_EQ(ReadAll(game().pSaveFilePath()), file);

    // Now both files exist. The one at the current path wins: the old one is deleted without being
    // taken over, and the good save is left as it was.
    WriteAll(game().pSaveFileOldName(), {1, 2, 3});
    game().Load();
    EXPECT_FALSE(std::filesystem::exists(game().pSaveFileOldName()));
    EXPECT_EQ(ReadAll(game().pSaveFilePath()), file);
}

TEST_F(GameDataSaveTest, NothingIsWrittenBeforeTheFileWasLookedFor) {
    // With a player set, the refusal below can only come from Load not having run yet.
    game().SetPlayerID(5);
    EXPECT_FALSE(game().Save());
    EXPECT_FALSE(game().GetSaveData());
    EXPECT_FALSE(std::filesystem::exists(game().pSaveFilePath()));
    game().Load();
    // A missing file is no error: nothing is loaded or logged, but the search has been made and
    // Save works from here on.
    EXPECT_FALSE(game().pIsLoaded());
    EXPECT_EQ(Log().Entries().size(), 0u);
    EXPECT_TRUE(game().Save());
}

TEST_F(GameDataSaveTest, AnInterruptedWriteKeepsTheLastGoodSave) {
    const auto file = SavedAccount();
    // Returning false from the hook ends the write just before the rename, as if the process had
    // stopped there. The new content never reaches the save path.
    engine::platform::SetBeforeRenameHook([](const std::filesystem::path&) { return false; });
    game().pTresureBoxStage(99);
    EXPECT_FALSE(game().Save());
    // The hook is set through a free function and outlives the test body, so it has to be removed
    // or later saves would fail too.
    engine::platform::SetBeforeRenameHook({});
    EXPECT_EQ(ReadAll(game().pSaveFilePath()), file);
}

// The outdated-client return to the title calls Init(false): the account stays the
// player's, whole and savable. A forced reset refuses saves until a player is named
// again, whatever id the reset left.
TEST_F(GameDataSaveTest, ASecondUnforcedInitKeepsTheAccountAndAResetWaitsForTheDownload) {
    SavedAccount();
    game().SetGold(70);
    game().SetPlayerName("Kay");
    game().Init(false);
    EXPECT_EQ(game().GetPlayerID(), 5);
    EXPECT_EQ(game().GetGold(), 70);
    EXPECT_EQ(game().GetPlayerName(), "Kay");
    EXPECT_EQ(game().pWeaponData().GetNormalCreateCur(), 3);
    EXPECT_FALSE(game().pIsResetPending());
    EXPECT_TRUE(game().Save());

    // The file was already looked for and saving worked a moment ago, so it is the pending reset
    // alone that refuses the next Save.
    game().Init(true);
    EXPECT_TRUE(game().pIsResetPending());
    EXPECT_FALSE(game().Save());
    game().SetPlayerID(5);
    EXPECT_FALSE(game().pIsResetPending());
    EXPECT_TRUE(game().Save());
}

TEST_F(GameDataSaveTest, AStartOverCannotSaveTheResetStateOverTheFile) {
    const auto file = SavedAccount();
    game().Init(true);
    // The game scene's teardown saves only while a player is set; the reset cleared it.
    EXPECT_EQ(game().GetPlayerID(), -1);
    EXPECT_FALSE(game().Save());
    // Quarter-second steps from 1 to 59.75 pass several auto-save points. Each must leave the file
    // alone, since the blank account would otherwise replace the player's save.
    for (double now = 1; now < 60; now += 0.25) {
        engine::frame::RunFrame(0.25f, now);
        game().Tick_Slow();
    }
    EXPECT_EQ(ReadAll(game().pSaveFilePath()), file);
}
