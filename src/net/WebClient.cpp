/*
 * Sends requests to the game server on two paths and decides what happens to each answer.
 * AddRequest wraps the fields in an envelope and appends them to _requests; CoPost takes the front
 * one, has PostEncryped seal and send it, and waits until OnQueuedReply or DuplicateLogin marks it
 * done. Post goes through SendDirect and OnDirectReply instead, with its own try counter. Both
 * paths meet in SendHttp and in ShowRetryBox, whose collected actions CoRetry runs after the
 * player's OK. Once OnBeforeApplicationQuit has set _quitting, replies on both paths are ignored.
 */
#include "net/WebClient.h"

#include <cstdlib>

#include "app/SceneFlow.h"
#include "core/BuildSettings.h"
#include "core/Utils.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/frame/Time.h"
#include "engine/platform/Application.h"
#include "net/RoadUI.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "tables/TableManager.h"

namespace elog = engine::log;
using engine::net::Http;
using engine::net::HttpRequest;
using engine::net::HttpResponse;

// --- reply helpers

engine::json::Json WebClient::ParseReply(const std::string& body) {
    auto parsed = engine::json::Parse(body);
    if (!parsed) throw ReplyError("reply is not JSON: " + parsed.error());
    // Valid JSON such as [1] or 5 is refused too, since replies are read by field name. Thrown
    // inside a reply handler, the error is caught by OnQueuedReply or OnDirectReply, which open
    // the retry box.
    if (!parsed->is_object()) throw ReplyError("reply is not a JSON object");
    return std::move(parsed).value();
}

int64_t WebClient::ReplyStatus(const engine::json::Json& reply, std::optional<int64_t> missing) {
    auto it = reply.find("status");
    // A null status counts as absent: with `missing` given as 0, both {} and {"status": null}
    // return 0, while without it both throw.
    if (it == reply.end() || it->is_null()) {
        if (missing) return *missing;
        throw ReplyError("reply has no \"status\"");
    }
    auto status = engine::json::As<int64_t>(*it, "\"status\"");
    if (!status) throw ReplyError(status.error());
    return *status;
}

void WebClient::ShowErrorCode(int64_t status) {
    RoadUI::ShowMessageBox(kErrorCode + std::to_string(status));
}

// Goes through text because widening keeps the float's binary error: 0.1f cast to double would be
// written as 0.10000000149011612, while the text "0.1" read back gives the double that prints as
// 0.1.
double WebClient::FloatValue(float value) {
    const std::string text = engine::text::ToString(value);
    return std::strtod(text.c_str(), nullptr);
}

// --- life

void WebClient::Awake() {
    Singleton<WebClient>::Awake();
    if (auto key = BuildSettings::Text(kPassphraseSetting)) {
        _encrypt_key = *key;
    } else {
        elog::Error(std::string("WebClient: build setting '") + kPassphraseSetting + "' is missing");
    }
    _channel_url = BuildSettings::Text(kChannelUrlSetting).value_or("");
    // A missing or empty setting leaves the API address as it was.
    if (auto api = BuildSettings::Text(kApiUrlSetting); api && !api->empty()) SetApiUrl(*api);

    // Starts from the transport's current settings, so that the ones not named here keep their
    // values.
    engine::net::HttpSettings settings = Http().Settings();
    settings.keepAlive = true;
    settings.maxConnectionIdleTime = std::chrono::seconds(30);
    Http().SetSettings(settings);
    Http().SetBeforeQuitHook([] {
        WebClient* client = WebClient::Instance();
        // With no client left there is nothing to report, so the hook agrees to the quit at once.
        return client ? client->OnBeforeApplicationQuit() : true;
    });
    // A requested quit waits for the quit reports; a forced one asks once.
    _quitCheck = engine::Application::AddQuitCheck([] { return Http().ApplicationQuit(); });
    _quitListener = engine::Application::Subscribe([](engine::AppEvent e) {
        if (e == engine::AppEvent::Quit) Http().ApplicationQuit();
    });
}

void WebClient::Start() {
    // The handle is kept so that OnBeforeApplicationQuit can stop the queue.
    _queueRoutine = StartRoutine(CoPost(), {.name = "CoPost", .tag = "WebClient"});
}

void WebClient::OnDestroy() {
    engine::Application::RemoveQuitCheck(_quitCheck);
    engine::Application::Unsubscribe(_quitListener);
    Singleton<WebClient>::OnDestroy();
}

// Both fields must change together: the queue posts to _api_uri, while SendDirect builds its
// address from _api_url.
void WebClient::SetApiUrl(std::string url) {
    _api_url = std::move(url);
    _api_uri = _api_url + "/api";
}

// --- the queue

void WebClient::SetWaitFromQueue() {
    // One request that wants the panel or its icon is enough to show it, wherever it stands in the
    // queue. An empty queue leaves both flags false, which hides the panel.
    bool show = false;
    bool icon = false;
    for (const auto& r : _requests) {
        show = show || r->_showWaitUI;
        icon = icon || r->_showWaitUIIcon;
    }
    RoadUI::ShowWait(show, icon, kWaitAutoHide);
}

void WebClient::AddRequest(std::string method, std::optional<Json> data, ReplyHandler callbackSuccess,
                           bool showWaitUI, bool showWaitUIIcon) {
    auto request = std::make_shared<WebClientRequest>();
    // The envelope reads `method`, so it has to be built before the move into _method below.
    request->_data =
        Envelope(std::move(data), method, static_cast<float>(engine::Time::realtimeSinceStartup()));
    request->_method = std::move(method);
    request->_callbackSuccess = std::move(callbackSuccess);
    request->_showWaitUI = showWaitUI;
    request->_showWaitUIIcon = showWaitUIIcon;
    _requests.push_back(std::move(request));
    SetWaitFromQueue();
}

WebClient::Json WebClient::Envelope(std::optional<Json> data, const std::string& method, float realtime) {
    // Data that is absent or not an object is replaced by an empty object. The three fields set
    // below overwrite fields of the same name from the caller.
    Json out = data && data->is_object() ? std::move(*data) : Json::object();
    out["version"] = GameData::GetGameVersion();
    out["realtime"] = FloatValue(realtime);
    out["cmd"] = method;
    return out;
}

bool WebClient::IsAllTaskDone() const {
    return Http().IsIdle();
}

engine::Routine WebClient::CoPost() {
    // State lives in members, not in locals held across a suspension.
    while (true) {
        // The request sent last is still at the front and is removed here, one frame after it was
        // done. That relies on AddRequest appending at the back. With A and B queued, one pass
        // sends A, and the next erases A and sends B.
        if (_sentPrevious) {
            _sentPrevious = false;
            if (!_requests.empty()) _requests.erase(_requests.begin());
            SetWaitFromQueue();
        }
        // The idle test covers the whole transport, so a direct post under way also holds the
        // queue back.
        if (IsAllTaskDone() && !_requests.empty()) {
            _inFlight = _requests.front();
            _sentPrevious = true;
            PostEncryped(_inFlight);
            // Resends after a failure happen inside this wait: _isDone stays false through them,
            // so the next request cannot overtake this one.
            co_await engine::WaitUntil([this] { return !_inFlight || _inFlight->_isDone; });
            _inFlight.reset();
            co_await engine::NextFrame();
            continue;
        }
        co_await engine::NextFrame();
    }
}

engine::Result<std::string> WebClient::Seal(const Json& data, std::string_view passphrase) {
    return Utils::Encrypt(engine::json::Dump(data), passphrase);
}

engine::Result<std::string> WebClient::Seal(const Json& data) const {
    return Seal(data, _encrypt_key);
}

HttpRequest WebClient::MakePost(std::string url, Form form) const {
    HttpRequest r;
    r.method = engine::net::HttpMethod::Post;
    r.url = std::move(url);
    r.form = std::move(form);
    r.useCache = false;
    // Cookie and token are added once they are known; while either is empty, its header is left
    // out.
    if (!_rest_api_cookie.empty()) r.headers.push_back({"Cookie", _rest_api_cookie});
    // The token goes verbatim, without a scheme word.
    if (!_jwt_token.empty()) r.headers.push_back({"Authorization", _jwt_token});
    return r;
}

void WebClient::PostEncryped(std::shared_ptr<WebClientRequest> request) {
    if (_quitting) return;
    RoadUI::ShowWait(false, false, 0);
    // The test sees the count before the increment: calls one to four see 0 to 3 and send, the
    // fifth sees 4 and opens the box instead. The OK sets the count back to 0, which gives four
    // more sends.
    if (_try_count_1++ == kTriesBeforeBox) {
        ShowRetryBox(RetryBox::CheckInternet, kCheckInternet, std::nullopt, [this, request] {
            _try_count_1 = 0;
            PostEncryped(request);
        });
        return;
    }
    auto sealed = Seal(request->_data);
    if (!sealed) {
        // Only a broken cipher setting gets here; it counts as a failed send.
        elog::Error("WebClient: cannot seal " + request->_method + ": " + sealed.error());
        // Calls itself without a frame in between; the try counter ends the recursion at the box.
        PostEncryped(request);
        return;
    }
    SendHttp(MakePost(_api_uri, {{"request", *sealed}}),
             [this, request](const HttpResponse& res) { OnQueuedReply(request, res); });
    RoadUI::ShowWait(request->_showWaitUI, request->_showWaitUIIcon, kWaitAutoHide);
}

void WebClient::SendHttp(HttpRequest request, std::function<void(const HttpResponse&)> done) {
    // The transport outlives this component: an answer that arrives after it is
    // destroyed is dropped here instead of reaching freed memory.
    Http().Send(std::move(request), [self = engine::Ref<WebClient>(this), done = std::move(done)](
                                        const HttpRequest&, const HttpResponse& res) {
        if (self) done(res);
    });
}

void WebClient::KeepCookie(const HttpResponse& res) {
    // A reply without the header leaves the session's cookie unchanged.
    if (const std::string* cookie = engine::net::FirstHeaderValue(res.headers, "SET-COOKIE"))
        _rest_api_cookie = *cookie;
}

void WebClient::OnQueuedReply(const std::shared_ptr<WebClientRequest>& request, const HttpResponse& res) {
    RoadUI::ShowWait(false, false, 0);
    // Returns without marking the request done or running its handler; the quit has already
    // stopped CoPost, which would wait for it.
    if (_quitting) return;
    if (!res.hasResponse) {
        elog::Error("response = " + std::string(engine::net::HttpStateName(res.state)) + " " + res.error +
                    ", method = " + request->_method);
        PostEncryped(request);
        return;
    }
    // Must come before the success test below, which would send the request again instead of
    // ending the session.
    if (res.status == kStatusDuplicateLogin) {
        DuplicateLogin(request);
        return;
    }
    KeepCookie(res);
    if (!res.IsFinished()) {
        PostEncryped(request);
        return;
    }
    if (!res.IsSuccess()) {
        elog::Error("response.StatusCode = " + std::to_string(res.status) +
                    ", response.DataAsText = " + res.body);
        PostEncryped(request);
        return;
    }
    try {
        if (request->_callbackSuccess) request->_callbackSuccess(res.body);
    } catch (const std::exception& e) {
        elog::Error("WebClient: the reply handler of " + request->_method + " failed: " + e.what());
        ShowRetryBox(RetryBox::HandlerFailed, TableManager::GetString(kTextHandlerFailed), std::nullopt,
                     [this, request] {
                         _try_count_1 = 0;
                         PostEncryped(request);
                     });
    }
    // Reached after a handler that threw as well, so CoPost moves on to the next request. The
    // box's action holds the request by shared pointer and can resend it after it has left the
    // queue.
    request->_isDone = true;
    _try_count_1 = 0;
}

// The request's handler is not called; marking it done just releases CoPost from its wait.
void WebClient::DuplicateLogin(const std::shared_ptr<WebClientRequest>& request) {
    SceneFlow::ReturnToTitle(EReturnToTitle::DuplicateLogin, request->_method + " was answered 999");
    request->_isDone = true;
}

void WebClient::ShowRetryBox(RetryBox kind, const std::string& text, std::optional<std::string> okLabel,
                             std::function<void()> action) {
    // An entry in _openBoxes means that a box of this kind is on screen. If requests A and B both
    // need it, A creates the entry and shows the box, and B finds the entry and merely adds its
    // action to it.
    auto [it, opened] = _openBoxes.try_emplace(kind);
    it->second.push_back(std::move(action));
    if (!opened) return;
    // The box may be answered after this client is gone (headless, one frame later).
    RoadUI::ShowMessageBox(
        text,
        [self = engine::Ref<WebClient>(this), kind] {
            if (!self) return;
            // The entry is taken out before the retries run, so a retry that fails again can open
            // a new box of the same kind.
            auto node = self->_openBoxes.extract(kind);
            if (node.empty()) return;
            self->StartRoutine(CoRetry(std::move(node.mapped())), {.name = "CoRetry", .tag = "WebClient"});
        },
        std::move(okLabel));
}

// Takes the list by value, so it lives in the coroutine across the waits.
engine::Routine WebClient::CoRetry(std::vector<std::function<void()>> retries) {
    // Everything behind one box goes again one at a time, never two in flight.
    for (auto& retry : retries) {
        // The transport is busy once a retry has sent, so the next one waits here for the answer.
        // A retry that sends nothing leaves it idle, and the loop goes straight on.
        if (!Http().IsIdle()) co_await engine::WaitUntil([] { return Http().IsIdle(); });
        retry();
    }
}

// --- the direct path

void WebClient::Post(std::string method, Form form, ReplyHandler callbackSuccess, bool showWaitUI,
                     bool showWaitUIIcon) {
    SendDirect(std::move(method), std::move(form), std::move(callbackSuccess), showWaitUI, showWaitUIIcon);
}

void WebClient::SendDirect(std::string method, Form form, ReplyHandler callback, bool showWaitUI,
                           bool showWaitUIIcon) {
    RoadUI::ShowWait(false, false, 0);
    // Same count as in PostEncryped, but shared by the direct posts and separate from the queue's,
    // so failures on one path do not bring the box forward on the other.
    if (_try_count_2++ == kTriesBeforeBox) {
        ShowRetryBox(RetryBox::CheckInternet, kCheckInternet, std::nullopt,
                     [this, method, form, callback, showWaitUI, showWaitUIIcon] {
                         _try_count_2 = 0;
                         SendDirect(method, form, callback, showWaitUI, showWaitUIIcon);
                     });
        return;
    }
    // The arguments are copied, not moved, because the reply callback needs them again for a
    // resend.
    SendHttp(MakePost(_api_url + method, form),
             [this, method, form, callback, showWaitUI, showWaitUIIcon](const HttpResponse& res) {
                 OnDirectReply(method, form, callback, showWaitUI, showWaitUIIcon, res);
             });
    RoadUI::ShowWait(showWaitUI, showWaitUIIcon, kWaitAutoHide);
}

void WebClient::OnDirectReply(const std::string& method, const Form& form, const ReplyHandler& callback,
                              bool showWaitUI, bool showWaitUIIcon, const HttpResponse& res) {
    RoadUI::ShowWait(false, false, 0);
    // At quit only the reports are out, and nobody waits for their answers.
    if (_quitting) return;
    if (!res.hasResponse) {
        elog::Error("response = " + std::string(engine::net::HttpStateName(res.state)) + " " + res.error +
                    ", uri = " + _api_url + method);
        SendDirect(method, form, callback, showWaitUI, showWaitUIIcon);
        return;
    }
    KeepCookie(res);
    if (!res.IsSuccess()) {
        elog::Error("response.StatusCode = " + std::to_string(res.status) +
                    ", response.DataAsText = " + res.body);
        SendDirect(method, form, callback, showWaitUI, showWaitUIIcon);
        return;
    }
    try {
        if (callback) callback(res.body);
    } catch (const std::exception& e) {
        elog::Error("WebClient: the reply handler of " + method + " failed: " + e.what());
        ShowRetryBox(RetryBox::HandlerFailed, TableManager::GetString(kTextHandlerFailed), std::nullopt,
                     [this, method, form, callback, showWaitUI, showWaitUIIcon] {
                         _try_count_2 = 0;
                         SendDirect(method, form, callback, showWaitUI, showWaitUIIcon);
                     });
    }
    RoadUI::ShowWait(false, false, 0);
    // The count is about sending, so an answer that arrived resets it even if the handler threw.
    _try_count_2 = 0;
}

// --- end of session

void WebClient::UpdateLastLoginTime() {
    Json data = Json::object();
    data["version"] = GameData::GetGameVersion();
    data["cmd"] = "/update_last_login_time";
    auto sealed = Seal(data);
    if (!sealed) {
        elog::Error("WebClient: cannot seal /update_last_login_time: " + sealed.error());
        return;
    }
    // Posting "/api" directly gives the same address as the queue's _api_uri, and works at quit,
    // when CoPost no longer runs.
    Post("/api", {{"request", *sealed}}, nullptr, false, false);
}

// Asked repeatedly while a quit is pending: the first call cleans up and sends the reports, later
// calls just check whether the quit may go on.
bool WebClient::OnBeforeApplicationQuit() {
    if (!_quitting) {
        // Stop and drop what is outstanding first (no handler runs for it), so that the
        // reports are the only requests left and are not aborted with the rest.
        StopRoutine(_queueRoutine);
        // CoRetry runs under this tag, so retries still waiting for their turn stop as well.
        engine::routine::StopByTag("WebClient");
        Http().AbortAll();
        // With player ID -1 no reports are sent.
        if (GameData::Instance().GetPlayerID() != -1) {
            GameData::Instance().pAbilityData().SyncAutoMergeAndMakeTime();
            UpdateLastLoginTime();
        }
        // From here on PostEncryped sends nothing and replies are dropped on arrival, so a report
        // that fails is not sent again.
        _quitting = true;
        _quitDeadline = engine::Time::realtimeSinceStartup() + kQuitReportSeconds;
    }
    // If the first call comes at 100.0 s, the deadline is 103.0: at 101.0 with a report unanswered
    // this is false, at 103.0 it is true regardless.
    return Http().IsIdle() || engine::Time::realtimeSinceStartup() >= _quitDeadline;
}
