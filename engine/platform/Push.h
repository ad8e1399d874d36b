#pragma once
// Push notifications: registration gives a user id and a token ("push.register");
// local notices are scheduled and cancelled by id.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Services.h"

namespace engine::services {

struct PushRegistration {
    Outcome outcome = Outcome::Success;
    std::string userId;
    std::string token;
    std::string message;
};

struct LocalNotice {
    std::string id;
    std::string title;
    std::string text;
    int64_t delaySeconds = 0;
    bool operator==(const LocalNotice&) const = default;
};

class Push {
public:
    // Starts the service for the application id ("push.start"); a notice that arrives in
    // the foreground is shown as a system notice.
    static void Start(std::string_view appId, bool requiresPrivacyConsent);
    static bool IsStarted();
    static void Register(std::function<void(const PushRegistration&)> done);
    static bool IsSubscribed();
    static const std::string& UserId();
    static const std::string& Token();

    // A notice with the id of a scheduled one replaces it.
    static void ScheduleLocal(LocalNotice notice);
    static void CancelLocal(std::string_view id);
    static void CancelAllLocal();
    static const std::vector<LocalNotice>& ScheduledNotices();
};

}  // namespace engine::services
