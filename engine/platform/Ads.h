#pragma once
// Ad networks, each by name ("AdMob", "AppLovin", ...). Answers:
// "ads.load.rewarded.<network>", "ads.show.rewarded.<network>", "ads.load.banner.<network>",
// "ads.show.banner.<network>" (or without the network for all of them).
// A shown rewarded ad is used up; success means it was watched to the end and
// earns its reward, cancel that it was closed early.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/platform/Services.h"

namespace engine::services {

enum class AdKind : int32_t { Rewarded, Banner };
const char* AdKindName(AdKind kind);

class Ads {
public:
    using Callback = std::function<void(Outcome outcome, const std::string& message)>;

    static void Load(std::string_view network, AdKind kind, Callback done);
    static bool IsLoaded(std::string_view network, AdKind kind);
    // Showing an ad that is not loaded fails at once.
    static void Show(std::string_view network, AdKind kind, Callback done);
    // Between Show and its answer.
    static bool IsShowing(std::string_view network, AdKind kind);
    static void HideBanner(std::string_view network);
    static bool IsBannerVisible(std::string_view network);
};

}  // namespace engine::services
