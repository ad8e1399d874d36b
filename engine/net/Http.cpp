/*
 * Keeps the one current HTTP transport and ties it to the frame, beside helpers for headers,
 * loopback addresses and state names. Http creates the default client on first use and InstallHttp
 * puts another in its place. Both reach the slot through Current, whose first call also registers
 * the world reset and the two polls of a frame. Polling with an empty slot does nothing and
 * creates no client.
 */
#include "engine/net/Http.h"

#include <arpa/inet.h>

#include <cctype>

#include "engine/base/World.h"
#include "engine/frame/Frame.h"
#include "engine/net/HttpClient.h"

namespace engine::net {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::unique_ptr<HttpTransport>& Current() {
    static std::unique_ptr<HttpTransport> current;
    static bool registered = false;
    // The reset empties the slot but leaves this flag set, so a client created afterwards is
    // polled by the systems already registered, not by a second pair.
    if (!registered) {
        registered = true;
        world::RegisterReset("engine.net.http", [] { current.reset(); });
        // Replies reach their callers early in the frame, before components update.
        frame::RegisterSystem("engine.net.http", frame::Phase::BeforeUpdate, &PollHttp);
        // And again after the late updates: what the frame sent goes out now, not a
        // frame later, and a reply already in is handed over in this frame.
        frame::RegisterSystem("engine.net.http.late", frame::Phase::AfterLateUpdate, &PollHttpLate);
    }
    return current;
}

}  // namespace

std::vector<std::string> HeaderValues(const HttpHeaders& headers, std::string_view name) {
    std::vector<std::string> values;
    for (const auto& h : headers)
        if (SameName(h.name, name)) values.push_back(h.value);
    return values;
}

// Points into headers, so it holds only as long as that list is unchanged; HeaderValues returns
// copies instead.
const std::string* FirstHeaderValue(const HttpHeaders& headers, std::string_view name) {
    for (const auto& h : headers)
        if (SameName(h.name, name)) return &h.value;
    return nullptr;
}

bool IsLoopbackUrl(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return false;
    const std::string_view scheme = url.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https" && scheme != "ws" && scheme != "wss") return false;
    std::string_view rest = url.substr(schemeEnd + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Text before an '@' is user info and not the host, so an authority containing one is refused
    // outright.
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    std::string_view port;
    if (host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string_view::npos) return false;
        // The port keeps its leading colon in both branches: "[::1]:80" splits into "[::1]" and
        // ":80". Anything else after the bracket fails the colon check below.
        port = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (host != "[::1]") return false;
    } else {
        const auto colon = host.find(':');
        if (colon != std::string_view::npos) {
            port = host.substr(colon);
            host = host.substr(0, colon);
        }
        in_addr address{};
        const std::string text(host);
        if (text != "localhost" &&
            !(inet_pton(AF_INET, text.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127))
            return false;
    }
    if (port.empty()) return true;
    // The size includes the colon, so one to five digits pass and number cannot overflow; ":70000"
    // gets through here and fails the range check.
    if (port.front() != ':' || port.size() < 2 || port.size() > 6) return false;
    long number = 0;
    for (char c : port.substr(1)) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    return number >= 1 && number <= 65535;
}

const char* HttpStateName(HttpState state) {
    switch (state) {
        case HttpState::Finished:
            return "Finished";
        case HttpState::Error:
            return "Error";
        case HttpState::ConnectionTimedOut:
            return "ConnectionTimedOut";
        case HttpState::TimedOut:
            return "TimedOut";
    }
    return "?";
}

bool HttpTransport::ApplicationQuit() {
    if (_shutDown) return true;
    // A refusal comes before anything is aborted, so the transport keeps working and a later call
    // asks again. Once shut down, the handler is not asked any more.
    if (_beforeQuit && !_beforeQuit()) return false;
    AbortAll();
    CloseConnections();
    _shutDown = true;
    return true;
}

HttpTransport& Http() {
    auto& current = Current();
    if (!current) current = std::make_unique<HttpClient>();
    return *current;
}

HttpTransport& InstallHttp(std::unique_ptr<HttpTransport> transport) {
    auto& current = Current();
    // Destroys the previous transport, so references obtained from Http before this call are no
    // longer valid. The new one must not be null, as it is dereferenced next.
    current = std::move(transport);
    return *current;
}

void PollHttp() {
    if (auto& current = Current()) current->Poll();
}

void PollHttpLate() {
    if (auto& current = Current()) current->PollLate();
}

}  // namespace engine::net
