// Any bytes as the decrypted local save: the BSON document and every feature's load
// (the cipher and its three-copy check would refuse nearly every mutation before it).
// A document is refused (and saving allowed) or loaded; a loaded one saves again to a
// file that loads.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "state/GameData.h"

constexpr const char* kDeviceId = "f0220000000000000000000000000001";

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The device id (part of every save) lives in a data folder of the fuzzer's own,
    // fixed so that the seed saves (made on that id) get past the device check.
    const auto folder = std::filesystem::temp_directory_path() / "fuzz_save_loader";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "device_id", std::ios::trunc) << kDeviceId << "\n";
    engine::world::SetDataFolder(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::SetConsoleLevel(engine::log::Level::Exception), true);
    (void)quiet;
    auto& game = GameData::Instance();
    game.Init(true);
    const bool loaded = game.LoadDocument(std::span<const uint8_t>(data, size));
    if (!game.pIsAbleToSave()) __builtin_trap();
    if (loaded) {
        auto again = game.GetSaveData();
        if (!again) __builtin_trap();
        game.Init(true);
        if (!game.Load(again)) __builtin_trap();
    }
    return 0;
}
