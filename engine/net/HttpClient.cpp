/*
 * Runs queued HTTP requests on one libcurl multi handle, with no thread and no blocking wait.
 * Send() stores a Transfer in _transfers and its id in _queue; Poll() starts what the per-server
 * limit allows, lets curl work, records the results and then runs the callbacks. curl writes into
 * a Transfer while it is active, so the object must stay at one address and its easy handle must
 * be cleaned up before it is destroyed. _sockets is updated from curl's socket callbacks and has
 * to outlast the multi handle.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "engine/base/Log.h"

namespace engine::net {

// The easy handle keeps pointers to this struct and to its errorText, postBody and headers, so it
// is held by unique_ptr and the object itself never moves. The destructor frees only the header
// list; Poll() and AbortAll() clean up the easy handle first.
struct HttpClient::Transfer {
    HttpRequest request;
    Callback done;
    std::string server;  // scheme://host:port, the key of the per-server limit
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postBody;
    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

CURLM* Multi(void* p) {
    return static_cast<CURLM*>(p);
}

std::string ServerKey(const std::string& url) {
    std::string key;
    CURLU* u = curl_url();
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(u, CURLUPART_HOST, &host, 0);
        curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT);
        key = std::string(scheme ? scheme : "") + "://" + (host ? host : "") + ":" + (port ? port : "");
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return key;
}

// Called once per piece of the body, so it appends. Returning anything but the offered byte count
// makes curl abort the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    t->response.body.append(data, size * count);
    return size * count;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new status line (after "100 Continue" or a redirect) starts a new header set.
        t->response.headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        t->response.headers.push_back(
            {std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
    }
    return size * count;
}

// Counts only sockets that were really created, because OnCloseSocket lowers the count once for
// each socket curl closes.
curl_socket_t OnOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
    curl_socket_t fd = socket(address->family, address->socktype, address->protocol);
    if (fd != CURL_SOCKET_BAD) {
        auto* s = static_cast<HttpClient::Sockets*>(user);
        ++s->open;
        ++s->opened;
    }
    return fd;
}

int OnCloseSocket(void* user, curl_socket_t fd) {
    --static_cast<HttpClient::Sockets*>(user)->open;
    return close(fd);
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// curl reads 0 as "use the default" for the connect time-out and as "no limit" for the whole
// request, so zero and negative values become 1 ms.
long Millis(std::chrono::milliseconds ms) {
    return static_cast<long>(std::max<std::int64_t>(ms.count(), 1));
}

}  // namespace

HttpClient::HttpClient() {
    GlobalInit();
    _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    AbortAll();
    // Cached connections close here, through OnCloseSocket, so _sockets must still live.
    if (_multi) curl_multi_cleanup(Multi(_multi));
}

HttpRequestId HttpClient::Send(HttpRequest request, Callback done) {
    if (IsShutDown()) {
        log::Warning("HTTP request after shut-down dropped: " + request.url);
        return 0;
    }
    // Ids start at 1, so the 0 returned after shut-down never names a real request.
    HttpRequestId id = _nextId++;
    auto t = std::make_unique<Transfer>();
    // Must come before the move below, which empties request.url.
    t->server = ServerKey(request.url);
    t->request = std::move(request);
    t->done = std::move(done);
    _transfers.emplace(id, std::move(t));
    _queue.push_back(id);
    return id;
}

bool HttpClient::Start(HttpRequestId id, Transfer& t) {
    CURL* e = curl_easy_init();
    if (!e) return false;
    t.easy = e;
    const HttpRequest& r = t.request;
    // Carries the id rather than a pointer, so that Poll() finds the transfer through _transfers.
    curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &OnOpenSocket);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, &_sockets);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETFUNCTION, &OnCloseSocket);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETDATA, &_sockets);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     Millis(r.connectTimeout.value_or(_settings.connectTimeout)));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(r.timeout.value_or(_settings.requestTimeout)));
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, _settings.keepAlive ? 0L : 1L);
    curl_easy_setopt(e, CURLOPT_MAXAGE_CONN, static_cast<long>(_settings.maxConnectionIdleTime.count()));

    if (r.method == HttpMethod::Post) {
        t.postBody = EncodeForm(r.form);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size()));
        // curl does not copy this buffer, which is why the body lives in the Transfer. The
        // explicit size lets an empty form post zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.postBody.c_str());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }

    // No "Expect: 100-continue" round trip for larger forms.
    t.headers = curl_slist_append(t.headers, "Expect:");
    if (r.method == HttpMethod::Post)
        t.headers = curl_slist_append(t.headers, "Content-Type: application/x-www-form-urlencoded");
    if (!r.useCache) {
        t.headers = curl_slist_append(t.headers, "Cache-Control: no-cache, no-store");
        t.headers = curl_slist_append(t.headers, "Pragma: no-cache");
    }
    for (const auto& h : r.headers) {
        // A line break would start another header line in the request. The offending header is
        // left out and the request still goes ahead.
        if (h.name.find_first_of(":\r\n") != std::string::npos ||
            h.value.find_first_of("\r\n") != std::string::npos) {
            log::Error("HTTP header refused (line break or colon in it): " + h.name);
            continue;
        }
        // "Name;" is curl's way to send a header with an empty value.
        std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
        t.headers = curl_slist_append(t.headers, line.c_str());
    }
    // curl keeps the pointer and does not copy the list, so the list is freed only in ~Transfer,
    // after the easy handle is gone.
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);

    if (curl_multi_add_handle(Multi(_multi), e) != CURLM_OK) {
        curl_easy_cleanup(e);
        t.easy = nullptr;
        return false;
    }
    // Counted only once curl has accepted the handle. Poll() lowers the count only for transfers
    // that still have an easy handle, so a failed start, which leaves it null, keeps the count
    // balanced.
    ++_activePerServer[t.server];
    return true;
}

// Walks the whole queue instead of stopping at the first blocked request. With a limit of 4 and
// four active requests to server A, a fifth for A stays in place while one for B behind it starts.
void HttpClient::StartQueued() {
    for (auto it = _queue.begin(); it != _queue.end();) {
        auto found = _transfers.find(*it);
        if (found == _transfers.end()) {
            it = _queue.erase(it);
            continue;
        }
        Transfer& t = *found->second;
        // A limit of zero or less counts as 1; otherwise the queue would never drain.
        if (_activePerServer[t.server] >= std::max(1, _settings.maxConnectionsPerServer)) {
            ++it;
            continue;
        }
        if (!Start(found->first, t)) {
            t.response.state = HttpState::Error;
            t.response.error = "the request could not be started";
            t.easy = nullptr;
            // The callback is left to Poll(): run here, it could call Send() and change _queue
            // under the iterator.
            _startFailed.push_back(found->first);
        }
        it = _queue.erase(it);
    }
}

// Reads its results from the easy handle, so it must run before Poll() cleans that up. The status
// is 0 when no status line arrived; a reply cut off after its status line has hasResponse set
// beside state Error.
void HttpClient::Finish(Transfer& t, int code) {
    auto result = static_cast<CURLcode>(code);
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.response.status = static_cast<int>(status);
    t.response.hasResponse = status != 0;
    if (result == CURLE_OK) {
        t.response.state = HttpState::Finished;
        return;
    }
    if (result == CURLE_OPERATION_TIMEDOUT) {
        // curl reports both kinds of time-out with one code; a connect time of zero means that no
        // connection was made.
        curl_off_t connected = 0;
        curl_easy_getinfo(t.easy, CURLINFO_CONNECT_TIME_T, &connected);
        t.response.state = connected == 0 ? HttpState::ConnectionTimedOut : HttpState::TimedOut;
    } else {
        t.response.state = HttpState::Error;
    }
    t.response.error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
}

void HttpClient::Poll() {
    const auto now = std::chrono::steady_clock::now();
    if (!_transfers.empty()) {
        _lastActivity = now;
    } else if (_sockets.open > 0 && now - _lastActivity >= _settings.maxConnectionIdleTime) {
        // curl only checks the idle age when it considers reusing a connection; close them here.
        CloseConnections();
    }
    StartQueued();
    int running = 0;
    curl_multi_perform(Multi(_multi), &running);

    // Results are collected first because a curl message does not survive the removal of its
    // handle, and because callbacks may change _transfers.
    std::vector<HttpRequestId> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(_multi), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        auto id = static_cast<HttpRequestId>(reinterpret_cast<uintptr_t>(priv));
        auto found = _transfers.find(id);
        if (found == _transfers.end()) continue;
        Finish(*found->second, msg->data.result);
        finished.push_back(id);
    }
    // Requests that could not even start are answered in the same poll.
    finished.insert(finished.end(), _startFailed.begin(), _startFailed.end());
    _startFailed.clear();

    for (HttpRequestId id : finished) {
        auto found = _transfers.find(id);
        // A callback may have aborted everything, or the rest of this batch.
        if (found == _transfers.end()) continue;
        // Taken out of the map before the callback, so that an AbortAll() from inside it cannot
        // destroy the request and response being read.
        std::unique_ptr<Transfer> t = std::move(found->second);
        _transfers.erase(found);
        if (t->easy) {
            curl_multi_remove_handle(Multi(_multi), t->easy);
            curl_easy_cleanup(t->easy);
            t->easy = nullptr;
            --_activePerServer[t->server];
        }
        if (t->done) t->done(t->request, t->response);
    }
    // Fills the places just freed and picks up requests sent by the callbacks. They begin network
    // work in the next Poll(), which also answers any that fail to start here.
    if (!finished.empty()) StartQueued();
}

// Handles leave curl before the transfers are destroyed, since curl still points into them. Idle
// kept-alive connections stay open; CloseConnections() drops those.
void HttpClient::AbortAll() {
    for (auto& [id, t] : _transfers) {
        if (!t->easy) continue;
        curl_multi_remove_handle(Multi(_multi), t->easy);
        curl_easy_cleanup(t->easy);
        t->easy = nullptr;
    }
    _transfers.clear();
    _queue.clear();
    _startFailed.clear();
    _activePerServer.clear();
}

// A transfer leaves the map just before its callback, so the callback of the last request already
// sees an idle client.
bool HttpClient::IsIdle() const {
    return _transfers.empty();
}

HttpStats HttpClient::Stats() const {
    HttpStats s;
    s.openConnections = _sockets.open;
    s.connectionsOpened = _sockets.opened;
    s.queuedRequests = static_cast<int>(_queue.size());
    // Each queued id also has an entry in _transfers, so the difference is what has left the queue
    // and awaits its callback.
    s.activeRequests = static_cast<int>(_transfers.size()) - s.queuedRequests;
    return s;
}

// Cleaning up the multi handle closes its cached connections; a new one keeps the client usable.
// No transfer may be active at this point.
void HttpClient::CloseConnections() {
    if (_multi) curl_multi_cleanup(Multi(_multi));
    _multi = curl_multi_init();
}

}  // namespace engine::net
