#pragma once
// The id token a sign-in stand-in hands out with its user id: HMAC-SHA256, in hex, of
// "<issuer>:<user id>" under the sign-in key. The server double holds the same key and
// takes a user id only with its token, as a real server checks the service's signature.
#include <string>
#include <string_view>

namespace engine::services {

inline constexpr std::string_view kGameServiceIssuer = "gameservice";
inline constexpr std::string_view kSocialIssuer = "social";
// The request field that carries the token beside "gameservice_playerid".
inline constexpr const char* kIdTokenField = "gameservice_idtoken";
// The build setting the key is kept in, read by the application and the server double.
inline constexpr std::string_view kIdTokenKeySetting = "services.signin.token_key";

// Empty when the key or the user id is empty: nothing is proven then.
std::string IdToken(std::string_view key, std::string_view issuer, std::string_view userId);
bool IsIdTokenFor(std::string_view token, std::string_view key, std::string_view issuer,
                  std::string_view userId);

// The key the stand-ins sign with; the application sets it from its settings at start.
// A setting, not world state: a world reset keeps it.
void SetIdTokenKey(std::string key);
const std::string& IdTokenKey();

}  // namespace engine::services
