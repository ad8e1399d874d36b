#pragma once
// The HTTP client: requests are queued on the main thread, run by the transport
// and answered on the main thread during Poll(), which the frame calls once per
// frame. HttpClient is the real one (libcurl); ScriptedHttp answers from a script.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/Form.h"

namespace engine::net {

enum class HttpMethod { Get, Post };

struct HttpHeader {
    std::string name;
    std::string value;
};
using HttpHeaders = std::vector<HttpHeader>;

// Header names compare case-insensitively; values keep the order they arrived in.
std::vector<std::string> HeaderValues(const HttpHeaders& headers, std::string_view name);
const std::string* FirstHeaderValue(const HttpHeaders& headers, std::string_view name);

// "SCHEME://HOST[:PORT][/PATH]" with scheme http, https, ws or wss, whose host is this
// machine: localhost, 127.x.x.x or [::1]. User information, a bad port or a name that
// only starts like a loopback address is refused.
bool IsLoopbackUrl(std::string_view url);

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;
    // POST: the URL-encoded body (an empty form posts an empty body). GET: unused.
    FormFields form;
    // Off: every cache on the way is asked for a fresh answer, and none may keep it.
    bool useCache = true;
    // Override the transport's settings for this request only.
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> timeout;
};

// How a request ended.
enum class HttpState {
    Finished,            // a whole response arrived (any status code)
    Error,               // connection refused or dropped, bad address, malformed reply
    ConnectionTimedOut,  // no connection within the connect time-out
    TimedOut,            // connected, but the whole exchange took longer than the time-out
};
const char* HttpStateName(HttpState state);

struct HttpResponse {
    HttpState state = HttpState::Error;
    // A status line arrived. False for refused, dropped-before-reply and timed-out
    // requests, which callers must tell apart from an error status.
    bool hasResponse = false;
    int status = 0;
    HttpHeaders headers;
    std::string body;
    std::string error;  // why the request did not finish; empty when Finished

    bool IsFinished() const { return state == HttpState::Finished; }
    bool IsSuccess() const { return IsFinished() && status >= 200 && status < 300; }
};

struct HttpSettings {
    bool keepAlive = true;
    std::chrono::seconds maxConnectionIdleTime{30};
    std::chrono::milliseconds connectTimeout{20'000};
    std::chrono::milliseconds requestTimeout{60'000};
    int maxConnectionsPerServer = 4;  // more requests to one server wait in the queue
};

struct HttpStats {
    int openConnections = 0;              // sockets open now, busy or kept alive
    std::uint64_t connectionsOpened = 0;  // sockets opened since the transport was made
    int activeRequests = 0;               // handed to the network, not yet answered
    int queuedRequests = 0;               // waiting for Poll() or for a free connection
};

using HttpRequestId = std::uint64_t;

class HttpTransport {
public:
    using Callback = std::function<void(const HttpRequest&, const HttpResponse&)>;

    virtual ~HttpTransport() = default;

    // Queues a request; it starts during the next Poll(). The callback runs on the
    // main thread inside Poll(), exactly once, unless the request is aborted.
    virtual HttpRequestId Send(HttpRequest request, Callback done) = 0;
    virtual void Poll() = 0;
    // A second look late in the frame: starts what was sent during the frame and
    // hands over replies that have already arrived, so a reply on a fast link is
    // not left for the next frame. Never waits. The base does nothing.
    virtual void PollLate() {}
    // Drops every queued and active request; none of their callbacks runs.
    virtual void AbortAll() = 0;
    // No active and no queued request.
    virtual bool IsIdle() const = 0;
    virtual HttpStats Stats() const = 0;

    virtual void SetSettings(const HttpSettings& settings) { _settings = settings; }
    const HttpSettings& Settings() const { return _settings; }

    // Asked when the application quits; returning false keeps the transport alive.
    void SetBeforeQuitHook(std::function<bool()> hook) { _beforeQuit = std::move(hook); }
    // Runs the hook; when it agrees (or there is none) aborts everything and closes
    // the connections. Returns whether the transport shut down.
    bool ApplicationQuit();
    bool IsShutDown() const { return _shutDown; }

protected:
    virtual void CloseConnections() {}

    HttpSettings _settings;

private:
    std::function<bool()> _beforeQuit;
    bool _shutDown = false;
};

// The process-wide transport: an HttpClient unless a test installed another one.
// The world reset drops it, aborting whatever was outstanding.
HttpTransport& Http();
HttpTransport& InstallHttp(std::unique_ptr<HttpTransport> transport);

// Polls the process-wide transport if one exists. Registered as the frame system
// "engine.net.http" (phase BeforeUpdate) when the transport is first used.
void PollHttp();
// Its late look, registered as "engine.net.http.late" (phase AfterLateUpdate).
void PollHttpLate();

}  // namespace engine::net
