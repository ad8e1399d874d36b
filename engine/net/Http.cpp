#include "engine/net/Http.h"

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

const std::string* FirstHeaderValue(const HttpHeaders& headers, std::string_view name) {
    for (const auto& h : headers)
        if (SameName(h.name, name)) return &h.value;
    return nullptr;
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
