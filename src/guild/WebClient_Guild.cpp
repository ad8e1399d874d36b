// The guild requests: each reads its reply whole, applies it to the guild model (and the
// gems, for a new guild) and calls back. Refusals are -(123000000 + 1000 x request + reason);
// the codes the guild controller reacts to are passed on without a message.
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "guild/GuildData.h"
#include "guild/GuildManager.h"
#include "net/ReplyReader.h"
#include "net/RoadUI.h"
#include "net/StatusRequest.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/TableManager.h"

namespace {

using Json = engine::json::Json;
using ListType = GuildData::GuildListType;

// Handlers call this when they apply a reply, so a waiting request holds no reference to the
// model.
GuildData& Guilds() {
    return GameData::Instance().pGuildData();
}

Json GuildIdField(const GuildInfo& guild) {
    return Json{{"guild_id", guild._id}};
}

Json TargetField(int32_t playerId) {
    return Json{{"target_id", playerId}};
}

// A key the reply must hold: without it the handler fails and the transport's retry box comes.
void Require(const ReplyReader& reply, const char* key) {
    if (!reply.Has(key)) reply.Fail(std::string("\"") + key + "\" is missing");
}

// Applies a status-1 reply; throws ReplyError (before changing anything) for a broken one.
using ReadReply = std::function<void(const ReplyReader& reply)>;

// Carries the reads whose outcome depends only on the status and on `apply` getting through the
// reply. Guild_GetPlayer and Guild_GetDetail stay outside it: the one passes other flags to
// AddRequest, the other can report false for a status of 1.
void ReadRequest(WebClient& web, const std::string& path, std::optional<Json> fields, ReadReply apply,
                 WebClient::GuildRead callback) {
    status_request::Send(web, path, std::move(fields), std::move(apply), std::move(callback));
}

// Sorts the status of an action into four outcomes, tested in this order: a success is applied, a
// status with its own text shows that text, a passed-on one shows nothing here, and whatever is
// left goes to the general error code box. A status listed twice takes the first outcome that
// matches.
struct ActionCodes {
    // Guild_JoinReqeust replaces this set as a whole, since it has a second accepting status.
    std::set<int32_t> successes{1};
    std::set<int32_t> passedOn;                // the controller reacts to these itself
    std::map<int32_t, int32_t> ownTexts = {};  // status -> string-table text
};

// Applies an accepted action (`apply` gets the status) and passes the status on.
using ApplyAction = std::function<void(const ReplyReader& reply, int32_t status)>;

// Sends a request that changes something and judges its reply by `codes`. The handler owns
// `codes`, `apply` and `callback` by value, as it can run after this call has returned. The
// callback gets the raw status in all four outcomes, so a caller can tell a success from a
// refusal, but it is not called when parsing or `apply` throws.
void ActionRequest(WebClient& web, const std::string& path, std::optional<Json> fields, ActionCodes codes,
                   ApplyAction apply, WebClient::GuildAction callback) {
    web.AddRequest(
        path, std::move(fields),
        [path, codes = std::move(codes), apply = std::move(apply),
         callback = std::move(callback)](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, path);
            const int32_t status = reply.Status32();
            if (codes.successes.contains(status)) {
                // The model changes before the callback runs, so a caller that redraws from the
                // callback reads the new state.
                apply(reply, status);
            } else if (auto text = codes.ownTexts.find(status); text != codes.ownTexts.end()) {
                RoadUI::ShowMessageBox(TableManager::GetString(text->second));
            } else if (!codes.passedOn.contains(status)) {
                // Reached by a status nobody listed: the player gets a message and the callback
                // below still gets the code.
                WebClient::ShowErrorCode(status);
            }
            if (callback) callback(status);
        },
        true, true);
}

// -(123000000 + 1000·request + reason) for each reason.
std::set<int32_t> Refusals(int32_t request, std::initializer_list<int32_t> reasons) {
    std::set<int32_t> codes;
    // Request 9 with reasons 1 and 2 gives -(123000000 + 9000 + 1) = -123009001 and -123009002. A
    // reason must stay below 1000, or its code would run into the next request's range.
    for (int32_t r : reasons) codes.insert(-(123000000 + 1000 * request + r));
    return codes;
}

// Leaves the other two members at their defaults: 1 is the only success and no refusal has a text
// of its own.
ActionCodes PassedOn(int32_t request, std::initializer_list<int32_t> reasons) {
    return ActionCodes{.passedOn = Refusals(request, reasons)};
}

void ReadGuildList(WebClient& web, const char* path, std::optional<Json> fields, ListType type,
                   WebClient::GuildRead callback) {
    ReadRequest(
        web, path, std::move(fields),
        [type](const ReplyReader& reply) {
            // Checked before the model is called, so a reply without the list throws here and the
            // guilds already held stay as they are.
            Require(reply, "guilds");
            Guilds().InIt_GetGuildList(reply, "guilds", type);
        },
        std::move(callback));
}

}  // namespace

void WebClient::Guild_GetPlayer(std::function<void(bool)> callback) {
    AddRequest(
        "/guild_get_player", std::nullopt,
        [callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/guild_get_player");
            const int32_t status = reply.Status32();
            // The callback still runs on a refusal, with false, so a caller waiting for the answer
            // is not left hanging.
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            // The record is read into a value first and handed to the model in one step, so a
            // reply that breaks during the reading changes nothing.
            const GuildData::PlayerRecord record =
                GuildData::Read_Player(reply.Object("player_guild"), reply, "join_request_guild_ids");
            GameData::Instance().pGuildData().InIt_Player(record);
            if (callback) callback(true);
        },
        false, false);
}

void WebClient::Guild_GetSelectList(int32_t guildID_1, int32_t guildID_2, int32_t guildID_3,
                                    int32_t guildID_4, int32_t guildID_5, GuildRead callback) {
    ReadGuildList(*this, "/guild_get_select_list",
                  Json{{"guild_id_1", guildID_1},
                       {"guild_id_2", guildID_2},
                       {"guild_id_3", guildID_3},
                       {"guild_id_4", guildID_4},
                       {"guild_id_5", guildID_5}},
                  ListType::JOIN_REQUEST, std::move(callback));
}

void WebClient::Guild_GetRandomList(GuildRead callback) {
    ReadGuildList(*this, "/guild_get_random_list", std::nullopt, ListType::RANDOM, std::move(callback));
}

void WebClient::Guild_GetSeachList(const std::string& keyword, GuildRead callback) {
    ReadGuildList(*this, "/guild_get_search_list", Json{{"keyword", keyword}}, ListType::SEARCH,
                  std::move(callback));
}

// Has three endings: a status other than 1 shows the error code and reports false; status 1
// without a guild object reports false with no message; status 1 with one fills `guild` and
// reports true. `guild` must not be null, as its id is read before the request is queued.
void WebClient::Guild_GetDetail(std::shared_ptr<GuildInfo> guild, GuildRead callback) {
    const Json fields = GuildIdField(*guild);
    AddRequest(
        "/guild_get_detail", fields,
        [guild, callback = std::move(callback)](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/guild_get_detail");
            const int32_t status = reply.Status32();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            // Only this request tests for its key: a guild gone away answers none.
            const bool held = reply.Has("guild") && reply.Raw()["guild"].is_object();
            // `held` tests the type as well as the key, so a "guild" of JSON null leaves the
            // GuildInfo as it was.
            if (held) guild->InIt_Detail(reply.Object("guild"));
            if (callback) callback(held);
        },
        true, true);
}

// The handler keeps a shared pointer, so the GuildInfo lives until the reply even if the caller
// lets go of it. The member, log and join request reads below rely on the same.
void WebClient::Guild_GetSimple(std::shared_ptr<GuildInfo> guild, GuildRead callback) {
    ReadRequest(
        *this, "/guild_get_simple", GuildIdField(*guild),
        [guild](const ReplyReader& reply) { guild->InIt_Simple(reply.Object("guild")); },
        std::move(callback));
}

void WebClient::Guild_GetMember(std::shared_ptr<GuildInfo> guild, GuildRead callback) {
    ReadRequest(
        *this, "/guild_get_member", GuildIdField(*guild),
        [guild](const ReplyReader& reply) { guild->InIt_Member(reply, "members"); }, std::move(callback));
}

void WebClient::Guild_GetLog(std::shared_ptr<GuildInfo> guild, GuildRead callback) {
    ReadRequest(
        *this, "/guild_get_log", GuildIdField(*guild),
        [guild](const ReplyReader& reply) { guild->InIt_Log(reply, "logList"); }, std::move(callback));
}

void WebClient::Guild_GetRequestJoin(std::shared_ptr<GuildInfo> guild, GuildRead callback) {
    ReadRequest(
        *this, "/guild_get_request_join", GuildIdField(*guild),
        [guild](const ReplyReader& reply) { guild->InIt_GetRequestJoin(reply, "request_join_infos"); },
        std::move(callback));
}

// Uses the same path as Guild_GetRequestJoin but sends no fields. With a guild id the reply lists
// that guild's applicants; without one it lists guild ids, which go to the model and not to a
// GuildInfo.
void WebClient::Guild_GetRequestJoinGuildID(GuildRead callback) {
    ReadRequest(
        *this, "/guild_get_request_join", std::nullopt,
        [](const ReplyReader& reply) {
            Guilds().InIt_GetRequestJoinGuildID(GuildData::Read_RequestGuildIds(reply, "guild_ids"));
        },
        std::move(callback));
}

void WebClient::Guild_GetRanking(int32_t guild_id, GuildRead callback) {
    ReadRequest(
        *this, "/guild_get_ranking", Json{{"guild_id", guild_id}},
        [](const ReplyReader& reply) {
            // Both numbers are read before the model is touched, so a reply broken there leaves
            // the old ranking whole.
            const int32_t mine = reply.Get<int32_t>("myRanking");
            const int32_t count = reply.Get<int32_t>("guild_count");
            Guilds().InIt_GuildRanking(reply, "rankings", mine, count);
        },
        std::move(callback));
}

// Reason 2, -123008002, is passed on in silence, while four other refusals show texts of their
// own. Reasons 995 to 997 follow the same formula: -(123000000 + 8000 + 997) = -123008997.
void WebClient::Guild_Create(EGuildJoinType joinType, const std::string& guildName, GuildAction callback) {
    ActionCodes codes{
        .passedOn = Refusals(8, {2}),
        .ownTexts = {
            {-123008001, 99101358}, {-123008997, 99101355}, {-123008996, 99101356}, {-123008995, 99101357}}};
    ActionRequest(
        *this, "/guild_create",
        Json{{"join_type", static_cast<int32_t>(joinType)}, {"guild_name", guildName}}, std::move(codes),
        [joinType, guildName](const ReplyReader& reply, int32_t) {
            // The id is read before the gems are taken, so a reply without a usable one costs the
            // player nothing on this side.
            const int32_t id = reply.Get<int32_t>("guildID");
            GameData& game = GameData::Instance();
            // The price is taken off the local balance, as no new balance is read from the reply.
            game.SetGem(game.GetGem() - static_cast<int64_t>(GuildManager::GuildMakePrice));
            Guilds().Func_CreateGuild(joinType, guildName, id);
        },
        std::move(callback));
}

void WebClient::Guild_JoinReqeust(std::shared_ptr<GuildInfo> guild, GuildAction callback) {
    ActionCodes codes = PassedOn(9, {1, 2, 3, 4});
    // Without 2 in this set a recorded request would fall through to the error code box, as 2 is
    // not among the passed-on codes either.
    codes.successes = {1, 2};
    ActionRequest(
        *this, "/guild_join_request", GuildIdField(*guild), std::move(codes),
        [guild](const ReplyReader&, int32_t status) {
            // Status 1 means the player is in the guild at once, status 2 that the request now
            // waits for an answer. The callback gets the same number and can tell the two apart.
            if (status == 1)
                Guilds().Func_JoinGuild(guild);
            else
                Guilds().Func_JoinRequestGuild(guild);
        },
        std::move(callback));
}

void WebClient::Guild_JoinReqeustCancel(std::shared_ptr<GuildInfo> guild, GuildAction callback) {
    ActionRequest(
        *this, "/guild_join_request_cancel", GuildIdField(*guild), PassedOn(10, {1}),
        [guild](const ReplyReader&, int32_t) { Guilds().Func_CancelJoinRequestGuild(guild); },
        std::move(callback));
}

// The target is the applicant's player id, read through `_basicInfo` before sending, so neither
// pointer may be null. The whole ApplyMemberInfo is kept for the model to apply once the server
// agrees.
void WebClient::Guild_JoinReqeustMember_Accept(std::shared_ptr<ApplyMemberInfo> applierinfo,
                                               GuildAction callback) {
    ActionRequest(
        *this, "/guild_join_request_accept", TargetField(applierinfo->_basicInfo->_id),
        PassedOn(11, {1, 2, 3, 4, 5, 6, 7}),
        [applierinfo](const ReplyReader&, int32_t) { Guilds().Func_JoinRequestAccept(applierinfo); },
        std::move(callback));
}

// Reasons 3 and 6 are missing from this set, unlike the one for accepting, so -123023003 would
// show the error code box before reaching the callback.
void WebClient::Guild_JoinReqeustMember_Deny(std::shared_ptr<ApplyMemberInfo> applierinfo,
                                             GuildAction callback) {
    ActionRequest(
        *this, "/guild_join_request_denial", TargetField(applierinfo->_basicInfo->_id),
        PassedOn(23, {1, 2, 4, 5, 7}),
        [applierinfo](const ReplyReader&, int32_t) { Guilds().Func_JoinRequestDenied(applierinfo); },
        std::move(callback));
}

void WebClient::Guild_Leave(GuildAction callback) {
    ActionRequest(
        *this, "/guild_leave", std::nullopt, PassedOn(15, {1}),
        [](const ReplyReader& reply, int32_t) {
            // The guild experience left to the player comes from the server's reply and is not
            // worked out here.
            Guilds().Func_LeaveGuild(reply.Get<int32_t>("player_guild_exp"));
        },
        std::move(callback));
}

void WebClient::Guild_KickMember(std::shared_ptr<GuildMemberInfo> info, GuildAction callback) {
    ActionRequest(
        *this, "/guild_kick_member", TargetField(info->_basicInfo->_id), PassedOn(16, {2, 3, 5}),
        [info](const ReplyReader&, int32_t) { Guilds().Func_KickMember(info); }, std::move(callback));
}

// The reply is not read for the new type: the value that was sent is kept and applied once the
// server accepts it. The introduction and the notice below work the same way.
void WebClient::Guild_ChangeJoinType(EGuildJoinType joinType, GuildAction callback) {
    ActionRequest(
        *this, "/guild_change_join_type", Json{{"join_type", static_cast<int32_t>(joinType)}},
        PassedOn(17, {2, 3, 4}),
        [joinType](const ReplyReader&, int32_t) { Guilds().Func_ChangeJoinType(joinType); },
        std::move(callback));
}

void WebClient::Guild_ChangeIntroduce(const std::string& strIntroduce, GuildAction callback) {
    // The lambda takes its own copy of the text, because the parameter is only a reference and may
    // be gone when the reply comes.
    ActionRequest(
        *this, "/guild_change_introduce", Json{{"introduce", strIntroduce}}, PassedOn(18, {1, 2, 3}),
        [strIntroduce](const ReplyReader&, int32_t) { Guilds().Func_ChangeIntroduce(strIntroduce); },
        std::move(callback));
}

void WebClient::Guild_ChangeNotice(const std::string& strNotice, GuildAction callback) {
    ActionRequest(
        *this, "/guild_change_notice", Json{{"notice", strNotice}}, PassedOn(19, {1, 2, 3}),
        [strNotice](const ReplyReader&, int32_t) { Guilds().Func_ChangeNotice(strNotice); },
        std::move(callback));
}

// Sends no fields. Reason 2, -123020002, reaches the callback without a message.
void WebClient::Guild_Attend(GuildAction callback) {
    ActionRequest(
        *this, "/guild_attend", std::nullopt, PassedOn(20, {2}),
        [](const ReplyReader&, int32_t) { Guilds().Func_Attend(); }, std::move(callback));
}

void WebClient::Guild_ChangeSubMaster(std::shared_ptr<GuildMemberInfo> info, GuildAction callback) {
    ActionRequest(
        *this, "/guild_change_sub_master", TargetField(info->_basicInfo->_id), PassedOn(21, {4}),
        [info](const ReplyReader&, int32_t) { Guilds().Func_ChangeSubMaster(info); }, std::move(callback));
}

// Names no target, unlike the appointment above, and the model is likewise told only that the post
// is now empty.
void WebClient::Guild_FireSubMaster(GuildAction callback) {
    ActionRequest(
        *this, "/guild_fire_sub_master", std::nullopt, PassedOn(24, {4}),
        [](const ReplyReader&, int32_t) { Guilds().Func_FireSubMaster(); }, std::move(callback));
}

// The model is changed only after the server accepts, so a refusal such as -123025004 leaves the
// current master in place.
void WebClient::Guild_ChangeMaster(std::shared_ptr<GuildMemberInfo> info, GuildAction callback) {
    ActionRequest(
        *this, "/guild_change_master", TargetField(info->_basicInfo->_id), PassedOn(25, {4, 5}),
        [info](const ReplyReader&, int32_t) { Guilds().Func_ChangeMaster(info); }, std::move(callback));
}
