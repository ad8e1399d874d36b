// Diagnostics: "/echo" answers the decrypted request and the session headers it
// came with, and sets one cookie per entry of "set_cookies", for a signed-in session
// only; "/__echo" (plain) answers the method, path, form and headers of any GET or POST.
#include "Accounts.h"
#include "Router.h"

namespace devserver {

namespace {

Reply Echo(Call& call, Account&) {
    // A header value is one line: a CR, LF or NUL would start headers of the sender's own.
    if (auto cookies = call.request.find("set_cookies"); cookies != call.request.end() && cookies->is_array())
        for (const auto& c : *cookies)
            if (c.is_string() && c.get_ref<const std::string&>().find_first_of(
                                     std::string_view("\r\n\0", 3)) != std::string::npos)
                return Reply::Error(400, "\"set_cookies\" values must not hold CR, LF or NUL");
    Json body = Json::object();
    body["status"] = 1;
    body["request"] = call.request;
    body["cookie"] = call.cookie;
    body["authorization"] = call.authorization;
    Reply reply = Reply::Ok(std::move(body));
    if (auto cookies = call.request.find("set_cookies"); cookies != call.request.end() && cookies->is_array())
        for (const auto& c : *cookies)
            if (c.is_string()) reply.headers.emplace_back("Set-Cookie", c.get<std::string>());
    return reply;
}

Reply PlainEcho(Call& call) {
    Json body = Json::object();
    body["method"] = call.method;
    body["path"] = call.path;
    Json form = Json::array();
    for (const auto& [name, value] : call.form) form.push_back(Json::array({name, value}));
    body["form"] = std::move(form);
    Json headers = Json::array();
    for (const auto& [name, value] : call.headers) headers.push_back(Json::array({name, value}));
    body["headers"] = std::move(headers);
    return Reply::Ok(std::move(body));
}

Registration echo{"/echo", &Authed<&Echo>};
Registration plainEcho{Registration::Plain{}, "/__echo", &PlainEcho};

}  // namespace

}  // namespace devserver
