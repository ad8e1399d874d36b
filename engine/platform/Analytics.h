#pragma once
// Analytics: named events with text and number parameters, and the start-up
// dependency check ("analytics.check"). Events logged while collection is off
// are dropped, as the real service drops them.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/Services.h"

namespace engine::services {

struct AnalyticsParam {
    std::string name;
    std::variant<std::string, int64_t, double> value;
    bool operator==(const AnalyticsParam&) const = default;
};

// A parameter as a caller passes it; the event keeps a copy.
struct AnalyticsParamView {
    using Value = std::variant<std::string_view, int64_t, double>;
    template <class V>
    requires std::is_constructible_v<Value, V> AnalyticsParamView(std::string_view n, V&& v)
        : name(n), value(std::forward<V>(v)) {}
    // A value as an event keeps it.
    AnalyticsParamView(std::string_view n, const std::variant<std::string, int64_t, double>& v)
        : name(n), value(std::visit([](const auto& x) { return Value(x); }, v)) {}

    std::string_view name;
    Value value;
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
    static void LogEvent(std::string_view name, std::initializer_list<AnalyticsParamView> params = {});
    static const Records<AnalyticsEvent>& Events();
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
