/*
 * Holds each network result together with the callback it belongs to, and hands the results out in
 * order from a routine that Start begins after Initialize.
 */
#include "ads/RewardVideoWrapper.h"

void RewardVideoWrapper::Start() {
    Initialize();
    StartRoutine(CoCheckReward(), {.name = "RewardVideoWrapper.CoCheckReward"});
}

void RewardVideoWrapper::PushGift(std::string reward, int32_t value) {
    if (!_eventCallback) return;
    // The callback is copied into the entry, so a later Reset or BeginShow cannot cut off a result
    // already queued.
    _queueReward.push_back({std::move(reward), value, _eventCallback});
}

void RewardVideoWrapper::Reset() {
    _loaded = false;
    _eventCallback = nullptr;
    _is_showing = false;
}

bool RewardVideoWrapper::BeginShow(Callback& callback) {
    _loaded = false;
    _eventCallback = nullptr;
    _is_showing = false;
    if (!callback) return false;
    _eventCallback = std::move(callback);
    return true;
}

engine::Routine RewardVideoWrapper::CoCheckReward() {
    for (;;) {
        co_await engine::WaitForSecondsRealtime(1.0);
        if (_queueReward.empty()) continue;
        // Taken off the queue before the call, so a callback that queues another result finds it
        // consistent.
        const GameReward reward = std::move(_queueReward.front());
        _queueReward.pop_front();
        reward.SendGift();
    }
}
