// Any bytes as one feature's part of the local save, handed to its loader directly: the
// first byte picks the sync queue, the weapons or the abilities, the rest is the BSON
// document. A part is refused, or loaded and saved to a part that loads again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/base/Log.h"
#include "engine/data/Bson.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "state/SaveDocument.h"
#include "state/SyncData.h"
#include "state/SyncInfo.h"
#include "weapons/model/WeaponData.h"

namespace {

constexpr int32_t kVersion = 1;

template <class Data>
void RoundTrip(Data& feature, const engine::bson::Document& part) {
    if (!feature.Load(part, kVersion)) return;
    engine::bson::Document saved;
    feature.Save(saved);
    if (!feature.Load(saved, kVersion)) __builtin_trap();
}

void SyncRoundTrip(SyncData& sync, const engine::bson::Document& part) {
    auto json = save_document::ToJson(part);
    if (!json || !sync.Load(*json, kVersion)) return;
    engine::json::OrderedJson saved = engine::json::OrderedJson::object();
    sync.Save(saved);
    auto again = save_document::FromJson(saved, SyncInfo::WideSaveKeys());
    if (!again) __builtin_trap();
    auto back = save_document::ToJson(*again);
    if (!back || !sync.Load(*back, kVersion)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::SetConsoleLevel(engine::log::Level::Exception), true);
    (void)quiet;
    if (size < 1) return 0;
    auto part = engine::bson::Read(std::span<const uint8_t>(data + 1, size - 1));
    if (!part) return 0;
    auto& game = GameData::Instance();
    game.Init(true);
    switch (data[0] % 3) {
        case 0:
            SyncRoundTrip(game.pSyncData(), *part);
            break;
        case 1:
            RoundTrip(game.pWeaponData(), *part);
            break;
        default:
            RoundTrip(game.pAbilityData(), *part);
            break;
    }
    return 0;
}
