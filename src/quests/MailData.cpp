#include "quests/MailData.h"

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
            const auto reply = WebClient::ParseReply(text);
            if (WebClient::ReplyStatus(reply, 0) != 1) return;
            auto it = reply.find("mails");
            if (callback)
                callback(it != reply.end() && it->is_array() ? static_cast<int32_t>(it->size()) : 0);
        },
        false, false);
}
