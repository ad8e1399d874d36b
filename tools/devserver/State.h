#pragma once
// What the server keeps between requests. Feature issues add their records here.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace devserver {

// Session tokens handed out at login; room joins must carry one.
class Sessions {
public:
    std::string Issue(std::int64_t playerId);
    std::optional<std::int64_t> Check(std::string_view token) const;
    void Revoke(std::string_view token);

    nlohmann::json Save() const { return _tokens; }
    void Restore(const nlohmann::json& saved) { saved.get_to(_tokens); }

private:
    std::map<std::string, std::int64_t, std::less<>> _tokens;
};

class State {
public:
    Sessions sessions;
    // The port the server is bound to on 127.0.0.1: what the channel service lists.
    unsigned short port = 0;
    // Where every account's draws start from (--seed), so a run can be repeated.
    std::uint64_t seed = 0;
    // The clock the weapon maker refills by, Unix seconds. A test may stop it and move
    // it on ("weapon_clock"), so how much the maker could make does not hang on timing.
    std::optional<double> stoppedClock;
    double MakerNow() const;
    // The server day's clock, Unix seconds; a test may stop and set it ("server_day").
    std::optional<double> stoppedDayClock;
};

}  // namespace devserver
