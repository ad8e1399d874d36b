#include "quests/MailData.h"

#include "net/ReplyReader.h"
#include "net/WebClient.h"

// Mail endpoints of the WebClient catalogue live with the mail data.

void MailData::Tick_Slow(double dt) {
    _refreshTime -= dt;
    if (_refreshTime > 0) return;
    _refreshTime = kRefreshSeconds;
    if (WebClient* client = WebClient::Instance())
        client->GetMail([this](int32_t mailCount) { _mailCount = mailCount; });
}

void WebClient::GetMail(std::function<void(int32_t mailCount)> callback) {
    AddRequest(
        "/get_mail", std::nullopt,
        [callback](const std::string& text) {
            const ReplyReader reply = ReplyReader::Parse(text, "/get_mail");
            if (reply.Status32() != 1) return;
            // Only the count is kept so far; every mail must still be an object.
            const auto mails = reply.Items("mails", [](const ReplyReader&) { return 0; });
            if (callback) callback(static_cast<int32_t>(mails.size()));
        },
        false, false);
}
