// The mine's requests: "/get_mine", "/enter_mine", "/clear_mine", "/add_mine_ticket_max"
// and "/take_mine_ranking_reward". The three that the server decides on progress flush
// the sync deltas first. A reply whose mine info names no level is refused whole: the
// reader throws and the transport offers the request again, the held level untouched.
#include <cmath>
#include <limits>

#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "modes/mine/MineData.h"
#include "net/ReplyReader.h"
#include "net/RoadUI.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "state/GameOption.h"
#include "tables/TableManager.h"
#include "tables/Table_Enums.h"
#include "tables/_124_mine_level.h"

namespace {

// Made up by the client, not sent by the server: ClearMine's callback gets it when the sync before
// the request fails. EnterMine reports 0 in that case.
constexpr int32_t kSyncFailed = -99;
constexpr int32_t kStaleDay = -110002002;
constexpr int32_t kStaleInfo = -110002003;
constexpr int32_t kTextFullTickets = 99102530;
constexpr int32_t kTextRewardNone = 99101353;
constexpr int32_t kTextRewardFailed = 99101354;

MineData& Mine() {
    return GameData::Instance().pMineData();
}

// Reads the reply's mine info whole; the caller applies it once everything else is read.
MineData::Record ReadInfo(const ReplyReader& reply, int32_t& refreshTime) {
    // Object throws when "mine_info" is missing or isn't an object, so Read gets an object to work
    // on.
    MineData::Record info = MineData::Read(reply.Object("mine_info"));
    // A key of 0 is checked as level 1, while the record keeps its 0 for Init. Any other key needs
    // a row in the level table.
    const int32_t key = info.mine_data_key == 0 ? 1 : info.mine_data_key;
    if (!_124_mine_level::GetItem(key))
        throw WebClient::ReplyError("mine_info: _124_mine_level not found, key = " + std::to_string(key));
    refreshTime = reply.Get<int32_t>("cur_ticket_refresh_time");
    return info;
}

// The source is fixed, so this fits the ranking reward alone; another way of earning needs a
// source of its own.
void LogEarn(const char* currency, int64_t value) {
    engine::services::Analytics::LogEvent("earn_virtual_currency",
                                          {{"virtual_currency_name", std::string(currency)},
                                           {"value", value},
                                           {"source", std::string("MineRankingReward")}});
}

}  // namespace

// Goes out without a sync first. The callback gets 1 once the info is applied, or the server's
// refusal status as it came, with no error box from here.
void WebClient::GetMineInfo(std::function<void(int32_t)> callback, bool isShowWaitUI) {
    AddRequest(
        "/get_mine", std::nullopt,
        [callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/get_mine");
            const int32_t status = reply.Status32();
            // The callers tell the player what went wrong.
            if (status != 1) {
                if (callback) callback(status);
                return;
            }
            int32_t run = 0;
            // Both the record and the refresh time are read before Init, so a throw leaves
            // MineData as it was.
            const MineData::Record info = ReadInfo(reply, run);
            Mine().Init(info, run);
            if (callback) callback(1);
        },
        isShowWaitUI, isShowWaitUI);
}

// The callback gets 1 after the new info is applied, the server's status on a refusal, or 0 when
// the sync fails, and then "/enter_mine" isn't sent at all.
void WebClient::EnterMine(std::function<void(int32_t)> callback) {
    SyncInfosFirst(
        [this, callback] {
            // The fields are built once the sync is through, so day_crypto is the value held at
            // sending, not the one held when EnterMine was called.
            Json fields = Json::object();
            fields["day_crypto"] = Mine().pDayCrypto();
            AddRequest(
                "/enter_mine", std::move(fields),
                [this, callback](const std::string& body) {
                    const ReplyReader reply = ReplyReader::Parse(body, "/enter_mine");
                    const int32_t status = reply.Status32();
                    if (status != 1) {
                        // The callers ask for the mine info again on these two.
                        if (status != kStaleDay && status != kStaleInfo) ShowErrorCode(status);
                        if (callback) callback(status);
                        return;
                    }
                    int32_t run = 0;
                    const MineData::Record info = ReadInfo(reply, run);
                    MineData& mine = Mine();
                    mine.Init(info, run);
                    // Full tickets need no notice. The time left is rounded up so that the notice
                    // doesn't come early: 90.2 becomes 91. The limit is applied while the value is
                    // still a double, because casting a double beyond the int32_t range is
                    // undefined.
                    if (mine.pTicket() < mine.pTicketMax())
                        LocalPush_Create(
                            ELocalPushKey::Mine, TableManager::GetString(kTextFullTickets),
                            static_cast<int32_t>(std::min(std::ceil(mine.GetRemainTimeFullTicket()),
                                                          double{std::numeric_limits<int32_t>::max()})));
                    if (callback) callback(1);
                },
                true, true);
        },
        [callback](int32_t) {
            if (callback) callback(0);
        });
}

// The callback gets the status and the two obsidian amounts. The amounts are 0 unless the status
// is 1, and a failed sync gives kSyncFailed without sending the request.
void WebClient::ClearMine(std::function<void(int32_t, int64_t, int64_t)> callback) {
    SyncInfosFirst(
        [this, callback] {
            const MineData& mine = Mine();
            GameData& game = GameData::Instance();
            Json fields = Json::object();
            // Without a play level, key 1 is sent, the same level that ReadInfo checks for a key
            // of 0.
            fields["mine_data_key"] = mine.pPlayLevel() ? mine.pPlayLevel()->_key : 1;
            fields["mine_hp"] = mine.pPlayHp();
            fields["damage"] = mine.pPlayDamage();
            fields["crypto"] = mine.pCrypto();
            fields["obsidian_rate"] = FloatValue(game.pAbilityData().GetMineObsidianRate());
            AddRequest(
                "/clear_mine", std::move(fields),
                [callback](const std::string& body) {
                    const ReplyReader reply = ReplyReader::Parse(body, "/clear_mine");
                    const int32_t status = reply.Status32();
                    if (status != 1) {
                        ShowErrorCode(status);
                        if (callback) callback(status, 0, 0);
                        return;
                    }
                    // The amounts are read before the mine info is applied, so a reply that lacks
                    // one of them throws with nothing changed.
                    const auto obsidian = reply.Get<int64_t>("reward_obsidian");
                    const auto bonus = reply.Get<int64_t>("reward_obsidian_bonus");
                    int32_t run = 0;
                    const MineData::Record info = ReadInfo(reply, run);
                    GameData& game = GameData::Instance();
                    game.pMineData().Init(info, run);
                    // Read after Init, so this is the best damage held once the reply is applied.
                    // Mission progress is an int32_t, so the value is kept within 0 to 2147483647:
                    // 3000000000 counts as 2147483647, and -5 as 0.
                    const int64_t best = std::min<int64_t>(game.pMineData().pBestDamage(),
                                                           std::numeric_limits<int32_t>::max());
                    game.pMissionData().SetHardMissionProgress(
                        Table_Enums::EQuestType::Mine_Record,
                        static_cast<int32_t>(std::max<int64_t>(best, 0)));
                    if (callback) callback(1, obsidian, bonus);
                },
                true, true);
        },
        [callback](int32_t) {
            if (callback) callback(kSyncFailed, 0, 0);
        });
}

// The callback gets true only for status 1. Nothing but the status is read, so the ticket maximum
// held in MineData isn't changed here.
void WebClient::AddMineTicketMax(std::function<void(bool)> callback) {
    SyncInfosFirst(
        [this, callback] {
            AddRequest(
                "/add_mine_ticket_max", std::nullopt,
                [callback](const std::string& body) {
                    const int32_t status = ReplyReader::Parse(body, "/add_mine_ticket_max").Status32();
                    if (status != 1) ShowErrorCode(status);
                    if (callback) callback(status == 1);
                },
                true, true);
        },
        [callback](int32_t) {
            if (callback) callback(false);
        });
}

// Sent without a sync first. Status -1 has a message of its own and every other refusal shares
// one; in both cases the callback gets false and four zeros.
void WebClient::TakeMineRankingReward(OnTakeMineRankingReward callback) {
    AddRequest(
        "/take_mine_ranking_reward", std::nullopt,
        [callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/take_mine_ranking_reward");
            const int32_t status = reply.Status32();
            if (status != 1) {
                RoadUI::ShowMessageBox(
                    TableManager::GetString(status == -1 ? kTextRewardNone : kTextRewardFailed));
                if (callback) callback(false, 0, 0, 0, 0);
                return;
            }
            // All four values are read before the first is applied. If addHonor were read after
            // the gems had been added, a reply without it would throw halfway, and the repeated
            // request could add gems again.
            const auto lastRanking = reply.Get<int32_t>("lastRanking");
            const auto myRanking = reply.Get<int32_t>("myRanking");
            const auto addGem = reply.Get<int64_t>("addGem");
            const auto addHonor = reply.Get<int64_t>("addHonor");
            GameData& game = GameData::Instance();
            // The reply brings the amounts to add, not the new balances, so this must run once per
            // reply.
            game.SetGem(engine::num::SaturatingAdd(game.GetGem(), addGem));
            game.SetHonorPoint(engine::num::SaturatingAdd(game.GetHonorPoint(), addHonor));
            LogEarn("Gem", addGem);
            LogEarn("HonorPoint", addHonor);
            // Set only on success, so a refusal leaves the flag alone. The callback comes last and
            // finds the new balances and the flag in place.
            game.pMineData().pIsTakenRankingReward(true);
            if (callback) callback(true, lastRanking, myRanking, addGem, addHonor);
        },
        true, true);
}
