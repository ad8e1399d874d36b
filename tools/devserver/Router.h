#pragma once
// Routes decrypted requests by their "cmd" (or by path when a request carries no
// "cmd") and plain form requests by path. Handler files register at start-up:
//   static devserver::Registration reg{"/login", &Login};
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/Form.h"

namespace devserver {

using Json = nlohmann::ordered_json;
class State;

struct Call {
    std::string method;                   // "GET" or "POST"
    std::string path;                     // the URL path, without the query
    const engine::net::FormFields& form;  // the POST body or the GET query
    Json request;                         // the decrypted request; an empty object on plain routes
    std::string cookie;                   // the "Cookie" header, as sent
    std::string authorization;            // the "Authorization" header, as sent
    std::vector<std::pair<std::string, std::string>> headers;  // every request header, in order
    State& state;
};

struct Reply {
    int status = 200;
    Json body = Json::object();
    std::vector<std::pair<std::string, std::string>> headers;
    // Sent instead of `body` when set (replies that are not JSON).
    std::optional<std::string> text;

    static Reply Ok(Json body);
    // {"status": -1, "error": message} with an HTTP status.
    static Reply Error(int status, std::string message);
};

using Handler = std::function<Reply(Call&)>;

class Router {
public:
    // A command of the encrypted envelope.
    static void Add(std::string cmd, Handler handler);
    // A plain (unencrypted) form or GET route.
    static void AddPlain(std::string path, Handler handler);
    static const Handler* Find(std::string_view cmd);
    static const Handler* FindPlain(std::string_view path);
};

struct Registration {
    Registration(std::string cmd, Handler handler) { Router::Add(std::move(cmd), std::move(handler)); }
    struct Plain {};
    Registration(Plain, std::string path, Handler handler) {
        Router::AddPlain(std::move(path), std::move(handler));
    }
};

// A control action (POST /__control) of a feature's handler file, registered at start-up:
//   static devserver::ControlAction makeNew{"account_new", &MakeNew};
// The form carries "action" and the action's own fields.
using ControlHandler = std::function<Reply(State& state, const engine::net::FormFields& form)>;
struct ControlAction {
    ControlAction(std::string action, ControlHandler handler);
};

}  // namespace devserver
