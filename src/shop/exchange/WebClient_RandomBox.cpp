// The exchange tab's random boxes: the server draws, the client applies the reply to its
// copy of the account (the price it passed, the goods named) and then calls back once.
//   after a sync: "/take_randombox_honor_weapon", "/take_randombox_honor_relic",
//     "/take_randombox_honor_asset_1", "/take_randombox_honor_asset_2",
//     "/take_randombox_relic_piece_1", "/take_randombox_relic_piece_2",
//     "/take_randombox_relic_2", "/take_randombox_crystal_sword_1",
//     "/take_randombox_crystal_sword_2";
//   at once: "/take_randombox_honor_free", "/take_random_box_soul_stone_6star" and the six
//     weapon boxes paid in soul or god stones, whose weapons come by mail.
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "guild/ChatClient.h"
#include "net/ReplyReader.h"
#include "net/StatusRequest.h"
#include "net/WebClient.h"
#include "quests/MissionData.h"
#include "relics/RelicData.h"
#include "relics/RelicManager.h"
#include "shop/ShopAssetGoods.h"
#include "state/GameData.h"
#include "state/GameOption.h"
#include "tables/TableEnumData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

using Table_Enums::EItemType;
using Table_Enums::ERandomBoxType;

namespace {

// Keys given to _101_global_value::Value1 to get the wait that starts after a free box.
constexpr int32_t kHonorFreeWaitValue = 101702;
constexpr int32_t kCrystalSwordWaitValue = 101582;
constexpr int32_t kTextHonorPush = 99102402;

// What one request keeps from its call to its reply step: the caller's price, its
// arguments and what the reply gave, passed to the callback once.
struct BoxCall {
    // For relic boxes opened by count this is the price of one relic; elsewhere it is the price of
    // the whole box.
    int64_t price = 0;
    bool isFree = false;
    // The number asked for, which may differ from the number of relics the reply brings.
    int32_t count = 0;
    // Copied from the box row, so that the reply step does not reach back to the caller's row
    // pointer.
    ERandomBoxType type = ERandomBoxType::None;
    std::shared_ptr<WeaponInfo_Ego> ego;
    std::shared_ptr<RelicInfo> relic;
    std::vector<std::shared_ptr<RelicInfo>> relics;
    WebClient::RandomBoxItems items;
    // In the order rare, unique, legend, set, set honor, the same as the callback's arguments.
    std::array<int64_t, 5> pieces{};
    int32_t normals = 0, shines = 0;
    int64_t stones = 0;
};
using Call = std::shared_ptr<BoxCall>;

// Shared, because the reply step fills the record and the callback step, a separate closure, reads
// it later. Both hold it, so it lives as long as either does.
Call NewCall(int64_t price) {
    auto call = std::make_shared<BoxCall>();
    call->price = price;
    return call;
}

GameData& Game() {
    return GameData::Instance();
}

WebClient::RandomBoxItems ReadItems(const ReplyReader& reply) {
    // The number is cast as it comes: a kind that CreditItems does not handle is not credited but
    // still reaches the caller.
    return reply.Items("takeItems", [](const ReplyReader& item) {
        return RandomBoxItem{static_cast<EItemType>(item.Get<int32_t>("itemType")),
                             item.Get<int64_t>("count")};
    });
}

// Only the currencies the box may give are credited; the list goes on to the caller whole.
void CreditItems(const WebClient::RandomBoxItems& items) {
    GameData& g = Game();
    for (const RandomBoxItem& item : items) {
        // The balance is read again for each entry, so two entries of one kind add up: 100 with 30
        // and 20 becomes 130, then 150.
        switch (item.itemType) {
            case EItemType::Obsidian:
                g.SetObsidian(engine::num::SaturatingAdd(g.GetObsidian(), item.count));
                break;
            case EItemType::RelicStone:
                g.SetRelicStone(engine::num::SaturatingAdd(g.GetRelicStone(), item.count));
                break;
            case EItemType::WeaponStone_1:
                g.SetWeaponStone_1(engine::num::SaturatingAdd(g.GetWeaponStone_1(), item.count));
                break;
            case EItemType::WeaponStone_2:
                g.SetWeaponStone_2(engine::num::SaturatingAdd(g.GetWeaponStone_2(), item.count));
                break;
            case EItemType::RelicPoint:
                g.SetRelicPoint(engine::num::SaturatingAdd(g.GetRelicPoint(), item.count));
                break;
            default:
                break;
        }
    }
}

// The price is the one the caller passed, not a value from the reply. Called only from reply
// steps, so the points go down when a reply is applied and not when the request is sent.
void PayHonor(int64_t price) {
    Game().SetHonorPoint(Game().GetHonorPoint() - price);
}

// A key without an ego row makes no weapon: then there is nothing to announce or pass on.
std::shared_ptr<WeaponInfo_Ego> WinEgo(int32_t key, int64_t id) {
    auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(WeaponManager::CreateEgo(key, id));
    // Only grade 6 is announced; a weapon of grade 5 is passed on silently.
    if (ego && ego->GetStarGrade() == 6) ChatClient::PlayerEvent_ScrollMessage(ego->GetKey());
    return ego;
}

// Key and id are carried apart from the weapon, so that a reply can be read in full before WinEgo
// creates anything.
struct EgoWon {
    int32_t key = 0;
    int64_t id = 0;
};
EgoWon ReadEgo(const ReplyReader& reply) {
    return {reply.Get<int32_t>("ego_data_key"), reply.Get<int64_t>("ego_id")};
}

struct Swords {
    int32_t normals = 0, shines = 0;
};
Swords ReadSwords(const ReplyReader& reply) {
    Swords s{reply.Get<int32_t>("addWeaponNor_9"), reply.Get<int32_t>("addWeaponNor_9_Shine")};
    // Zero is a valid count. Negative ones are reported before CrystalSwordBox has charged or made
    // anything.
    if (s.normals < 0 || s.shines < 0) reply.Fail("negative crystal sword counts");
    return s;
}

// The relic pieces a box row's kind pays with, read and written.
struct PiecePurse {
    // Member pointers rather than an amount: the balance is read when the reply is applied, so
    // changes made while the request was under way are kept.
    int64_t (GameData::*get)() const;
    void (GameData::*set)(int64_t);
};
std::optional<PiecePurse> PiecesOf(ERandomBoxType type) {
    switch (type) {
        case ERandomBoxType::Relic_Magic:
            return PiecePurse{&GameData::GetRelicPiece_Magic, &GameData::SetRelicPiece_Magic};
        case ERandomBoxType::Relic_Rare:
            return PiecePurse{&GameData::GetRelicPiece_Rare, &GameData::SetRelicPiece_Rare};
        case ERandomBoxType::Relic_Unique:
            return PiecePurse{&GameData::GetRelicPiece_Unique, &GameData::SetRelicPiece_Unique};
        case ERandomBoxType::Relic_Legend:
            return PiecePurse{&GameData::GetRelicPiece_Legend, &GameData::SetRelicPiece_Legend};
        case ERandomBoxType::Relic_Set:
            return PiecePurse{&GameData::GetRelicPiece_Set, &GameData::SetRelicPiece_Set};
        case ERandomBoxType::Relic_Set_Honor:
            return PiecePurse{&GameData::GetRelicPiece_Set_Honor, &GameData::SetRelicPiece_Set_Honor};
        default:
            // A kind without a purse: TakeRandomboxRelic_2 then adds the relics and charges no
            // pieces.
            return std::nullopt;
    }
}

// Opens a box of relic pieces paid in gems. The closures may outlive this call and the path is
// kept as a bare pointer, so pass a string literal or something that lives as long.
void RelicPieceBox(WebClient& client, const char* path, int32_t price,
                   WebClient::OnTakeRandomboxRelic_Piece callback) {
    Call call = NewCall(price);
    status_request::SendAfterSync(
        client, path, std::nullopt,
        [call, path](const ReplyReader& reply) {
            // All five counts are read before gems or pieces change, so a read that throws leaves
            // the account untouched. The indexes below follow this order.
            const std::array<int64_t, 5> added{
                reply.Get<int64_t>("addRelicPieceRare"), reply.Get<int64_t>("addRelicPieceUnique"),
                reply.Get<int64_t>("addRelicPieceLegend"), reply.Get<int64_t>("addRelicPieceSet"),
                reply.Get<int64_t>("addRelicPieceSetHonor")};
            GameData& g = Game();
            g.SetGem(g.GetGem() - call->price);
            // The event's source is the path without its slash: path + 1 turns
            // "/take_randombox_relic_piece_1" into "take_randombox_relic_piece_1".
            engine::services::Analytics::LogEvent("spend_virtual_currency",
                                                  {{"virtual_currency_name", std::string("Gem")},
                                                   {"value", call->price},
                                                   {"source", std::string(path + 1)},
                                                   {"level", static_cast<int64_t>(g.GetStageCur())}});
            using engine::num::SaturatingAdd;
            g.SetRelicPiece_Rare(SaturatingAdd(g.GetRelicPiece_Rare(), added[0]));
            g.SetRelicPiece_Unique(SaturatingAdd(g.GetRelicPiece_Unique(), added[1]));
            g.SetRelicPiece_Legend(SaturatingAdd(g.GetRelicPiece_Legend(), added[2]));
            g.SetRelicPiece_Set(SaturatingAdd(g.GetRelicPiece_Set(), added[3]));
            g.SetRelicPiece_Set_Honor(SaturatingAdd(g.GetRelicPiece_Set_Honor(), added[4]));
            call->pieces = added;
        },
        [call, callback = std::move(callback)](bool ok) {
            // An absent callback is allowed, and on failure the counts are passed as zeros.
            if (!callback) return;
            const auto& p = call->pieces;
            if (ok)
                callback(true, p[0], p[1], p[2], p[3], p[4]);
            else
                callback(false, 0, 0, 0, 0, 0);
        });
}

// Shared by both sword boxes. The fields go to the server, while the call record tells the reply
// step whether to charge, so isFree must say the same in both.
void CrystalSwordBox(WebClient& client, const char* path, std::optional<WebClient::Json> fields, Call call,
                     WebClient::OnTakeCrystalSword callback) {
    status_request::SendAfterSync(
        client, path, std::move(fields),
        [call](const ReplyReader& reply) {
            const Swords s = ReadSwords(reply);
            GameData& g = Game();
            // A free draw starts its wait and ignores the price: with isFree set and a price of
            // 300, the ego pieces stay as they are.
            if (call->isFree)
                g.pShopExchangeRemainTime_CrystalSword_1(
                    static_cast<double>(_101_global_value::Value1(kCrystalSwordWaitValue)));
            else
                g.SetEgoPiece(g.GetEgoPiece() - call->price);
            // The count from addWeaponNor_9 goes to Normal_10, the one from addWeaponNor_9_Shine
            // to Normal_10_SHINE.
            shop_asset::MakeNormal(EWeaponKey::Normal_10, s.normals);
            shop_asset::MakeNormal(EWeaponKey::Normal_10_SHINE, s.shines);
            call->normals = s.normals;
            call->shines = s.shines;
        },
        [call, callback = std::move(callback)](bool ok) {
            if (callback) callback(ok, ok ? call->normals : 0, ok ? call->shines : 0);
        });
}

// A weapon box paid in soul or god stones: the server names what it took and mails the ticket.
void StoneWeaponBox(WebClient& client, const char* path, const char* needKey,
                    int64_t (GameData::*get)() const, void (GameData::*set)(int64_t),
                    std::function<void(bool)> callback) {
    // The caller passes no price; the amount comes from the reply field needKey. That field, the
    // getter and the setter must name the same currency, as nothing here compares them. The client
    // is captured by reference and must live until the reply step has run.
    status_request::Send(
        client, path, std::nullopt,
        [&client, needKey, get, set](const ReplyReader& reply) {
            const auto need = reply.Get<int64_t>(needKey);
            GameData& g = Game();
            (g.*set)((g.*get)() - need);
            // The weapon is not read from the reply, so the mail is fetched to bring the ticket to
            // the client. No callback is given, so nothing here learns when that is done.
            client.GetMail(nullptr);
        },
        std::move(callback));
}

}  // namespace

void WebClient::TakeRandomBox_HonorWeapon(
    int32_t price, std::function<void(bool, std::shared_ptr<WeaponInfo_Ego>)> callback) {
    Call call = NewCall(price);
    status_request::SendAfterSync(
        *this, "/take_randombox_honor_weapon", std::nullopt,
        [call](const ReplyReader& reply) {
            // Reading comes first, then the charge, then the weapon. The honor is paid even when
            // the key makes no weapon, and the callback then gets true with null.
            const EgoWon won = ReadEgo(reply);
            PayHonor(call->price);
            call->ego = WinEgo(won.key, won.id);
        },
        [call, callback = std::move(callback)](bool ok) {
            if (callback) callback(ok, ok ? call->ego : nullptr);
        });
}

void WebClient::TakeRandomBox_HonorRelic(int32_t price,
                                         std::function<void(bool, std::shared_ptr<RelicInfo>)> callback) {
    Call call = NewCall(price);
    status_request::SendAfterSync(
        *this, "/take_randombox_honor_relic", std::nullopt,
        [call](const ReplyReader& reply) {
            const RelicInfo::Record record = RelicData::ReadRelic(reply.Object("relic"));
            // The record is read in full before the relic is added, and the charge follows. A null
            // from AddRelic would reach the callback together with true.
            call->relic = RelicManager::AddRelic(record);
            PayHonor(call->price);
        },
        [call, callback = std::move(callback)](bool ok) {
            if (callback) callback(ok, ok ? call->relic : nullptr);
        });
}

namespace {

// Shared by both honor asset boxes, which differ only in path and fields.
void HonorAssetBox(WebClient& client, const char* path, std::optional<WebClient::Json> fields, int32_t price,
                   std::function<void(bool, WebClient::RandomBoxItems)> callback) {
    Call call = NewCall(price);
    status_request::SendAfterSync(
        client, path, std::move(fields),
        [call](const ReplyReader& reply) {
            WebClient::RandomBoxItems items = ReadItems(reply);
            PayHonor(call->price);
            // The list is credited before it is moved into the call record; after the move it must
            // not be read here.
            CreditItems(items);
            call->items = std::move(items);
        },
        [call, callback = std::move(callback)](bool ok) {
            if (callback) callback(ok, ok ? call->items : WebClient::RandomBoxItems{});
        });
}

}  // namespace

void WebClient::TakeRandomboxHonorAsset_1(int32_t price, std::function<void(bool, RandomBoxItems)> callback) {
    HonorAssetBox(*this, "/take_randombox_honor_asset_1", std::nullopt, price, std::move(callback));
}

void WebClient::TakeRandomboxHonorAsset_2(int32_t randomBoxKey, int32_t price,
                                          std::function<void(bool, RandomBoxItems)> callback) {
    Json fields = Json::object();
    fields["data_key"] = randomBoxKey;
    HonorAssetBox(*this, "/take_randombox_honor_asset_2", std::move(fields), price, std::move(callback));
}

void WebClient::TakeRandomBox_HonorFree(
    std::function<void(bool, std::shared_ptr<WeaponInfo_Ego>, std::shared_ptr<RelicInfo>, RandomBoxItems)>
        callback) {
    // Price 0, as nothing is charged here: the box starts a wait instead.
    Call call = NewCall(0);
    status_request::Send(
        *this, "/take_randombox_honor_free", std::nullopt,
        [this, call](const ReplyReader& reply) {
            // Type 0 brings a weapon, 1 a relic and any other number a list of items. Exactly one
            // of the three optionals is set, and the wait and the account change only after that
            // part has been read.
            const auto type = reply.Get<int32_t>("type");
            std::optional<EgoWon> ego;
            std::optional<RelicInfo::Record> relic;
            std::optional<RandomBoxItems> items;
            if (type == 0)
                ego = ReadEgo(reply);
            else if (type == 1)
                relic = RelicData::ReadRelic(reply.Object("relic"));
            else
                items = ReadItems(reply);
            const int64_t wait = _101_global_value::Value1(kHonorFreeWaitValue);
            // The wait restarts whichever prize came, and before the prize is applied.
            Game().pShopExchangeRemainTime_HonorFreeBox(static_cast<double>(wait));
            if (ego) {
                call->ego = WinEgo(ego->key, ego->id);
            } else if (relic) {
                call->relic = RelicManager::AddRelic(*relic);
            } else {
                CreditItems(*items);
                call->items = std::move(*items);
                LocalPush_Create(ELocalPushKey::Weapon_Honor, TableManager::GetString(kTextHonorPush),
                                 static_cast<int32_t>(wait));
            }
        },
        [call, callback = std::move(callback)](bool ok) {
            if (!callback) return;
            // On success only the prize's own kind is filled: a relic arrives as true, null, the
            // relic and an empty list.
            if (ok)
                callback(true, call->ego, call->relic, call->items);
            else
                callback(false, nullptr, nullptr, {});
        });
}

void WebClient::TakeRandomboxRelic_Piece_1(int32_t price, OnTakeRandomboxRelic_Piece callback) {
    RelicPieceBox(*this, "/take_randombox_relic_piece_1", price, std::move(callback));
}

void WebClient::TakeRandomboxRelic_Piece_2(int32_t price, OnTakeRandomboxRelic_Piece callback) {
    RelicPieceBox(*this, "/take_randombox_relic_piece_2", price, std::move(callback));
}

void WebClient::TakeRandomboxRelic_2(
    const _130_Randombox::Values* randomBoxInfo, int32_t slot, int32_t count, int32_t price,
    std::function<void(bool, std::vector<std::shared_ptr<RelicInfo>>)> callback) {
    // Without a row there is nothing to ask for; the caller still hears once.
    if (!randomBoxInfo) {
        if (callback) callback(false, {});
        return;
    }
    Call call = NewCall(price);
    call->count = count;
    call->type = randomBoxInfo->_type;
    Json fields = Json::object();
    fields["data_key"] = randomBoxInfo->_key;
    fields["slot"] = slot;
    fields["relic_count"] = count;
    status_request::SendAfterSync(
        *this, "/take_randombox_relic_2", std::move(fields),
        [call](const ReplyReader& reply) {
            // The whole list is read before the first relic is added, so a record that throws
            // while being read leaves no relic added and nothing charged.
            const std::vector<RelicInfo::Record> records =
                reply.Items("relics", [](const ReplyReader& r) { return RelicData::ReadRelic(r); });
            // A record that makes no relic is left out of the list but still paid for: at a price
            // of 30, ten records of which nine became relics cost 300, and the caller gets nine.
            for (const RelicInfo::Record& record : records)
                if (auto relic = RelicManager::AddRelic(record)) call->relics.push_back(std::move(relic));
            // Charged by the records the server sent, as it charged for them.
            const int64_t cost =
                engine::num::SaturatingMul(call->price, static_cast<int64_t>(records.size()));
            if (const auto purse = PiecesOf(call->type)) {
                GameData& g = Game();
                (g.*purse->set)((g.*purse->get)() - cost);
            }
            // Only rare boxes count towards this mission, and by the number asked for: 10 asked
            // adds 10, whatever the number of records.
            if (call->type == ERandomBoxType::Relic_Rare)
                Game().pMissionData().AddHardMissionProgress(Table_Enums::EQuestType::Relic_Gacha,
                                                             call->count);
        },
        [call, callback = std::move(callback)](bool ok) {
            if (callback) callback(ok, ok ? call->relics : std::vector<std::shared_ptr<RelicInfo>>{});
        });
}

void WebClient::TakeRandomboxCrystalSword_1(bool isFree, int32_t price, OnTakeCrystalSword callback) {
    Call call = NewCall(price);
    call->isFree = isFree;
    Json fields = Json::object();
    // Sent as the number 1 or 0, not as a JSON boolean. The same flag in the call record steers
    // the charge.
    fields["is_free"] = isFree ? 1 : 0;
    CrystalSwordBox(*this, "/take_randombox_crystal_sword_1", std::move(fields), std::move(call),
                    std::move(callback));
}

void WebClient::TakeRandomboxCrystalSword_2(int32_t price, OnTakeCrystalSword callback) {
    // No fields are sent, and the fresh record's isFree is false, which makes the reply step
    // charge ego pieces.
    CrystalSwordBox(*this, "/take_randombox_crystal_sword_2", std::nullopt, NewCall(price),
                    std::move(callback));
}

void WebClient::TakeRandomBox_SoulStone_6star(std::function<void(bool, int64_t)> callback) {
    Call call = NewCall(0);
    status_request::Send(
        *this, "/take_random_box_soul_stone_6star", std::nullopt,
        [call](const ReplyReader& reply) {
            // Both amounts come from the reply. With a need of 10 and an add of 1, 25 five-star
            // and 2 six-star stones become 15 and 3, and the callback gets 1, the gain and not the
            // new total.
            const auto need = reply.Get<int64_t>("soul_stone_5star_need");
            const auto add = reply.Get<int64_t>("soul_stone_6star_add");
            GameData& g = Game();
            g.SetSoulStone_5Grade(g.GetSoulStone_5Grade() - need);
            g.SetSoulStone_6Grade(engine::num::SaturatingAdd(g.GetSoulStone_6Grade(), add));
            call->stones = add;
        },
        [call, callback = std::move(callback)](bool ok) {
            if (callback) callback(ok, ok ? call->stones : 0);
        });
}

void WebClient::Take_RandomBox_SoulStone_HonorWeapon(std::function<void(bool)> callback) {
    // This box and the five-star select box below both spend five-star stones, so the reply field
    // and the balance match in each; only the path differs.
    StoneWeaponBox(*this, "/take_random_box_soul_stone_honor_weapon", "soul_stone_5star_need",
                   &GameData::GetSoulStone_5Grade, &GameData::SetSoulStone_5Grade, std::move(callback));
}

void WebClient::Take_RandomBox_SoulStone_5gradeSelectWeapon(std::function<void(bool)> callback) {
    StoneWeaponBox(*this, "/take_random_box_soul_stone_5grade_select_weapon", "soul_stone_5star_need",
                   &GameData::GetSoulStone_5Grade, &GameData::SetSoulStone_5Grade, std::move(callback));
}

void WebClient::Take_RandomBox_SoulStone_6gradeRandomWeapon(std::function<void(bool)> callback) {
    // From here the reply field and the balance both switch to six-star stones.
    StoneWeaponBox(*this, "/take_random_box_soul_stone_6grade_random_weapon", "soul_stone_6star_need",
                   &GameData::GetSoulStone_6Grade, &GameData::SetSoulStone_6Grade, std::move(callback));
}

void WebClient::Take_RandomBox_SoulStone_6gradeSelectWeapon(std::function<void(bool)> callback) {
    StoneWeaponBox(*this, "/take_random_box_soul_stone_6grade_select_weapon", "soul_stone_6star_need",
                   &GameData::GetSoulStone_6Grade, &GameData::SetSoulStone_6Grade, std::move(callback));
}

void WebClient::Take_RandomBox_godShard_6gradeRandomWeapon(std::function<void(bool)> callback) {
    // What the reply calls god_shard_need is taken from the GodStone balance, so the two names
    // belong together.
    StoneWeaponBox(*this, "/take_random_box_god_shard_6grade_random_weapon", "god_shard_need",
                   &GameData::GetGodStone, &GameData::SetGodStone, std::move(callback));
}

void WebClient::Take_RandomBox_godShard_6gradeSelectWeapon(std::function<void(bool)> callback) {
    StoneWeaponBox(*this, "/take_random_box_god_shard_6grade_select_weapon", "god_shard_need",
                   &GameData::GetGodStone, &GameData::SetGodStone, std::move(callback));
}
