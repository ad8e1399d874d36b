#pragma once
// A transport for tests: requests are recorded and answered from a script, frame
// by frame, with the same callback rules as the real client (answers only inside
// Poll(), none after AbortAll()).
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "engine/net/Http.h"

namespace engine::net {

struct ScriptedReply {
    enum class Kind {
        Response,    // status, headers and body arrive
        NoResponse,  // the connection drops before any reply
        TimedOut,    // the request time-out passes without a reply
    };
    Kind kind = Kind::Response;
    int status = 200;
    HttpHeaders headers;
    std::string body;
    // Polls that pass before the answer is delivered; 0 answers at the first Poll().
    int delayFrames = 0;

    static ScriptedReply Ok(std::string body, int delayFrames = 0);
    static ScriptedReply Status(int status, std::string body = {}, int delayFrames = 0);
    static ScriptedReply Dropped(int delayFrames = 0);
    static ScriptedReply TimeOut(int delayFrames = 0);
    ScriptedReply&& WithHeader(std::string name, std::string value) &&;
};

class ScriptedHttp final : public HttpTransport {
public:
    // Decides the answer to a request that found no scripted reply; nullopt leaves it
    // waiting for a later Script() call.
    using Responder = std::function<std::optional<ScriptedReply>(const HttpRequest&)>;

    // Appends an answer; requests take the scripted answers in the order they were sent.
    void Script(ScriptedReply reply);
    void SetResponder(Responder responder) { _responder = std::move(responder); }

    // Every request sent, in order (aborted ones included).
    const std::vector<HttpRequest>& Sent() const { return _sent; }
    // Requests sent and not yet answered.
    size_t Pending() const { return _pending.size(); }
    size_t ScriptedLeft() const { return _script.size(); }

    // Off by default: delays count frames, and the late look answers nothing. On,
    // the late look also hands over replies that are due (delay 0) without
    // counting a frame, as the real client does with a reply already in.
    void SetAnswersLate(bool on) { _answersLate = on; }

    HttpRequestId Send(HttpRequest request, Callback done) override;
    void Poll() override;
    void PollLate() override;
    void AbortAll() override;
    bool IsIdle() const override { return _pending.empty(); }
    HttpStats Stats() const override;

private:
    struct Waiting {
        HttpRequestId id;
        HttpRequest request;
        Callback done;
        std::optional<ScriptedReply> reply;
    };
    std::vector<HttpRequest> _sent;
    std::deque<Waiting> _pending;
    std::deque<ScriptedReply> _script;
    Responder _responder;
    HttpRequestId _nextId = 1;
    bool _answersLate = false;

    void Answer(bool countFrame);
};

// Installs a fresh scripted transport as the process-wide one.
ScriptedHttp& InstallScriptedHttp();

}  // namespace engine::net
