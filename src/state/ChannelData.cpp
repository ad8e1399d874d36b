/*
 * Turns the channel service's replies into server lists and configuration entries, and answers
 * questions about them. `Read` fills only the server lists and `ReadConfigs` only returns entries,
 * so `_channel_configs` must be filled by the caller; until then `IsUse` and both tester checks
 * answer false.
 */
#include "state/ChannelData.h"

#include "engine/base/Text.h"
#include "engine/net/Http.h"
#include "engine/platform/Device.h"
#include "engine/platform/SignIn.h"
#include "net/ReplyReader.h"
#include "state/GlobalData.h"

namespace {

// Pieces between ";", "," and line breaks; empty pieces kept, nothing trimmed.
std::vector<std::string> Pieces(std::string_view text) {
    // "a;;b" gives "a", "" and "b"; a "\r\n" leaves an empty piece between its two characters, and
    // an empty text gives one empty piece.
    std::vector<std::string> out;
    std::string piece;
    for (char c : text) {
        if (c == ';' || c == ',' || c == '\n' || c == '\r') {
            out.push_back(std::move(piece));
            // A moved-from string has no guaranteed content, so it is cleared before being filled
            // again.
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    out.push_back(std::move(piece));
    return out;
}

// The members game servers and lobby servers share; each may be absent.
template <class Server>
Server ReadServer(const ReplyReader& j) {
    Server s;
    s.id = j.Get<int32_t>("id", 0);
    s.server_id = j.Get<int32_t>("server_id", 0);
    s.server_group = j.Get<int32_t>("server_group", 0);
    s.server_name = j.Get("server_name", "");
    s.ipaddress = j.Get("ipaddress", "");
    s.port = j.Get<int32_t>("port", 0);
    s.is_test_server = j.Get<int32_t>("is_test_server", 0);
    s.is_open = j.Get<int32_t>("is_open", 0);
    return s;
}

}  // namespace

// Missing members keep their defaults; unknown ones are ignored.
ChannelData ChannelData::Read(const ReplyReader& data) {
    ChannelData d;
    auto list = [&](const char* key, auto readOne) {
        // An absent list becomes an empty vector, whose type is taken from what `readOne` returns.
        auto items = data.OptionalItems(key, readOne);
        return items ? std::move(*items) : typename decltype(items)::value_type{};
    };
    d.server_groups = list("server_groups", [](const ReplyReader& j) {
        return ChannelServerGroup{j.Get<int32_t>("server_group", 0), j.Get("group_name", ""),
                                  j.Get<int32_t>("is_open", 0)};
    });
    d.api_servers = list("api_servers", [](const ReplyReader& j) {
        auto server = ReadServer<ChannelAPIServer>(j);
        // Only API servers have this member, so it is read here and not in the shared
        // `ReadServer`.
        server.is_new = j.Get<int32_t>("is_new", 0);
        return server;
    });
    d.lobby_servers = list("lobby_servers", ReadServer<ChannelLobbyServer>);
    return d;
}

std::vector<ChannelConfig> ChannelData::ReadConfigs(const ReplyReader& reply) {
    return reply.Items("data", [](const ReplyReader& j) {
        return ChannelConfig{j.Get<int32_t>("id", 0), j.Get("name", ""), j.Get("value", "")};
    });
}

// With both lists empty the answer is true, so it does not show that there is any server.
bool ChannelData::NamesOnlyLoopback() const {
    for (const auto& s : api_servers)
        if (!engine::net::IsLoopbackUrl(s.ipaddress)) return false;
    for (const auto& s : lobby_servers)
        if (!engine::net::IsLoopbackUrl(s.ipaddress)) return false;
    return true;
}

bool ChannelData::IsUse(std::string_view code) const {
    auto v = GetConfigValue(code);
    // "True" and "TRUE" count; "1" or " true" does not.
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
    // The match is exact: in "id1, id2" the second piece keeps its leading space and does not
    // match the device "id2".
    for (const auto& piece : Pieces(*list))
        if (piece == device) return true;
    return false;
}

bool ChannelData::IsInappTester_InChannel() const {
    auto list = GetConfigValue("inapp_tester");
    if (!list) return false;
    const std::string& device = engine::Device::UniqueId();
    // The player id counts only while signed in and with Google as the login type; the device id
    // counts regardless.
    const bool google =
        engine::services::SignIn::IsSignedIn() && GlobalData::Instance().pLoginType() == ELoginType::Google;
    const std::string& player = engine::services::SignIn::UserId();
    for (const auto& piece : Pieces(*list)) {
        if (piece == device) return true;
        // A list such as "a;" holds an empty piece, which an empty player id would otherwise
        // match.
        if (google && !player.empty() && piece == player) return true;
    }
    return false;
}
