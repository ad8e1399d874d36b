// POST /__control, form fields:
//   action=fail&key=CMD&mode=status|game_status|999|drop|drop_reply|delay|non_json[&status=N][&ms=N][&count=N]
//     (drop: the request is not served; drop_reply: it is served and its answer lost)
//     (mode=status with N outside 100 to 999, and game_status, answer HTTP 200 {"status": N})
//   action=clear_faults
//   action=issue_session&player_id=N      -> {"token": ...}
//   action=close_rooms&code=N[&reason=TEXT][&room=NAME]  -> {"closed": count}
#include <charconv>
#include <map>

#include "Server.h"

namespace devserver {

namespace {

std::optional<long long> Number(const engine::net::FormFields& form, std::string_view name) {
    const std::string* text = engine::net::FindField(form, name);
    if (!text) return std::nullopt;
    long long value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

std::string Text(const engine::net::FormFields& form, std::string_view name) {
    const std::string* text = engine::net::FindField(form, name);
    return text ? *text : std::string{};
}

std::map<std::string, ControlHandler, std::less<>>& Actions() {
    static std::map<std::string, ControlHandler, std::less<>> actions;
    return actions;
}

Reply Done(Json body = Json::object()) {
    Json out = Json::object();
    out["status"] = 1;
    for (auto& [k, v] : body.items()) out[k] = v;
    return Reply::Ok(std::move(out));
}

}  // namespace

ControlAction::ControlAction(std::string action, ControlHandler handler) {
    Actions()[std::move(action)] = std::move(handler);
}

Reply Control(Server& server, const engine::net::FormFields& form) {
    const std::string action = Text(form, "action");
    if (action == "fail") {
        std::string key = Text(form, "key");
        if (key.empty()) return Reply::Error(400, "fail needs \"key\" (a cmd, a plain path or *)");
        const std::string mode = Text(form, "mode");
        std::string argument = mode == "delay" ? Text(form, "ms") : Text(form, "status");
        auto fault = Faults::Make(mode, argument);
        if (!fault) return Reply::Error(400, fault.error());
        if (auto count = Number(form, "count")) {
            if (*count < 1 || *count > 1'000'000) return Reply::Error(400, "count must be from 1 to 1000000");
            fault->remaining = static_cast<int>(*count);
        }
        server.faults().Set(std::move(key), *fault);
        return Done();
    }
    if (action == "clear_faults") {
        server.faults().Clear();
        return Done();
    }
    if (action == "issue_session") {
        auto player = Number(form, "player_id");
        if (!player) return Reply::Error(400, "issue_session needs a numeric \"player_id\"");
        Json body = Json::object();
        body["token"] = server.state().sessions.Issue(*player);
        return Done(std::move(body));
    }
    if (action == "close_rooms") {
        auto code = Number(form, "code").value_or(1000);
        // Codes a close frame may carry.
        if (code < 1000 || code > 4999 || code == 1005 || code == 1006 || code == 1015)
            return Reply::Error(400, "close code must be a sendable WebSocket code");
        Json body = Json::object();
        body["closed"] =
            server.rooms().CloseConnections(static_cast<int>(code), Text(form, "reason"), Text(form, "room"));
        return Done(std::move(body));
    }
    if (auto it = Actions().find(action); it != Actions().end()) return it->second(server.state(), form);
    return Reply::Error(400, "unknown control action '" + action + "'");
}

}  // namespace devserver
