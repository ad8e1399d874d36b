#include "pvp/PVPData.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/data/Bson.h"
#include "engine/platform/AtomicFile.h"

std::string PVPData::SaveFilePath() {
    return engine::world::DataFolder().string() + "/save_pvp.dat";
}

void PVPData::Load() {
    const std::string path = SaveFilePath();
    // A damaged side file costs only its own records: it is kept aside, never thrown
    // out into the main save's load.
    auto keepAside = [&path](const std::string& why) {
        auto moved = engine::platform::MoveAside(path);
        engine::log::Error("pvp save: " + why + "; " +
                           (moved ? "kept as " + moved->string() : moved.error()) + "; starting without it");
    };
    auto read = engine::platform::ReadRegularFile(path);
    if (!read) return keepAside(read.error());
    if (!*read) return;
    const std::string& text = **read;
    auto doc = engine::bson::Read(std::vector<uint8_t>(text.begin(), text.end()));
    if (!doc) return keepAside(doc.error());
    auto list = engine::bson::Get<engine::bson::Array>(*doc, "nor_records");
    if (!list) return keepAside(list.error());
    std::vector<std::string> records;
    for (const auto& v : **list) {
        if (!v.If<engine::bson::Document>()) return keepAside("nor_records: an entry is not a record");
        records.emplace_back("{}");
    }
    _norInfo._battleRecords = std::move(records);
    _loadedFromFile = true;
}

void PVPData::Save() const {
    engine::bson::Document doc;
    engine::bson::Array list;
    for (size_t i = 0; i < _norInfo._battleRecords.size(); ++i) list.emplace_back(engine::bson::Document{});
    doc.Set("nor_records", std::move(list));
    auto bytes = engine::bson::Write(doc);
    if (!bytes) {
        engine::log::Error(bytes.error());
        return;
    }
    auto st = engine::platform::WriteFileAtomically(
        SaveFilePath(), std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!st) engine::log::Error(st.error());
}

void PVPData::DelSaveFile() {
    std::error_code ec;
    std::filesystem::remove(SaveFilePath(), ec);
}
