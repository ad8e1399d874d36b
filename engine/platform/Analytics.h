#pragma once
// Analytics: named events with text and number parameters, and the start-up
// dependency check ("analytics.check"). Events logged while collection is off
// are dropped, as the real service drops them.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/Services.h"

namespace engine::services {

struct AnalyticsParam {
    std::string name;
    std::variant<std::string, int64_t, double> value;
    bool operator==(const AnalyticsParam&) const = default;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParam> params;
    bool operator==(const AnalyticsEvent&) const = default;
};

class Analytics {
public:
    static void CheckDependencies(std::function<void(Outcome)> done);
    static void SetCollectionEnabled(bool enabled);  // default on
    static bool CollectionEnabled();
    static void LogEvent(std::string_view name, std::vector<AnalyticsParam> params = {});
    static const std::vector<AnalyticsEvent>& Events();
};

// How the attribution service is started; the token and secret are secrets of the build.
struct AttributionConfig {
    std::string appToken;
    bool production = true;
    std::string logLevel = "info";
    bool eventBuffering = true;
    bool sendInBackground = true;
    int64_t secretId = 0;
    std::array<uint32_t, 4> secretInfo{};
};

// Attribution: named events.
class Attribution {
public:
    static void Start(const AttributionConfig& config);
    static bool IsStarted();
    static const AttributionConfig& Config();
    static void TrackEvent(std::string_view name);
    static const std::vector<std::string>& Events();
};

}  // namespace engine::services
