// The six recording providers on top of Services.
#include <algorithm>
#include <set>

#include "engine/base/World.h"
#include "engine/platform/Ads.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/IdToken.h"
#include "engine/platform/Push.h"
#include "engine/platform/SignIn.h"
#include "engine/platform/Store.h"

namespace engine::services {
namespace {
struct State {
    // sign-in
    std::string configuredUserId = "player-0001";
    bool signInConfigured = false;
    std::string userId;
    // store
    std::vector<Product> products;
    int64_t transactions = 0;
    // ads: (network, kind)
    std::set<std::pair<std::string, AdKind>> loaded, showing;
    std::set<std::string, std::less<>> banners;
    // analytics, attribution
    bool collecting = true;
    Records<AnalyticsEvent> events;
    std::vector<std::string> attributions;
    bool attributionStarted = false;
    AttributionConfig attributionConfig;
    bool pushStarted = false;
    // push
    PushHandlers pushHandlers;
    bool showInForeground = false;
    std::vector<std::function<void(PushChange, bool)>> pushObservers;
    std::vector<PushNotice> shownNotices;
    bool subscribed = false;
    std::string pushUserId, pushToken;
    std::vector<LocalNotice> notices;
};

State& Current() {
    static State state;
    static const bool registered = [] {
        world::RegisterReset("engine.platform.providers", [] { state = State{}; });
        return true;
    }();
    (void)registered;
    return state;
}

std::string DefaultMessage(Outcome outcome) {
    return outcome == Outcome::Cancel ? "cancelled" : outcome == Outcome::Failure ? "failed" : "";
}

std::string MessageOf(const Answer& answer) {
    return answer.message.empty() ? DefaultMessage(answer.outcome) : answer.message;
}

void DoSignIn(const char* operation, SignIn::Callback done) {
    Record("signin", operation);
    const Answer answer = AnswerFor("signin", operation);
    Deliver(answer.delayFrames, [answer, done = std::move(done)] {
        SignInResult result{answer.outcome, {}, {}};
        if (answer.outcome == Outcome::Success) {
            Current().userId = Current().configuredUserId;
            result.userId = Current().userId;
        } else {
            result.message = MessageOf(answer);
        }
        if (done) done(result);
    });
}

std::pair<std::string, AdKind> AdKey(std::string_view network, AdKind kind) {
    return {std::string(network), kind};
}

std::string AdOperation(const char* verb, AdKind kind) {
    return std::string(verb) + "." + (kind == AdKind::Rewarded ? "rewarded" : "banner");
}
}  // namespace

// ---- sign-in ---------------------------------------------------------------
void SignIn::SignInSilent(Callback done) {
    DoSignIn("silent", std::move(done));
}
void SignIn::SignInInteractive(Callback done) {
    DoSignIn("interactive", std::move(done));
}
void SignIn::SignOut() {
    Record("signin", "signout");
    Current().userId.clear();
}
bool SignIn::IsSignedIn() {
    return !Current().userId.empty();
}
const std::string& SignIn::UserId() {
    return Current().userId;
}
std::string SignIn::IdToken() {
    return services::IdToken(IdTokenKey(), kGameServiceIssuer, Current().userId);
}
void SignIn::SetUserId(std::string userId) {
    Current().configuredUserId = std::move(userId);
}
void SignIn::Configure(bool debugLog) {
    Record("signin", "configure", debugLog ? "debug" : "");
    Current().signInConfigured = true;
}
bool SignIn::IsConfigured() {
    return Current().signInConfigured;
}

// ---- store -----------------------------------------------------------------
void Store::AddProduct(Product product) {
    auto& products = Current().products;
    for (auto& p : products)
        if (p.id == product.id) {
            p = std::move(product);
            return;
        }
    products.push_back(std::move(product));
}

void Store::RemoveProduct(std::string_view productId) {
    std::erase_if(Current().products, [&](const Product& p) { return p.id == productId; });
}

std::optional<Product> Store::GetProduct(std::string_view productId) {
    Record("store", "product", productId);
    for (const auto& p : Current().products)
        if (p.id == productId) return p;
    return std::nullopt;
}

bool Store::MayPurchase(std::string_view productId) {
    Record("store", "check", productId);
    const bool known = std::any_of(Current().products.begin(), Current().products.end(),
                                   [&](const Product& p) { return p.id == productId; });
    return known && AnswerFor("store", "check", productId).outcome == Outcome::Success;
}

void Store::Purchase(std::string_view productId, std::function<void(const PurchaseResult&)> done) {
    Record("store", "purchase", productId);
    const bool known = std::any_of(Current().products.begin(), Current().products.end(),
                                   [&](const Product& p) { return p.id == productId; });
    if (!known) {
        if (done)
            Deliver(0, [done, id = std::string(productId)] {
                done({Outcome::Failure, id, {}, "unknown product"});
            });
        return;
    }
    const Answer answer = AnswerFor("store", "purchase", productId);
    Deliver(answer.delayFrames, [answer, done = std::move(done), id = std::string(productId)] {
        PurchaseResult result{answer.outcome, id, {}, {}};
        if (answer.outcome == Outcome::Success)
            result.transactionId = "transaction-" + std::to_string(++Current().transactions);
        else
            result.message = MessageOf(answer);
        if (done) done(result);
    });
}

// ---- ads -------------------------------------------------------------------
const char* AdKindName(AdKind kind) {
    return kind == AdKind::Rewarded ? "Rewarded" : "Banner";
}

void Ads::Load(std::string_view network, AdKind kind, Callback done) {
    const std::string operation = AdOperation("load", kind);
    Record("ads", operation, network);
    const Answer answer = AnswerFor("ads", operation, network);
    Deliver(answer.delayFrames, [answer, done = std::move(done), key = AdKey(network, kind)] {
        if (answer.outcome == Outcome::Success) Current().loaded.insert(key);
        if (done) done(answer.outcome, MessageOf(answer));
    });
}

bool Ads::IsLoaded(std::string_view network, AdKind kind) {
    return Current().loaded.count(AdKey(network, kind)) != 0;
}

void Ads::Show(std::string_view network, AdKind kind, Callback done) {
    const std::string operation = AdOperation("show", kind);
    Record("ads", operation, network);
    const auto key = AdKey(network, kind);
    if (!Current().loaded.count(key)) {
        if (done) Deliver(0, [done] { done(Outcome::Failure, "not loaded"); });
        return;
    }
    const Answer answer = AnswerFor("ads", operation, network);
    if (kind == AdKind::Rewarded) {
        Current().loaded.erase(key);
        Current().showing.insert(key);
    }
    Deliver(answer.delayFrames, [answer, done = std::move(done), key] {
        Current().showing.erase(key);
        if (key.second == AdKind::Banner && answer.outcome == Outcome::Success)
            Current().banners.insert(key.first);
        if (done) done(answer.outcome, MessageOf(answer));
    });
}

bool Ads::IsShowing(std::string_view network, AdKind kind) {
    return Current().showing.count(AdKey(network, kind)) != 0;
}

void Ads::HideBanner(std::string_view network) {
    Record("ads", "hide.banner", network);
    if (auto it = Current().banners.find(network); it != Current().banners.end()) Current().banners.erase(it);
}

bool Ads::IsBannerVisible(std::string_view network) {
    return Current().banners.count(network) != 0;
}

// ---- analytics and attribution --------------------------------------------
void Analytics::CheckDependencies(std::function<void(Outcome)> done) {
    Record("analytics", "check");
    const Answer answer = AnswerFor("analytics", "check");
    Deliver(answer.delayFrames, [answer, done = std::move(done)] {
        if (done) done(answer.outcome);
    });
}

void Analytics::SetCollectionEnabled(bool enabled) {
    Current().collecting = enabled;
}
bool Analytics::CollectionEnabled() {
    return Current().collecting;
}

void Analytics::LogEvent(std::string_view name, std::initializer_list<AnalyticsParamView> params) {
    Record("analytics", "event", name);
    if (!Current().collecting) return;
    // Written over the room of the record it replaces.
    AnalyticsEvent& event = Current().events.Next();
    event.name.assign(name);
    event.params.resize(params.size());
    auto out = event.params.begin();
    for (const AnalyticsParamView& p : params) {
        AnalyticsParam& param = *out++;
        param.name.assign(p.name);
        if (const auto* text = std::get_if<std::string_view>(&p.value)) {
            if (auto* kept = std::get_if<std::string>(&param.value))
                kept->assign(*text);
            else
                param.value.emplace<std::string>(*text);
        } else if (const auto* n = std::get_if<int64_t>(&p.value)) {
            param.value = *n;
        } else {
            param.value = std::get<double>(p.value);
        }
    }
}

const Records<AnalyticsEvent>& Analytics::Events() {
    return Current().events;
}

void Attribution::Start(const AttributionConfig& config) {
    Record("attribution", "start");
    Current().attributionStarted = true;
    Current().attributionConfig = config;
}

bool Attribution::IsStarted() {
    return Current().attributionStarted;
}

const AttributionConfig& Attribution::Config() {
    return Current().attributionConfig;
}

void Attribution::TrackEvent(std::string_view name) {
    Record("attribution", "event", name);
    Keep(Current().attributions, std::string(name));
}

const std::vector<std::string>& Attribution::Events() {
    return Current().attributions;
}

// ---- push ------------------------------------------------------------------
const char* PushChangeName(PushChange change) {
    switch (change) {
        case PushChange::Permission:
            return "Permission";
        case PushChange::Subscription:
            return "Subscription";
        case PushChange::EmailSubscription:
            return "EmailSubscription";
    }
    return "?";
}

void Push::Start(std::string_view appId, bool requiresPrivacyConsent, PushHandlers handlers) {
    (void)requiresPrivacyConsent;
    Record("push", "start", appId.empty() ? "" : "app");
    Current().pushStarted = true;
    Current().pushHandlers = std::move(handlers);
}

bool Push::IsStarted() {
    return Current().pushStarted;
}

void Push::SetShowInForeground(bool show) {
    Record("push", "foreground", show ? "on" : "off");
    Current().showInForeground = show;
}
bool Push::ShowsInForeground() {
    return Current().showInForeground;
}

void Push::AddObserver(std::function<void(PushChange, bool)> observer) {
    Record("push", "observe");
    if (observer) Current().pushObservers.push_back(std::move(observer));
}

void Push::Arrive(const PushNotice& notice) {
    auto& s = Current();
    if (!s.pushStarted) return;  // nothing reaches a service that never started
    if (s.showInForeground) Keep(s.shownNotices, notice);
    if (s.pushHandlers.received) s.pushHandlers.received(notice);
}
void Push::Open(const PushNotice& notice) {
    if (Current().pushStarted && Current().pushHandlers.opened) Current().pushHandlers.opened(notice);
}
void Push::ClickInApp(std::string_view action) {
    if (Current().pushStarted && Current().pushHandlers.inAppClicked)
        Current().pushHandlers.inAppClicked(action);
}
void Push::Change(PushChange change, bool now) {
    // A copy: an observer may add another.
    const auto observers = Current().pushObservers;
    for (const auto& observer : observers) observer(change, now);
}
const std::vector<PushNotice>& Push::ShownNotices() {
    return Current().shownNotices;
}

void Push::Register(std::function<void(const PushRegistration&)> done) {
    Record("push", "register");
    const Answer answer = AnswerFor("push", "register");
    Deliver(answer.delayFrames, [answer, done = std::move(done)] {
        PushRegistration result{answer.outcome, {}, {}, {}};
        if (answer.outcome == Outcome::Success) {
            auto& s = Current();
            s.subscribed = true;
            s.pushUserId = "push-user-0001";
            s.pushToken = "push-token-0001";
            result.userId = s.pushUserId;
            result.token = s.pushToken;
        } else {
            result.message = MessageOf(answer);
        }
        if (done) done(result);
    });
}

bool Push::IsSubscribed() {
    return Current().subscribed;
}
const std::string& Push::UserId() {
    return Current().pushUserId;
}
const std::string& Push::Token() {
    return Current().pushToken;
}

void Push::ScheduleLocal(LocalNotice notice) {
    Record("push", "schedule", notice.id);
    auto& notices = Current().notices;
    for (auto& n : notices)
        if (n.id == notice.id) {
            n = std::move(notice);
            return;
        }
    notices.push_back(std::move(notice));
}

void Push::CancelLocal(std::string_view id) {
    Record("push", "cancel", id);
    std::erase_if(Current().notices, [&](const LocalNotice& n) { return n.id == id; });
}

void Push::CancelAllLocal() {
    Record("push", "cancel_all");
    Current().notices.clear();
}

const std::vector<LocalNotice>& Push::ScheduledNotices() {
    return Current().notices;
}

}  // namespace engine::services
