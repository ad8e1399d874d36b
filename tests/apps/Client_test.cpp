// Runs the built client executable as a user would.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

#include "core/BuildSettings.h"
#include "engine/base/World.h"
#include "engine/data/Bson.h"
#include "fixtures/CleanWorld.h"
#include "fixtures/ClientProcess.h"
#include "fixtures/DevServer.h"
#include "fixtures/SavedBoard.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "state/SyncData.h"
#include "tools/devserver/StateDb.h"

namespace {

using testing_support::ClientRun;

// Runs that need the game scene end once it has played a moment; the seconds are only a
// cap (generous: a loaded machine takes a while to reach the game), below the fixture's
// kill, so a run that never stopped there fails.
constexpr const char* kUntilGame = "--seconds 50 --after-game 0.5 --fps 240";
constexpr int kRunLimit = 75;  // seconds of wall time before the process is killed

class ClientExecutable : public testing_support::CleanWorld {
protected:
    ClientRun Client(const std::string& args) {
        return testing_support::RunClient(args, TempDir() / "data", kRunLimit);
    }
    // With environment settings of its own ("NAME='value'").
    ClientRun Client(const std::string& environment, const std::string& args) {
        return testing_support::RunClient(args, TempDir() / "data", kRunLimit, environment);
    }
    // The guest save a run left in `data`, loaded in this process as the client would.
    static GameData& LoadSave(const std::filesystem::path& data) {
        engine::world::SetDataFolder(data);
        GlobalData::Instance()._selectedServer = 1;
        GlobalData::Instance()._loginType = ELoginType::Guest;
        GameData& game = GameData::Instance();
        game.InitFilePath();
        game.Load();
        return game;
    }
};

TEST_F(ClientExecutable, RunsFramesAndStopsCleanly) {
    const ClientRun run = Client("--frames 5 --fps 120");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("client: start"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ran 5 frames"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("client: stop"), std::string::npos) << run.output;

    const ClientRun timed = Client("--seconds 0.2");
    EXPECT_EQ(timed.code, 0) << timed.output;
}

// A new account headless: the stand-in player plays the main tutorial through, the log
// naming each of its steps, and then goes on making, merging and equipping.
TEST_F(ClientExecutable, TheStandInPlayerPlaysThroughTheMainTrackAndOn) {
    const ClientRun run =
        testing_support::RunClient("--seconds 150 --after-game 40", TempDir() / "data", 180);
    ASSERT_EQ(run.code, 0) << run.output;
    size_t at = 0;
    for (int step = 1; step <= 8; ++step) {
        const std::string name = "tutorial: Main_Step_0" + std::to_string(step);
        at = run.output.find(name, at);
        ASSERT_NE(at, std::string::npos) << name << " missing:\n" << run.output;
    }
    const size_t idle = run.output.find("tutorial: Idle", at);
    ASSERT_NE(idle, std::string::npos) << run.output;
    for (const char* after :
         {"player: taps the anvil", "game: made ", "game: merged into ", "game: equipped "})
        EXPECT_NE(run.output.find(after, idle), std::string::npos) << after << " missing:\n" << run.output;
}

TEST_F(ClientExecutable, RefusesBadArgumentsWithExitCodeTwo) {
    const char* bad[] = {"--frames",
                         "--frames -1",
                         "--frames 3x",
                         "--seconds abc",
                         "--fps 0",
                         "--bogus",
                         "--offline --server http://127.0.0.1:9",
                         "--server http://127.0.0.1:9 --offline",
                         "--services 'signin.silent=maybe'"};
    for (const char* args : bad) {
        const ClientRun run = Client(args);
        EXPECT_EQ(run.code, 2) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("client:"), std::string::npos) << args << "\n" << run.output;
        EXPECT_EQ(run.output.find("client: start"), std::string::npos) << args;
    }
}

// The last line of the output: where the executable names why it failed.
std::string LastLine(const std::string& output) {
    std::string text = output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const auto cut = text.rfind('\n');
    return cut == std::string::npos ? text : text.substr(cut + 1);
}

TEST_F(ClientExecutable, ChecksServerAddressAndDurations) {
    struct Case {
        const char* args;
        int code;  // 2: refused before the start; 4: accepted, then no server answered
    };
    const Case cases[] = {
        {"--server http://localhost@127.0.0.2:9 --frames 3", 2},
        {"--server http://127.0.0.1.example --frames 3", 2},
        {"--server http://127.0.0.1.example:9 --frames 3", 2},
        {"--server https://127.0.0.1:9 --frames 3", 2},
        {"--server http://10.0.0.1:9 --frames 3", 2},
        {"--server http://[::2]:9 --frames 3", 2},
        {"--server http://127.0.0.1:0 --frames 3", 2},
        {"--server http://127.0.0.1:99999 --frames 3", 2},
        {"--server http://:9 --frames 3", 2},
        {"--server http://127.0.0.1:1 --seconds 3", 4},
        {"--server http://localhost:1/ --seconds 3", 4},
        {"--server http://127.0.0.2:1 --seconds 3", 4},
        {"--server http://[::1]:1 --seconds 3", 4},
        {"--seconds inf", 2},
        {"--seconds nan", 2},
        {"--seconds -1", 2},
        {"--after-game nan", 2},
        {"--after-game -1", 2},
        {"--after-game", 2},
        {"--frames 99999999999999999999", 2},
    };
    for (const Case& c : cases) {
        const ClientRun run = Client(c.args);
        EXPECT_EQ(run.code, c.code) << c.args << "\n" << run.output;
        if (c.code == 4) {
            EXPECT_NE(LastLine(run.output).find("client: failed: no answer from the channel service"),
                      std::string::npos)
                << c.args << "\n"
                << run.output;
            // The retry box is logged while the run waits on it, before the run ends.
            const auto box = run.output.find("message box: ");
            EXPECT_NE(box, std::string::npos) << c.args << "\n" << run.output;
            EXPECT_LT(box, run.output.find("client: ran")) << c.args << "\n" << run.output;
        }
    }
    // Huge durations are clamped, not overflowed into an at-once stop.
    for (const char* seconds : {"1e10", "1e300"}) {
        const ClientRun run = Client(std::string("--offline --frames 3 --seconds ") + seconds);
        EXPECT_EQ(run.code, 0) << seconds << "\n" << run.output;
        EXPECT_TRUE(run.Has("ran 3 frames")) << seconds << "\n" << run.output;
    }
}

TEST_F(ClientExecutable, MissingTableFileStopsWithItsName) {
    const char* bin = std::getenv("CLIENT_BINARY_DIR");
    ASSERT_NE(bin, nullptr);
    const auto root = TempDir() / "resources";
    std::filesystem::copy(std::filesystem::path(bin) / "resources", root,
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(std::filesystem::remove(root / "Tables" / "_102_normal_weapon.bytes"));
    const ClientRun run = Client("CLIENT_RESOURCE_DIR='" + root.string() + "'", "--seconds 2");
    EXPECT_EQ(run.code, 3) << run.output;
    EXPECT_NE(LastLine(run.output).find("Tables/_102_normal_weapon is missing"), std::string::npos)
        << run.output;
}

TEST_F(ClientExecutable, TimedExitDeliversTheLastLoginReport) {
    const ClientRun run = Client(kUntilGame);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_TRUE(run.Has("title: player")) << run.output;
    // The bundled devserver logs what it answered.
    EXPECT_TRUE(run.Has("/update_last_login_time -> 200")) << run.output;
}

namespace fs = std::filesystem;
namespace bson = engine::bson;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

TEST_F(ClientExecutable, ALastSaveThatCannotBeWrittenFailsTheRunNamingIt) {
    // The data folder is a file: nothing the run keeps can be written.
    const fs::path file = TempDir() / "not-a-folder";
    WriteText(file, "x");
    const ClientRun run = testing_support::RunClient("--seconds 2", file, 30);
    EXPECT_EQ(run.code, 9) << run.output;
    EXPECT_NE(LastLine(run.output).find("client: failed: the last save was not written"), std::string::npos)
        << run.output;
}

enum class Damage { Cut, Flipped, Folder, Fifo };
struct DamageCase {
    const char* file;
    Damage damage;
    // Kept aside as "<name>.damaged": the file itself, or the save a cut (but still
    // well-formed, so new) device id can no longer open.
    const char* aside;
};
const DamageCase kDamageCases[] = {
    {"save_1_3.dat", Damage::Cut, "save_1_3.dat"},
    {"save_1_3.dat", Damage::Flipped, "save_1_3.dat"},
    {"save_1_3.dat", Damage::Folder, "save_1_3.dat"},
    {"save_1_3.dat", Damage::Fifo, "save_1_3.dat"},
    {"save_pvp.dat", Damage::Cut, "save_pvp.dat"},
    {"save_pvp.dat", Damage::Flipped, "save_pvp.dat"},
    {"save_pvp.dat", Damage::Folder, "save_pvp.dat"},
    {"save_pvp.dat", Damage::Fifo, "save_pvp.dat"},
    {"device_id", Damage::Cut, "save_1_3.dat"},
    {"device_id", Damage::Flipped, "device_id"},
    {"device_id", Damage::Folder, "device_id"},
    {"device_id", Damage::Fifo, "device_id"},
    // The preferences keep their damaged file in place until their next save moves it.
    {"preferences.json", Damage::Cut, nullptr},
    {"preferences.json", Damage::Flipped, nullptr},
    {"preferences.json", Damage::Folder, nullptr},
    {"preferences.json", Damage::Fifo, nullptr},
};

// One damaged file per case, each a run of its own, so the cases can run side by side.
class DamagedFile : public ClientExecutable, public testing::WithParamInterface<DamageCase> {
protected:
    // A played folder, made once per test program: device id and save from a first run,
    // side save and preferences of our own.
    static const fs::path& Played() {
        static const fs::path played = [] {
            std::string pattern = (fs::temp_directory_path() / "client-played-XXXXXX").string();
            const char* made = ::mkdtemp(pattern.data());
            const fs::path dir = made ? fs::path(made) / "data" : fs::path();
            if (dir.empty()) return dir;
            const ClientRun first = testing_support::RunClient(kUntilGame, dir, kRunLimit);
            if (first.code != 0 || !fs::is_regular_file(dir / "save_1_3.dat")) {
                ADD_FAILURE() << "the first run did not leave a save\n" << first.output;
                return fs::path();
            }
            // An empty record list: the smallest BSON document the side save accepts.
            const std::string pvp("\x17\0\0\0\x04nor_records\0\x05\0\0\0\0\0", 23);
            WriteText(dir / "save_pvp.dat", pvp);
            WriteText(dir / "preferences.json", "{\"format\": 1, \"entries\": {}}\n");
            return dir;
        }();
        return played;
    }
    static void TearDownTestSuite() {
        if (!Played().empty()) fs::remove_all(Played().parent_path());
    }
};

TEST_P(DamagedFile, IsKeptAsideAndTheGameGoesOn) {
    const DamageCase& c = GetParam();
    const fs::path played = Played();
    ASSERT_FALSE(played.empty());
    const std::string name = std::string(c.file) + " " + std::to_string(static_cast<int>(c.damage));
    const fs::path data = TempDir() / "case";
    fs::copy(played, data, fs::copy_options::recursive);
    const fs::path file = data / c.file;
    std::string bytes = ReadText(file);
    switch (c.damage) {
        case Damage::Cut:
            WriteText(file, bytes.substr(0, bytes.size() / 3));
            break;
        case Damage::Flipped:
            bytes[0] = static_cast<char>(bytes[0] ^ 0x80);
            bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x80);
            WriteText(file, bytes);
            break;
        case Damage::Folder:
            fs::remove(file);
            fs::create_directory(file);
            break;
        case Damage::Fifo:
            fs::remove(file);
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << name;
            break;
    }
    const ClientRun run = testing_support::RunClient(kUntilGame, data, kRunLimit);
    EXPECT_EQ(run.code, 0) << name << "\n" << run.output;
    EXPECT_TRUE(run.Has("title: player")) << name << "\n" << run.output;
    const fs::path named = data / (c.aside ? c.aside : c.file);
    EXPECT_TRUE(run.Has(named.string())) << name << ": no line names the file\n" << run.output;
    fs::path aside = named;
    aside += ".damaged";
    if (c.aside) {
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside))) << name << "\n" << run.output;
    } else {
        EXPECT_TRUE(fs::exists(fs::symlink_status(file))) << name << "\n" << run.output;
    }
    // What was good stays good: a damaged side file or preferences cost only themselves,
    // and a save the new device id cannot open is kept aside, not written over.
    const std::string file_name = c.file;
    if (file_name == "save_pvp.dat" || file_name == "preferences.json") {
        EXPECT_TRUE(run.Has("title: save file loaded")) << name << "\n" << run.output;
    }
    if (file_name == "device_id") {
        EXPECT_EQ(ReadText(data / "save_1_3.dat.damaged"), ReadText(played / "save_1_3.dat")) << name;
    }
}

std::string DamageCaseName(const testing::TestParamInfo<DamageCase>& info) {
    static const char* const kDamages[] = {"Cut", "Flipped", "Folder", "Fifo"};
    std::string name = info.param.file;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name + "_" + kDamages[static_cast<int>(info.param.damage)];
}

INSTANTIATE_TEST_SUITE_P(EveryFileAndDamage, DamagedFile, testing::ValuesIn(kDamageCases), DamageCaseName);

TEST_F(ClientExecutable, ASecondRunContinuesTheAccountTheFirstEndedWith) {
    const fs::path data = TempDir() / "data";
    // Two seconds in the game: the play time the quit reports.
    const ClientRun first = Client("--seconds 50 --after-game 2.5 --fps 240");
    ASSERT_EQ(first.code, 0) << first.output;
    ASSERT_TRUE(first.Has("title: player 1001")) << first.output;

    // The bundled server kept the account, with the play time the timed exit reported,
    // in a database that is the player's alone.
    const fs::path database = data / "devserver.db";
    EXPECT_EQ(fs::status(database).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    auto stored = devserver::ReadStateDocument(database);
    ASSERT_TRUE(stored) << stored.error();
    nlohmann::json state = *stored;
    auto& accounts = state["accounts"]["accounts"];
    ASSERT_EQ(accounts.size(), 1u) << state.dump();
    auto& account = accounts[0];
    EXPECT_EQ(account["deviceId"], ReadText(data / "device_id").substr(0, 32));
    EXPECT_GE(account["playTime"].get<int>(), 2) << account.dump();
    EXPECT_TRUE(state["sessions"].contains(account["token"].get<std::string>())) << state.dump();

    // The clears the first run made but had not sent when it quit: its save keeps them,
    // and the next run sends them first, on top of what the server holds.
    GameData& game = LoadSave(data);
    ASSERT_TRUE(game.pIsLoaded()) << game.pSaveFilePath();
    int unsent = 0;
    for (const SyncInfo& batch : game.pSyncData().pSyncInfos())
        if (batch._syncID >= account["nextSyncId"].get<int64_t>()) unsent += batch._addStage;

    // What the account reached on the server since: the next run must start there.
    account["stage"] = 7;
    account["gem"] = 1234;
    account["gold"] = 56789;
    ASSERT_TRUE(devserver::ReplaceStateDocument(database, state));

    const ClientRun second = Client(kUntilGame);
    EXPECT_EQ(second.code, 0) << second.output;
    EXPECT_TRUE(second.Has("title: save file loaded")) << second.output;
    EXPECT_TRUE(second.Has("title: player 1001 \"")) << second.output;
    EXPECT_TRUE(second.Has("\" at stage " + std::to_string(7 + unsent) + ", gems 1234")) << second.output;
    // The half second in the game may pick up a drop or two.
    const auto gold =
        (*devserver::ReadStateDocument(database))["accounts"]["accounts"][0]["gold"].get<int64_t>();
    EXPECT_GE(gold, 56789);
    EXPECT_LT(gold, 56789 + 1000);

    // A damaged database is kept aside and the server starts empty; the client still plays.
    // The local saves go too: the progress the second run left unsent belongs to the account
    // the server lost, and the title would stop to ask the player what to do with it.
    WriteText(database, "SQLite format 3" + std::string(1, '\0') + std::string(200, 'x'));
    for (const auto& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().starts_with("save_")) fs::remove(entry.path());
    const ClientRun third = Client(kUntilGame);
    EXPECT_EQ(third.code, 0) << third.output;
    EXPECT_TRUE(third.Has("devserver.db is damaged")) << third.output;
    EXPECT_TRUE(fs::exists(data / "devserver.db.damaged"));
}

// An account past the main track: a young ego weapon in the only open slot, a weapon high
// on the ladder on the board, one pair lying closer than a drag must move before it counts
// (an earlier drop put one almost onto the other), and an empty anvil. The stand-in player
// still merges the pair, puts the board weapon in place of the ego weapon it outdoes in
// power, and opens the next slot for a second hero.
TEST_F(ClientExecutable, AfterTheMainTrackThePlayerMergesWhatTheBoardMergesAndGrowsItsParty) {
    const fs::path data = TempDir() / "data";
    const ClientRun first = Client(kUntilGame);
    ASSERT_EQ(first.code, 0) << first.output;
    const fs::path database = data / "devserver.db";
    auto stored = devserver::ReadStateDocument(database);
    ASSERT_TRUE(stored) << stored.error();
    nlohmann::json state = *stored;
    auto& features = state["accounts"]["accounts"][0]["features"];
    features["tutorial"]["main"] = -1;
    auto& weapon = features["weapon"];
    nlohmann::json normal = nlohmann::json::array();
    for (int index = 0; index < 12; ++index) normal.push_back(index == 1 ? 2 : index == 9 ? 1 : 0);
    weapon["normal"] = normal;
    weapon["ego"] = nlohmann::json::array({{{"ability_data_key_1", 0},
                                            {"ability_data_key_2", 0},
                                            {"consumed_soul", 0},
                                            {"equip_index", 0},
                                            {"gold_level", 1},
                                            {"id", 1},
                                            {"is_locked", false},
                                            {"reinforce", 0},
                                            {"skill_level", 1},
                                            {"soul_level", 0},
                                            {"weapon_key", 103101}}});
    weapon["next_ego_id"] = 2;
    weapon["maker"]["stock"] = 0;
    ASSERT_TRUE(devserver::ReplaceStateDocument(database, state));

    auto bytes = bson::Write(testing_support::SavedBoardAt("102002", {{100.0, 0.0}, {106.0, 6.0}}));
    ASSERT_TRUE(bytes) << bytes.error();
    WriteText(data / "save_weapons.dat", std::string(bytes->begin(), bytes->end()));

    const ClientRun second = Client("--seconds 50 --after-game 10 --fps 240");
    ASSERT_EQ(second.code, 0) << second.output;
    const size_t entered = second.output.find("game scene: entered");
    ASSERT_NE(entered, std::string::npos) << second.output;
    const size_t firstDeed = second.output.find("game: ", entered);
    ASSERT_NE(firstDeed, std::string::npos) << second.output;
    // The pair is all there is to merge (a lucky merge skips a step: Steel or Silver).
    EXPECT_TRUE(std::string_view(second.output).substr(firstDeed).starts_with("game: merged into "))
        << second.output;
    const size_t equipped = second.output.find("game: equipped Dragon Sword (9) in slot 0", firstDeed);
    ASSERT_NE(equipped, std::string::npos) << second.output;
    // With the anvil empty, the second slot is bought for its gems and filled.
    const size_t paid = second.output.find("player: taps the price box's gems", equipped);
    ASSERT_NE(paid, std::string::npos) << second.output;
    EXPECT_NE(second.output.find(" in slot 1", paid), std::string::npos) << second.output;
}

TEST_F(ClientExecutable, AStateFileOfTheEarlierFormIsTakenInOnceAndKeptAside) {
    const fs::path data = TempDir() / "data";
    const ClientRun first = Client(kUntilGame);
    ASSERT_EQ(first.code, 0) << first.output;
    auto stored = devserver::ReadStateDocument(data / "devserver.db");
    ASSERT_TRUE(stored) << stored.error();
    nlohmann::json state = *stored;
    state["accounts"]["accounts"][0]["gem"] = 4321;
    // The state file as the server wrote it before: sessions as token -> player.
    nlohmann::json sessions = nlohmann::json::object();
    for (const auto& [token, session] : state["sessions"].items()) sessions[token] = session["player"];
    state["sessions"] = sessions;
    state.erase("served");
    state.erase("aside");
    fs::remove(data / "devserver.db");
    WriteText(data / "devserver-state.json", state.dump());

    const ClientRun second = Client(kUntilGame);
    EXPECT_EQ(second.code, 0) << second.output;
    EXPECT_TRUE(second.Has(", gems 4321")) << second.output;
    EXPECT_FALSE(fs::exists(data / "devserver-state.json"));
    EXPECT_TRUE(fs::exists(data / "devserver-state.json.imported"));
    EXPECT_EQ((*devserver::ReadStateDocument(data / "devserver.db"))["accounts"]["accounts"][0]["gem"], 4321);
}

TEST_F(ClientExecutable, AFlushTheServerRefusesStopsTheStartBeforeTheDownload) {
    const fs::path data = TempDir() / "data";
    const ClientRun first = Client(kUntilGame);
    ASSERT_EQ(first.code, 0) << first.output;

    // Progress the server cannot take: more gold spent than the account has.
    GameData& game = LoadSave(data);
    ASSERT_TRUE(game.pIsLoaded()) << game.pSaveFilePath();
    game.SetPlayerID(1001);
    // The batch the server expects next, as the first run's login gave it.
    const auto state = devserver::ReadStateDocument(data / "devserver.db");
    ASSERT_TRUE(state) << state.error();
    game.pSyncData().ClearInfos((*state)["accounts"]["accounts"][0]["nextSyncId"].get<int64_t>());
    game.pSyncData().AddGold(-1'000'000);
    ASSERT_TRUE(game.Save());

    const ClientRun second = Client("--seconds 3 --fps 240");
    EXPECT_EQ(second.code, 6) << second.output;
    EXPECT_TRUE(second.Has("/sync_infos -> 200")) << second.output;
    EXPECT_FALSE(second.Has("/get_player")) << "the download would replace what the server has not taken";
    // The title asks whether to send the progress again; nobody answers headless.
    EXPECT_TRUE(second.Has("title: sync -")) << second.output;
    EXPECT_NE(LastLine(second.output).find("client: failed: the sync was not answered"), std::string::npos)
        << second.output;
}

TEST_F(ClientExecutable, ASignInElsewhereAfterTheTitleNamesTheRequestItCameWith) {
    // Every weapon download is answered 999: the game goes back to the title, whose
    // box nobody answers headless. The tables had loaded long before.
    auto passphrase = BuildSettings::RequireText("net.request_passphrase");
    auto iv = BuildSettings::RequireText("core.string_cipher.iv");
    ASSERT_TRUE(passphrase && iv);
    testing_support::DevServer server;
    ASSERT_TRUE(server.StartWithCipher(*passphrase, *iv, TempDir(), {"--fail", "/get_weapon=999"}))
        << server.Error();
    const ClientRun run = Client("--seconds 4 --fps 240 --server " + server.BaseUrl());
    EXPECT_EQ(run.code, 5) << run.output;
    EXPECT_TRUE(run.Has("back to the title: DuplicateLogin")) << run.output;
    EXPECT_NE(LastLine(run.output).find("client: failed: signed in elsewhere: /get_weapon was answered 999"),
              std::string::npos)
        << run.output;
}

TEST_F(ClientExecutable, TheCipherNeverLandsInTheDataFolder) {
    // Killed mid-run, as a crash would: nothing the devserver was handed stays behind.
    const char* bin = std::getenv("CLIENT_BINARY_DIR");
    ASSERT_NE(bin, nullptr);
    const fs::path data = TempDir() / "data";
    const std::string command = "CLIENT_DATA_DIR='" + data.string() + "' timeout -s KILL 2 '" +
                                (fs::path(bin) / "apps/client/client").string() +
                                "' --seconds 10 >/dev/null 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0);
    auto passphrase = BuildSettings::RequireText("net.request_passphrase");
    ASSERT_TRUE(passphrase);
    ASSERT_TRUE(fs::exists(data / "device_id"));
    for (const auto& entry : fs::directory_iterator(data)) {
        EXPECT_EQ(entry.path().filename().string().find("settings"), std::string::npos) << entry.path();
        if (entry.is_regular_file()) {
            EXPECT_EQ(ReadText(entry.path()).find(*passphrase), std::string::npos) << entry.path();
        }
    }
}

}  // namespace
