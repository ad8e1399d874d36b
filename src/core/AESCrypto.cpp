/*
 * Turns a key text into a key and IV, and wraps the engine's cipher so that its errors reach the
 * caller as results. The same text gives the same entity each time, so two sides need to share
 * only the text.
 */
#include "core/AESCrypto.h"

#include "engine/base/Text.h"
#include "engine/data/Crypto.h"

AESEntity AESCrypto::GenerateKey(std::string_view keyText) {
    std::vector<uint8_t> ascii;
    ascii.reserve(keyText.size());
    // Works on UTF-16 units: "é" becomes one question mark, a character needing a surrogate pair
    // two. Replacing UTF-8 bytes instead would change the keys of such texts.
    for (char16_t unit : engine::text::ToUtf16(keyText))
        ascii.push_back(unit < 0x80 ? static_cast<uint8_t>(unit) : static_cast<uint8_t>('?'));
    const auto digest = engine::crypto::Sha384(std::span<const uint8_t>(ascii));
    AESEntity entity;
    entity.Key.assign(digest.begin(), digest.begin() + 32);
    entity.IV.assign(digest.begin() + 32, digest.begin() + 48);
    return entity;
}

engine::Result<std::optional<AESCrypto::Bytes>> AESCrypto::AESEncrypt(std::span<const uint8_t> plain,
                                                                      const AESEntity& entity) {
    using R = engine::Result<std::optional<Bytes>>;
    // An empty input is a success without a value, so callers must check both the result and the
    // optional.
    if (plain.empty()) return R(std::nullopt);
    auto out = engine::crypto::Aes256CbcEncrypt(entity.Key, entity.IV, plain);
    if (!out.ok()) return R::Fail(out.error());
    return R(std::optional<Bytes>(std::move(out).value()));
}

engine::Result<std::optional<AESCrypto::Bytes>> AESCrypto::AESDecrypt(std::span<const uint8_t> cipher,
                                                                      const AESEntity& entity) {
    using R = engine::Result<std::optional<Bytes>>;
    if (cipher.empty()) return R(std::nullopt);
    auto out = engine::crypto::Aes256CbcDecrypt(entity.Key, entity.IV, cipher);
    if (!out.ok()) return R::Fail(out.error());
    return R(std::optional<Bytes>(std::move(out).value()));
}

std::string AESCrypto::GenerateKeyStr() {
    // Key texts are secrets: letters come from the cryptographic source, drawn
    // without modulo bias (a byte below 234 picks one of 26 letters evenly).
    std::string text;
    text.reserve(32);
    while (text.size() < 32) {
        for (uint8_t b : engine::crypto::RandomBytes(64)) {
            if (text.size() == 32) break;
            const uint8_t pick = b >> 1;  // 0..127; the low bit picks the case
            if (pick >= 104) continue;    // 104 = 4 * 26
            const char base = (b & 1) ? 'A' : 'a';
            // Byte 55 gives pick 27 and an odd low bit, so 27 % 26 = 1 makes it "B".
            text.push_back(static_cast<char>(base + pick % 26));
        }
    }
    return text;
}
