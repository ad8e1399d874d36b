#include "engine/data/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"

namespace engine::crypto {
namespace {

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

struct CipherFree {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};

struct MdFree {
    void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};

// Fetched once: an implicit fetch on every call costs more than a small message's cipher work.
const EVP_CIPHER* Aes256Cbc() {
    static const std::unique_ptr<EVP_CIPHER, CipherFree> cipher(
        EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr));
    return cipher.get();
}
const EVP_MD* Sha384Md() {
    static const std::unique_ptr<EVP_MD, MdFree> md(EVP_MD_fetch(nullptr, "SHA384", nullptr));
    return md.get();
}
const EVP_CIPHER* DesEde3Cbc() {
    static const std::unique_ptr<EVP_CIPHER, CipherFree> cipher(
        EVP_CIPHER_fetch(nullptr, "DES-EDE3-CBC", nullptr));
    return cipher.get();
}

std::string OpenSslError() {
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown error";
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    return buffer;
}

// One context per cipher and thread, kept with the key it was set up for: a
// fresh context and key schedule per call cost as much as a small message's
// cipher work. A context is reused only on the thread that made it.
class CachedContext {
public:
    ~CachedContext() { OPENSSL_cleanse(_key.data(), _key.size()); }

    // The context ready for a new message under key and IV, or none.
    EVP_CIPHER_CTX* Begin(const EVP_CIPHER* cipher, const std::uint8_t* key, size_t keySize,
                          const std::uint8_t* iv, bool encrypt) {
        if (!_ctx) _ctx.reset(EVP_CIPHER_CTX_new());
        if (!_ctx) return nullptr;
        const bool sameKey = _ready && _cipher == cipher && _encrypt == encrypt && _keySize == keySize &&
                             CRYPTO_memcmp(_key.data(), key, keySize) == 0;
        // Same key: only the IV is set again, the key schedule stays.
        if (EVP_CipherInit_ex2(_ctx.get(), sameKey ? nullptr : cipher, sameKey ? nullptr : key, iv,
                               encrypt ? 1 : 0, nullptr) != 1) {
            _ready = false;
            return nullptr;
        }
        if (!sameKey) {
            _cipher = cipher;
            _encrypt = encrypt;
            _keySize = keySize;
            std::memcpy(_key.data(), key, keySize);
            _ready = true;
        }
        return _ctx.get();
    }
    // After a failed pass the context's state is unknown: set it up in full next time.
    void Forget() { _ready = false; }

private:
    CtxPtr _ctx;
    const EVP_CIPHER* _cipher = nullptr;
    bool _encrypt = false;
    bool _ready = false;
    size_t _keySize = 0;
    std::array<std::uint8_t, 32> _key{};
};

CachedContext& ContextFor(const EVP_CIPHER* cipher) {
    thread_local CachedContext aes;
    thread_local CachedContext des;
    return cipher == Aes256Cbc() ? aes : des;
}

// AES-256-CBC decryption on one context per thread that is set up once per key
// and never again for a new IV: with padding off, a pass leaves the context
// chained on the last cipher block, so the next message decrypts under that
// block instead of its IV, and only its first block is set right afterwards
// (in CBC a block's plain text is its decryption XOR the block before). The
// padding is then checked here. This spares the per-message set-up and final
// call that cost a small message a tenth of its cipher work.
class AesDecryptor {
public:
    ~AesDecryptor() {
        OPENSSL_cleanse(_key.data(), _key.size());
        OPENSSL_cleanse(_chain.data(), _chain.size());
    }

    // `input` is whole blocks, not empty; `out` holds as many bytes (it may be the input itself).
    Result<size_t> Run(const std::uint8_t* key, const std::uint8_t* iv, std::span<const std::uint8_t> input,
                       std::uint8_t* out) {
        if (!_ctx) _ctx.reset(EVP_CIPHER_CTX_new());
        if (!_ctx) return Fault();
        if (!_ready || CRYPTO_memcmp(_key.data(), key, _key.size()) != 0) {
            _ready = false;
            if (EVP_DecryptInit_ex2(_ctx.get(), Aes256Cbc(), key, iv, nullptr) != 1 ||
                EVP_CIPHER_CTX_set_padding(_ctx.get(), 0) != 1)
                return Fault();
            std::memcpy(_key.data(), key, _key.size());
            std::memcpy(_chain.data(), iv, kBlock);
            _ready = true;
        }
        // The last cipher block chains the next message; in place it is overwritten.
        std::array<std::uint8_t, kBlock> last;
        std::memcpy(last.data(), input.data() + input.size() - kBlock, kBlock);
        int written = 0;
        if (EVP_DecryptUpdate(_ctx.get(), out, &written, input.data(), static_cast<int>(input.size())) != 1 ||
            static_cast<size_t>(written) != input.size()) {
            _ready = false;
            return Fault();
        }
        for (size_t i = 0; i < kBlock; ++i) out[i] ^= static_cast<std::uint8_t>(_chain[i] ^ iv[i]);
        _chain = last;
        // PKCS7: the last byte n (1 to 16) says how many bytes of n end the plain text.
        const std::uint8_t pad = out[input.size() - 1];
        bool good = pad >= 1 && pad <= kBlock;
        for (size_t i = 1; good && i <= pad; ++i) good = out[input.size() - i] == pad;
        if (!good) return Result<size_t>::Fail("AES-256-CBC: bad padding (wrong key or damaged data)");
        return input.size() - pad;
    }

private:
    static constexpr size_t kBlock = 16;
    Result<size_t> Fault() { return Result<size_t>::Fail("AES-256-CBC: " + OpenSslError()); }

    CtxPtr _ctx;
    bool _ready = false;
    std::array<std::uint8_t, 32> _key{};
    std::array<std::uint8_t, kBlock> _chain{};  // the block the context chains from
};

Result<size_t> AesDecryptInto(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                              std::span<const std::uint8_t> cipher, std::uint8_t* out) {
    thread_local AesDecryptor decryptor;
    return decryptor.Run(key.data(), iv.data(), cipher, out);
}

// Checks the input of one CBC pass and gives the cipher's block size.
Result<size_t> CheckCbcInput(const char* name, const EVP_CIPHER* cipher, std::span<const std::uint8_t> input,
                             bool encrypt) {
    if (cipher == nullptr) return Result<size_t>::Fail(std::string(name) + ": cipher not available");
    const size_t block = static_cast<size_t>(EVP_CIPHER_get_block_size(cipher));
    if (!encrypt && (input.empty() || input.size() % block != 0)) {
        return Result<size_t>::Fail(std::string(name) + ": cipher text of " + std::to_string(input.size()) +
                                    " bytes is not a whole number of " + std::to_string(block) +
                                    "-byte blocks");
    }
    if (input.size() > static_cast<size_t>(INT_MAX) - block) {
        return Result<size_t>::Fail(std::string(name) + ": input too large");
    }
    return block;
}

// One pass of a block cipher in CBC mode with PKCS7 padding into `out`, which
// holds at least the input and one block more when encrypting. The caller has
// checked key and IV sizes for the cipher and the input with CheckCbcInput.
Result<size_t> RunCbcInto(const char* name, const EVP_CIPHER* cipher, std::span<const std::uint8_t> key,
                          const std::uint8_t* iv, std::span<const std::uint8_t> input, std::uint8_t* out,
                          bool encrypt) {
    CachedContext& cached = ContextFor(cipher);
    EVP_CIPHER_CTX* ctx = cached.Begin(cipher, key.data(), key.size(), iv, encrypt);
    if (!ctx) return Result<size_t>::Fail(std::string(name) + ": " + OpenSslError());
    int written = 0;
    if (EVP_CipherUpdate(ctx, out, &written, input.data(), static_cast<int>(input.size())) != 1) {
        cached.Forget();
        return Result<size_t>::Fail(std::string(name) + ": " + OpenSslError());
    }
    int last = 0;
    if (EVP_CipherFinal_ex(ctx, out + written, &last) != 1) {
        ERR_clear_error();
        cached.Forget();
        if (!encrypt)
            return Result<size_t>::Fail(std::string(name) + ": bad padding (wrong key or damaged data)");
        return Result<size_t>::Fail(std::string(name) + ": encryption failed");
    }
    return static_cast<size_t>(written) + static_cast<size_t>(last);
}

Result<Bytes> RunCbc(const char* name, const EVP_CIPHER* cipher, std::span<const std::uint8_t> key,
                     const std::uint8_t* iv, std::span<const std::uint8_t> input, bool encrypt) {
    auto block = CheckCbcInput(name, cipher, input, encrypt);
    if (!block.ok()) return Result<Bytes>::Fail(block.error());
    Bytes out(input.size() + (encrypt ? *block : 0));
    auto size = RunCbcInto(name, cipher, key, iv, input, out.data(), encrypt);
    if (!size.ok()) return Result<Bytes>::Fail(size.error());
    out.resize(*size);
    return out;
}

Status CheckAesSizes(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
    if (key.size() != 32)
        return Status::Fail("AES-256-CBC: key must be 32 bytes, got " + std::to_string(key.size()));
    if (iv.size() != 16)
        return Status::Fail("AES-256-CBC: IV must be 16 bytes, got " + std::to_string(iv.size()));
    return Ok{};
}

Result<Bytes> Aes(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                  std::span<const std::uint8_t> input, bool encrypt) {
    if (auto sizes = CheckAesSizes(key, iv); !sizes.ok()) return Result<Bytes>::Fail(sizes.error());
    if (encrypt) return RunCbc("AES-256-CBC", Aes256Cbc(), key, iv.data(), input, true);
    auto block = CheckCbcInput("AES-256-CBC", Aes256Cbc(), input, false);
    if (!block.ok()) return Result<Bytes>::Fail(block.error());
    // Zero-filled, which for a large message costs less than copying the input in to decrypt in place.
    Bytes out(input.size());
    auto size = AesDecryptInto(key, iv, input, out.data());
    if (!size.ok()) return Result<Bytes>::Fail(size.error());
    out.resize(*size);
    return out;
}

using DesKey = std::array<std::uint8_t, 8>;

// The four weak and twelve semi-weak DES keys, in odd parity.
constexpr std::array<DesKey, 16> kWeakDesKeys = {{
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01},
    {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE},
    {0x1F, 0x1F, 0x1F, 0x1F, 0x0E, 0x0E, 0x0E, 0x0E},
    {0xE0, 0xE0, 0xE0, 0xE0, 0xF1, 0xF1, 0xF1, 0xF1},
    {0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE},
    {0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01},
    {0x1F, 0xE0, 0x1F, 0xE0, 0x0E, 0xF1, 0x0E, 0xF1},
    {0xE0, 0x1F, 0xE0, 0x1F, 0xF1, 0x0E, 0xF1, 0x0E},
    {0x01, 0xE0, 0x01, 0xE0, 0x01, 0xF1, 0x01, 0xF1},
    {0xE0, 0x01, 0xE0, 0x01, 0xF1, 0x01, 0xF1, 0x01},
    {0x1F, 0xFE, 0x1F, 0xFE, 0x0E, 0xFE, 0x0E, 0xFE},
    {0xFE, 0x1F, 0xFE, 0x1F, 0xFE, 0x0E, 0xFE, 0x0E},
    {0x01, 0x1F, 0x01, 0x1F, 0x01, 0x0E, 0x01, 0x0E},
    {0x1F, 0x01, 0x1F, 0x01, 0x0E, 0x01, 0x0E, 0x01},
    {0xE0, 0xFE, 0xE0, 0xFE, 0xF1, 0xFE, 0xF1, 0xFE},
    {0xFE, 0xE0, 0xFE, 0xE0, 0xFE, 0xF1, 0xFE, 0xF1},
}};

// DES ignores the low (parity) bit of every key byte, so keys are compared without it.
bool SameDesKey(const std::uint8_t* a, const std::uint8_t* b) {
    for (int i = 0; i < 8; ++i) {
        if ((a[i] & 0xFE) != (b[i] & 0xFE)) return false;
    }
    return true;
}

bool IsWeakDesKey(const std::uint8_t* key) {
    return std::any_of(kWeakDesKeys.begin(), kWeakDesKeys.end(),
                       [key](const DesKey& weak) { return SameDesKey(key, weak.data()); });
}

Result<Bytes> TripleDes(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                        std::span<const std::uint8_t> input, bool encrypt) {
    const char* name = "TripleDES-CBC";
    if (key.size() != 16 && key.size() != 24) {
        return Result<Bytes>::Fail(std::string(name) + ": key must be 16 or 24 bytes, got " +
                                   std::to_string(key.size()));
    }
    if (iv.size() != 8) {
        return Result<Bytes>::Fail(std::string(name) + ": IV must be 8 bytes, got " +
                                   std::to_string(iv.size()));
    }
    std::array<std::uint8_t, 24> full{};
    std::memcpy(full.data(), key.data(), key.size());
    if (key.size() == 16) std::memcpy(full.data() + 16, key.data(), 8);
    const std::uint8_t* k1 = full.data();
    const std::uint8_t* k2 = full.data() + 8;
    const std::uint8_t* k3 = full.data() + 16;
    for (int i = 0; i < 3; ++i) {
        if (IsWeakDesKey(full.data() + 8 * i)) {
            return Result<Bytes>::Fail(std::string(name) + ": sub-key " + std::to_string(i + 1) +
                                       " is a weak or semi-weak DES key");
        }
    }
    // E(K3, D(K2, E(K1, x))) is single DES when adjacent keys cancel.
    if (SameDesKey(k1, k2) || SameDesKey(k2, k3)) {
        return Result<Bytes>::Fail(std::string(name) + ": key degenerates to single DES (repeated sub-key)");
    }
    Result<Bytes> out = RunCbc(name, DesEde3Cbc(), full, iv.data(), input, encrypt);
    OPENSSL_cleanse(full.data(), full.size());
    return out;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr std::array<std::int8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

Result<Bytes> Aes256CbcEncrypt(std::span<const std::uint8_t> key32, std::span<const std::uint8_t> iv16,
                               std::span<const std::uint8_t> plain) {
    return Aes(key32, iv16, plain, true);
}

Result<Bytes> Aes256CbcDecrypt(std::span<const std::uint8_t> key32, std::span<const std::uint8_t> iv16,
                               std::span<const std::uint8_t> cipher) {
    return Aes(key32, iv16, cipher, false);
}

Result<size_t> Aes256CbcDecryptInto(std::span<const std::uint8_t> key32, std::span<const std::uint8_t> iv16,
                                    std::span<const std::uint8_t> cipher, std::span<std::uint8_t> out) {
    if (auto sizes = CheckAesSizes(key32, iv16); !sizes.ok()) return Result<size_t>::Fail(sizes.error());
    if (auto checked = CheckCbcInput("AES-256-CBC", Aes256Cbc(), cipher, false); !checked.ok())
        return checked;
    if (out.size() < cipher.size())
        return Result<size_t>::Fail("AES-256-CBC: output of " + std::to_string(out.size()) +
                                    " bytes is shorter than the cipher text");
    return AesDecryptInto(key32, iv16, cipher, out.data());
}

Result<Bytes> TripleDesCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv8,
                                  std::span<const std::uint8_t> plain) {
    return TripleDes(key, iv8, plain, true);
}

Result<Bytes> TripleDesCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv8,
                                  std::span<const std::uint8_t> cipher) {
    return TripleDes(key, iv8, cipher, false);
}

Bytes Sha384(std::span<const std::uint8_t> data) {
    Bytes digest(48);
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &size, Sha384Md(), nullptr) != 1 || size != 48) {
        // Only an OpenSSL set-up fault gets here; an all-zero digest never matches a real one.
        log::Error("SHA-384 failed: " + OpenSslError());
        std::fill(digest.begin(), digest.end(), 0);
    }
    return digest;
}

Bytes HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
    Bytes mac(32);
    unsigned int size = 0;
    static const std::uint8_t kNoKey = 0;
    if (HMAC(EVP_sha256(), key.empty() ? &kNoKey : key.data(), static_cast<int>(key.size()), data.data(),
             data.size(), mac.data(), &size) == nullptr ||
        size != 32) {
        log::Error("HMAC-SHA256 failed: " + OpenSslError());
        std::fill(mac.begin(), mac.end(), 0);
    }
    return mac;
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

std::string RandomHex(std::size_t n) {
    return ToHex(RandomBytes(n));
}

bool ConstantTimeEqual(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0);
}

std::string Base64Encode(std::span<const std::uint8_t> data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const std::uint32_t n =
            (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const size_t rest = data.size() - i;
    if (rest == 1) {
        const std::uint32_t n = std::uint32_t{data[i]} << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t n = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

Result<Bytes> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return Result<Bytes>::Fail("Base64: length " + std::to_string(text.size()) +
                                   " is not a multiple of 4");
    }
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = (text[text.size() - 2] == '=') ? 2 : 1;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    const size_t dataChars = text.size() - padding;
    std::uint32_t acc = 0;
    for (size_t i = 0; i < dataChars; ++i) {
        const std::int8_t v = kDecode[static_cast<unsigned char>(text[i])];
        if (v < 0) {
            if (text[i] == '=')
                return Result<Bytes>::Fail("Base64: padding at position " + std::to_string(i));
            return Result<Bytes>::Fail("Base64: invalid character at position " + std::to_string(i));
        }
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        if (i % 4 == 3) {
            out.push_back(static_cast<std::uint8_t>(acc >> 16));
            out.push_back(static_cast<std::uint8_t>(acc >> 8));
            out.push_back(static_cast<std::uint8_t>(acc));
            acc = 0;
        }
    }
    if (padding == 2) {
        out.push_back(static_cast<std::uint8_t>(acc >> 4));
    } else if (padding == 1) {
        out.push_back(static_cast<std::uint8_t>(acc >> 10));
        out.push_back(static_cast<std::uint8_t>(acc >> 2));
    }
    return out;
}

Bytes RandomBytes(std::size_t n) {
    Bytes out(n);
    size_t done = 0;
    while (done < n) {
        const int chunk = static_cast<int>(std::min<size_t>(n - done, 1 << 20));
        if (RAND_bytes(out.data() + done, chunk) != 1) break;
        done += static_cast<size_t>(chunk);
    }
    // Fall back to the kernel's generator if OpenSSL's could not be seeded.
    while (done < n) {
        const ssize_t got = getrandom(out.data() + done, n - done, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            log::Error("RandomBytes: no cryptographic random source available");
            std::abort();
        }
        done += static_cast<size_t>(got);
    }
    return out;
}

}  // namespace engine::crypto
