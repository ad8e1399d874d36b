#pragma once
// The base of one ad network's adapter: the flags a network's events set, the callback of
// the show in progress and the queue its results wait in. Results reach the caller only
// from the delivery loop: at most one a second of real time, on the main loop.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/platform/Ads.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class RewardVideoWrapper : public engine::Component {
public:
    // (reward name, amount); a name that a network leaves null reads as empty.
    using Callback = std::function<void(const std::string& reward, int32_t amount)>;

    // The reward name of the networks that report no reward type of their own.
    static constexpr const char* REWARD_TEXT = "reward";

    struct GameReward {
        std::string reward;
        int32_t value = 0;
        Callback callback;
        void SendGift() const {
            if (callback) callback(reward, value);
        }
    };

    bool IsLoading() const { return _is_loading; }
    bool IsLoaded() const { return _loaded; }
    bool IsShowing() const { return _is_showing; }
    bool IsLoadedBanner() const { return _is_loaded_banner; }

    virtual void Initialize() {}
    virtual void RequestAdForce() {}
    virtual bool IsReady() { return false; }
    // `view` is what the network passes through to the game server's verification.
    virtual void Show(Callback callback, const engine::services::AdViewData& view) {
        (void)callback;
        (void)view;
    }
    virtual void RequestBanner() {}
    virtual void ShowBanner(bool isShow) { (void)isShow; }
    // The network's word in the channel configuration ("admob"); empty for none.
    virtual const char* Network() const { return ""; }

    // Queues a result for the show in progress; dropped when no show waits for one.
    void PushGift(std::string reward, int32_t value);
    void Reset();
    size_t pQueuedRewards() const { return _queueReward.size(); }

protected:
    void Start() override;
    // The beginning every show shares; false when there is no callback to report to.
    bool BeginShow(Callback& callback);

    bool _is_loading = false;
    bool _loaded = false;
    bool _is_showing = false;
    bool _is_loaded_banner = false;
    Callback _eventCallback;

private:
    engine::Routine CoCheckReward();

    std::deque<GameReward> _queueReward;
};

// Derives without changes: never ready, shows nothing; no manager creates it.
class RewardVideo_Adcolony : public RewardVideoWrapper {};
