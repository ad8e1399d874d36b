#include "net/WebClient.h"

#include "modes/mine/MineData.h"
#include "quests/Attendance.h"
#include "state/GameData.h"
#include "state/PlayerDownload.h"

namespace {
bool Flag(const engine::json::Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    return it->is_number() && it->get<double>() != 0;
}
int32_t Int(const engine::json::Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<int32_t>() : 0;
}
}  // namespace

void WebClient::GetAttendance(bool isFirstGet, std::function<void(int32_t)> callback) {
    AddRequest(
        "/get_attendance", std::nullopt,
        [isFirstGet, callback](const std::string& text) {
            const auto reply = WebClient::ParseReply(text);
            const auto status = static_cast<int32_t>(WebClient::ReplyStatus(reply, 0));
            if (status == 1) {
                auto& a = GameData::Instance().pAttendance();
                const auto it = reply.find("attendance");
                const engine::json::Json rec =
                    it != reply.end() && it->is_object() ? *it : engine::json::Json::object();
                a._dayCount = Int(rec, "day_count");
                a._dayReward = Int(rec, "day_reward");
                a._comboCount = Int(rec, "combo_count");
                a._comboReward = Int(rec, "combo_reward");
                a._specialCount = Int(rec, "special_count");
                a._specialReward = Int(rec, "special_reward");
                a._remainTime = Int(rec, "remain_time");
                a._isRequestToServer = false;
            } else if (!isFirstGet) {
                WebClient::ShowErrorCode(status);
            }
            if (callback) callback(status);
        },
        !isFirstGet, false);
}

void WebClient::GetRankingReward(std::function<void(bool)> callback) {
    AddRequest(
        "/get_ranking_reward", std::nullopt,
        [callback](const std::string& text) {
            const auto reply = WebClient::ParseReply(text);
            const bool ok = WebClient::ReplyStatus(reply, 0) == 1;
            if (ok) {
                auto& game = GameData::Instance();
                game.pIsTakenStageRankingReward(Flag(reply, "is_take_stage_reward"));
                game.pMineData().pIsTakenRankingReward(Flag(reply, "is_take_mine_reward"));
                game.pIsRecvTakenRankingReward(true);
            }
            if (callback) callback(ok);
        },
        false, false);
}

void WebClient::GetEventSeven(std::function<void(bool)> callback) {
    AddRequest(
        "/event_seven_get", std::nullopt,
        [callback](const std::string& text) {
            const auto reply = WebClient::ParseReply(text);
            const auto status = WebClient::ReplyStatus(reply, 0);
            const bool ok = status == 1;
            if (ok) {
                auto& game = GameData::Instance();
                game.pEventSeven(std::make_shared<Event_Seven>());
                game.pEventSeven_remainTime(game.pEventSeven_remainTime() + game.pRemainTimeOfToday() + 10.0);
            } else {
                WebClient::ShowErrorCode(status);
            }
            if (callback) callback(ok);
        },
        false, false);
}

void WebClient::GetPlayer(std::function<void(bool, bool)> callback) {
    AddRequest(
        "/get_player", std::nullopt,
        [callback](const std::string& text) { PlayerDownload::Apply(text, callback); }, false, true);
}
