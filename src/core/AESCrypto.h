#pragma once
// AES-256-CBC with PKCS7 padding over whole byte arrays, keyed by a key text: the
// key and IV are the SHA-384 digest of the text's ASCII bytes (first 32, last 16).
// No state and no keys of its own: every caller brings its key text.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

class AESEntity {
public:
    std::vector<uint8_t> Key;  // 32 bytes when derived; lengths are checked by the cipher only
    std::vector<uint8_t> IV;   // 16 bytes when derived
};

class AESCrypto {
public:
    using Bytes = std::vector<uint8_t>;

    // Any text, also an empty one. Characters outside ASCII count as "?".
    static AESEntity GenerateKey(std::string_view keyText);

    // None for an empty input; an error (never partial output) for a bad key or IV
    // length, a cipher text that is not whole blocks, or bad padding.
    static engine::Result<std::optional<Bytes>> AESEncrypt(std::span<const uint8_t> plain,
                                                           const AESEntity& entity);
    static engine::Result<std::optional<Bytes>> AESDecrypt(std::span<const uint8_t> cipher,
                                                           const AESEntity& entity);

    // A new key text of 32 ASCII letters of either case, for the tooling.
    static std::string GenerateKeyStr();
};
