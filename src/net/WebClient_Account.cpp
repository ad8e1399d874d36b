// Login, configuration and account endpoints.
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/platform/SignIn.h"
#include "net/NetLinks.h"
#include "net/RoadUI.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"

using engine::json::Json;

namespace {

constexpr const char* kDateTimePattern = "yyyy-MM-dd HH:mm:ss";
constexpr int32_t kRenamePriceKey = 101442;

template <class T>
T Read(const Json& obj, std::string_view key) {
    auto v = engine::json::Get<T>(obj, key);
    if (!v) throw WebClient::ReplyError(v.error());
    return std::move(v).value();
}

engine::time::DateTime ReadDateTime(const Json& obj, std::string_view key) {
    auto when = engine::time::Parse(Read<std::string>(obj, key), kDateTimePattern);
    if (!when) throw WebClient::ReplyError("\"" + std::string(key) + "\": " + when.error());
    return *when;
}

int32_t Status32(const Json& reply) {
    auto status =
        engine::json::As<int32_t>(reply.contains("status") ? reply["status"] : Json(), "\"status\"");
    if (!status) throw WebClient::ReplyError(status.error());
    return *status;
}

// Seconds since 1970 of a civil time read as if it were UTC: the stamp of local time.
int64_t LocalStamp(const engine::time::DateTime& t) {
    return engine::time::FromUtc(t);
}

// The name refusals of "/set_player_name" (base -100001000) and "/change_player_name" (-100017000).
std::string NameRefusalText(int32_t status, int32_t base) {
    switch (status - base) {
        case -997:
            return TableManager::GetString(99101355);
        case -996:
            return TableManager::GetString(99101356);
        case -995:
            return TableManager::GetString(99101357);
        case -4:
            return TableManager::GetString(99101358);
        default:
            return "error_code : " + std::to_string(status);
    }
}

}  // namespace

void WebClient::Login(std::function<void(bool, int64_t, int32_t, int32_t)> callback) {
    const auto& global = GlobalData::Instance();
    Json fields = Json::object();
    fields["deviceid"] = engine::Device::UniqueId();
    fields["language"] = TableManager::GetLanguageCode();
    fields["os"] = "aos";
    if (engine::services::SignIn::IsSignedIn() && global._loginType == ELoginType::Google)
        fields["gameservice_playerid"] = engine::services::SignIn::UserId();
    fields["push_user_id"] = global._push_user_id;
    fields["push_token"] = global._push_token;
    fields["version"] = GameData::GetGameVersion();
    auto sealed = Seal(fields);
    if (!sealed) {
        engine::log::Error("WebClient: cannot seal /login: " + sealed.error());
        if (callback) callback(false, 0, 0, 0);
        return;
    }
    Post(
        "/login", {{"request", *sealed}},
        [this, callback](const std::string& body) {
            const Json reply = ParseReply(body);
            // Everything is read before anything is kept.
            const auto now = engine::time::NowLocal();
            const auto firstLogin = reply.contains("first_login") ? ReadDateTime(reply, "first_login") : now;
            if (reply.contains("last_login")) ReadDateTime(reply, "last_login");
            const bool failed = reply.contains("result");
            std::optional<std::string> token;
            if (!failed && reply.contains("token")) {
                const Json& t = reply["token"];
                token = t.is_string() ? t.get<std::string>() : t.dump();
            }
            const bool complete =
                reply.contains("sync_id") && reply.contains("play_time") && reply.contains("passed_time");
            int64_t syncId = 0;
            int32_t playTime = 0;
            int32_t passedTime = 0;
            if (!failed && complete) {
                syncId = Read<int64_t>(reply, "sync_id");
                playTime = Read<int32_t>(reply, "play_time");
                passedTime = Read<int32_t>(reply, "passed_time");
            }

            GameData::Instance().pFirstLogin(firstLogin);
            if (failed) {
                if (callback) callback(false, 0, 0, 0);
                return;
            }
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

void WebClient::GetConfig(OnGetConfig callback) {
    AddRequest(
        "/get_config", std::nullopt,
        [callback](const std::string& body) {
            const Json reply = ParseReply(body);
            const int64_t status = ReplyStatus(reply);
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false, 0, 0, false, "", "");
                return;
            }
            auto config = engine::json::GetObject(reply, "config");
            if (!config) throw ReplyError(config.error());
            const Json& c = **config;
            const auto android = Read<int32_t>(c, "version_android");
            const auto ios = Read<int32_t>(c, "version_ios");
            const auto maintenance = Read<bool>(c, "maintenance");
            const auto maintenanceMsg = Read<std::string>(c, "maintenance_msg");
            std::string notice = Read<std::string>(c, "notice");
            const int64_t from = LocalStamp(ReadDateTime(c, "notice_from"));
            const int64_t to = LocalStamp(ReadDateTime(c, "notice_to"));
            const int64_t now = LocalStamp(engine::time::NowLocal());
            if (now < from || now > to) notice.clear();
            if (callback) callback(true, android, ios, maintenance, maintenanceMsg, notice);
        },
        false, true);
}

void WebClient::GetTables(std::function<void()> callback) {
    AddRequest(
        "/get_tables", std::nullopt,
        [callback](const std::string& body) {
            const Json reply = ParseReply(body);
            const int64_t status = ReplyStatus(reply);
            if (status == 1) {
                auto tables = engine::json::GetObject(reply, "tables");
                if (!tables) throw ReplyError(tables.error());
                net_links::SetupTables(**tables);
            } else {
                ShowErrorCode(status);
            }
            if (callback) callback();
        },
        true, true);
}

void WebClient::SetPlayerName(std::string name, std::function<void(bool, const std::string&)> callback) {
    Json fields = Json::object();
    fields["player_name"] = name;
    AddRequest(
        "/set_player_name", std::move(fields),
        [name, callback](const std::string& body) {
            const int32_t status = Status32(ParseReply(body));
            if (status == 1) {
                GameData::Instance().SetPlayerName(name);
                if (callback) callback(true, "");
                return;
            }
            if (callback) callback(false, NameRefusalText(status, -100001000));
        },
        false, true);
}

void WebClient::ChangePlayerName(std::string name, std::function<void(bool, const std::string&)> callback) {
    Json fields = Json::object();
    fields["player_name"] = name;
    AddRequest(
        "/change_player_name", std::move(fields),
        [name, callback](const std::string& body) {
            const int32_t status = Status32(ParseReply(body));
            if (status != 1) {
                RoadUI::ShowMessageBox(NameRefusalText(status, -100017000));
                if (callback) callback(false, "");
                return;
            }
            auto& game = GameData::Instance();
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
            const std::string previous = game.GetPlayerName();
            game.SetPlayerName(name);
            if (callback) callback(true, previous);
        },
        false, true);
}

void WebClient::AgreeTerms(std::function<void(int32_t)> callback) {
    AddRequest(
        "/agree_terms", std::nullopt,
        [callback](const std::string& body) {
            const int32_t status = Status32(ParseReply(body));
            if (status == 1) GameData::Instance().pIsAgreeTerms(true);
            if (callback) callback(status);
        },
        false, true);
}

namespace {

WebClient::ReplyHandler LinkHandler(int32_t takenCode, std::function<void(bool)> callback) {
    return [takenCode, callback](const std::string& body) {
        const int32_t status = Status32(WebClient::ParseReply(body));
        if (status == 1) {
            net_links::ReloadMail();  // the link reward arrives as mail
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

void WebClient::linkGoogleLogin(std::string gameservice_playerid, std::function<void(bool)> callback) {
    Json fields = Json::object();
    fields["gameservice_playerid"] = std::move(gameservice_playerid);
    AddRequest("/link_google_login", std::move(fields), LinkHandler(-100028001, std::move(callback)), true,
               true);
}

void WebClient::linkGameCenter(std::string gameservice_playerid, std::function<void(bool)> callback) {
    Json fields = Json::object();
    fields["gameservice_playerid"] = std::move(gameservice_playerid);
    AddRequest("/link_game_center", std::move(fields), LinkHandler(-100024001, std::move(callback)), true,
               true);
}

void WebClient::AccountSave(std::function<void(bool, const std::string&)> callback) {
    AddRequest(
        "/account_save", std::nullopt,
        [callback](const std::string& body) {
            const Json reply = ParseReply(body);
            const int32_t status = Status32(reply);
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false, "");
                return;
            }
            auto it = reply.find("code");
            if (it == reply.end() || it->is_null()) throw ReplyError("reply has no \"code\"");
            const std::string code = it->is_string() ? it->get<std::string>() : it->dump();
            if (callback) callback(true, code);
        },
        true, true);
}

void WebClient::AccountLoad(std::string code, std::function<void(bool, const std::string&)> callback) {
    Json fields = Json::object();
    fields["code"] = std::move(code);
    AddRequest(
        "/account_load", std::move(fields),
        [callback](const std::string& body) {
            const int32_t status = Status32(ParseReply(body));
            if (!callback) return;
            if (status == 1) return callback(true, "");
            callback(false, status == -100026001 ? TableManager::GetString(100402627)
                                                 : kErrorCode + std::to_string(status));
        },
        true, true);
}

void WebClient::WriteReview(std::function<void(bool)> callback) {
    AddRequest(
        "/write_review", std::nullopt,
        [callback](const std::string& body) {
            const int32_t status = Status32(ParseReply(body));
            if (status == 1) net_links::ReloadMail();
            if (callback) callback(status == 1);
        },
        true, true);
}
