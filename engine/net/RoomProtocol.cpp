/*
 * Packs frames to MessagePack bytes and unpacks them again. DecodeFrame also checks the shape, so
 * a caller that gets a value can read "t" as text without testing for it.
 */
#include "engine/net/RoomProtocol.h"

#include "engine/data/MessagePack.h"

namespace engine::net::rooms {

std::string EncodeFrame(const nlohmann::ordered_json& frame) {
    std::string out;
    // The string serves as a byte buffer here: it may hold zero bytes, so its size marks the end,
    // not a terminator.
    nlohmann::ordered_json::to_msgpack(frame, nlohmann::detail::output_adapter<char>(out));
    return out;
}

Result<nlohmann::ordered_json> DecodeFrame(std::string_view bytes) {
    // The guarded reader: a frame nested without end is refused, not recursed into.
    auto decoded = msgpack::Decode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!decoded) return Result<nlohmann::ordered_json>::Fail("frame is not MessagePack: " + decoded.error());
    nlohmann::ordered_json frame = std::move(decoded).value();
    if (!frame.is_object()) return Result<nlohmann::ordered_json>::Fail("frame is not a map");
    auto t = frame.find("t");
    if (t == frame.end() || !t->is_string())
        return Result<nlohmann::ordered_json>::Fail("frame has no text \"t\"");
    return frame;
}

}  // namespace engine::net::rooms
