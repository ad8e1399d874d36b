// The channel service: "/servers" lists this server itself as the one open API
// server (at the address the request reached it on), "/config" the remote
// configuration. Tests change configuration values with the plain route
// "/__channel_config" (name=...&value=..., or reset=1) or the control actions
// action=channel_config&key=K&value=V and action=tester&device_id=D[&remove=1].
#include <map>

#include "Accounts.h"
#include "FeatureRecords.h"
#include "State.h"

namespace devserver {

namespace {

using Config = std::vector<std::pair<std::string, std::string>>;

// The suffixes of the notice and maintenance texts, one per language.
constexpr const char* kLanguages[] = {"ko", "en", "jp", "de", "chs", "cht", "vn",
                                      "th", "ru", "it", "fr", "es",  "pt"};

// Builds a new list on each call, so the first use of a server and a reset start from the same
// values. The order matters, because "/config" numbers entries by position: the 11 fixed ones come
// first, then two for each of the 13 languages, 37 in all.
Config DefaultConfig() {
    Config config = {
        {"maintenance", "false"},
        {"version_aos", "40"},
        {"version_ios", "40"},
        {"marketurl_aos", "market://details?id=local.devserver"},
        {"marketurl_ios", "itms-apps://local.devserver"},
        {"notice_to", "2099-12-31 23:59:59"},
        {"tester", ""},
        {"inapp_tester", ""},
        {"use_inapp", "false"},
        {"use_coupon_aos", "true"},
        {"aos_ad_1", "none"},
    };
    for (const char* language : kLanguages) {
        config.emplace_back(std::string("notice_") + language, "");
        config.emplace_back(std::string("maintenance_msg_") + language, "The server is under maintenance.");
    }
    return config;
}

// Overwrites in place, so a changed entry keeps its position and with it its id in "/config". An
// unknown name is no error: it is appended, which lets a test add settings that the defaults lack.
// Names stay unique as long as writes go through here.
void SetValue(Config& config, const std::string& name, const std::string& value) {
    for (auto& [n, v] : config)
        if (n == name) {
            v = value;
            return;
        }
    config.emplace_back(name, value);
}

// Keeps one configuration per State, keyed by its address and held in memory for the life of the
// process. The returned reference stays valid while other servers are added, since std::map does
// not move its elements.
Config& ConfigOf(State& state) {
    static std::map<State*, Config> perServer;
    auto [it, made] = perServer.try_emplace(&state);
    // Only a newly inserted entry gets the defaults; filling it on every call would throw away the
    // changes made by tests.
    if (made) it->second = DefaultConfig();
    return it->second;
}

}  // namespace

// Gives other handlers a copy of the current value. An unknown name yields nullopt, which differs
// from a known but empty one: "tester" starts as an empty string.
std::optional<std::string> ChannelConfigValue(State& state, const std::string& name) {
    for (const auto& [n, v] : ConfigOf(state))
        if (n == name) return v;
    return std::nullopt;
}

namespace {

// The address the server is bound to, never the request's Host header: a client
// must not be sent to whatever host a request names.
std::pair<std::string, int> HostOf(const Call& call) {
    return {"127.0.0.1", call.state.port};
}

// Both requests carry the device, protocol version and platform.
std::optional<Reply> CheckForm(const Call& call) {
    // Only the presence of the fields is tested, not their values, and the reply names the first
    // one missing.
    for (const char* name : {"device_id", "version", "os"})
        if (!engine::net::FindField(call.form, name))
            return Reply::Error(400, std::string("form needs \"") + name + "\"");
    return std::nullopt;
}

Reply Servers(Call& call) {
    if (auto refused = CheckForm(call)) return std::move(*refused);
    auto [host, port] = HostOf(call);
    Json groups = Json::array();
    groups.push_back(Json{{"server_group", 1}, {"group_name", "Local"}, {"is_open", 1}});
    Json api = Json::array();
    api.push_back(Json{{"id", 1},
                       {"server_id", 1},
                       {"server_group", 1},
                       {"server_name", "Local 1"},
                       {"ipaddress", "http://" + host},
                       {"port", port},
                       {"is_test_server", 0},
                       {"is_open", 1},
                       {"is_new", 1}});
    // The second API entry shares the address and port of the first and differs in being marked
    // closed, so the list also holds a server that is not open.
    api.push_back(Json{{"id", 2},
                       {"server_id", 2},
                       {"server_group", 1},
                       {"server_name", "Closed"},
                       {"ipaddress", "http://" + host},
                       {"port", port},
                       {"is_test_server", 0},
                       {"is_open", 0},
                       {"is_new", 0}});
    // The lobby entry points at the same host and port as the API entries, but with the WebSocket
    // scheme.
    Json lobby = Json::array();
    lobby.push_back(Json{{"id", 1},
                         {"server_id", 1},
                         {"server_group", 1},
                         {"server_name", "Lobby 1"},
                         {"ipaddress", "ws://" + host},
                         {"port", port},
                         {"is_test_server", 0},
                         {"is_open", 1}});
    Json data = Json::object();
    data["server_groups"] = std::move(groups);
    data["api_servers"] = std::move(api);
    data["lobby_servers"] = std::move(lobby);
    Json body = Json::object();
    body["data"] = std::move(data);
    return Reply::Ok(std::move(body));
}

Reply ChannelConfig(Call& call) {
    if (auto refused = CheckForm(call)) return std::move(*refused);
    Json data = Json::array();
    // Ids are positions counted from 1, not stored: with the defaults "version_aos" is 2 and
    // "notice_ko" is 12, and the first name a test adds becomes 38.
    int id = 1;
    for (const auto& [name, value] : ConfigOf(call.state))
        data.push_back(Json{{"id", id++}, {"name", name}, {"value", value}});
    Json body = Json::object();
    body["data"] = std::move(data);
    return Reply::Ok(std::move(body));
}

Reply SetChannelConfig(Call& call) {
    Config& config = ConfigOf(call.state);
    // A reset wins over any name and value sent with it. A "reset" other than "1" is ignored and
    // the request is handled as an ordinary change.
    if (const std::string* reset = engine::net::FindField(call.form, "reset"); reset && *reset == "1") {
        // Assigns into the stored configuration through the reference, so added names and the
        // tester list go too.
        config = DefaultConfig();
        return StatusReply(1);
    }
    const std::string* name = engine::net::FindField(call.form, "name");
    const std::string* value = engine::net::FindField(call.form, "value");
    // The value must be present but may be empty, so that a text can be cleared.
    if (!name || name->empty() || !value) return Reply::Error(400, "needs \"name\" and \"value\"");
    SetValue(config, *name, *value);
    return StatusReply(1);
}

// Makes the same change as the plain route, but takes the name from "key" and has no reset.
Reply ConfigControl(State& state, const engine::net::FormFields& form) {
    const std::string* key = engine::net::FindField(form, "key");
    const std::string* value = engine::net::FindField(form, "value");
    if (!key || key->empty() || !value)
        return Reply::Error(400, "channel_config needs \"key\" and \"value\"");
    SetValue(ConfigOf(state), *key, *value);
    return StatusReply(1);
}

// Adds the device to the "tester" list (",", as the client splits it), or takes it out.
Reply TesterControl(State& state, const engine::net::FormFields& form) {
    const std::string* device = engine::net::FindField(form, "device_id");
    if (!device || device->empty()) return Reply::Error(400, "tester needs \"device_id\"");
    // An id such as "a,b" would be read back as two devices, and a later removal of "a,b" would
    // match neither.
    if (device->find_first_of(",;\r\n") != std::string::npos)
        return Reply::Error(400, "a device id cannot hold a list separator");
    const std::string* remove = engine::net::FindField(form, "remove");
    const bool removing = remove && *remove == "1";
    Config& config = ConfigOf(state);
    std::string list;
    for (const auto& [n, v] : config)
        if (n == "tester") list = v;
    std::vector<std::string> devices;
    std::string piece;
    // The extra comma ends the last piece, which would otherwise be lost.
    for (char c : list + ",") {
        if (c == ',' || c == ';' || c == '\n' || c == '\r') {
            // The device itself is dropped in both modes, so adding it twice leaves one entry,
            // moved to the end: adding A to "A;B" keeps B and stores "B,A". Removing a device that
            // is not listed is harmless.
            if (!piece.empty() && piece != *device) devices.push_back(piece);
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    if (!removing) devices.push_back(*device);
    std::string joined;
    for (const auto& d : devices) joined += (joined.empty() ? "" : ",") + d;
    // Removing the last device stores an empty string; the entry itself stays in the
    // configuration.
    SetValue(config, "tester", joined);
    return StatusReply(1);
}

// The constructors of these objects tie the routes and actions to their handlers during static
// initialization; nothing else in the file refers to them.
Registration servers{Registration::Plain{}, "/servers", &Servers};
Registration config{Registration::Plain{}, "/config", &ChannelConfig};
Registration setConfig{Registration::Plain{}, "/__channel_config", &SetChannelConfig};
ControlAction configControl{"channel_config", &ConfigControl};
ControlAction testerControl{"tester", &TesterControl};

}  // namespace

}  // namespace devserver
