#pragma once
// The channel service's server list ("/servers") and its remote configuration ("/config").
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ReplyReader;

struct ChannelAPIServer {
    int32_t id = 0;
    int32_t server_id = 0;
    int32_t server_group = 0;
    std::string server_name;
    std::string ipaddress;  // scheme and host, e.g. "https://api.example"
    int32_t port = 0;
    int32_t is_test_server = 0;
    int32_t is_open = 0;
    int32_t is_new = 0;
};

struct ChannelLobbyServer {
    int32_t id = 0;
    int32_t server_id = 0;
    int32_t server_group = 0;
    std::string server_name;
    std::string ipaddress;
    int32_t port = 0;
    int32_t is_test_server = 0;
    int32_t is_open = 0;
};

struct ChannelServerGroup {
    int32_t server_group = 0;
    std::string group_name;
    int32_t is_open = 0;
};

struct ChannelConfig {
    int32_t id = 0;
    std::string name;
    std::string value;
};

class ChannelData {
public:
    // The "data" object of a "/servers" reply. Missing members keep their defaults
    // and unknown ones are ignored; a member of the wrong kind refuses the whole
    // reply (the reply error).
    static ChannelData Read(const ReplyReader& data);
    // The "data" array of a "/config" reply: {id, name, value} objects.
    static std::vector<ChannelConfig> ReadConfigs(const ReplyReader& reply);

    // The configuration holds `code` and its value, lower-cased, is "true".
    bool IsUse(std::string_view code) const;
    std::optional<std::string> GetConfigValue(std::string_view code) const;
    // Every API and lobby server's address is one of this machine (engine::net::IsLoopbackUrl).
    bool NamesOnlyLoopback() const;
    // The device's unique id is one of the "tester" pieces.
    bool IsTester_InChannel() const;
    // The same with "inapp_tester", which may also name the game-service player id
    // of a Google sign-in.
    bool IsInappTester_InChannel() const;

    std::map<std::string, std::string, std::less<>> _channel_configs;
    std::vector<ChannelServerGroup> server_groups;
    std::vector<ChannelAPIServer> api_servers;
    std::vector<ChannelLobbyServer> lobby_servers;
};
