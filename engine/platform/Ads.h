#pragma once
// Ad networks, each by name ("admob", "applovin", ...). Answers:
// "ads.load.rewarded.<network>", "ads.show.rewarded.<network>", "ads.load.banner.<network>",
// "ads.show.banner.<network>" (or without the network for all of them).
// A shown rewarded ad is used up; success means it was watched to the end and
// earns its reward, cancel that it was closed early.
//
// A rewarded show through ShowRewarded replays the network's own events, one a frame:
// a script "ads.show.rewarded.admob=events:rewarded(reward,10),closed@2" (the first
// event two frames after the show), or, without one, the network's usual events for the
// configured outcome. The network's completion event (see IsCompletion) is what a real
// network's server-side verification fires on: before it is reported, a completion
// report {network, account_id, custom_data, view_id, reward, amount, completed_at},
// signed with HMAC-SHA256 under the verification key, is posted to
// "<game server>/__ad_notify" (form fields "report" and "signature"). The event follows
// once that is answered, whatever the answer: the network does not wait on the game.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"
#include "engine/platform/Services.h"

namespace engine::services {

enum class AdKind : int32_t { Rewarded, Banner };
const char* AdKindName(AdKind kind);

// One event of a network, "rewarded(reward,10)": the name and its arguments.
struct AdEvent {
    std::string name;
    std::vector<std::string> args;
    bool operator==(const AdEvent&) const = default;
};
// "a,b(x,y),c": names of letters, digits and '_', arguments without ',', '(' or ')'.
Result<std::vector<AdEvent>> ParseAdEvents(std::string_view text);
// Whether the event completes a view of that network's video (its reward event).
bool IsCompletion(std::string_view network, const AdEvent& event);

// What a real network passes through to the game server's verification.
struct AdViewData {
    std::string accountId;
    std::string customData;
};

// The build setting the completion reports are signed with, read by the application and
// the server double.
inline constexpr std::string_view kAdKeySetting = "ads.ssv_key";
inline constexpr std::string_view kAdNotifyPath = "/__ad_notify";

class Ads {
public:
    using Callback = std::function<void(Outcome outcome, const std::string& message)>;

    static void Load(std::string_view network, AdKind kind, Callback done);
    static bool IsLoaded(std::string_view network, AdKind kind);
    // Showing an ad that is not loaded fails at once.
    static void Show(std::string_view network, AdKind kind, Callback done);
    // A loaded rewarded video, played as the network's events (above). Not loaded: no event.
    static void ShowRewarded(std::string_view network, AdViewData view,
                             std::function<void(const AdEvent& event)> onEvent);
    // Between Show and its answer (ShowRewarded: its last event).
    static bool IsShowing(std::string_view network, AdKind kind);
    static void HideBanner(std::string_view network);
    static bool IsBannerVisible(std::string_view network);

    // The key completion reports are signed with; a setting, kept across world resets.
    static void SetVerificationKey(std::string key);
    // The game server's address the reports go to (the API address the game logged in to).
    static void SetGameServer(std::string url);
};

}  // namespace engine::services
