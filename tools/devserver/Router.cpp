#include "Router.h"

#include <map>

namespace devserver {

namespace {

std::map<std::string, Handler, std::less<>>& Commands() {
    static std::map<std::string, Handler, std::less<>> table;
    return table;
}

std::map<std::string, Handler, std::less<>>& Plain() {
    static std::map<std::string, Handler, std::less<>> table;
    return table;
}

}  // namespace

Reply Reply::Ok(Json body) {
    Reply r;
    r.body = std::move(body);
    return r;
}

Reply Reply::Error(int status, std::string message) {
    Reply r;
    r.status = status;
    r.body = Json::object();
    r.body["status"] = -1;
    r.body["error"] = std::move(message);
    return r;
}

void Router::Add(std::string cmd, Handler handler) {
    Commands()[std::move(cmd)] = std::move(handler);
}
void Router::AddPlain(std::string path, Handler handler) {
    Plain()[std::move(path)] = std::move(handler);
}

const Handler* Router::Find(std::string_view cmd) {
    auto it = Commands().find(cmd);
    return it == Commands().end() ? nullptr : &it->second;
}

const Handler* Router::FindPlain(std::string_view path) {
    auto it = Plain().find(path);
    return it == Plain().end() ? nullptr : &it->second;
}

}  // namespace devserver
