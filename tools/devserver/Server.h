#pragma once
// HTTP and WebSocket on one port of 127.0.0.1, on one thread: plain routes, the
// encrypted game API, the control endpoint and the rooms.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Envelope.h"
#include "Faults.h"
#include "RoomHost.h"
#include "Router.h"
#include "Settings.h"
#include "State.h"
#include "StateFile.h"
#include "engine/base/Result.h"
#include "engine/net/Streams.h"

namespace devserver {

class Server {
public:
    Server(engine::net::IoLoop& loop, const Settings& settings);
    ~Server();

    // Binds 127.0.0.1:port and starts accepting; returns the bound port.
    engine::Result<unsigned short> Listen(unsigned short port);

    State& state() { return _state; }
    Faults& faults() { return _faults; }
    RoomHost& rooms() { return _rooms; }
    const Cipher& cipher() const { return _cipher; }
    // How long a request may take to arrive once its first byte has.
    std::chrono::seconds requestReadLimit() const { return _requestReadLimit; }
    // Whether a control request's token is the one the server was started with; never
    // with none, and in time that does not hang on where the two first differ.
    bool ControlTokenMatches(std::string_view token) const;
    // Before answers go out: expired sessions go, and the database takes what changed
    // in one transaction. The marks of answers
    // delivered since the last write go `withMarks`, and otherwise within a short wait.
    void Persist(bool withMarks = false);
    // An answer waits here for the commit that holds what its request changed; the
    // requests run meanwhile share that commit. True for the first one waiting: its
    // caller then has SendHeldAnswers called once the loop has run what else is ready.
    bool HoldAnswer(std::function<void()> send);
    // One commit, then every held answer goes out.
    void SendHeldAnswers();

    struct Impl;

private:
    Cipher _cipher;
    std::string _controlToken;
    std::chrono::seconds _requestReadLimit{10};
    State _state;
    Faults _faults;
    RoomHost _rooms{_state};
    std::optional<StateFile> _stateFile;
    std::vector<std::function<void()>> _held;
    std::unique_ptr<Impl> _impl;
    std::unique_ptr<engine::net::RepeatingTimer> _roomTicker;  // goes before the rooms it ticks
    std::unique_ptr<engine::net::RepeatingTimer> _markWriter;  // goes before the state it writes
};

// The control endpoint (POST /__control), for tests and local runs; only with the
// control token in this header.
inline constexpr const char* kControlTokenHeader = "X-Control-Token";
Reply Control(Server& server, const engine::net::FormFields& form);

}  // namespace devserver
