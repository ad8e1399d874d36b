#pragma once
// What the server keeps between requests. Feature issues add their records here.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace devserver {

// Session tokens handed out at login; room joins must carry one.
class Sessions {
public:
    std::string Issue(std::int64_t playerId);
    std::optional<std::int64_t> Check(std::string_view token) const;
    void Revoke(std::string_view token);

private:
    std::map<std::string, std::int64_t, std::less<>> _tokens;
};

class State {
public:
    Sessions sessions;
};

}  // namespace devserver
