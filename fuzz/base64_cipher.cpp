// Any text as Base64, its bytes as AES-256-CBC and triple-DES cipher text: refused
// with a message, or plain text that encrypts back to the same cipher text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/data/Crypto.h"

namespace {

namespace crypto = engine::crypto;

const crypto::Bytes kAesKey(32, 0x2A);
const crypto::Bytes kAesIv(16, 0x11);
const crypto::Bytes kDesKey = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                               0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
const crypto::Bytes kDesIv = {0x12, 0x34, 0x56, 0x78, 0x90, 0xAB, 0xCD, 0xEF};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto decoded = crypto::Base64Decode(text);
    if (!decoded.ok()) {
        if (decoded.error().empty()) __builtin_trap();
        return 0;
    }
    if (auto back = crypto::Base64Decode(crypto::Base64Encode(*decoded)); !back.ok() || *back != *decoded) {
        __builtin_trap();
    }
    const crypto::Bytes& bytes = *decoded;

    if (auto plain = crypto::Aes256CbcDecrypt(kAesKey, kAesIv, bytes); plain.ok()) {
        auto cipher = crypto::Aes256CbcEncrypt(kAesKey, kAesIv, *plain);
        if (!cipher.ok() || *cipher != bytes) __builtin_trap();
    }
    if (auto plain = crypto::TripleDesCbcDecrypt(kDesKey, kDesIv, bytes); plain.ok()) {
        auto cipher = crypto::TripleDesCbcEncrypt(kDesKey, kDesIv, *plain);
        if (!cipher.ok() || *cipher != bytes) __builtin_trap();
    }
    // The bytes as a key: sizes and weak keys are refused, never crash.
    (void)crypto::TripleDesCbcDecrypt(bytes, kDesIv, crypto::Bytes(8, 0));
    (void)crypto::Aes256CbcDecrypt(bytes, kAesIv, crypto::Bytes(16, 0));
    return 0;
}
