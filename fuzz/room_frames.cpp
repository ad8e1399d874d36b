// Any bytes as a room frame, the way both ends of a room connection read them: refused
// with a message, or a map with a text "t" that writes back to a frame reading the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/net/RoomProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::SetConsoleLevel(engine::log::Level::Exception), true);
    (void)quiet;
    namespace rooms = engine::net::rooms;
    auto frame = rooms::DecodeFrame(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!frame) return 0;
    if (!frame->is_object() || !frame->contains("t")) __builtin_trap();
    auto again = rooms::DecodeFrame(rooms::EncodeFrame(*frame));
    if (!again || *again != *frame) __builtin_trap();
    return 0;
}
