#pragma once
// Ciphers, digest, Base64 and a cryptographic random source on OpenSSL.
// Decoders refuse bad input with a message and never throw. The cipher calls
// may run on any thread; each thread keeps its own cipher contexts.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace engine::crypto {

using Bytes = std::vector<std::uint8_t>;

// AES-256 in CBC mode with PKCS7 padding: a 32-byte key and a 16-byte IV.
Result<Bytes> Aes256CbcEncrypt(std::span<const std::uint8_t> key32, std::span<const std::uint8_t> iv16,
                               std::span<const std::uint8_t> plain);
Result<Bytes> Aes256CbcDecrypt(std::span<const std::uint8_t> key32, std::span<const std::uint8_t> iv16,
                               std::span<const std::uint8_t> cipher);
// The same into a buffer of the caller's (at least the cipher text's size, left
// uninitialised by the caller if it likes); gives the plain length. On a fault
// the buffer's content is unspecified.
Result<std::size_t> Aes256CbcDecryptInto(std::span<const std::uint8_t> key32,
                                         std::span<const std::uint8_t> iv16,
                                         std::span<const std::uint8_t> cipher, std::span<std::uint8_t> out);

// Triple DES (EDE) in CBC mode with PKCS7 padding. A 16-byte key is the two-key
// form (K3 = K1); 24 bytes give three keys. Weak and semi-weak DES sub-keys and
// keys that collapse to single DES (K1 = K2 or K2 = K3) are refused.
Result<Bytes> TripleDesCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv8,
                                  std::span<const std::uint8_t> plain);
Result<Bytes> TripleDesCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv8,
                                  std::span<const std::uint8_t> cipher);

Bytes Sha384(std::span<const std::uint8_t> data);
inline Bytes Sha384(std::string_view text);

// HMAC-SHA256 of data under key: 32 bytes.
Bytes HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data);
// Equal lengths and bytes, in a time that does not depend on where they differ.
bool ConstantTimeEqual(std::string_view a, std::string_view b);

// Standard alphabet with '=' padding; decoding accepts nothing else (no whitespace).
std::string Base64Encode(std::span<const std::uint8_t> data);
inline std::string Base64Encode(std::string_view text);
Result<Bytes> Base64Decode(std::string_view text);

// Bytes from the operating system's cryptographic generator.
Bytes RandomBytes(std::size_t n);
// Lower-case hex, two digits a byte.
std::string ToHex(std::span<const std::uint8_t> bytes);
// n random bytes as hex (2n digits): ids and tokens.
std::string RandomHex(std::size_t n);

// Views text as bytes and back, for the calls above.
inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string ToText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes Sha384(std::string_view text) {
    return Sha384(AsBytes(text));
}
inline std::string Base64Encode(std::string_view text) {
    return Base64Encode(AsBytes(text));
}

}  // namespace engine::crypto
