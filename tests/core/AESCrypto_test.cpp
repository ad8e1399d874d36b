/*
 * Checks key derivation, encryption and decryption against values produced by the openssl tool.
 * Each test turns a key text into an AESEntity, whose 32-byte Key and 16-byte IV are cut from one
 * SHA-384 digest, and hands that entity to the cipher calls. Results have two layers: ok() tells
 * success from failure, and has_value() then tells real bytes from the none given for empty input,
 * so ok() is asserted before the result is opened.
 */
#include "core/AESCrypto.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Reads two digits per byte, so "b5df" gives 0xB5 and 0xDF. Testing i + 1 < size() drops an odd
// last digit and, unlike size() - 1, cannot wrap around on an empty text.
std::vector<uint8_t> Hex(std::string_view hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}
std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Computed with the openssl command line:
//   printf '%s' "$KEYTEXT" | openssl dgst -sha384
//   printf '%s' "$PLAIN" | openssl enc -aes-256-cbc -K <key> -iv <iv>
constexpr std::string_view kKeyText = "TestKeyTextOnlyForTheAesHelperAb";
// kKey is the first 32 bytes and kIv the last 16 bytes of the 48-byte digest of kKeyText.
constexpr std::string_view kKey = "9093ab03ce529ef787ac40e612a3b4263a47d95bb19bf4a3a71e48a38b421ec0";
constexpr std::string_view kIv = "b5dff38a1aec40030fa8ab3918fdc336";

TEST(AESCrypto, KeyTextGivesTheDigestSplitIntoKeyAndIv) {
    const AESEntity entity = AESCrypto::GenerateKey(kKeyText);
    EXPECT_EQ(entity.Key, Hex(kKey));
    EXPECT_EQ(entity.IV, Hex(kIv));
    // Characters outside ASCII count as "?", one per UTF-16 unit (the emoji is two).
    const AESEntity wide = AESCrypto::GenerateKey("k한y\xF0\x9F\x98\x80");
    const auto digest =
        Hex("a89971904412da5d2b5e882f75f10b13d5d482b3e40e1a7873fa1f583427ed27"
            "ea866cefce5242361702d18ac31a66fb");
    EXPECT_EQ(wide.Key, std::vector<uint8_t>(digest.begin(), digest.begin() + 32));
    EXPECT_EQ(wide.IV, std::vector<uint8_t>(digest.begin() + 32, digest.end()));
    // An empty key text is hashed like any other, so the key still has its full length.
    EXPECT_EQ(AESCrypto::GenerateKey("").Key.size(), 32u);
}

TEST(AESCrypto, EncryptsLikeOpenSsl) {
    const AESEntity entity = AESCrypto::GenerateKey(kKeyText);
    // Padding adds at least one byte. The texts of 1 and 11 bytes therefore fill one 16-byte
    // block, while the text of 16 bytes, already a whole block, grows to 32.
    struct Case {
        std::string_view plain;
        std::string_view cipher;
    } cases[] = {
        {"x", "844ad68988c9981080267e3e7389dfdf"},
        {"table bytes", "989d61ca9bdd6c45fec8d57fb4b3a987"},
        {"0123456789abcdef", "ae699f25eecc3f2d73ad9c4de42e3815607f77faefaa955b8a432627a12fe2e1"},
    };
    for (const auto& c : cases) {
        auto cipher = AESCrypto::AESEncrypt(Bytes(c.plain), entity);
        ASSERT_TRUE(cipher.ok()) << cipher.error();
        ASSERT_TRUE(cipher->has_value());
        // The first star opens the result, the second the optional inside it.
        EXPECT_EQ(**cipher, Hex(c.cipher)) << c.plain;
        auto plain = AESCrypto::AESDecrypt(**cipher, entity);
        ASSERT_TRUE(plain.ok()) << plain.error();
        EXPECT_EQ(**plain, Bytes(c.plain));
    }
}

TEST(AESCrypto, EmptyInputGivesNoneAndFaultsGiveErrors) {
    const AESEntity entity = AESCrypto::GenerateKey(kKeyText);
    auto none = AESCrypto::AESEncrypt({}, entity);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->has_value());
    auto noneBack = AESCrypto::AESDecrypt({}, entity);
    ASSERT_TRUE(noneBack.ok());
    EXPECT_FALSE(noneBack->has_value());

    const auto cipher = Hex("989d61ca9bdd6c45fec8d57fb4b3a987");
    // Another key text: bad padding as a rule; never the plain text.
    auto other = AESCrypto::AESDecrypt(cipher, AESCrypto::GenerateKey("TestKeyTextOnlyForTheAesHelperAc"));
    // A wrong key can by chance leave padding that looks valid, so success is accepted as long as
    // the bytes differ.
    EXPECT_TRUE(!other.ok() || **other != Bytes("table bytes"));
    // Not whole blocks.
    EXPECT_FALSE(
        AESCrypto::AESDecrypt(std::vector<uint8_t>(cipher.begin(), cipher.begin() + 15), entity).ok());
    // Lengths made by hand reach the cipher and fail there.
    AESEntity shortKey = entity;
    // Sixteen bytes would fit AES-128, but the call must fail rather than switch to the shorter
    // key size.
    shortKey.Key.resize(16);
    EXPECT_FALSE(AESCrypto::AESEncrypt(Bytes("x"), shortKey).ok());
    AESEntity longIv = entity;
    longIv.IV.push_back(0);
    EXPECT_FALSE(AESCrypto::AESDecrypt(cipher, longIv).ok());
}

TEST(AESCrypto, KeyTextsAreThirtyTwoLettersAndDiffer) {
    const std::string a = AESCrypto::GenerateKeyStr();
    ASSERT_EQ(a.size(), 32u);
    for (char ch : a) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(ch))) << a;
    EXPECT_NE(a, AESCrypto::GenerateKeyStr());
}

}  // namespace
