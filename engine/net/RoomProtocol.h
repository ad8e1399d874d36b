#pragma once
// The frames of the room protocol (see ROOMS.md), shared by the client and the devserver.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "engine/base/Result.h"

namespace engine::net::rooms {

// Frame types: the "t" member of every frame.
inline constexpr const char* kWelcome = "welcome";
inline constexpr const char* kJoin = "join";
inline constexpr const char* kJoined = "joined";
inline constexpr const char* kJoinError = "join_error";
inline constexpr const char* kLeave = "leave";
inline constexpr const char* kLeft = "left";
inline constexpr const char* kMessage = "msg";
inline constexpr const char* kRoomError = "room_error";
inline constexpr const char* kList = "list";
inline constexpr const char* kRooms = "rooms";

// Codes of left, join_error, room_error and of the WebSocket close frame.
enum Code : int {
    kNormal = 1000,          // consented leave, ordinary close
    kConnectionLost = 1006,  // the connection ended without a close frame
    kRemovedByServer = 4000,
    kBadToken = 4001,
    kBadFrame = 4002,
    kNotAMap = 4003,
    kNoSuchRoom = 4004,
    kJoinRefused = 4005,
    kNotPermitted = 4006,
};

// One WebSocket binary message holds one MessagePack map.
std::string EncodeFrame(const nlohmann::ordered_json& frame);
// Refuses anything but a MessagePack map with a text "t".
Result<nlohmann::ordered_json> DecodeFrame(std::string_view bytes);

}  // namespace engine::net::rooms
