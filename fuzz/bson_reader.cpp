// Any bytes: the reader either refuses them or yields a document that writes and
// reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/data/Bson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto document = engine::bson::Read(std::span(data, size));
    if (!document.ok()) {
        if (document.error().empty()) __builtin_trap();
        return 0;
    }
    auto written = engine::bson::Write(*document);
    if (!written.ok()) __builtin_trap();  // everything the reader accepts must be writable
    auto again = engine::bson::Read(*written);
    if (!again.ok()) __builtin_trap();
    auto rewritten = engine::bson::Write(*again);
    if (!rewritten.ok() || *rewritten != *written) __builtin_trap();
    return 0;
}
