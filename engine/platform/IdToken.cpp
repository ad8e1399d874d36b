/*
 * Makes and checks tokens that bind a user id to its issuer, and holds the signing key in one
 * process-wide string.
 */
#include "engine/platform/IdToken.h"

#include "engine/data/Crypto.h"

namespace engine::services {

namespace {
std::string& Key() {
    static std::string key;
    return key;
}
}  // namespace

std::string IdToken(std::string_view key, std::string_view issuer, std::string_view userId) {
    if (key.empty() || userId.empty()) return {};
    // Issuer "social" with user "42" signs "social:42", so the same user id under another issuer
    // gets a different token.
    const std::string claim = std::string(issuer) + ":" + std::string(userId);
    return crypto::ToHex(crypto::HmacSha256(crypto::AsBytes(key), crypto::AsBytes(claim)));
}

bool IsIdTokenFor(std::string_view token, std::string_view key, std::string_view issuer,
                  std::string_view userId) {
    const std::string expected = IdToken(key, issuer, userId);
    // Without the emptiness test, an empty token would match the empty result that a missing key
    // or user id gives.
    return !expected.empty() && crypto::ConstantTimeEqual(token, expected);
}

void SetIdTokenKey(std::string key) {
    Key() = std::move(key);
}

const std::string& IdTokenKey() {
    return Key();
}

}  // namespace engine::services
