#pragma once
// A request whose reply says yes with status 1: any other status is shown as its error
// code and the callback gets false; a yes is applied by `apply` before the callback gets true.
#include <functional>
#include <optional>
#include <string>

#include "net/ReplyReader.h"
#include "net/WebClient.h"

namespace status_request {

using Apply = std::function<void(const ReplyReader& reply)>;

void Send(WebClient& client, std::string path, std::optional<WebClient::Json> fields, Apply apply,
          std::function<void(bool ok)> callback);
// The same after the sync queue was flushed, for what the server judges on the progress it
// has counted; a failed flush calls back false without the request.
void SendAfterSync(WebClient& client, std::string path, std::optional<WebClient::Json> fields, Apply apply,
                   std::function<void(bool ok)> callback);

}  // namespace status_request
