#include "state/ChannelData.h"

#include "engine/base/Text.h"
#include "engine/platform/Device.h"
#include "engine/platform/SignIn.h"
#include "state/GlobalData.h"

using engine::json::Json;

namespace {

// Reads `key` into `out` when present; a present member of the wrong kind fails.
template <class T>
engine::Status Optional(const Json& obj, std::string_view key, T& out) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return engine::Ok{};
    auto v = engine::json::As<T>(*it, "\"" + std::string(key) + "\"");
    if (!v) return engine::Status::Fail(v.error());
    out = std::move(v).value();
    return engine::Ok{};
}

template <class T, class ReadOne>
engine::Status ReadArray(const Json& data, std::string_view key, std::vector<T>& out, ReadOne readOne) {
    auto it = data.find(key);
    if (it == data.end() || it->is_null()) return engine::Ok{};
    if (!it->is_array()) return engine::Status::Fail("\"" + std::string(key) + "\" must be an array");
    std::vector<T> items;
    for (const auto& element : *it) {
        if (!element.is_object())
            return engine::Status::Fail("\"" + std::string(key) + "\" holds a non-object");
        T item;
        if (auto st = readOne(element, item); !st) return st;
        items.push_back(std::move(item));
    }
    out = std::move(items);
    return engine::Ok{};
}

engine::Status All(std::initializer_list<engine::Status> steps) {
    for (const auto& s : steps)
        if (!s) return s;
    return engine::Ok{};
}

// Pieces between ";", "," and line breaks; empty pieces kept, nothing trimmed.
std::vector<std::string> Pieces(std::string_view text) {
    std::vector<std::string> out;
    std::string piece;
    for (char c : text) {
        if (c == ';' || c == ',' || c == '\n' || c == '\r') {
            out.push_back(std::move(piece));
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    out.push_back(std::move(piece));
    return out;
}

}  // namespace

engine::Result<ChannelData> ChannelData::FromJson(const Json& data) {
    using R = engine::Result<ChannelData>;
    if (!data.is_object()) return R::Fail("channel data must be an object");
    ChannelData d;
    auto st = All({
        ReadArray(data, "server_groups", d.server_groups,
                  [](const Json& j, ChannelServerGroup& g) {
                      return All({Optional(j, "server_group", g.server_group),
                                  Optional(j, "group_name", g.group_name),
                                  Optional(j, "is_open", g.is_open)});
                  }),
        ReadArray(data, "api_servers", d.api_servers,
                  [](const Json& j, ChannelAPIServer& s) {
                      return All({Optional(j, "id", s.id), Optional(j, "server_id", s.server_id),
                                  Optional(j, "server_group", s.server_group),
                                  Optional(j, "server_name", s.server_name),
                                  Optional(j, "ipaddress", s.ipaddress), Optional(j, "port", s.port),
                                  Optional(j, "is_test_server", s.is_test_server),
                                  Optional(j, "is_open", s.is_open), Optional(j, "is_new", s.is_new)});
                  }),
        ReadArray(data, "lobby_servers", d.lobby_servers,
                  [](const Json& j, ChannelLobbyServer& s) {
                      return All({Optional(j, "id", s.id), Optional(j, "server_id", s.server_id),
                                  Optional(j, "server_group", s.server_group),
                                  Optional(j, "server_name", s.server_name),
                                  Optional(j, "ipaddress", s.ipaddress), Optional(j, "port", s.port),
                                  Optional(j, "is_test_server", s.is_test_server),
                                  Optional(j, "is_open", s.is_open)});
                  }),
    });
    if (!st) return R::Fail("channel data: " + st.error());
    return d;
}

engine::Result<std::vector<ChannelConfig>> ChannelData::ConfigsFromJson(const Json& data) {
    using R = engine::Result<std::vector<ChannelConfig>>;
    if (!data.is_array()) return R::Fail("channel config must be an array");
    std::vector<ChannelConfig> out;
    for (const auto& j : data) {
        if (!j.is_object()) return R::Fail("channel config holds a non-object");
        ChannelConfig c;
        if (auto st =
                All({Optional(j, "id", c.id), Optional(j, "name", c.name), Optional(j, "value", c.value)});
            !st)
            return R::Fail("channel config: " + st.error());
        out.push_back(std::move(c));
    }
    return out;
}

bool ChannelData::IsUse(std::string_view code) const {
    auto v = GetConfigValue(code);
    return v && engine::text::ToLowerInvariant(*v) == "true";
}

std::optional<std::string> ChannelData::GetConfigValue(std::string_view code) const {
    auto it = _channel_configs.find(code);
    if (it == _channel_configs.end()) return std::nullopt;
    return it->second;
}

bool ChannelData::IsTester_InChannel() const {
    auto list = GetConfigValue("tester");
    if (!list) return false;
    const std::string& device = engine::Device::UniqueId();
    for (const auto& piece : Pieces(*list))
        if (piece == device) return true;
    return false;
}

bool ChannelData::IsInappTester_InChannel() const {
    auto list = GetConfigValue("inapp_tester");
    if (!list) return false;
    const std::string& device = engine::Device::UniqueId();
    const bool google =
        engine::services::SignIn::IsSignedIn() && GlobalData::Instance().pLoginType() == ELoginType::Google;
    const std::string& player = engine::services::SignIn::UserId();
    for (const auto& piece : Pieces(*list)) {
        if (piece == device) return true;
        if (google && !player.empty() && piece == player) return true;
    }
    return false;
}
