/*
 * Converts between ordered JSON values and MessagePack bytes, leaving the format itself to
 * nlohmann. Decoding runs in a fixed order: a loop over the item headers measures nesting, the
 * recursive decoder builds the value, and a recursive pass then looks for invalid UTF-8. The
 * header walk bounds the recursion of the two later steps, so it has to stay first. Decoder
 * exceptions end here and become a failed Result.
 */
#include "engine/data/MessagePack.h"

#include <string>

#include "engine/base/Text.h"

namespace engine::msgpack {
namespace {

// Walks the item headers without building anything, to refuse deep nesting before
// the recursive decoder sees it. Malformed input is left to the decoder to report.
bool NestsTooDeep(std::span<const std::uint8_t> in) {
    // One entry per open container, holding how many items it still owes; the first entry stands
    // for the single top-level value.
    std::vector<std::uint64_t> remaining{1};
    size_t pos = 0;
    auto need = [&](size_t n) { return in.size() - pos >= n; };
    // Big-endian, so 0x01 0x2c gives 300. There is no bounds check inside: need(n) must have
    // succeeded first.
    auto readBE = [&](size_t n) {
        std::uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v = (v << 8) | in[pos + i];
        pos += n;
        return v;
    };
    // pos never passes in.size(), so the subtraction cannot wrap, while pos + n could with a huge
    // length.
    auto skip = [&](std::uint64_t n) {
        if (in.size() - pos < n) return false;
        pos += static_cast<size_t>(n);
        return true;
    };
    while (!remaining.empty()) {
        if (remaining.back() == 0) {
            remaining.pop_back();
            continue;
        }
        // Counted off before any children are pushed, so the parent resumes with the right count
        // once they are done.
        --remaining.back();
        if (!need(1)) return false;
        const std::uint8_t b = in[pos++];
        std::uint64_t children = 0;
        bool ok = true;
        if (b <= 0x7f || b >= 0xe0 || (b >= 0xc0 && b <= 0xc3)) {
            // fixint, nil, bool
        } else if (b <= 0x8f) {
            // A map owes a key and a value per pair: 0x82 means 2 pairs, so 4 items.
            children = 2u * (b & 0x0f);
        } else if (b <= 0x9f) {
            children = b & 0x0f;
        } else if (b <= 0xbf) {
            ok = skip(b & 0x1f);
        } else {
            switch (b) {
                case 0xc4:
                case 0xc5:
                case 0xc6: {  // bin
                    // The three type bytes have length fields of 1, 2 and 4 bytes: 0xc5 gives 1 <<
                    // 1 = 2.
                    const size_t n = size_t{1} << (b - 0xc4);
                    ok = need(n) && skip(readBE(n));
                    break;
                }
                case 0xc7:
                case 0xc8:
                case 0xc9: {  // ext: length, then type byte
                    const size_t n = size_t{1} << (b - 0xc7);
                    ok = need(n) && skip(readBE(n) + 1);
                    break;
                }
                case 0xca:
                case 0xce:
                case 0xd2:
                    ok = skip(4);
                    break;
                case 0xcb:
                case 0xcf:
                case 0xd3:
                    ok = skip(8);
                    break;
                case 0xcc:
                case 0xd0:
                    ok = skip(1);
                    break;
                case 0xcd:
                case 0xd1:
                    ok = skip(2);
                    break;
                case 0xd4:
                case 0xd5:
                case 0xd6:
                case 0xd7:
                case 0xd8:  // fixext
                    // A type byte, then 1 to 16 bytes of data: 0xd6 skips 1 + 4 = 5.
                    ok = skip(1 + (std::uint64_t{1} << (b - 0xd4)));
                    break;
                case 0xd9:
                case 0xda:
                case 0xdb: {  // str
                    const size_t n = size_t{1} << (b - 0xd9);
                    ok = need(n) && skip(readBE(n));
                    break;
                }
                case 0xdc:
                case 0xdd: {  // array
                    const size_t n = b == 0xdc ? 2 : 4;
                    ok = need(n);
                    if (ok) children = readBE(n);
                    break;
                }
                case 0xde:
                case 0xdf: {  // map
                    const size_t n = b == 0xde ? 2 : 4;
                    ok = need(n);
                    if (ok) children = 2 * readBE(n);
                    break;
                }
                default:
                    ok = false;
                    break;  // 0xc1 is never used
            }
        }
        if (!ok) return false;
        if (children > 0) {
            remaining.push_back(children);
            // The extra 1 is the top-level entry. With a limit of 512, the 512th open container
            // brings the size to 513 and passes; the next makes it 514 and stops the walk.
            if (remaining.size() > static_cast<size_t>(json::kMaxDepth) + 1) return true;
        }
    }
    return false;
}

// The first string or key that is not UTF-8, as a path for the message; empty when all are.
bool FindBadUtf8(const json::OrderedJson& value, std::string& path) {
    // A bad string at the root returns true with the path still empty, so the return value is the
    // answer and the path only adds detail.
    if (value.is_string()) return !text::IsValidUtf8(value.get_ref<const std::string&>());
    if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            if (FindBadUtf8(value[i], path)) {
                // Built from the inside out as the calls return: a bad second element under key
                // "a" gives "[1]", then ".a[1]".
                path = "[" + std::to_string(i) + "]" + path;
                return true;
            }
        }
    } else if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            // Tested before the member, so a key that goes into the path is itself valid text.
            if (!text::IsValidUtf8(key)) {
                path = " (a key)";
                return true;
            }
            if (FindBadUtf8(member, path)) {
                path = "." + key + path;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

std::vector<std::uint8_t> Encode(const json::OrderedJson& value) {
    return json::OrderedJson::to_msgpack(value);
}

Result<json::OrderedJson> Decode(std::span<const std::uint8_t> bytes) {
    using R = Result<json::OrderedJson>;
    if (bytes.empty()) return R::Fail("MessagePack: no data");
    if (NestsTooDeep(bytes))
        return R::Fail("MessagePack: nesting deeper than " + std::to_string(json::kMaxDepth));
    json::OrderedJson value;
    try {
        // The first true refuses bytes after the value; the second makes errors throw, which the
        // catch relies on.
        value = json::OrderedJson::from_msgpack(bytes.begin(), bytes.end(), true, true);
    } catch (const nlohmann::json::exception& e) {
        std::string message(e.what());
        // nlohmann starts its messages with a bracketed id, as in
        // "[json.exception.parse_error.110] parse error"; only the text after it is kept.
        const auto close = message.find("] ");
        if (!message.empty() && message.front() == '[' && close != std::string::npos)
            message.erase(0, close + 2);
        return R::Fail("MessagePack: " + message);
    }
    std::string path;
    if (FindBadUtf8(value, path)) return R::Fail("MessagePack: invalid UTF-8 in a string at value" + path);
    return value;
}

}  // namespace engine::msgpack
