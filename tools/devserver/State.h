#pragma once
// What the server keeps between requests. Feature issues add their records here.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Router.h"
#include "engine/base/Result.h"

namespace devserver {

// The last answer served to a session, by its sealed request: a client that lost an
// answer sends the very same request again, and must get that answer, not a second
// application (a one-shot command would be refused and the two sides would part).
// An answer written out whole is taken as received, so the same request sent again
// after it is a new one.
struct Served {
    std::string sealed;
    Reply reply;
    bool delivered = false;
    // The reply as the state file writes it, made on its first write: the mark of its
    // delivery writes the row again.
    mutable std::string replyText{};
};

// Session tokens handed out at login; room joins must carry one. A session lasts
// `lifetime` seconds from its issue and is then removed with its kept answer.
class Sessions {
public:
    static constexpr double kDefaultLifetime = 24 * 3600.0;

    std::string Issue(std::int64_t playerId);
    std::optional<std::int64_t> Check(std::string_view token) const;
    void Revoke(std::string_view token);
    std::size_t size() const { return _sessions.size(); }
    void SetLifetime(double seconds) { _lifetime = seconds; }
    // Removes the sessions past their lifetime, at most once per sweep interval.
    void Sweep();

    // The answer kept for a valid session (one per session), and its keeping.
    const Served* LastServed(std::string_view token) const;
    void KeepServed(std::string_view token, Served served);
    void MarkDelivered(std::string_view token, std::string_view sealed);

    // As the state keeps them: token -> {"player", "issued"}, token -> the served answer;
    // with `only`, just those tokens.
    nlohmann::json Save(const std::set<std::string, std::less<>>* only = nullptr) const;
    nlohmann::json SaveServed(const std::set<std::string, std::less<>>* only = nullptr) const;
    // The texts of SaveServed's members, without the document in between.
    std::map<std::string, std::string, std::less<>> ServedRows(
        const std::set<std::string, std::less<>>* only = nullptr) const;
    // The sessions changed since the last call (`all` after Restore), so the state file
    // writes only those. Answers marked delivered count only `withMarks`: a mark can wait
    // for a write of its own, and riding on each request's commit cost that commit a page.
    struct Touched {
        bool all = false;
        std::set<std::string, std::less<>> tokens;
    };
    Touched TakeTouched(bool withMarks = true);
    bool MarksPending() const { return !_marked.empty(); }
    // Replaces everything or, on a fault, nothing. A session as older state files kept
    // it (token -> player) counts as issued now.
    engine::Status Restore(const nlohmann::json& saved, const nlohmann::json& served);

private:
    struct Session {
        std::int64_t playerId = 0;
        double issuedAt = 0;
        std::optional<Served> served;
    };
    bool Live(const Session& s, double now) const { return now - s.issuedAt < _lifetime; }
    template <class F>
    void Each(const std::set<std::string, std::less<>>* only, F&& f) const;

    std::map<std::string, Session, std::less<>> _sessions;
    std::set<std::string, std::less<>> _touched;
    std::set<std::string, std::less<>> _marked;  // delivered since their last write
    bool _touchedAll = true;
    double _lifetime = kDefaultLifetime;
    double _nextSweep = 0;
};

class RoomHost;

class State {
public:
    Sessions sessions;
    // The server's rooms, for handlers whose changes end a membership (a guild's members).
    RoomHost* rooms = nullptr;
    // The port the server is bound to on 127.0.0.1: what the channel service lists.
    unsigned short port = 0;
    // Where every account's draws start from (--seed), so a run can be repeated.
    std::uint64_t seed = 0;
    // The clock the weapon maker refills by, Unix seconds. A test may stop it and move
    // it on ("weapon_clock"), so how much the maker could make does not hang on timing.
    std::optional<double> stoppedClock;
    double MakerNow() const;
    // The server day's clock, Unix seconds: the real clock moved by `dayClockOffset`
    // (--day-clock-offset); a test may stop and set it ("server_day").
    std::optional<double> stoppedDayClock;
    double dayClockOffset = 0;
};

}  // namespace devserver
