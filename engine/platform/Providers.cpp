// The six recording providers on top of Services.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/World.h"
#include "engine/data/Crypto.h"
#include "engine/net/Http.h"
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
    std::string gameServer;
    // ads: (network, kind)
    std::set<std::pair<std::string, AdKind>> loaded, showing;
    std::set<std::string, std::less<>> banners;
    std::string adServer;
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

std::string& AdVerificationKey() {
    static std::string key;
    return key;
}

// What a network usually reports for a show that ends so, when no script is given.
std::string DefaultAdScript(std::string_view network, Outcome outcome) {
    struct Row {
        const char* network;
        const char* watched;
        const char* closed;
        const char* failed;
    };
    static constexpr Row kRows[] = {
        {"admob", "rewarded(reward,10),closed", "closed", "closed"},
        {"applovin", "REWARDAPPROVEDINFO,HIDDENREWARDED", "HIDDENREWARDED", ""},
        {"facebook", "complete,did_close", "did_close", "did_fail"},
        {"mint", "play_completed,closed(converted)", "closed", "shown_failed"},
        {"vantora", "finish(finished)", "finish(skipped)", "finish(failed)"},
    };
    const Row* row = &kRows[0];
    for (const Row& r : kRows)
        if (network == r.network) row = &r;
    return outcome == Outcome::Success  ? row->watched
           : outcome == Outcome::Cancel ? row->closed
                                        : row->failed;
}

struct AdPlay {
    std::string network;
    AdViewData view;
    std::function<void(const AdEvent&)> onEvent;
    std::vector<AdEvent> events;
    size_t next = 0;
    bool reported = false;
};

void PostAdReport(const AdPlay& play, const AdEvent& event, std::function<void()> then);

// One event of the show, then the next a frame later; a completion first reports the view.
void PlayNext(const std::shared_ptr<AdPlay>& play) {
    if (play->next >= play->events.size()) return;
    const AdEvent& event = play->events[play->next];
    auto step = [play] {
        const AdEvent& e = play->events[play->next++];
        const bool last = play->next == play->events.size();
        if (last) Current().showing.erase(AdKey(play->network, AdKind::Rewarded));
        if (play->onEvent) play->onEvent(e);
        if (!last) Deliver(1, [play] { PlayNext(play); });
    };
    if (!play->reported && IsCompletion(play->network, event)) {
        play->reported = true;
        PostAdReport(*play, event, std::move(step));
        return;
    }
    step();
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

std::string SignReceipt(std::string_view key, std::string_view receipt) {
    if (key.empty()) return {};
    return crypto::ToHex(crypto::HmacSha256(crypto::AsBytes(key), crypto::AsBytes(receipt)));
}

bool IsReceiptSignature(std::string_view signature, std::string_view key, std::string_view receipt) {
    const std::string expected = SignReceipt(key, receipt);
    return !expected.empty() && crypto::ConstantTimeEqual(signature, expected);
}

namespace {
std::string& ReceiptKey() {
    static std::string key;
    return key;
}

int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Posts a notice signed under `key` to "<server><path>" (form fields `field` and
// "signature"); `done` gets whether the server answered 200 with status 1.
void PostSigned(const std::string& server, std::string_view path, const char* field, std::string text,
                const std::string& key, std::function<void(bool)> done) {
    net::HttpRequest request;
    request.method = net::HttpMethod::Post;
    request.url = server + std::string(path);
    request.form = {{field, text}, {"signature", SignReceipt(key, text)}};
    request.useCache = false;
    request.connectTimeout = kNoticeTimeout;
    request.timeout = kNoticeTimeout;
    net::Http().Send(std::move(request), [done = std::move(done)](const auto&, const net::HttpResponse& res) {
        bool accepted = false;
        if (res.IsFinished() && res.status == 200) {
            const auto body = nlohmann::json::parse(res.body, nullptr, false);
            const auto status = body.is_object() ? body.find("status") : body.end();
            accepted = status != body.end() && status->is_number_integer() && status->get<int64_t>() == 1;
        }
        if (!accepted)
            log::Warning("services: the game server refused a notice (HTTP " + std::to_string(res.status) +
                         ")");
        done(accepted);
    });
}

// Tells the game server of a completed purchase; `done` gets whether it credited it.
void Notify(const std::string& productId, const std::string& accountId, const std::string& transactionId,
            std::function<void(bool)> done) {
    const std::string& server = Current().gameServer;
    if (server.empty() || ReceiptKey().empty() || accountId.empty()) {
        log::Warning("store: no game server, receipt key or account to notify of a purchase");
        done(false);
        return;
    }
    nlohmann::ordered_json fields = {{"product_id", productId},
                                     {"transaction_id", transactionId},
                                     {"account_id", accountId},
                                     {"purchased_at", UnixNow()}};
    PostSigned(server, kStoreNotifyPath, "receipt", fields.dump(), ReceiptKey(), std::move(done));
}

void PostAdReport(const AdPlay& play, const AdEvent& event, std::function<void()> then) {
    const std::string& server = Current().adServer;
    if (server.empty() || AdVerificationKey().empty() || play.view.accountId.empty()) {
        log::Warning("ads: no game server, verification key or account to report a view to");
        then();
        return;
    }
    std::string reward = "reward";
    int64_t amount = 10;
    if (event.args.size() >= 2) {
        const std::string& a = event.args[1];
        int64_t n = 0;
        const auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), n);
        if (ec == std::errc() && end == a.data() + a.size()) {
            reward = event.args[0];
            amount = n;
        }
    }
    nlohmann::ordered_json fields = {{"network", play.network},
                                     {"account_id", play.view.accountId},
                                     {"custom_data", play.view.customData},
                                     {"view_id", crypto::RandomHex(16)},
                                     {"reward", reward},
                                     {"amount", amount},
                                     {"completed_at", UnixNow()}};
    PostSigned(server, kAdNotifyPath, "report", fields.dump(), AdVerificationKey(),
               [then = std::move(then)](bool) { then(); });
}
}  // namespace

void Store::SetReceiptKey(std::string key) {
    ReceiptKey() = std::move(key);
}

void Store::SetGameServer(std::string url) {
    Current().gameServer = std::move(url);
}

void Store::Purchase(std::string_view productId, std::string_view accountId,
                     std::function<void(const PurchaseResult&)> done) {
    Record("store", "purchase", productId);
    const bool known = std::any_of(Current().products.begin(), Current().products.end(),
                                   [&](const Product& p) { return p.id == productId; });
    if (!known) {
        if (done)
            Deliver(0, [done, id = std::string(productId)] { done({Outcome::Failure, id, {}, "no_item"}); });
        return;
    }
    const Answer answer = AnswerFor("store", "purchase", productId);
    Deliver(answer.delayFrames,
            [answer, done = std::move(done), id = std::string(productId), account = std::string(accountId)] {
                if (answer.outcome != Outcome::Success) {
                    if (done) done({answer.outcome, id, {}, MessageOf(answer)});
                    return;
                }
                const std::string transaction = crypto::RandomHex(16);
                Notify(id, account, transaction, [done, id, transaction](bool credited) {
                    if (!done) return;
                    if (credited)
                        done({Outcome::Success, id, transaction, {}});
                    else
                        done({Outcome::Failure, id, {}, "failed"});
                });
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

void Ads::ShowRewarded(std::string_view network, AdViewData view,
                       std::function<void(const AdEvent& event)> onEvent) {
    Record("ads", "show.rewarded", network);
    const auto key = AdKey(network, AdKind::Rewarded);
    if (!Current().loaded.count(key)) return;
    const Answer answer = AnswerFor("ads", "show.rewarded", network);
    constexpr std::string_view kScript = "events:";
    auto events = ParseAdEvents(answer.message.starts_with(kScript)
                                    ? std::string_view(answer.message).substr(kScript.size())
                                    : std::string_view(DefaultAdScript(network, answer.outcome)));
    Current().loaded.erase(key);
    if (!events) return;  // the network reports nothing of this show
    Current().showing.insert(key);
    auto play = std::make_shared<AdPlay>(
        AdPlay{std::string(network), std::move(view), std::move(onEvent), std::move(events).value()});
    // The first event comes a frame after the show at the soonest, as from a real SDK.
    Deliver(std::max(1, answer.delayFrames), [play] { PlayNext(play); });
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

void Ads::SetVerificationKey(std::string key) {
    AdVerificationKey() = std::move(key);
}

void Ads::SetGameServer(std::string url) {
    Current().adServer = std::move(url);
}

Result<std::vector<AdEvent>> ParseAdEvents(std::string_view text) {
    using R = Result<std::vector<AdEvent>>;
    const auto trim = [](std::string_view t) {
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
        return t;
    };
    if (trim(text).empty()) return R::Fail("no events");
    std::vector<AdEvent> events;
    size_t i = 0;
    while (i < text.size()) {
        const size_t stop = text.find_first_of(",(", i);
        AdEvent event;
        event.name = std::string(trim(text.substr(i, stop - i)));
        if (event.name.empty() || !std::all_of(event.name.begin(), event.name.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
            }))
            return R::Fail("'" + event.name + "' is no event name");
        i = stop;
        if (i < text.size() && text[i] == '(') {
            const size_t close = text.find(')', i);
            if (close == std::string_view::npos) return R::Fail(event.name + " has no ')'");
            std::string_view inside = text.substr(i + 1, close - i - 1);
            if (inside.find('(') != std::string_view::npos) return R::Fail(event.name + " has a '(' inside");
            while (true) {
                const size_t comma = inside.find(',');
                event.args.emplace_back(trim(inside.substr(0, comma)));
                if (comma == std::string_view::npos) break;
                inside.remove_prefix(comma + 1);
            }
            i = close + 1;
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        }
        if (i < text.size()) {
            if (text[i] != ',') return R::Fail("'" + std::string(text.substr(i)) + "' follows " + event.name);
            if (++i == text.size()) return R::Fail("the list ends with ','");
        }
        events.push_back(std::move(event));
    }
    return events;
}

bool IsCompletion(std::string_view network, const AdEvent& event) {
    const std::string_view first = event.args.empty() ? std::string_view() : std::string_view(event.args[0]);
    if (network == "applovin") return event.name.find("REWARDAPPROVEDINFO") != std::string::npos;
    if (network == "facebook") return event.name == "complete";
    if (network == "mint")
        return event.name == "play_completed" || (event.name == "closed" && first == "converted");
    if (network == "vantora") return event.name == "finish" && first == "finished";
    return event.name == "rewarded";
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
