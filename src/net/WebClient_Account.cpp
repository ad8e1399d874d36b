// Login, configuration and account endpoints.
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/platform/IdToken.h"
#include "engine/platform/SignIn.h"
#include "engine/platform/Social.h"
#include "net/ReplyReader.h"
#include "net/RoadUI.h"
#include "net/WebClient.h"
#include "skins/SkinTables.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"

using engine::json::Json;

namespace {

// Key of the global value row whose _value1 is the gem price that ChangePlayerName takes after the
// server accepts a new name.
constexpr int32_t kRenamePriceKey = 101442;
using engine::services::kIdTokenField;

// The status of a reply that carries nothing else this client reads.
int32_t Status32(const std::string& body, const char* endpoint) {
    return ReplyReader::Parse(body, endpoint).Status32();
}

// Seconds since 1970 of a civil time read as if it were UTC: the stamp of local time.
int64_t LocalStamp(const engine::time::DateTime& t) {
    // Such a stamp may only be compared with another made the same way. GetConfig passes both ends
    // of the notice window and the device's local time through here, so any offset from real UTC
    // is the same on all sides and cancels out.
    return engine::time::FromUtc(t);
}

// The name refusals of "/set_player_name" (base -100001000) and "/change_player_name" (-100017000).
std::string NameRefusalText(int32_t status, int32_t base) {
    // In 64 bits: a status far from the base must not overflow the difference.
    switch (int64_t{status} - base) {
        // The two endpoints share their refusal offsets and differ only in the base. For example
        // -100001997 with base -100001000 and -100017997 with base -100017000 both give -997 and
        // so the same text.
        case -997:
            return TableManager::GetString(99101355);
        case -996:
            return TableManager::GetString(99101356);
        case -995:
            return TableManager::GetString(99101357);
        case -4:
            return TableManager::GetString(99101358);
        default:
            // The full status is shown, not the difference: -100001500 reads "error_code :
            // -100001500", which still tells the endpoint apart.
            return "error_code : " + std::to_string(status);
    }
}

}  // namespace

// Sends the sealed device and push fields, then keeps the session token and hands the three sync
// numbers to the callback. The callback gets true only if the reply has no "result" and carries
// sync_id, play_time and passed_time together; every other outcome that reaches it is false with
// zeros.
void WebClient::Login(std::function<void(bool, int64_t, int32_t, int32_t)> callback) {
    const auto& global = GlobalData::Instance();
    Json fields = Json::object();
    fields["deviceid"] = engine::Device::UniqueId();
    fields["language"] = TableManager::GetLanguageCode();
    fields["os"] = "aos";
    // Both conditions are needed: a user who is signed in to the platform but whose login type is
    // not Google is sent without the player id and token, so the request then rests on the device
    // fields alone.
    if (engine::services::SignIn::IsSignedIn() && global._loginType == ELoginType::Google) {
        fields["gameservice_playerid"] = engine::services::SignIn::UserId();
        fields[kIdTokenField] = engine::services::SignIn::IdToken();
    }
    fields["push_user_id"] = global._push_user_id;
    fields["push_token"] = global._push_token;
    fields["version"] = GameData::GetGameVersion();
    auto sealed = Seal(fields);
    if (!sealed) {
        engine::log::Error("WebClient: cannot seal /login: " + sealed.error());
        // Nothing has been sent at this point, so the callback runs before Login itself returns.
        // Callers must be ready for an answer inside the call.
        if (callback) callback(false, 0, 0, 0);
        return;
    }
    Post(
        "/login", {{"request", *sealed}},
        [this, callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/login");
            // Everything is read before anything is kept.
            const auto now = engine::time::NowLocal();
            const auto firstLogin = reply.Date("first_login", now);
            reply.Date("last_login", now);
            // The mere presence of "result" marks a refused login; its value is not looked at.
            const bool failed = reply.Has("result");
            std::optional<std::string> token;
            if (!failed && reply.Has("token")) token = reply.Text("token");
            // The three numbers count only as a set. If one is absent, none is read and the login
            // is reported as failed further down.
            const bool complete = reply.Has("sync_id") && reply.Has("play_time") && reply.Has("passed_time");
            int64_t syncId = 0;
            int32_t playTime = 0;
            int32_t passedTime = 0;
            // These reads pass no fallback value, so they run only once Has has found all the
            // fields and the login was not refused.
            if (!failed && complete) {
                syncId = reply.Get<int64_t>("sync_id");
                playTime = reply.Get<int32_t>("play_time");
                passedTime = reply.Get<int32_t>("passed_time");
            }

            // Stored before the refusal check, so the first login date is set even when the login
            // itself is refused.
            GameData::Instance().pFirstLogin(firstLogin);
            if (failed) {
                if (callback) callback(false, 0, 0, 0);
                return;
            }
            // The token is kept before the callback and the completeness are looked at: an
            // accepted reply without the sync numbers still renews it. A reply without a token
            // leaves the earlier one in place.
            if (token) _jwt_token = *token;
            if (!callback) return;
            if (complete) {
                callback(true, syncId, playTime, passedTime);
            } else {
                callback(false, 0, 0, 0);
            }
        },
        true, true);
}

// Delivers the client versions, the maintenance state and a notice that is blanked outside its
// time window. A status other than 1 is shown to the player here, and the callback then gets false
// with zeros and empty texts.
void WebClient::GetConfig(OnGetConfig callback) {
    AddRequest(
        "/get_config", std::nullopt,
        [callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/get_config");
            const int64_t status = reply.Status();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false, 0, 0, false, "", "");
                return;
            }
            const ReplyReader c = reply.Object("config");
            const auto android = c.Get<int32_t>("version_android");
            const auto ios = c.Get<int32_t>("version_ios");
            const auto maintenance = c.Get<bool>("maintenance");
            const auto maintenanceMsg = c.Get<std::string>("maintenance_msg");
            std::string notice = c.Get<std::string>("notice");
            const int64_t from = LocalStamp(c.Date("notice_from"));
            const int64_t to = LocalStamp(c.Date("notice_to"));
            const int64_t now = LocalStamp(engine::time::NowLocal());
            // Both ends belong to the window: with 100 to 200, a time of 100 or 200 keeps the
            // notice while 99 or 201 clears it. Only the notice is affected; the call still
            // reports success.
            if (now < from || now > to) notice.clear();
            if (callback) callback(true, android, ios, maintenance, maintenanceMsg, notice);
        },
        false, true);
}

// The callback takes no result and runs after success and refusal alike, so a caller that must
// know whether the tables changed cannot learn it from here.
void WebClient::GetTables(std::function<void()> callback) {
    AddRequest(
        "/get_tables", std::nullopt,
        [callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/get_tables");
            const int64_t status = reply.Status();
            if (status == 1) {
                // Read has to finish before Apply starts, so a reply that cannot be read stops
                // here with the present tables untouched.
                SkinTables::Apply(SkinTables::Read(reply.Object("tables")));
            } else {
                ShowErrorCode(status);
            }
            if (callback) callback();
        },
        true, true);
}

// Stores the name that was sent once the server answers 1; the reply itself carries no name that
// is read. On refusal the text goes to the callback and no box is shown, unlike in
// ChangePlayerName.
void WebClient::SetPlayerName(std::string name, std::function<void(bool, const std::string&)> callback) {
    Json fields = Json::object();
    // Copied rather than moved, because the reply handler captures the same string and stores it
    // on success.
    fields["player_name"] = name;
    AddRequest(
        "/set_player_name", std::move(fields),
        [name, callback](const std::string& body) {
            const int32_t status = Status32(body, "/set_player_name");
            if (status == 1) {
                GameData::Instance().SetPlayerName(name);
                if (callback) callback(true, "");
                return;
            }
            if (callback) callback(false, NameRefusalText(status, -100001000));
        },
        false, true);
}

// The paid rename. A refusal is shown in a box here and the callback gets an empty text; on
// success the callback gets the previous name, not the new one.
void WebClient::ChangePlayerName(std::string name, std::function<void(bool, const std::string&)> callback) {
    Json fields = Json::object();
    fields["player_name"] = name;
    AddRequest(
        "/change_player_name", std::move(fields),
        [name, callback](const std::string& body) {
            const int32_t status = Status32(body, "/change_player_name");
            if (status != 1) {
                RoadUI::ShowMessageBox(NameRefusalText(status, -100017000));
                if (callback) callback(false, "");
                return;
            }
            auto& game = GameData::Instance();
            // Stays 0 when the price row is missing. The rename still goes through then, with no
            // gems taken and an event whose value is 0.
            int64_t price = 0;
            if (auto* row = _101_global_value::GetItem(kRenamePriceKey)) {
                price = row->_value1;
            } else {
                engine::log::Error("global value " + std::to_string(kRenamePriceKey) +
                                   " (rename price) is missing");
            }
            // The server has accepted the change: the price goes even below zero.
            game.SetGem(game.GetGem() - price);
            engine::services::Analytics::LogEvent("spend_virtual_currency",
                                                  {{"virtual_currency_name", std::string("Gem")},
                                                   {"value", price},
                                                   {"source", std::string("change_player_name")},
                                                   {"level", static_cast<int64_t>(game.GetCurStage())}});
            // Taken as a copy before SetPlayerName replaces it, since the callback is given the
            // old name.
            const std::string previous = game.GetPlayerName();
            game.SetPlayerName(name);
            if (callback) callback(true, previous);
        },
        false, true);
}

// Hands the raw status to the callback for the caller to judge; the agreement is recorded locally
// only for status 1.
void WebClient::AgreeTerms(std::function<void(int32_t)> callback) {
    AddRequest(
        "/agree_terms", std::nullopt,
        [callback](const std::string& body) {
            const int32_t status = Status32(body, "/agree_terms");
            if (status == 1) GameData::Instance().pIsAgreeTerms(true);
            if (callback) callback(status);
        },
        false, true);
}

namespace {

// Builds the reply handler shared by both link calls. The endpoint is kept as a bare pointer until
// the reply comes, so it must outlive the request; the callers pass string literals, which do.
// takenCode is the one refusal with a text of its own, and any other goes through ShowErrorCode.
// Both kinds of refusal then end in callback(false).
WebClient::ReplyHandler LinkHandler(const char* endpoint, int32_t takenCode,
                                    std::function<void(bool)> callback) {
    return [endpoint, takenCode, callback](const std::string& body) {
        const int32_t status = Status32(body, endpoint);
        if (status == 1) {
            WebClient::Instance()->GetMail(nullptr);  // the link reward arrives as mail
            if (callback) callback(true);
            return;
        }
        if (status == takenCode) {
            RoadUI::ShowMessageBox(TableManager::GetString(99102535));
        } else {
            WebClient::ShowErrorCode(status);
        }
        if (callback) callback(false);
    };
}

}  // namespace

// Differs from linkGameCenter in where the id token comes from and in the status that gets the
// special text. The token is read when the request is built, so the user must be signed in by
// then.
void WebClient::linkGoogleLogin(std::string gameservice_playerid, std::function<void(bool)> callback) {
    Json fields = Json::object();
    fields["gameservice_playerid"] = std::move(gameservice_playerid);
    fields[kIdTokenField] = engine::services::SignIn::IdToken();
    AddRequest("/link_google_login", std::move(fields),
               LinkHandler("/link_google_login", -100028001, std::move(callback)), true, true);
}

void WebClient::linkGameCenter(std::string gameservice_playerid, std::function<void(bool)> callback) {
    Json fields = Json::object();
    fields["gameservice_playerid"] = std::move(gameservice_playerid);
    // This token comes from the Social service, not from SignIn as in linkGoogleLogin.
    fields[kIdTokenField] = engine::services::Social::IdToken();
    AddRequest("/link_game_center", std::move(fields),
               LinkHandler("/link_game_center", -100024001, std::move(callback)), true, true);
}

// Asks the server for a transfer code and gives it to the callback; AccountLoad sends such a code
// back. A failure is shown here, so the callback's text is empty then.
void WebClient::AccountSave(std::function<void(bool, const std::string&)> callback) {
    AddRequest(
        "/account_save", std::nullopt,
        [callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/account_save");
            const int32_t status = reply.Status32();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false, "");
                return;
            }
            const std::string code = reply.Text("code");
            if (callback) callback(true, code);
        },
        true, true);
}

// Shows no box of its own, unlike AccountSave: the failure text is handed to the callback, which
// has to display it. Success is only reported, and no account data is taken over here.
void WebClient::AccountLoad(std::string code, std::function<void(bool, const std::string&)> callback) {
    Json fields = Json::object();
    fields["code"] = std::move(code);
    AddRequest(
        "/account_load", std::move(fields),
        [callback](const std::string& body) {
            const int32_t status = Status32(body, "/account_load");
            if (!callback) return;
            if (status == 1) return callback(true, "");
            // Status -100026001 has its own table text; any other, say -5, becomes kErrorCode
            // followed by "-5".
            callback(false, status == -100026001 ? TableManager::GetString(100402627)
                                                 : kErrorCode + std::to_string(status));
        },
        true, true);
}

void WebClient::WriteReview(std::function<void(bool)> callback) {
    AddRequest(
        "/write_review", std::nullopt,
        [callback](const std::string& body) {
            const int32_t status = Status32(body, "/write_review");
            // The mail request gets no callback, so the caller's callback below is not told when
            // the mail has arrived.
            if (status == 1) WebClient::Instance()->GetMail(nullptr);
            if (callback) callback(status == 1);
        },
        true, true);
}
