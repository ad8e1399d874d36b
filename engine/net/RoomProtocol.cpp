#include "engine/net/RoomProtocol.h"

namespace engine::net::rooms {

std::string EncodeFrame(const nlohmann::ordered_json& frame) {
    std::string out;
    nlohmann::ordered_json::to_msgpack(frame, nlohmann::detail::output_adapter<char>(out));
    return out;
}

Result<nlohmann::ordered_json> DecodeFrame(std::string_view bytes) {
    auto frame = nlohmann::ordered_json::from_msgpack(bytes.begin(), bytes.end(), true, false);
    if (frame.is_discarded()) return Result<nlohmann::ordered_json>::Fail("frame is not MessagePack");
    if (!frame.is_object()) return Result<nlohmann::ordered_json>::Fail("frame is not a map");
    auto t = frame.find("t");
    if (t == frame.end() || !t->is_string())
        return Result<nlohmann::ordered_json>::Fail("frame has no text \"t\"");
    return frame;
}

}  // namespace engine::net::rooms
