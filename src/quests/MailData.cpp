#include "quests/MailData.h"

#include <algorithm>

#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "state/GameData.h"

// Mail endpoints of the WebClient catalogue live with the mail data.

void MailData::Tick_Slow(double dt) {
    _refreshTime -= dt;
    if (_refreshTime > 0) return;
    _refreshTime = kRefreshSeconds;
    if (WebClient* client = WebClient::Instance()) client->GetMail(nullptr);
}

void WebClient::GetMail(std::function<void(bool success)> callback) {
    AddRequest(
        "/get_mail", std::nullopt,
        [callback](const std::string& text) {
            const ReplyReader reply = ReplyReader::Parse(text, "/get_mail");
            if (reply.Status32() != 1) {
                if (callback) callback(false);
                return;
            }
            // Only the count is kept so far: the mails still alive ("remain" above 0), as
            // the mailbox will list them.
            const auto alive = reply.Items("mails", [](const ReplyReader& m) {
                m.Get<int64_t>("id");
                return m.Get<int32_t>("remain") > 0;
            });
            // Every reload reaches the mailbox, also those asked without a callback (the
            // link and review rewards).
            MailData& mailbox = GameData::Instance().pMailData();
            mailbox._mailCount = static_cast<int32_t>(std::count(alive.begin(), alive.end(), true));
            mailbox._refreshTime = MailData::kRefreshSeconds;
            if (callback) callback(true);
        },
        false, false);
}
