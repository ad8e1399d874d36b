#pragma once
// The game server's refusal statuses that the client tells apart, named by area,
// endpoint and error.
#include <cstdint>

enum class EPacketErrorCode : int32_t {
    quest__complete_quest_daily__error_1 = -109002996,
    quest__complete_quest_daily__error_2 = -109002995,
    quest__complete_quest_weekly__error_1 = -109003996,
    quest__complete_quest_weekly__error_2 = -109003995,
    quest__refresh_quest__error_1 = -109006996,
};

constexpr bool operator==(int32_t status, EPacketErrorCode code) {
    return status == static_cast<int32_t>(code);
}
