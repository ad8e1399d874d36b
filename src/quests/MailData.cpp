#include "quests/MailData.h"

#include "net/WebClient.h"

void MailData::Tick_Slow(double dt) {
    _refreshTime -= dt;
    if (_refreshTime > 0) return;
    _refreshTime = kRefreshSeconds;
    WebClient* client = WebClient::Instance();
    if (!client) return;
    client->AddRequest("/get_mail", std::nullopt, [this](const std::string& text) {
        const auto reply = WebClient::ParseReply(text);
        if (WebClient::ReplyStatus(reply, 0) != 1) return;
        auto it = reply.find("mails");
        _mailCount = it != reply.end() && it->is_array() ? static_cast<int32_t>(it->size()) : 0;
    }, false, false);
}
