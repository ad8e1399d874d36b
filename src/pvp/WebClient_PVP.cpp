// The normal league's requests. The server decides the league; the handlers copy its
// answer into the league state and take the two purchases' prices locally. A success
// reply without the object a handler reads is refused whole (the reader throws and the
// request is offered again), never applied as zeros.
#include "engine/platform/Analytics.h"
#include "net/ReplyReader.h"
#include "net/RoadUI.h"
#include "net/WebClient.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/Table_Enums.h"
#include "tables/_101_global_value.h"

namespace {

// Made on this side, not read from a reply: GetPVP passes it on when the sync before the request
// fails.
constexpr int32_t kSyncFailed = -50;
// The one /get_pvp status that is answered with a sentence in place of the error code box.
constexpr int32_t kNotOpenYet = -112001001;
constexpr int32_t kTextNotOpenYet = 99102045;
constexpr int32_t kOpeningStageKey = 101635;
constexpr int32_t kChangeEnemyPriceKey = 101613;

// The reply when its status is 1; otherwise the error code box (when asked) and none.
std::optional<ReplyReader> Accepted(const ReplyReader& reply, bool showError = true) {
    // Any status other than 1 counts as a refusal, so callers need only test whether a reply came
    // back.
    const int32_t status = reply.Status32();
    if (status == 1) return reply;
    if (showError) WebClient::ShowErrorCode(status);
    return std::nullopt;
}

PVPData& League() {
    return GameData::Instance().pPVPData();
}

// A request whose callback answers whether it was accepted.
void AcceptedRequest(WebClient& web, const char* path, std::function<void(const ReplyReader&)> apply,
                     std::function<void(bool)> callback) {
    // Captures the path as a pointer, so it has to outlive the request, as the literals below do.
    // The handler runs before the callback, and both may be empty.
    web.AddRequest(
        path, std::nullopt,
        [path, apply = std::move(apply), callback](const std::string& body) {
            const auto reply = Accepted(ReplyReader::Parse(body, path));
            if (reply && apply) apply(*reply);
            if (callback) callback(reply.has_value());
        },
        true, true);
}

}  // namespace

// The callback's number tells the outcomes apart: 1 for success, kSyncFailed when the request was
// never sent, otherwise the server's status.
void WebClient::GetPVP(std::function<void(int32_t)> callback) {
    SyncInfosFirst(
        [this, callback] {
            AddRequest(
                "/get_pvp", std::nullopt,
                [callback](const std::string& body) {
                    const ReplyReader reply = ReplyReader::Parse(body, "/get_pvp");
                    const int32_t status = reply.Status32();
                    // Tested before the general failure branch, which would show the bare code.
                    // The message takes its number from the global value table.
                    if (status == kNotOpenYet) {
                        RoadUI::ShowMessageBox(TableManager::GetString(
                            kTextNotOpenYet, _101_global_value::Value1(kOpeningStageKey)));
                        return;
                    }
                    if (status != 1) {
                        ShowErrorCode(status);
                        if (callback) callback(status);
                        return;
                    }
                    // Both objects are fetched as arguments, so if either is missing the league
                    // state is not touched.
                    League().Init(reply.Object("pvp"), reply.Object("pvp_nor"), true);
                    if (callback) callback(1);
                },
                true, true);
        },
        [callback](int32_t) {
            if (callback) callback(kSyncFailed);
        });
}

void WebClient::GetPvpNorEnemy(bool isMsg, std::function<void(int32_t)> callback) {
    AddRequest(
        "/get_pvp_nor_enemy", std::nullopt,
        [isMsg, callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/get_pvp_nor_enemy");
            const int32_t status = reply.Status32();
            if (status != 1) {
                // The flag silences only the box; the callback gets the status either way.
                if (isMsg) ShowErrorCode(status);
                if (callback) callback(status);
                return;
            }
            League().pNorInfo().InitEnemy(reply.Object("enemyInfo"));
            if (callback) callback(1);
        },
        true, true);
}

void WebClient::ChangePvpNorEnemy(std::function<void(bool)> callback) {
    // The purchase is sent only after a successful sync; a failed one reports false and costs
    // nothing.
    SyncInfosFirst(
        [this, callback] {
            AcceptedRequest(
                *this, "/pvp_nor_change_enemy",
                [](const ReplyReader& reply) {
                    // Fetched before anything is changed: a reply without the enemy throws here,
                    // before the price is taken or the event logged.
                    const ReplyReader enemy = reply.Object("enemyInfo");
                    GameData& game = GameData::Instance();
                    const int64_t price = _101_global_value::Value1(kChangeEnemyPriceKey);
                    League().pNorInfo().InitEnemy(enemy);
                    game.SetGem(game.GetGem() - price);
                    // Logged inside the accepted handler, so refused changes are not counted as
                    // spending.
                    engine::services::Analytics::LogEvent(
                        "spend_virtual_currency", {{"virtual_currency_name", std::string("Gem")},
                                                   {"value", price},
                                                   {"source", std::string("pvp_nor_change_enemy")},
                                                   {"level", static_cast<int64_t>(game.GetStageCur())}});
                },
                callback);
        },
        [callback](int32_t) {
            if (callback) callback(false);
        });
}

void WebClient::EnterPvpNor(std::function<void(bool)> callback) {
    SyncInfosFirst(
        [this, callback] {
            AcceptedRequest(
                *this, "/enter_pvp_nor",
                [](const ReplyReader& reply) {
                    // All three values are read into locals first, so a missing one cannot leave
                    // the league half updated.
                    const int32_t ticket = reply.Get<int32_t>("ticket");
                    const int32_t refresh = reply.Get<int32_t>("ticket_refresh_time");
                    const int32_t crypto = reply.Get<int32_t>("crypto");
                    League().OnRecvEnterInfo(ticket, refresh, crypto);
                    // Counts on entering, so a match adds one play whether it is later won, lost
                    // or never reported.
                    GameData::Instance().pMissionData().AddHardMissionProgress(
                        Table_Enums::EQuestType::Pvp_Play, 1);
                },
                callback);
        },
        [callback](int32_t) {
            if (callback) callback(false);
        });
}

void WebClient::ClearPVPNor(bool isWin, std::function<void(int32_t, int32_t)> callback) {
    Json fields = Json::object();
    fields["is_win"] = isWin ? 1 : 0;
    // Taken from the league state when the request is made, not when the reply arrives.
    fields["crypto"] = League().pCryptoKey();
    AddRequest(
        "/clear_pvp_nor", std::move(fields),
        [isWin, callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/clear_pvp_nor");
            const int32_t status = reply.Status32();
            if (status != 1) {
                // No error box is shown on this path; the caller gets the status with a rating
                // change of 0 and has to inform the player.
                if (callback) callback(status, 0);
                return;
            }
            PVPData::NorInfo& nor = League().pNorInfo();
            // Must be read before Init takes in the new rating. Going from 1200 to 1185 gives a
            // change of -15, which goes into the record and to the callback.
            const int32_t oldRating = nor.pRating();
            nor.Init(reply.Object("pvp_nor"), false);
            const int32_t ratingAdd = nor.pRating() - oldRating;
            std::string enemyName;
            int64_t enemySoul = 0;
            // Copied out while the opponent is still held, since ClearEnemy below drops it.
            // Without an opponent the record gets an empty name and 0.
            if (nor.pEnemy()) {
                enemyName = nor.pEnemy()->pName();
                enemySoul = nor.pEnemy()->GetTotalSoul();
            }
            nor.AddBattleRecord(isWin, nor.pRating(), ratingAdd, std::move(enemyName), enemySoul, true);
            nor.ClearEnemy();
            // The held ranking dates from before this result, so it is dropped and has to be
            // requested again with GetPVPNorRank.
            nor.ClearRankRecords();
            if (callback) callback(1, ratingAdd);
        },
        true, true);
}

void WebClient::GetPVPNorRank(std::function<void(bool)> callback) {
    AcceptedRequest(
        *this, "/get_pvp_nor_rank",
        [](const ReplyReader& reply) {
            // Required: a reply without the list is refused, not read as no rows.
            (void)reply.Items("pvp_rank_infos", [](const ReplyReader&) { return 0; });
            // Takes the raw list, whose presence and form as a list were checked just above.
            League().pNorInfo().SetRankRecords(reply.Raw()["pvp_rank_infos"]);
        },
        callback);
}

void WebClient::TakePvpNorAdvancement(std::function<void(bool)> callback) {
    AcceptedRequest(
        *this, "/take_pvp_nor_advancement",
        [](const ReplyReader&) { League().pNorInfo().pIsTakeAdvancement(true); }, callback);
}

void WebClient::TakePvpNorSeason(std::function<void(bool)> callback) {
    AcceptedRequest(
        *this, "/take_pvp_nor_season", [](const ReplyReader&) { League().pNorInfo().pIsTakeSeason(true); },
        callback);
}

void WebClient::BuyPvpTicket(int64_t needGem, std::function<void(bool)> callback) {
    AcceptedRequest(
        *this, "/buy_pvp_ticket",
        [needGem](const ReplyReader&) {
            // The reply brings no new counts, so they are adjusted here: 2 tickets with 5
            // purchases left become 3 and 4. The gems taken are the amount the caller passed in,
            // kept from when the request was made.
            PVPData& pvp = League();
            pvp.pTicket(pvp.pTicket() + 1);
            pvp.pBuyTicketRemain(pvp.pBuyTicketRemain() - 1);
            GameData& game = GameData::Instance();
            game.SetGem(game.GetGem() - needGem);
        },
        callback);
}
