#include "guild/BlockedUserInChat.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/data/Bson.h"
#include "engine/platform/AtomicFile.h"
#include "state/GlobalData.h"

void BlockedUserInChat::Init() {
    _filePath = engine::world::DataFolder().string() + "/save_blockedUsers.dat";
    _lists.clear();
    std::error_code ec;
    if (std::filesystem::exists(_filePath, ec)) {
        std::ifstream in(_filePath, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto doc = engine::bson::Read(bytes);
        if (!doc) {
            engine::log::Error(doc.error());
        } else {
            for (const auto& [server, value] : *doc) {
                const auto* names = value.If<engine::bson::Array>();
                if (!names) continue;
                std::vector<std::string> list;
                for (const auto& n : *names)
                    if (const auto* s = n.If<std::string>()) list.push_back(*s);
                try {
                    _lists[std::stoi(server)] = std::move(list);
                } catch (const std::exception&) {
                }
            }
        }
    }
    if (const auto& channel = GlobalData::Instance()._channel_data)
        for (const auto& server : channel->api_servers) _lists.try_emplace(server.server_id);
}

void BlockedUserInChat::Save() const {
    engine::bson::Document doc;
    for (const auto& [server, names] : _lists) {
        engine::bson::Array list;
        for (const auto& n : names) list.emplace_back(n);
        doc.Set(std::to_string(server), std::move(list));
    }
    auto bytes = engine::bson::Write(doc);
    if (!bytes) {
        engine::log::Error(bytes.error());
        return;
    }
    auto st = engine::platform::WriteFileAtomically(
        _filePath, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!st) engine::log::Error(st.error());
}
