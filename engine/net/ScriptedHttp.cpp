/*
 * Records requests and answers them from memory, with no socket involved. Send() queues a request,
 * and Answer(), reached through Poll() or PollLate(), gives each waiting request a reply, counts
 * its delay down and runs the callback once the delay is used up. Scripted replies go first, then
 * the responder; a request that gets neither stays queued.
 */
#include "engine/net/ScriptedHttp.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine::net {

ScriptedReply ScriptedReply::Ok(std::string body, int delayFrames) {
    return Status(200, std::move(body), delayFrames);
}

ScriptedReply ScriptedReply::Status(int status, std::string body, int delayFrames) {
    ScriptedReply r;
    r.status = status;
    r.body = std::move(body);
    r.delayFrames = delayFrames;
    return r;
}

ScriptedReply ScriptedReply::Dropped(int delayFrames) {
    ScriptedReply r;
    r.kind = Kind::NoResponse;
    r.status = 0;
    r.delayFrames = delayFrames;
    return r;
}

ScriptedReply ScriptedReply::TimeOut(int delayFrames) {
    // Starts from Dropped() so that the status is 0 here too; just the kind differs.
    ScriptedReply r = Dropped(delayFrames);
    r.kind = Kind::TimedOut;
    return r;
}

ScriptedReply&& ScriptedReply::WithHeader(std::string name, std::string value) && {
    headers.push_back({std::move(name), std::move(value)});
    return std::move(*this);
}

void ScriptedHttp::Script(ScriptedReply reply) {
    _script.push_back(std::move(reply));
}

HttpRequestId ScriptedHttp::Send(HttpRequest request, Callback done) {
    if (IsShutDown()) {
        log::Warning("HTTP request after shut-down dropped: " + request.url);
        // Real ids start at 1, so 0 marks a request that was not queued; its callback is never
        // called.
        return 0;
    }
    _sent.push_back(request);
    HttpRequestId id = _nextId++;
    _pending.push_back({id, std::move(request), std::move(done), std::nullopt});
    return id;
}

void ScriptedHttp::Poll() {
    Answer(true);
}

void ScriptedHttp::PollLate() {
    if (_answersLate) Answer(false);
}

void ScriptedHttp::Answer(bool countFrame) {
    // Due ids are collected first and the callbacks run in a second pass, since a callback may
    // call Send() or AbortAll() and change _pending during the walk. A request sent from a
    // callback waits for the next call.
    std::vector<HttpRequestId> due;
    for (auto& p : _pending) {
        // A reply is bound to its request once and kept while the delay runs. The responder is
        // called during this walk, so it must not send or abort requests itself.
        if (!p.reply) {
            if (!_script.empty()) {
                p.reply = std::move(_script.front());
                _script.pop_front();
            } else if (_responder) {
                p.reply = _responder(p.request);
            }
            if (!p.reply) continue;
        }
        // With a delay of 2, the first Poll() leaves 1, the second leaves 0 and the third
        // delivers. PollLate() passes false, so it takes nothing off.
        if (p.reply->delayFrames > 0) {
            if (countFrame) --p.reply->delayFrames;
            continue;
        }
        due.push_back(p.id);
    }
    for (HttpRequestId id : due) {
        auto it =
            std::find_if(_pending.begin(), _pending.end(), [id](const Waiting& p) { return p.id == id; });
        // A callback may have aborted everything.
        if (it == _pending.end()) continue;
        // Moved out and erased before the callback runs, so Pending() and IsIdle() no longer count
        // this request there, and an AbortAll() inside the callback cannot destroy it.
        Waiting p = std::move(*it);
        _pending.erase(it);
        HttpResponse response;
        const ScriptedReply& r = *p.reply;
        switch (r.kind) {
            case ScriptedReply::Kind::Response:
                response.state = HttpState::Finished;
                response.hasResponse = true;
                response.status = r.status;
                response.headers = r.headers;
                response.body = r.body;
                break;
            case ScriptedReply::Kind::NoResponse:
                response.state = HttpState::Error;
                response.error = "connection dropped before any reply";
                break;
            case ScriptedReply::Kind::TimedOut:
                response.state = HttpState::TimedOut;
                response.error = "request timed out";
                break;
        }
        if (p.done) p.done(p.request, response);
    }
}

void ScriptedHttp::AbortAll() {
    _pending.clear();
}

HttpStats ScriptedHttp::Stats() const {
    HttpStats s;
    s.activeRequests = static_cast<int>(_pending.size());
    return s;
}

ScriptedHttp& InstallScriptedHttp() {
    return static_cast<ScriptedHttp&>(InstallHttp(std::make_unique<ScriptedHttp>()));
}

}  // namespace engine::net
