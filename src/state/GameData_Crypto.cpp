/*
 * Turns save bytes into a file image and back. The constructor rearranges the three key texts
 * once; Encrypt and Decrypt then derive a key and IV from each text on every call. An image is a
 * 12-byte header of three rotated lengths followed by the blocks in the same order, so both
 * directions must use the same shapes, rotations and order.
 */
#include "state/GameData_Crypto.h"

#include <array>

#include "core/BuildSettings.h"
#include "core/Utils.h"
#include "engine/data/Crypto.h"

namespace {

// Fixed rearrangements of the key texts and rotations of the header lengths; the
// same for every file, so changing any of them makes every earlier save unreadable.
struct KeyShape {
    int32_t shift;
    std::array<std::pair<int32_t, int32_t>, 3> swaps;
};
constexpr std::array<KeyShape, 3> kShapes{{
    {7, {{{1, 30}, {4, 17}, {9, 22}}}},
    {13, {{{0, 31}, {5, 12}, {20, 27}}}},
    {21, {{{2, 19}, {8, 25}, {11, 14}}}},
}};
// Left rotations of the three stored lengths.
constexpr std::array<int32_t, 3> kRotations{5, 19, 27};

// Swap positions count in the already shifted text, so shifting after the swaps would give a
// different key.
std::string Shape(std::string text, const KeyShape& shape) {
    text = Utils::StringShift(text, shape.shift);
    for (const auto& [a, b] : shape.swaps) text = Utils::StringSwap(text, a, b);
    return text;
}

struct KeyIv {
    engine::crypto::Bytes key, iv;
};

// SHA-384 gives 48 bytes: the first 32 become the AES-256 key and the last 16 the CBC IV, so the
// file needs to store neither.
KeyIv Derive(const std::string& text) {
    const auto digest = engine::crypto::Sha384(text);
    return {engine::crypto::Bytes(digest.begin(), digest.begin() + 32),
            engine::crypto::Bytes(digest.begin() + 32, digest.begin() + 48)};
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Does no bounds check itself: Decrypt's 12-byte test covers the reads at 0, 4 and 8.
uint32_t GetU32(std::span<const uint8_t> data, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data[at + static_cast<size_t>(i)]) << (8 * i);
    return v;
}

}  // namespace

GameData_Crypto::GameData_Crypto() {
    std::string* keys[3] = {&_cryptoKey_1, &_cryptoKey_2, &_cryptoKey_3};
    _hasKeys = true;
    for (size_t i = 0; i < 3; ++i) {
        auto text = BuildSettings::Text(kKeySettings[i]);
        if (!text || text->empty()) {
            // One missing or empty text is enough to make both Encrypt and Decrypt throw.
            _hasKeys = false;
            continue;
        }
        *keys[i] = Shape(*text, kShapes[i]);
    }
}

std::vector<uint8_t> GameData_Crypto::Encrypt(std::span<const uint8_t> data) const {
    if (!_hasKeys) throw Error("save file keys are not set");
    const std::string* keys[3] = {&_cryptoKey_1, &_cryptoKey_2, &_cryptoKey_3};
    std::array<engine::crypto::Bytes, 3> blocks;
    for (size_t i = 0; i < 3; ++i) {
        const auto k = Derive(*keys[i]);
        auto block = engine::crypto::Aes256CbcEncrypt(k.key, k.iv, data);
        if (!block) throw Error(block.error());
        blocks[i] = std::move(block).value();
    }
    std::vector<uint8_t> out;
    // With a rotation of 5, a length of 48 becomes 1536 and is stored low byte first as 00 06 00
    // 00.
    for (size_t i = 0; i < 3; ++i)
        PutU32(out, Utils::UnsignedLeftShift(static_cast<uint32_t>(blocks[i].size()), kRotations[i]));
    for (const auto& b : blocks) out.insert(out.end(), b.begin(), b.end());
    return out;
}

std::vector<uint8_t> GameData_Crypto::Decrypt(std::span<const uint8_t> data) const {
    if (!_hasKeys) throw Error("save file keys are not set");
    if (data.size() < 12) throw Error("save file: too short for its header");
    const std::string* keys[3] = {&_cryptoKey_1, &_cryptoKey_2, &_cryptoKey_3};
    std::array<engine::crypto::Bytes, 3> plain;
    size_t at = 12;
    for (size_t i = 0; i < 3; ++i) {
        const uint32_t length = Utils::UnsignedRightShift(GetU32(data, 4 * i), kRotations[i]);
        // Comparing with the bytes left avoids an overflowing `at + length`: in a 60-byte image
        // the first block may take at most 48.
        if (length == 0 || length > data.size() - at) throw Error("save file: a block is cut short");
        const auto k = Derive(*keys[i]);
        auto p = engine::crypto::Aes256CbcDecrypt(k.key, k.iv, data.subspan(at, length));
        if (!p) throw Error(p.error());
        plain[i] = std::move(p).value();
        at += length;
    }
    // A changed block may still decrypt to some bytes; comparing the copies is what catches it.
    if (plain[0] != plain[1] || plain[0] != plain[2] || plain[1] != plain[2])
        throw Error("Save file is cheated");
    return plain[0];
}
