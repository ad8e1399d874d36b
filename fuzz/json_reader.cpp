// Any bytes as JSON text and as MessagePack: refused with a message, or a value
// that the typed readers can walk, that survives writing and reading again, and that
// is the library's own reading of the text.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/data/Json.h"
#include "engine/data/MessagePack.h"

namespace {

namespace json = engine::json;

template <class J>
void Walk(const J& value, int depth) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            (void)json::Get<int64_t>(value, it.key());
            (void)json::Get<int32_t>(value, it.key());
            (void)json::Get<float>(value, it.key());
            (void)json::Get<std::string>(value, it.key());
            (void)json::GetOr(value, it.key(), false);
            (void)json::GetArray(value, it.key());
            if (depth < 8) Walk(*it, depth + 1);
        }
    } else if (value.is_array()) {
        for (const auto& element : value) {
            (void)json::As<uint16_t>(element);
            if (depth < 8) Walk(element, depth + 1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto parsed = json::ParseOrdered(text); parsed.ok()) {
        Walk(*parsed, 0);
        const std::string dumped = json::Dump(*parsed);
        auto again = json::ParseOrdered(dumped);
        if (!again.ok() || json::Dump(*again) != dumped) __builtin_trap();
        // The quick road and the library's must agree on every text both accept.
        auto plain = json::Parse(text);
        const auto library = json::Json::parse(text, nullptr, false);
        if (plain.ok() && (library.is_discarded() || json::Dump(*plain) != library.dump())) __builtin_trap();
    }
    if (auto decoded = engine::msgpack::Decode(std::span(data, size)); decoded.ok()) {
        Walk(*decoded, 0);
        (void)json::Dump(*decoded);
        const auto encoded = engine::msgpack::Encode(*decoded);
        auto again = engine::msgpack::Decode(encoded);
        if (!again.ok() || engine::msgpack::Encode(*again) != encoded) __builtin_trap();
    }
    return 0;
}
