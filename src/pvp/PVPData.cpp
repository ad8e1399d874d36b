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
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto doc = engine::bson::Read(bytes);
    if (!doc) {
        engine::log::Error(doc.error());
        return;
    }
    auto list = engine::bson::Get<engine::bson::Array>(*doc, "nor_records");
    if (!list) {
        engine::log::Error(list.error());
        return;
    }
    std::vector<std::string> records;
    for (const auto& v : **list) {
        if (!v.If<engine::bson::Document>()) {
            engine::log::Error("nor_records: an entry is not a record");
            return;
        }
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
