#include "State.h"

#include <chrono>

#include "engine/data/Crypto.h"

namespace devserver {

std::string Sessions::Issue(std::int64_t playerId) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (auto b : engine::crypto::RandomBytes(24)) {
        token.push_back(kHex[b >> 4]);
        token.push_back(kHex[b & 15]);
    }
    _tokens[token] = playerId;
    return token;
}

std::optional<std::int64_t> Sessions::Check(std::string_view token) const {
    if (token.empty()) return std::nullopt;
    auto it = _tokens.find(token);
    if (it == _tokens.end()) return std::nullopt;
    return it->second;
}

double State::MakerNow() const {
    if (stoppedClock) return *stoppedClock;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void Sessions::Revoke(std::string_view token) {
    if (auto it = _tokens.find(token); it != _tokens.end()) _tokens.erase(it);
}

}  // namespace devserver
