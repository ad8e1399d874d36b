#pragma once
// Analytics: named events with text and number parameters, and the start-up
// dependency check ("analytics.check"). Events logged while collection is off
// are dropped, as the real service drops them.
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

// Attribution: named events.
class Attribution {
public:
    static void TrackEvent(std::string_view name);
    static const std::vector<std::string>& Events();
};

}  // namespace engine::services
