#pragma once
// The requests the account's clocks and the login sequence send that have no
// line in the WebClient catalogue yet; each queues through WebClient::AddRequest
// and does nothing without a WebClient.
#include <cstdint>
#include <functional>

namespace game_requests {

// "/get_attendance": the six counters and the timer; clears the pending flag.
void GetAttendance(bool isFirstGet, std::function<void(int32_t status)> callback);
// "/get_ranking_reward": the stage and mine reward-taken flags.
void GetRankingReward(std::function<void(bool ok)> callback);
// "/event_seven_get": re-arms the seven-day timer to the next server day.
void GetEventSeven(std::function<void(bool ok)> callback);
// "/get_player": the whole account (see PlayerDownload.h).
void GetPlayer(std::function<void(bool success, bool isBlocked)> callback);

}  // namespace game_requests
