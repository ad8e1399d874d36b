/*
 * Keeps the login sessions in memory, each with the last answer served to it, and tells the state
 * file which of them changed. Methods that change a session note its token, TakeTouched hands the
 * noted tokens over and forgets them, and the save methods render just those. A noted token that
 * no longer renders is a session that was removed. Restore goes the other way and replaces the
 * whole set.
 */
#include "State.h"

#include <algorithm>
#include <chrono>

#include "engine/data/Crypto.h"
#include "engine/data/Json.h"

namespace devserver {

namespace {

// Wall time, not a steady clock: issue times are saved and compared again after a restart, when a
// steady clock may count from another start.
double WallNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

nlohmann::json ReplyJson(const Reply& r) {
    // The body as its text, so a resend after a restart keeps its member order.
    nlohmann::json out = {{"status", r.status}, {"body", r.body.dump()}, {"headers", r.headers}};
    if (r.text) out["text"] = *r.text;
    return out;
}

// Gives nullopt only for a body that does not parse; a missing or mistyped member throws, and
// Restore catches that.
std::optional<Reply> ReplyOf(const nlohmann::json& j) {
    Reply r;
    r.status = j.at("status").get<int>();
    auto body = engine::json::ParseOrdered(j.at("body").get<std::string>());
    if (!body) return std::nullopt;
    r.body = std::move(*body);
    j.at("headers").get_to(r.headers);
    if (j.contains("text")) r.text = j["text"].get<std::string>();
    return r;
}

}  // namespace

std::string Sessions::Issue(std::int64_t playerId) {
    std::string token = engine::crypto::RandomHex(24);
    Sweep();
    _sessions[token] = Session{playerId, WallNow(), std::nullopt};
    _touched.insert(token);
    return token;
}

std::optional<std::int64_t> Sessions::Check(std::string_view token) const {
    if (token.empty()) return std::nullopt;
    // An expired session stays in the map until a sweep, so its age is tested here too. With a
    // lifetime of 86400 it is valid at age 86399 and no longer at 86400.
    auto it = _sessions.find(token);
    if (it == _sessions.end() || !Live(it->second, WallNow())) return std::nullopt;
    return it->second.playerId;
}

void Sessions::Revoke(std::string_view token) {
    if (auto it = _sessions.find(token); it != _sessions.end()) {
        // Noted before the erase, which destroys the key `it` refers to.
        _touched.insert(it->first);
        _sessions.erase(it);
    }
}

void Sessions::Sweep() {
    const double now = WallNow();
    if (now < _nextSweep) return;
    std::erase_if(_sessions, [&](const auto& entry) {
        if (Live(entry.second, now)) return false;
        _touched.insert(entry.first);
        return true;
    });
    // A quarter of the lifetime when that is short: 20 seconds gives a sweep every 5, while 86400
    // gives the cap of 60.
    _nextSweep = now + std::min(60.0, _lifetime / 4);
}

// The pointer leads into the session map: it must not be used after the session is removed, and
// KeepServed overwrites what it points to.
const Served* Sessions::LastServed(std::string_view token) const {
    auto it = _sessions.find(token);
    if (it == _sessions.end() || !Live(it->second, WallNow()) || !it->second.served) return nullptr;
    return &*it->second.served;
}

void Sessions::KeepServed(std::string_view token, Served served) {
    auto it = _sessions.find(token);
    if (it != _sessions.end() && Live(it->second, WallNow())) {
        // The whole record is replaced, so the cached replyText of the earlier answer goes with
        // it.
        it->second.served = std::move(served);
        _touched.insert(it->first);
    }
}

void Sessions::MarkDelivered(std::string_view token, std::string_view sealed) {
    auto it = _sessions.find(token);
    // A late mark for an answer that a newer one has replaced does not match and is ignored, so
    // the newer one stays undelivered.
    if (it != _sessions.end() && it->second.served && it->second.served->sealed == sealed) {
        it->second.served->delivered = true;
        _marked.insert(it->first);
    }
}

Sessions::Touched Sessions::TakeTouched(bool withMarks) {
    Touched out{_touchedAll, std::move(_touched)};
    // A moved-from set has no specified content, so it is emptied explicitly.
    _touched.clear();
    _touchedAll = false;
    if (withMarks) {
        // merge leaves behind tokens already in the target, hence the clear. Without `withMarks`
        // the marks stay pending, even for a token written now for another reason.
        out.tokens.merge(_marked);
        _marked.clear();
    }
    return out;
}

// Each of `only` that is held, or every session.
template <class F>
void Sessions::Each(const std::set<std::string, std::less<>>* only, F&& f) const {
    // Null means every session; an empty set means none.
    if (!only) {
        for (const auto& [token, s] : _sessions) f(token, s);
        return;
    }
    for (const auto& token : *only)
        if (auto it = _sessions.find(token); it != _sessions.end()) f(it->first, it->second);
}

nlohmann::json Sessions::Save(const std::set<std::string, std::less<>>* only) const {
    nlohmann::json out = nlohmann::json::object();
    Each(only, [&](const std::string& token, const Session& s) {
        out[token] = {{"player", s.playerId}, {"issued", s.issuedAt}};
    });
    return out;
}

nlohmann::json Sessions::SaveServed(const std::set<std::string, std::less<>>* only) const {
    nlohmann::json out = nlohmann::json::object();
    Each(only, [&](const std::string& token, const Session& s) {
        if (s.served)
            out[token] = {{"sealed", s.served->sealed},
                          {"reply", ReplyJson(s.served->reply)},
                          {"delivered", s.served->delivered}};
    });
    return out;
}

std::map<std::string, std::string, std::less<>> Sessions::ServedRows(
    const std::set<std::string, std::less<>>* only) const {
    std::map<std::string, std::string, std::less<>> out;
    Each(only, [&](const std::string& token, const Session& s) {
        if (!s.served) return;
        const Served& served = *s.served;
        // Made once and kept, as delivery changes only the flag beside it. A dumped object has at
        // least its braces, so empty can only mean not made yet.
        if (served.replyText.empty()) served.replyText = ReplyJson(served.reply).dump();
        // SaveServed's member as dump writes it: keys in order, no spaces.
        out.emplace(token, std::string(R"({"delivered":)") + (served.delivered ? "true" : "false") +
                               R"(,"reply":)" + served.replyText + R"(,"sealed":)" +
                               nlohmann::json(served.sealed).dump() + "}");
    });
    return out;
}

engine::Status Sessions::Restore(const nlohmann::json& saved, const nlohmann::json& served) {
    try {
        // Filled aside and moved in at the end, so a fault on the way leaves the current sessions
        // as they were.
        std::map<std::string, Session, std::less<>> loaded;
        const double now = WallNow();
        for (const auto& [token, s] : saved.items()) {
            Session& session = loaded[token];
            if (s.is_number_integer()) {
                session = {s.get<std::int64_t>(), now, std::nullopt};
            } else {
                session.playerId = s.at("player").get<std::int64_t>();
                session.issuedAt = s.at("issued").get<double>();
            }
        }
        if (served.is_object())
            for (const auto& [token, s] : served.items()) {
                auto it = loaded.find(token);
                // An answer whose session was not saved has nothing to attach to and is skipped.
                if (it == loaded.end()) continue;
                auto reply = ReplyOf(s.at("reply"));
                if (!reply) return engine::Status::Fail("served: the answer of a session is damaged");
                it->second.served = Served{s.at("sealed").get<std::string>(), std::move(*reply),
                                           s.at("delivered").get<bool>()};
            }
        _sessions = std::move(loaded);
        _touchedAll = true;
        return engine::Ok{};
    } catch (const nlohmann::json::exception& e) {
        return engine::Status::Fail(std::string("sessions: ") + e.what());
    }
}

double State::MakerNow() const {
    // While stopped, time passes only as the value is changed: from 1000 to 1060 reads as one
    // minute.
    if (stoppedClock) return *stoppedClock;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace devserver
