/*
 * Checks the AES and Triple DES ciphers, SHA-384, Base64 and random bytes against published
 * values, round trips and refused input. The cipher tests encrypt first and decrypt the result,
 * then change the key, IV, length or last byte to see which error comes back. Cipher contexts
 * survive from one call to the next, so several tests run calls in a chosen order to show that
 * earlier ones leave no trace. Most tests use fixed keys and messages, because whether a wrong key
 * or damaged text yields bad padding depends on the bytes involved.
 */
#include "engine/data/Crypto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::crypto::Bytes;
namespace crypto = engine::crypto;

// Turns two hex digits at a time into one byte, so "0f10" gives 15 and 16. A single digit left at
// the end is ignored, and std::stoi throws if a pair does not start with a hex digit.
Bytes Hex(std::string_view hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

// NIST SP 800-38A, F.2.5 (CBC-AES256), plus the PKCS7 block the openssl command line appends.
TEST(Aes256Cbc, MatchesNistVectorAndRoundTrips) {
    const Bytes key = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const Bytes iv = Hex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain =
        Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
            "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    // The plain text fills exactly two blocks, yet the cipher text has three: PKCS7 always pads,
    // and a full last block gets another one of sixteen 0x10 bytes. The third line here is that
    // block encrypted.
    const Bytes expected =
        Hex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
            "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"
            "3f461796d6b0d6b2e0c2a72b4d80e644");
    auto cipher = crypto::Aes256CbcEncrypt(key, iv, plain);
    ASSERT_TRUE(cipher.ok()) << cipher.error();
    EXPECT_EQ(*cipher, expected);
    auto back = crypto::Aes256CbcDecrypt(key, iv, *cipher);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, plain);

    // Empty plain text still yields one padding block.
    auto empty = crypto::Aes256CbcEncrypt(key, iv, Bytes{});
    ASSERT_TRUE(empty.ok());
    // The block holds nothing but padding, so decrypting it must give back an empty message and
    // not an error.
    EXPECT_EQ(empty->size(), 16u);
    auto emptyBack = crypto::Aes256CbcDecrypt(key, iv, *empty);
    ASSERT_TRUE(emptyBack.ok());
    EXPECT_TRUE(emptyBack->empty());
}

// Reference values from `openssl enc -des-ede-cbc` (two-key) and `-des-ede3-cbc`.
TEST(TripleDesCbc, MatchesOpensslCommandLine) {
    const Bytes iv = Hex("1234567890abcdef");
    struct Case {
        const char* key;
        std::string plain;
        const char* cipher;
    };
    // A 16-byte key selects the two-key form and a 24-byte key the three-key form. With 8-byte
    // blocks, the 43 letters of the first text are padded to 48 bytes, the empty text to 8, and
    // the full block "12345678" to 16.
    const Case cases[] = {
        {"0123456789abcdeffedcba9876543210", "The quick brown fox jumps over the lazy dog",
         "c90ebacc272c238c7ae45e5e2e41d2607279f6da65693c7a97ce2e875eaccdaeca3878b8136631c33a11ec1ef5225bbe"},
        {"0123456789abcdeffedcba9876543210", "", "018642bd9dcfcad0"},
        {"0123456789abcdeffedcba987654321089abcdef01234567", "12345678", "88f27f8859a4e204de56d062c4ff9724"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + std::string(" / ") + c.plain);
        auto cipher = crypto::TripleDesCbcEncrypt(Hex(c.key), iv, crypto::AsBytes(c.plain));
        ASSERT_TRUE(cipher.ok()) << cipher.error();
        EXPECT_EQ(*cipher, Hex(c.cipher));
        auto back = crypto::TripleDesCbcDecrypt(Hex(c.key), iv, *cipher);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(crypto::ToText(*back), c.plain);
    }
}

TEST(TripleDesCbc, RefusesWeakAndDegenerateKeys) {
    const Bytes iv = Hex("1234567890abcdef");
    struct Case {
        const char* key;
        const char* error;
    };
    // Triple DES encrypts with K1, decrypts with K2 and encrypts with K3. If K1 equals K2, or K2
    // equals K3, two steps cancel out and a single DES step remains, so those keys are refused. K1
    // equal to K3 cancels nothing as long as K2 differs.
    const Case cases[] = {
        {"0101010101010101fedcba9876543210", "sub-key 1 is a weak"},
        // Parity bits do not count: 0x00.. is the weak key 0x01.. with other parity.
        {"0123456789abcdef0000000000000000", "sub-key 2 is a weak"},
        {"01fe01fe01fe01fe0123456789abcdef", "semi-weak"},
        {"0123456789abcdeffedcba9876543210e0fee0fef1fef1fe", "sub-key 3 is a weak or semi-weak"},
        {"0123456789abcdef0123456789abcdef", "single DES"},
        {"0123456789abcdeffedcba9876543210fedcba9876543210", "single DES"},
        {"0123456789abcdeffedcba98765432100123456789abcdef", ""},  // K3 = K1 is the two-key form: fine
        {"0123456789abcdef", "16 or 24 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto encrypted = crypto::TripleDesCbcEncrypt(Hex(c.key), iv, crypto::AsBytes("x"));
        // Eight zero bytes are one whole block, so the length check passes and the error must come
        // from the key.
        auto decrypted = crypto::TripleDesCbcDecrypt(Hex(c.key), iv, Bytes(8, 0));
        // An empty error marks a key that must be accepted. Only encryption is checked then, as
        // the zero block is no real message and need not end in valid padding.
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(encrypted.ok()) << encrypted.error();
            continue;
        }
        ASSERT_FALSE(encrypted.ok());
        EXPECT_NE(encrypted.error().find(c.error), std::string::npos) << encrypted.error();
        ASSERT_FALSE(decrypted.ok());
        EXPECT_NE(decrypted.error().find(c.error), std::string::npos) << decrypted.error();
    }
}

TEST(BlockCiphers, RefuseBadSizesAndDamagedCipherText) {
    const Bytes aesKey(32, 7), aesIv(16, 9), desKey = Hex("0123456789abcdeffedcba9876543210"), desIv(8, 3);
    // The text is 16 bytes long, so padding takes the AES result to 32 bytes and the Triple DES
    // result to 24. The cuts at 20 and 12 bytes below therefore fall inside a block.
    const Bytes aesGood = *crypto::Aes256CbcEncrypt(aesKey, aesIv, crypto::AsBytes("some secret text"));
    const Bytes desGood = *crypto::TripleDesCbcEncrypt(desKey, desIv, crypto::AsBytes("some secret text"));
    Bytes aesFlipped = aesGood;
    // A change in the last cipher block scrambles the whole last plain block, padding included,
    // and not just one byte of it.
    aesFlipped.back() ^= 0x5A;
    Bytes desFlipped = desGood;
    desFlipped.back() ^= 0x5A;
    // Decryption has no way to tell a wrong key as such; it shows as bad padding, the same error
    // as for damaged text.
    const Bytes wrongAesKey(32, 8);

    struct Case {
        const char* what;
        engine::Result<Bytes> result;
        const char* error;
    };
    // All calls run while this table is built, in the order of the rows. The loop afterwards only
    // inspects the stored results.
    const Case cases[] = {
        {"short AES key", crypto::Aes256CbcDecrypt(Bytes(16, 7), aesIv, aesGood), "key must be 32 bytes"},
        {"short AES IV", crypto::Aes256CbcEncrypt(aesKey, Bytes(8, 9), aesGood), "IV must be 16 bytes"},
        {"AES cut mid-block", crypto::Aes256CbcDecrypt(aesKey, aesIv, std::span(aesGood).first(20)),
         "whole number of 16-byte blocks"},
        {"AES empty", crypto::Aes256CbcDecrypt(aesKey, aesIv, Bytes{}), "whole number"},
        {"AES damaged padding", crypto::Aes256CbcDecrypt(aesKey, aesIv, aesFlipped), "bad padding"},
        {"AES wrong key", crypto::Aes256CbcDecrypt(wrongAesKey, aesIv, aesGood), "bad padding"},
        {"3DES short IV", crypto::TripleDesCbcDecrypt(desKey, Bytes(16, 3), desGood), "IV must be 8 bytes"},
        {"3DES cut mid-block", crypto::TripleDesCbcDecrypt(desKey, desIv, std::span(desGood).first(12)),
         "whole number of 8-byte blocks"},
        {"3DES damaged padding", crypto::TripleDesCbcDecrypt(desKey, desIv, desFlipped), "bad padding"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.result.ok());
        EXPECT_NE(c.result.error().find(c.error), std::string::npos) << c.result.error();
    }
}

// The cipher contexts are kept between calls with the key they were set up for:
// interleaved keys, directions, ciphers, failures and threads must not leak into
// one another.
TEST(BlockCiphers, KeptContextsFollowEachCallsKeyDirectionAndThread) {
    const Bytes keyA(32, 1), keyB(32, 2), iv(16, 5), desKey = Hex("0123456789abcdeffedcba9876543210"),
                                                     desIv(8, 3);
    // Fixed text: a wrong key's last block is noise that ends in valid padding about one
    // time in 256, so random text would make the wrong-key check below fail now and then.
    Bytes plain(1000);
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 7 + 3);
    const Bytes underA = *crypto::Aes256CbcEncrypt(keyA, iv, plain);
    const Bytes underB = *crypto::Aes256CbcEncrypt(keyB, iv, plain);
    ASSERT_NE(underA, underB);
    // Later rounds start with the contexts the round before left behind, last used for key A with
    // a changed IV, so state that carried over would show from the second round on.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(*crypto::Aes256CbcDecrypt(keyA, iv, underA), plain);
        EXPECT_EQ(*crypto::Aes256CbcEncrypt(keyA, iv, plain), underA);  // same key, other direction
        EXPECT_FALSE(crypto::Aes256CbcDecrypt(keyA, iv, underB).ok());  // wrong key fails ...
        EXPECT_EQ(*crypto::Aes256CbcDecrypt(keyB, iv, underB), plain);  // ... and leaves nothing behind
        auto des = crypto::TripleDesCbcEncrypt(desKey, desIv, plain);
        EXPECT_EQ(*crypto::TripleDesCbcDecrypt(desKey, desIv, *des), plain);
        Bytes otherIv = iv;
        // CBC XORs the IV into the first plain block only; later blocks use the cipher block
        // before them. The flipped bit therefore comes out in byte 0, where 3 turns into 2, and
        // everything from byte 16 on stays the same.
        otherIv[0] ^= 1;  // same key, new IV: only the first block changes
        auto shifted = *crypto::Aes256CbcDecrypt(keyA, otherIv, underA);
        EXPECT_NE(shifted[0], plain[0]);
        EXPECT_TRUE(std::equal(shifted.begin() + 16, shifted.end(), plain.begin() + 16));
    }
    bool otherThreadOk = false;
    // The thread starts with key B although this one last used key A. Its result goes into a plain
    // bool, which may be read only after join; the captured locals must also outlive the thread.
    std::thread other([&] {
        otherThreadOk = crypto::Aes256CbcDecrypt(keyB, iv, underB).value() == plain &&
                        crypto::Aes256CbcDecrypt(keyA, iv, underA).value() == plain;
    });
    other.join();
    EXPECT_TRUE(otherThreadOk);
}

TEST(Aes256Cbc, DecryptsIntoTheCallersBuffer) {
    const Bytes key(32, 4), iv(16, 6);
    // A fixed message: the damaged one below must fail its padding every run, which a random
    // last block does not (it can end in a valid padding by chance).
    Bytes plain(100);
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 7 + 3);
    const Bytes cipher = *crypto::Aes256CbcEncrypt(key, iv, plain);
    // The 100 plain bytes become 112 with padding. The buffer is 3 bytes larger still, so the
    // returned size, not the buffer's, tells where the message ends.
    Bytes out(cipher.size() + 3, 0xEE);
    auto size = crypto::Aes256CbcDecryptInto(key, iv, cipher, out);
    ASSERT_TRUE(size.ok()) << size.error();
    ASSERT_EQ(*size, plain.size());
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin()));

    struct Case {
        const char* what;
        engine::Result<size_t> result;
        const char* error;
    };
    // At 111 bytes this could hold the 100-byte message, but the output must be as long as the
    // cipher text, padding included.
    Bytes shortOut(cipher.size() - 1);
    Bytes damaged = cipher;
    // The damage is in the final block, the one that carries the padding.
    damaged.back() ^= 1;
    const Case cases[] = {
        {"short output", crypto::Aes256CbcDecryptInto(key, iv, cipher, shortOut), "shorter than"},
        {"short key", crypto::Aes256CbcDecryptInto(Bytes(31, 1), iv, cipher, out), "key must be 32 bytes"},
        {"short IV", crypto::Aes256CbcDecryptInto(key, Bytes(15, 1), cipher, out), "IV must be 16 bytes"},
        {"cut", crypto::Aes256CbcDecryptInto(key, iv, std::span(cipher).first(20), out), "whole number"},
        {"damaged", crypto::Aes256CbcDecryptInto(key, iv, damaged, out), "bad padding"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.result.ok());
        EXPECT_NE(c.result.error().find(c.error), std::string::npos) << c.result.error();
    }
}

// Decryption keeps one context per key across messages: every message reads
// right whatever came before it (another IV, length or key, in place or not,
// a refused one, an encryption), and the padding is checked as PKCS7 says.
TEST(Aes256Cbc, MessagesInTurnEachDecryptUnderTheirOwnIv) {
    const Bytes keyA(32, 8), keyB(32, 9);
    struct Message {
        const Bytes* key;
        uint8_t ivByte;
        size_t length;
        bool inPlace;
    };
    // The lengths sit around the block size: 15 leaves room for one padding byte, 16 needs an
    // extra block, and 0 is padding alone. Neighbouring rows keep or change the key, the IV and
    // the use of one buffer, so a context is met both reused and after a switch.
    const Message messages[] = {
        {&keyA, 1, 1000, false}, {&keyA, 2, 15, true},   {&keyA, 2, 16, false}, {&keyB, 3, 0, true},
        {&keyB, 4, 4096, true},  {&keyA, 1, 1000, true}, {&keyA, 5, 31, false},
    };
    // The second round repeats the messages with contexts already in use. The refused message
    // after each one is two zero blocks: its last block is XORed with a zero cipher block, not the
    // IV, so the key alone decides the outcome and it is the same every run.
    for (int round = 0; round < 2; ++round)
        for (const Message& m : messages) {
            SCOPED_TRACE(std::to_string(m.length) + (m.inPlace ? " in place" : ""));
            const Bytes iv(16, m.ivByte);
            // Random text does no harm here, because the right key restores the padding whatever
            // the message is.
            const Bytes plain = crypto::RandomBytes(m.length);
            Bytes cipher = *crypto::Aes256CbcEncrypt(*m.key, iv, plain);
            if (m.inPlace) {
                // Input and output are the same buffer. Afterwards only the first *size bytes are
                // the message, which is why the comparison stops at the length of the plain text.
                auto size = crypto::Aes256CbcDecryptInto(*m.key, iv, cipher, cipher);
                ASSERT_TRUE(size.ok()) << size.error();
                EXPECT_TRUE(std::equal(plain.begin(), plain.end(), cipher.begin()));
                EXPECT_EQ(*size, plain.size());
            } else {
                EXPECT_EQ(*crypto::Aes256CbcDecrypt(*m.key, iv, cipher), plain);
            }
            // A refused message in between leaves the next one right.
            EXPECT_FALSE(crypto::Aes256CbcDecrypt(*m.key, iv, Bytes(32, 0)).ok());
        }

    // Whole blocks without the padding block: the message's own last bytes are the padding.
    const Bytes iv(16, 6);
    struct Ending {
        std::vector<uint8_t> last;
        int kept;  // the plain bytes left, or -1: bad padding
    };
    // The last byte n must be 1 to 16, and the last n bytes must all equal n. {0x03, 0x02} fails
    // because its 2 needs another 2 before it, and 0x11 is 17, more than a block. In {0x05, 0x04,
    // 0x04, 0x04, 0x04} only the four 4s count: 32 - 4 leaves 28 bytes, with the 5 as the last of
    // them.
    const Ending endings[] = {
        {{0x01}, 31},
        {{0x02, 0x02}, 30},
        {{0x03, 0x02}, -1},
        {{0x00}, -1},
        {{0x11}, -1},
        {std::vector<uint8_t>(16, 0x10), 16},
        {{0x05, 0x04, 0x04, 0x04, 0x04}, 28},
        {{0x04, 0x04, 0x04, 0x03, 0x04}, -1},
    };
    for (const Ending& e : endings) {
        Bytes plain(32, 0x41);
        // Writes the ending over the tail of the 0x41 filler. The size is cast because an iterator
        // offset is signed.
        std::copy(e.last.begin(), e.last.end(), plain.end() - static_cast<long>(e.last.size()));
        const Bytes padded = *crypto::Aes256CbcEncrypt(keyA, iv, plain);
        // Encryption turns the 32 bytes into 48. The first two blocks do not depend on the third,
        // so they can stand alone as a message whose padding is the chosen ending. The span points
        // into padded, which must outlive it.
        const std::span<const uint8_t> cipher = std::span(padded).first(32);
        auto back = crypto::Aes256CbcDecrypt(keyA, iv, cipher);
        SCOPED_TRACE(testing::PrintToString(e.last));
        if (e.kept < 0) {
            ASSERT_FALSE(back.ok());
            EXPECT_NE(back.error().find("bad padding"), std::string::npos) << back.error();
        } else {
            ASSERT_TRUE(back.ok()) << back.error();
            // The expected text is the start of plain without its padding: for sixteen 0x10 bytes,
            // the first 16 bytes of filler.
            EXPECT_EQ(*back, Bytes(plain.begin(), plain.begin() + e.kept));
        }
    }
}

TEST(Sha384, MatchesPublishedVectors) {
    auto hex = [](const Bytes& b) {
        std::string s;
        // Two hex digits and the terminating zero that snprintf writes; a smaller buffer would cut
        // off the second digit.
        char buf[3];
        for (auto v : b) {
            std::snprintf(buf, sizeof buf, "%02x", v);
            s += buf;
        }
        return s;
    };
    EXPECT_EQ(
        hex(crypto::Sha384("abc")),
        "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7");
    EXPECT_EQ(
        hex(crypto::Sha384("")),
        "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b");
}

TEST(Base64, EncodesAndDecodesRfc4648Vectors) {
    // Three bytes make four characters. One byte left over gives two characters and "==", two
    // bytes give three characters and a single "=", so the rows go through each remainder twice.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : cases) {
        EXPECT_EQ(crypto::Base64Encode(std::string_view(plain)), encoded);
        auto back = crypto::Base64Decode(encoded);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(crypto::ToText(*back), plain);
    }
    // Every byte value and both high alphabet characters survive.
    Bytes all;
    // 256 bytes are 85 groups of three and one byte over, so this text also ends in padding.
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    const std::string text = crypto::Base64Encode(all);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(*crypto::Base64Decode(text), all);
}

TEST(Base64, RefusesBadCharactersAndPadding) {
    // The length is checked first: "Zm9v\n" has five characters and is refused for that, not for
    // its line break. Positions count from 0. Padding may fill only the last one or two places of
    // the whole text, so two encoded pieces joined together fail at the first "=" inside.
    const std::pair<const char*, const char*> cases[] = {
        {"Zg=", "multiple of 4"},
        {"Zg", "multiple of 4"},
        {"Zm9v\n", "multiple of 4"},
        {"Zg==Zg==", "padding at position 2"},
        {"Z===", "padding at position 1"},
        {"====", "padding at position 0"},
        {"Zm=v", "padding at position 2"},
        {"Zm9-", "invalid character at position 3"},
        {"Zm 9", "invalid character at position 2"},
        {"Zm9\xC3", "invalid character at position 3"},
    };
    for (auto [text, error] : cases) {
        SCOPED_TRACE(text);
        auto r = crypto::Base64Decode(text);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().find(error), std::string::npos) << r.error();
    }
}

TEST(RandomBytes, GivesRequestedLengthAndDiffers) {
    EXPECT_TRUE(crypto::RandomBytes(0).empty());
    const Bytes a = crypto::RandomBytes(32), b = crypto::RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two equal draws of 32 bytes have a chance of 1 in 2^256, so a match would mean that the
    // source repeats itself.
    EXPECT_NE(a, b);
    EXPECT_EQ(crypto::RandomBytes(3 << 20).size(), 3u << 20);  // more than one chunk
}

}  // namespace
