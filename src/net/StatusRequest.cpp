/*
 * Wraps a WebClient request so that its caller gets a plain yes or no. Send queues the request and
 * reads the status from the reply; SendAfterSync puts a flush through SyncInfosFirst in front and
 * reaches Send when that succeeds.
 */
#include "net/StatusRequest.h"

namespace status_request {

void Send(WebClient& client, std::string path, std::optional<WebClient::Json> fields, Apply apply,
          std::function<void(bool ok)> callback) {
    // `path` is copied, not moved, because the handler captures it too and the order in which
    // arguments are evaluated is unspecified.
    client.AddRequest(
        path, std::move(fields),
        [path, apply = std::move(apply), callback = std::move(callback)](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, path);
            const int32_t status = reply.Status32();
            if (status != 1) {
                WebClient::ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            if (apply) apply(reply);
            if (callback) callback(true);
        },
        true, true);
}

void SendAfterSync(WebClient& client, std::string path, std::optional<WebClient::Json> fields, Apply apply,
                   std::function<void(bool ok)> callback) {
    client.SyncInfosFirst(
        [&client, path = std::move(path), fields = std::move(fields), apply = std::move(apply),
         callback]() mutable {
            Send(client, std::move(path), std::move(fields), std::move(apply), callback);
        },
        [callback](int32_t) {
            if (callback) callback(false);
        });
}

}  // namespace status_request
