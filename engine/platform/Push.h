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

// A remote notice as the service hands it over.
struct PushNotice {
    std::string id;
    std::string title;
    std::string text;
    bool operator==(const PushNotice&) const = default;
};

// What the application hears from the service; any may be empty.
struct PushHandlers {
    std::function<void(const PushNotice&)> received;     // arrived while the game runs
    std::function<void(const PushNotice&)> opened;       // the player opened it
    std::function<void(std::string_view)> inAppClicked;  // an in-app message's action
};

enum class PushChange : int32_t { Permission, Subscription, EmailSubscription };
const char* PushChangeName(PushChange change);

class Push {
public:
    // Starts the service for the application id with the application's handlers ("push.start").
    static void Start(std::string_view appId, bool requiresPrivacyConsent, PushHandlers handlers = {});
    static bool IsStarted();
    // Whether a notice that arrives while the game is in front is shown as a system notice
    // ("push.foreground"); off until set.
    static void SetShowInForeground(bool show);
    static bool ShowsInForeground();
    // Told of every permission and subscription change ("push.observe"): the change and its new state.
    static void AddObserver(std::function<void(PushChange, bool)> observer);

    // The service's side, for tests and tools: a notice arrives while the game runs (its
    // handler hears it; shown when foreground display is on), the player opens one or
    // taps an in-app message, a permission or subscription changes.
    static void Arrive(const PushNotice& notice);
    static void Open(const PushNotice& notice);
    static void ClickInApp(std::string_view action);
    static void Change(PushChange change, bool now);
    // The system notices shown while running, oldest first.
    static const std::vector<PushNotice>& ShownNotices();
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
