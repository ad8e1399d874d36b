// The knockout tournament's requests. The server holds the bracket and decides every
// round; the handlers only copy its records into GameData. Each reply is read whole
// before anything is applied, so a reply of the wrong shape (the reader throws and the
// request is offered again) changes no record.
#include "net/ReplyReader.h"
#include "net/StatusRequest.h"
#include "net/WebClient.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"

namespace {

// Key in the global value table of the gem price that KnockoutStage_Retry takes.
constexpr int32_t kRetryPriceKey = 1011083;

GameData& Game() {
    return GameData::Instance();
}

// The four tournament keys of make, get-info and process-game, each only when present
// and not null.
struct TournamentKeys {
    // An empty optional means the key was absent, and Apply then leaves that record in GameData as
    // it is.
    std::optional<KnockoutStageInformation> info;
    std::optional<std::vector<KnockoutStagePlayer>> players;
    std::optional<KnockoutStageRank> rank;
    std::optional<OtherPlayerInfo> competitor;

    // Touches no game state. If the last key is malformed and throws, the three already read are
    // dropped with the local object.
    static TournamentKeys Read(const ReplyReader& reply) {
        TournamentKeys k;
        if (auto o = reply.OptionalObject("knockoutstageinfo")) k.info = KnockoutStageInformation::Read(*o);
        k.players = reply.OptionalItems("knockoutstages", KnockoutStagePlayer::Read);
        if (auto o = reply.OptionalObject("rank")) k.rank = KnockoutStageRank::Read(*o);
        // Built in place from the reply, on the enemy camp.
        if (auto o = reply.OptionalObject("competitor_info"))
            k.competitor.emplace(*o, ECampType::PVPEnemy, 0);
        return k;
    }
    // Moves the players and the competitor out, so it is meant to be called once for each Read.
    void Apply() {
        GameData& game = Game();
        if (info) game._knockout_stage_info = *info;
        if (players) game._knockout_stage_players = std::move(*players);
        if (rank) game._knockout_stage_my_rank = *rank;
        if (competitor) game._knockout_stage_competitor = std::move(*competitor);
    }
};

// The bracket as it stood before a reported match or a finish, for the round animations.
void KeepLatest() {
    GameData& game = Game();
    // These are copies, so they keep their values when Apply or a later request replaces the
    // current records. Calling this after the new records are in would make both states equal and
    // leave no change to animate.
    game._knockout_stage_info_latest = game._knockout_stage_info;
    game._knockout_stage_players_latest = game._knockout_stage_players;
}

// A request whose completion gets the status itself; `quiet` is a status shown in no box.
void StatusCodeRequest(WebClient& web, const char* path, std::optional<WebClient::Json> fields,
                       std::function<void(const ReplyReader&)> apply, std::optional<int32_t> quiet,
                       std::function<void(int32_t)> callback) {
    // The path is captured as a bare pointer and used again when the reply arrives, so it must
    // outlive the request; the callers here pass string literals.
    web.AddRequest(
        path, std::move(fields),
        [path, apply = std::move(apply), quiet, callback = std::move(callback)](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, path);
            const int32_t status = reply.Status32();
            if (status == 1) {
                // Runs before the callback, so a caller told of success already finds the new
                // records in GameData. If it throws, the callback is not reached.
                if (apply) apply(reply);
            } else if (status != quiet) {
                // An empty `quiet` compares unequal to every status, so without one each failure
                // gets the box. With one, that status skips the box but still reaches the
                // callback.
                WebClient::ShowErrorCode(status);
            }
            if (callback) callback(status);
        },
        true, true);
}

void ReadDeck(const ReplyReader& reply) {
    // Replaces the whole deck. It serves both deck requests, so after a change the held deck is
    // what the server answered, not what was asked for.
    Game()._knockout_stage_deck = KnockoutStageDeck::Read(reply.Object("deck"));
}

}  // namespace

void WebClient::KnockoutStage_Make_Game(std::function<void(bool)> callback) {
    // None of the four keys is required here, unlike in KnockoutStage_Get_Info; a missing one
    // keeps the record already held.
    status_request::Send(
        *this, "/pvp_knockout_stage_make_game", std::nullopt,
        [](const ReplyReader& reply) { TournamentKeys::Read(reply).Apply(); }, std::move(callback));
}

void WebClient::KnockoutStage_Get_Info(std::function<void(bool)> callback) {
    status_request::Send(
        *this, "/pvp_knockout_stage_get_info", std::nullopt,
        [](const ReplyReader& reply) {
            (void)reply.Object("knockoutstageinfo");  // a success always carries it
            TournamentKeys::Read(reply).Apply();
        },
        std::move(callback));
}

void WebClient::KnockoutStage_Begin_Game(std::function<void(bool)> callback) {
    // Has no handler for the reply's content: beginning a game changes nothing in GameData here.
    status_request::Send(*this, "/pvp_knockout_stage_begin_game", std::nullopt, nullptr, std::move(callback));
}

void WebClient::KnockoutStage_Process_Game(bool isWin, std::function<void(int32_t)> callback) {
    Json fields = Json::object();
    // Sent as the number 1 or 0, not as a JSON boolean.
    fields["is_win"] = isWin ? 1 : 0;
    StatusCodeRequest(
        *this, "/pvp_knockout_stage_process_game", std::move(fields),
        [](const ReplyReader& reply) {
            // The order matters. Reading first means a malformed reply throws before the kept
            // bracket is touched; keeping comes next, while GameData still has the state before
            // the match; only then are the new records applied.
            TournamentKeys keys = TournamentKeys::Read(reply);
            KeepLatest();
            keys.Apply();
        },
        std::nullopt, std::move(callback));
}

void WebClient::KnockoutStage_Retry(std::function<void(bool)> callback) {
    status_request::Send(
        *this, "/pvp_knockout_stage_retry", std::nullopt,
        [](const ReplyReader&) {
            GameData& game = Game();
            // The reply's content is not read: the used retry and its price are booked locally.
            // With 500 gems and a table price of 100, 400 are left.
            game._knockout_stage_info.use_retry_gem = 1;
            game.SetGem(game.GetGem() - _101_global_value::Value1(kRetryPriceKey));
        },
        std::move(callback));
}

void WebClient::KnockoutStage_Finish(std::function<void(bool)> callback) {
    // Done before sending because the finish is followed by KnockoutStage_Get_Info, which
    // overwrites the current bracket. It therefore happens even if the finish is then refused.
    KeepLatest();
    status_request::Send(*this, "/pvp_knockout_stage_finish", std::nullopt, nullptr,
                         [this, callback = std::move(callback)](bool ok) {
                             if (!ok) {
                                 if (callback) callback(false);
                                 return;
                             }
                             // The finish is already accepted at this point, so the caller gets
                             // true whatever becomes of this refresh. It waits for the refresh so
                             // that GameData can be current by then.
                             KnockoutStage_Get_Info([callback](bool) {
                                 if (callback) callback(true);
                             });
                         });
}

void WebClient::KnockoutStage_Claim_Reward(
    std::function<void(bool, std::optional<std::vector<KnockoutStageRankLastWeek>>)> callback) {
    // Carries the list from the reply handler to the completion handler, which are separate
    // callables; shared ownership keeps it alive until both are done. The list is handed to the
    // caller and not stored in GameData.
    auto ranks = std::make_shared<std::optional<std::vector<KnockoutStageRankLastWeek>>>();
    status_request::Send(
        *this, "/pvp_knockout_stage_claim_reward", std::nullopt,
        [ranks](const ReplyReader& reply) {
            *ranks = reply.OptionalItems("last_ranks", KnockoutStageRankLastWeek::Read);
        },
        [ranks, callback = std::move(callback)](bool ok) {
            // A failure gives no list. Success can give none either, when the reply has no
            // "last_ranks", so the caller must check both values.
            if (callback) callback(ok, ok ? std::move(*ranks) : std::nullopt);
        });
}

void WebClient::KnockoutStage_Buy_Ticket(std::function<void(bool)> callback) {
    status_request::Send(
        *this, "/pvp_knockout_stage_buy_ticket", std::nullopt,
        [](const ReplyReader& reply) {
            // The object is required and replaces the tournament information as a whole; the
            // players, rank and competitor stay.
            Game()._knockout_stage_info = KnockoutStageInformation::Read(reply.Object("knockoutstageinfo"));
        },
        std::move(callback));
}

void WebClient::KnockoutStage_Get_Rank(int32_t offset, int32_t limit, std::function<void(bool)> callback) {
    Json fields = Json::object();
    fields["offset"] = offset;
    fields["limit"] = limit;
    status_request::Send(
        *this, "/pvp_knockout_stage_get_rank", std::move(fields),
        [](const ReplyReader& reply) {
            // Both parts are read before either is stored, so an error in "my_rank" also leaves
            // the top list alone. The list is replaced, not extended: asking for offset 20 and
            // limit 10 does not add to the rows from offset 0.
            auto rankers = reply.OptionalItems("ranker", KnockoutStageRank::Read);
            std::optional<KnockoutStageRank> mine;
            if (auto o = reply.OptionalObject("my_rank")) mine = KnockoutStageRank::Read(*o);
            GameData& game = Game();
            if (rankers) game._knockout_stage_top_rankers = std::move(*rankers);
            if (mine) game._knockout_stage_my_rank = *mine;
        },
        std::move(callback));
}

void WebClient::PvpKnockoutStage_Shop_Get(std::function<void(bool)> callback) {
    PVPData& pvp = Game().pPVPData();
    // A held list is reused until it is marked for reloading, and the callback then runs before
    // this method returns. An empty list is always requested again.
    if (!pvp.pShopItems().empty() && !pvp.pIsMustRequestShopItems()) {
        if (callback) callback(true);
        return;
    }
    status_request::Send(
        *this, "/pvp_knockout_stage_shop_get", std::nullopt,
        [](const ReplyReader& reply) {
            auto items = reply.Items("shopItems", KnockoutStageShopItem::Read);
            PVPData& held = Game().pPVPData();
            held.pShopItems() = std::move(items);
            // Cleared only after the new list is stored, so a failed or malformed reply leaves the
            // mark set and the next call asks again.
            held.pIsMustRequestShopItems(false);
        },
        std::move(callback));
}

void WebClient::PvpKnockoutStage_Shop_Buy(int32_t itemType, int32_t itemCount,
                                          std::function<void(int32_t)> callback) {
    Json fields = Json::object();
    fields["item_type"] = itemType;
    fields["item_count"] = itemCount;
    // No purchase is booked here; the caller acts on the status. kShopListChanged gets no error
    // box but is still passed on, so the caller can respond to it.
    StatusCodeRequest(*this, "/pvp_knockout_stage_shop_buy", std::move(fields), nullptr, kShopListChanged,
                      std::move(callback));
}

void WebClient::KnockoutStage_Set_Deck(int64_t egoId, int32_t slotNo, std::function<void(bool)> callback) {
    Json fields = Json::object();
    fields["ego_id"] = egoId;
    fields["slot_no"] = slotNo;
    status_request::Send(*this, "/pvp_knockout_stage_set_deck", std::move(fields), &ReadDeck,
                         std::move(callback));
}

void WebClient::KnockoutStage_Get_Deck(std::function<void(bool)> callback) {
    status_request::Send(*this, "/pvp_knockout_stage_get_deck", std::nullopt, &ReadDeck, std::move(callback));
}
