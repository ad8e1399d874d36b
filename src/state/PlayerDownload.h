#pragma once
// The player download: "/get_player" spread over the account, every feature's
// data, the server's switches and the table overrides, in one fixed order.
//
// The reply is checked whole before anything is applied: a missing required key,
// a wrong kind, an item that is not an object or a value that does not convert
// refuses the reply with nothing changed, so the transport's resend never
// applies part of it twice.
#include <functional>
#include <string>

#include "engine/base/Result.h"
#include "engine/data/Json.h"

namespace PlayerDownload {

using Callback = std::function<void(bool success, bool isBlocked)>;

// Parses and applies a reply. A status other than 1 calls back (false, false);
// a malformed reply throws WebClient::ReplyError before any change and does not
// call back.
void Apply(const std::string& text, const Callback& callback);

// The checks alone: empty when the reply may be applied, else why not.
engine::Status Check(const engine::json::Json& reply);

}  // namespace PlayerDownload
