// The exchange tab's random boxes. The client sends no row for most boxes: each request
// takes the `_130_Randombox` row of its box kind (`_type`), the first one in table order.
// Every box needs the account level (best stage / global value 101076 + 1) of at least the
// row's `_condition_lv` and is paid with the row's `_price`; a refusal changes nothing.
//
// Draws: one draw picks an entry i of the row's ten (`_open_item`, `_chance`, `_count`) by
// the per-mille `_chance` weights, from the account's seeded generator, among the entries
// the box may give; what entry i gives depends on the box:
//   ego weapon (honor weapon box, a free box's Weapon_Ego entry): a used ego weapon of star
//     grade 4 + i (4 + the entry for the free box), one of them drawn;
//   relic (honor relic box): option grade 2 + i, a relic of no set drawn;
//   currency (honor asset boxes, a free box's other entries): `_count[i]` of item type
//     `_open_item[i]`, only types 1, 9, 10, 11 and 24 (the client credits no other);
//   relic pieces: `_count[i]` pieces of `_open_item[i]`, Relic_shard2..6 only (no Magic);
//   crystal sword: entry 0 a Normal_10, any other a Normal_10_SHINE;
//   6-star soul stone: `_count[i]` 6-star soul stones (at least 1).
// Counts: asset boxes of kind 3, 4, 5 draw 1, 5 and 10 times (like items summed, in the
// order first drawn); relic-piece boxes 12 and 13 draw 5 and 55 times; crystal sword 1 once,
// crystal sword 2 eleven times.
//
//   "/take_randombox_honor_weapon": honor points -> "ego_data_key", "ego_id"
//   "/take_randombox_honor_relic": honor points -> "relic" (a relic record)
//   "/take_randombox_honor_asset_1", "/take_randombox_honor_asset_2" {data_key: the row of
//     kind 4 or 5}: honor points -> "takeItems" [{itemType, count}]
//   "/take_randombox_honor_free": cooldown 101702 passed and the level of row 16; charges
//     nothing, restarts the cooldown -> "type" 0 (ego_data_key, ego_id), 1 (relic) or 2
//     (takeItems)
//   "/take_randombox_relic_piece_1", "_2": gems -> "addRelicPieceRare", "addRelicPieceUnique",
//     "addRelicPieceLegend", "addRelicPieceSet", "addRelicPieceSetHonor"
//   "/take_randombox_relic_2" {data_key: a row of kind 6..11, slot 0..6 (6 for kind 10),
//     relic_count}: 1 <= relic_count <= pieces / price and the free room (at most 1000
//     relics held); exactly relic_count relics of the kind's option grade (Magic 2 .. Set
//     6, kind 11 the honor set), of the rows of `_slot` = slot where the kind has any (slot
//     6: any), for price x relic_count of the kind's pieces -> "relics"
//   "/take_randombox_crystal_sword_1" {is_free 0|1}: free: cooldown 101582 passed and the
//     level of row 14, then it restarts; paid: ego pieces -> "addWeaponNor_9",
//     "addWeaponNor_9_Shine", the weapons onto the board as rewards are granted
//   "/take_randombox_crystal_sword_2": ego pieces, the same answer
//   "/take_random_box_soul_stone_6star": 5-star soul stones -> "soul_stone_5star_need",
//     "soul_stone_6star_add"
//   the six weapon boxes, each answering what it took and mailing one ticket whose weapon
//   the mailbox makes when the mail is taken:
//     "/take_random_box_soul_stone_honor_weapon" (kind 20, 5-star soul stones,
//       Random_honor_ticket), "..._5grade_select_weapon" (22, 5-star, Select_5ego_weapon_ticket)
//       -> "soul_stone_5star_need";
//     "..._6grade_random_weapon" (21, 6-star, Random_6ego_weapon_ticket),
//       "..._6grade_select_weapon" (23, 6-star, Select_6ego_weapon_ticket) -> "soul_stone_6star_need";
//     "/take_random_box_god_shard_6grade_select_weapon" (24, god stones,
//       Select_6ego_weapon_ticket), "..._random_weapon" (25, Random_6ego_weapon_ticket)
//       -> "god_shard_need".
// Refusals: -2 a field missing or wrong, -113106001 no such row, -113106002 too little of the
// currency, -113106003 the free box still waits, -113106004 the level is too low, -113106005
// a count or slot outside its range, -113106006 a grant would leave its range.
//
// Control (POST /__control, device_id or player_id):
//   random_box_draw  pick=0..9|roll: every later draw of the account takes entry `pick`
//     (the first entry the box may give when that one may not), and within an entry the
//     lowest key; roll draws again. Anything else is refused and changes nothing.
#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "Grants.h"
#include "Missions.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "WeaponRequest.h"
#include "engine/base/Num.h"
#include "engine/base/Time.h"

namespace devserver {

namespace {

constexpr std::int64_t kBadRequest = -2;
constexpr std::int64_t kNoRow = -113106001;
constexpr std::int64_t kTooLittle = -113106002;
constexpr std::int64_t kWaiting = -113106003;
constexpr std::int64_t kLevel = -113106004;
constexpr std::int64_t kRange = -113106005;
constexpr std::int64_t kGrant = -113106006;

constexpr std::int64_t kHonorFreeWaitValue = 101702;
constexpr std::int64_t kCrystalSwordWaitValue = 101582;
constexpr std::int64_t kHonorFreeRow = 16;
constexpr std::int64_t kCrystalSwordRow = 14;
constexpr std::int64_t kRelicsMost = 1000;
constexpr std::int64_t kAnySlot = 6;
constexpr int kEntries = 10;

// Item types (the client's EItemType).
constexpr std::int64_t kRelicItem = 8, kWeaponEgo = 22, kWeaponNor10 = 21, kWeaponNor10Shine = 26;
constexpr std::int64_t kShardRare = 28, kShardSetHonor = 32;
constexpr std::int64_t kRandomHonorTicket = 34, kRandom6EgoTicket = 50, kSelect6EgoTicket = 57,
                       kSelect5EgoTicket = 66;
constexpr std::array<std::int64_t, 5> kCredited = {1, 9, 10, 11, 24};

using Refusal = WeaponModel::Refusal;

bool Credited(std::int64_t type) {
    return std::find(kCredited.begin(), kCredited.end(), type) != kCredited.end();
}

std::int64_t Col(const nlohmann::json& row, const char* column) {
    return tables::Int(row, column).value_or(0);
}

std::int64_t Cell(const nlohmann::json& row, const char* column, int i) {
    const auto it = row.find(column);
    if (it == row.end() || !it->is_array() || i >= static_cast<int>(it->size())) return 0;
    const nlohmann::json& v = (*it)[static_cast<std::size_t>(i)];
    return v.is_number_integer() ? v.get<std::int64_t>() : 0;
}

const nlohmann::json* RowOfKey(std::int64_t key) {
    return tables::RowWhere("_130_Randombox", "_key", key);
}

const nlohmann::json* RowOfKind(std::int64_t kind) {
    return tables::RowWhere("_130_Randombox", "_type", kind);
}

// The forced entry, or none to draw.
std::optional<int> Forced(Account& a) {
    const nlohmann::json& r = FeatureRecord(a, "random_box");
    const auto pick = r.find("pick");
    if (pick == r.end() || !pick->is_number_integer()) return std::nullopt;
    return pick->get<int>();
}

// What one request works on: copies of the weapon model and the records it may change,
// stored together only when nothing was refused. A record is copied only once the box
// changes it: most boxes touch neither the free timers nor the relics.
struct Box {
    Call& call;
    Account& account;
    WeaponModel model;
    std::optional<nlohmann::json> exchangeCopy;
    std::optional<nlohmann::json> relicsCopy;
    std::optional<int> forced;
    Json body = Json::object();
    std::vector<std::pair<std::int32_t, std::int64_t>> mail;
    std::int64_t rareRelics = 0;

    Box(Call& c, Account& a) : call(c), account(a), model(WeaponModel::Of(c.state, a)), forced(Forced(a)) {
        // Both records start with their defaults as the first box is opened, refused or not.
        (void)ShopExchangeRecord(a);
        (void)RelicRecordOf(a);
        body["status"] = 1;
    }

    nlohmann::json& exchange() {
        if (!exchangeCopy) exchangeCopy = ShopExchangeRecord(account);
        return *exchangeCopy;
    }
    nlohmann::json& relics() {
        if (!relicsCopy) relicsCopy = RelicRecordOf(account);
        return *relicsCopy;
    }

    // An entry of the row among those `may` allows; -1 when none.
    template <class May>
    int DrawEntry(const nlohmann::json& row, May&& may) {
        std::int64_t total = 0;
        int first = -1;
        for (int i = 0; i < kEntries; ++i)
            if (Cell(row, "_chance", i) > 0 && may(i)) {
                total += Cell(row, "_chance", i);
                if (first < 0) first = i;
            }
        if (first < 0) return -1;
        if (forced)
            return *forced >= 0 && *forced < kEntries && Cell(row, "_chance", *forced) > 0 && may(*forced)
                       ? *forced
                       : first;
        auto roll = static_cast<std::int64_t>(model.Draw(static_cast<std::uint64_t>(total)));
        for (int i = 0; i < kEntries; ++i) {
            if (Cell(row, "_chance", i) <= 0 || !may(i)) continue;
            roll -= Cell(row, "_chance", i);
            if (roll < 0) return i;
        }
        return first;
    }
    int DrawEntry(const nlohmann::json& row) {
        return DrawEntry(row, [](int) { return true; });
    }
    // One key of the list: the lowest when forced.
    std::int64_t Pick(std::vector<std::int64_t> keys) {
        std::sort(keys.begin(), keys.end());
        if (forced) return keys.front();
        return keys[model.Draw(keys.size())];
    }
};

template <class F>
Reply OnBox(Call& call, Account& a, F&& change) {
    Box box(call, a);
    if (const std::optional<Refusal> refused = change(box)) return ModelAnswer(refused);
    box.model.Store(a);
    if (box.exchangeCopy) ShopExchangeRecord(a) = std::move(*box.exchangeCopy);
    if (box.relicsCopy) RelicRecordOf(a) = std::move(*box.relicsCopy);
    if (box.rareRelics > 0) NoteRareRelicsDrawn(a, box.rareRelics);
    if (!box.mail.empty()) AddMail(call.state, a, "Random box", "The weapon of your box.", box.mail);
    return Reply::Ok(std::move(box.body));
}

std::optional<Refusal> LevelFor(const WeaponModel& m, const nlohmann::json& row) {
    const std::int64_t level = WeaponModel::AccountLevelAt(m.stageBest());
    if (level < Col(row, "_condition_lv"))
        return Refusal{kLevel, "needs account level " + std::to_string(Col(row, "_condition_lv"))};
    return std::nullopt;
}

// Takes `price` of a currency of the model, or why not.
std::optional<Refusal> Pay(WeaponModel& m, const char* currency, std::int64_t price) {
    const std::int64_t owned = m.Currency(currency).value_or(0);
    if (price < 0 || owned < price)
        return Refusal{kTooLittle, std::string("costs ") + std::to_string(price) + " " + currency};
    if (!m.SetCurrency(currency, owned - price)) return Refusal{kGrant, "the price leaves the range"};
    return std::nullopt;
}

std::optional<Refusal> Gain(WeaponModel& m, std::int64_t type, std::int64_t count) {
    if (engine::Status granted = GrantReward(m, type, count); !granted)
        return Refusal{kGrant, granted.error()};
    return std::nullopt;
}

// The row of the request's kind, checked for the level.
const nlohmann::json* KindRow(Box& box, std::int64_t kind, std::optional<Refusal>& refused) {
    const nlohmann::json* row = RowOfKind(kind);
    if (!row) {
        refused = Refusal{kNoRow, "no _130_Randombox row of kind " + std::to_string(kind)};
        return nullptr;
    }
    refused = LevelFor(box.model, *row);
    return refused ? nullptr : row;
}

// --- what a draw gives

std::optional<Refusal> DrawEgo(Box& box, std::int64_t starGrade) {
    std::vector<std::int64_t> keys;
    for (const auto& row : tables::Rows("_103_ego_weapon")) {
        const auto use = row.find("_use");
        if (Col(row, "_star_grade") == starGrade && use != row.end() && use->is_boolean() && use->get<bool>())
            keys.push_back(Col(row, "_key"));
    }
    if (keys.empty()) return Refusal{kNoRow, "no ego weapon of star grade " + std::to_string(starGrade)};
    const std::int64_t key = box.Pick(std::move(keys));
    auto id = box.model.GrantEgo(EgoGrant{static_cast<std::int32_t>(key)});
    if (!id) return Refusal{kGrant, id.error()};
    box.body["ego_data_key"] = key;
    box.body["ego_id"] = *id;
    return std::nullopt;
}

// A relic of `optionGrade` among the relic rows `fits` allows.
template <class Fits>
std::optional<Refusal> DrawRelic(Box& box, std::int64_t optionGrade, Fits&& fits, Json& out) {
    std::vector<std::int64_t> keys;
    for (const auto& row : tables::Rows("_120_relic"))
        if (fits(row)) keys.push_back(Col(row, "_key"));
    if (keys.empty()) return Refusal{kNoRow, "no relic row fits the box"};
    out = AddNewRelic(box.relics(), box.Pick(std::move(keys)), optionGrade);
    return std::nullopt;
}

bool NoSet(const nlohmann::json& relic) {
    return Col(relic, "_type") == 0 && Col(relic, "_is_honor") == 0;
}

// `times` currency draws of the row, like types summed in the order first drawn.
std::optional<Refusal> DrawItems(Box& box, const nlohmann::json& row, int times) {
    std::vector<std::pair<std::int64_t, std::int64_t>> won;
    for (int t = 0; t < times; ++t) {
        const int i = box.DrawEntry(row, [&](int e) { return Credited(Cell(row, "_open_item", e)); });
        if (i < 0) return Refusal{kNoRow, "the box's row holds no currency"};
        const std::int64_t type = Cell(row, "_open_item", i),
                           count = std::max<std::int64_t>(0, Cell(row, "_count", i));
        auto same = std::find_if(won.begin(), won.end(), [&](const auto& w) { return w.first == type; });
        if (same == won.end())
            won.emplace_back(type, count);
        else
            same->second = engine::num::SaturatingAdd(same->second, count);
    }
    Json items = Json::array();
    for (const auto& [type, count] : won) {
        if (auto refused = Gain(box.model, type, count)) return refused;
        items.push_back({{"itemType", type}, {"count", count}});
    }
    box.body["takeItems"] = std::move(items);
    return std::nullopt;
}

// --- the honor boxes

Reply HonorWeapon(Call& call, Account& a) {
    return OnBox(call, a, [](Box& box) -> std::optional<Refusal> {
        std::optional<Refusal> refused;
        const nlohmann::json* row = KindRow(box, 1, refused);
        if (!row) return refused;
        if (auto r = Pay(box.model, "honor_point", Col(*row, "_price"))) return r;
        const int i = box.DrawEntry(*row);
        if (i < 0) return Refusal{kNoRow, "the box's row holds nothing"};
        return DrawEgo(box, 4 + i);
    });
}

Reply HonorRelic(Call& call, Account& a) {
    return OnBox(call, a, [](Box& box) -> std::optional<Refusal> {
        std::optional<Refusal> refused;
        const nlohmann::json* row = KindRow(box, 2, refused);
        if (!row) return refused;
        if (auto r = Pay(box.model, "honor_point", Col(*row, "_price"))) return r;
        const int i = box.DrawEntry(*row);
        if (i < 0) return Refusal{kNoRow, "the box's row holds nothing"};
        Json relic;
        if (auto r = DrawRelic(box, std::min(2 + i, 6), NoSet, relic)) return r;
        box.body["relic"] = std::move(relic);
        return std::nullopt;
    });
}

int AssetDraws(std::int64_t kind) {
    return kind == 4 ? 5 : kind == 5 ? 10 : 1;
}

std::optional<Refusal> HonorAsset(Box& box, const nlohmann::json& row) {
    if (auto r = LevelFor(box.model, row)) return r;
    if (auto r = Pay(box.model, "honor_point", Col(row, "_price"))) return r;
    return DrawItems(box, row, AssetDraws(Col(row, "_type")));
}

Reply HonorAsset_1(Call& call, Account& a) {
    return OnBox(call, a, [](Box& box) -> std::optional<Refusal> {
        const nlohmann::json* row = RowOfKind(3);
        if (!row) return Refusal{kNoRow, "no _130_Randombox row of kind 3"};
        return HonorAsset(box, *row);
    });
}

Reply HonorAsset_2(Call& call, Account& a) {
    return OnBox(call, a, [&](Box& box) -> std::optional<Refusal> {
        const auto key = RequestInt(call.request, "data_key");
        if (!key) return Refusal{kBadRequest, "needs \"data_key\", a whole number"};
        const nlohmann::json* row = RowOfKey(*key);
        if (!row || (Col(*row, "_type") != 4 && Col(*row, "_type") != 5))
            return Refusal{kNoRow, "no _130_Randombox row " + std::to_string(*key) + " of kind 4 or 5"};
        return HonorAsset(box, *row);
    });
}

// Whether a free box may be taken now; restarts its wait when it may.
std::optional<Refusal> TakeFree(Box& box, const char* at, std::int64_t waitValue) {
    const std::int64_t now = engine::time::NowUnix();
    const std::int64_t freeAt = box.exchange().value(at, std::int64_t{0});
    if (freeAt > now) return Refusal{kWaiting, "free again in " + std::to_string(freeAt - now) + " s"};
    box.exchange()[at] = now + tables::GlobalValue1(waitValue).value_or(0);
    return std::nullopt;
}

Reply HonorFree(Call& call, Account& a) {
    return OnBox(call, a, [](Box& box) -> std::optional<Refusal> {
        const nlohmann::json* row = RowOfKey(kHonorFreeRow);
        if (!row) return Refusal{kNoRow, "no _130_Randombox row 16"};
        if (auto r = LevelFor(box.model, *row)) return r;
        if (auto r = TakeFree(box, "honor_free_at", kHonorFreeWaitValue)) return r;
        const int i = box.DrawEntry(*row, [&](int e) {
            const std::int64_t type = Cell(*row, "_open_item", e);
            return type == kWeaponEgo || type == kRelicItem || Credited(type);
        });
        if (i < 0) return Refusal{kNoRow, "the box's row holds nothing it may give"};
        const std::int64_t type = Cell(*row, "_open_item", i);
        if (type == kWeaponEgo) {
            box.body["type"] = 0;
            return DrawEgo(box, 4);
        }
        if (type == kRelicItem) {
            box.body["type"] = 1;
            Json relic;
            if (auto r = DrawRelic(box, 2, NoSet, relic)) return r;
            box.body["relic"] = std::move(relic);
            return std::nullopt;
        }
        box.body["type"] = 2;
        const std::int64_t count = std::max<std::int64_t>(0, Cell(*row, "_count", i));
        if (auto r = Gain(box.model, type, count)) return r;
        box.body["takeItems"] = Json::array({{{"itemType", type}, {"count", count}}});
        return std::nullopt;
    });
}

// --- relic pieces and relics

std::optional<Refusal> RelicPieces(Box& box, std::int64_t kind, int times) {
    std::optional<Refusal> refused;
    const nlohmann::json* row = KindRow(box, kind, refused);
    if (!row) return refused;
    if (!box.model.TakeGems(Col(*row, "_price")) || Col(*row, "_price") < 0)
        return Refusal{kTooLittle, "costs " + std::to_string(Col(*row, "_price")) + " gems"};
    std::array<std::int64_t, 5> added{};
    for (int t = 0; t < times; ++t) {
        const int i = box.DrawEntry(*row, [&](int e) {
            const std::int64_t type = Cell(*row, "_open_item", e);
            return type >= kShardRare && type <= kShardSetHonor;
        });
        if (i < 0) return Refusal{kNoRow, "the box's row holds no relic pieces"};
        const auto grade = static_cast<std::size_t>(Cell(*row, "_open_item", i) - kShardRare);
        added[grade] =
            engine::num::SaturatingAdd(added[grade], std::max<std::int64_t>(0, Cell(*row, "_count", i)));
    }
    static constexpr const char* kPurses[] = {"relic_piece_rare", "relic_piece_unique", "relic_piece_legend",
                                              "relic_piece_set", "relic_piece_set_honor"};
    static constexpr const char* kReplies[] = {"addRelicPieceRare", "addRelicPieceUnique",
                                               "addRelicPieceLegend", "addRelicPieceSet",
                                               "addRelicPieceSetHonor"};
    for (std::size_t g = 0; g < added.size(); ++g) {
        const std::int64_t owned = box.model.Currency(kPurses[g]).value_or(0);
        if (owned > std::numeric_limits<std::int64_t>::max() - added[g] ||
            !box.model.SetCurrency(kPurses[g], owned + added[g]))
            return Refusal{kGrant, "the pieces leave the range"};
        box.body[kReplies[g]] = added[g];
    }
    return std::nullopt;
}

Reply RelicPiece_1(Call& call, Account& a) {
    return OnBox(call, a, [](Box& box) { return RelicPieces(box, 12, 5); });
}

Reply RelicPiece_2(Call& call, Account& a) {
    return OnBox(call, a, [](Box& box) { return RelicPieces(box, 13, 55); });
}

struct RelicKind {
    const char* purse;
    std::int64_t optionGrade;
};
std::optional<RelicKind> RelicKindOf(std::int64_t kind) {
    switch (kind) {
        case 6:
            return RelicKind{"relic_piece_magic", 2};
        case 7:
            return RelicKind{"relic_piece_rare", 3};
        case 8:
            return RelicKind{"relic_piece_unique", 4};
        case 9:
            return RelicKind{"relic_piece_legend", 5};
        case 10:
            return RelicKind{"relic_piece_set", 6};
        case 11:
            return RelicKind{"relic_piece_set_honor", 6};
        default:
            return std::nullopt;
    }
}

Reply Relic_2(Call& call, Account& a) {
    return OnBox(call, a, [&](Box& box) -> std::optional<Refusal> {
        const auto key = RequestInt(call.request, "data_key");
        const auto slot = RequestInt(call.request, "slot");
        const auto count = RequestInt(call.request, "relic_count");
        if (!key || !slot || !count)
            return Refusal{kBadRequest, "needs \"data_key\", \"slot\" and \"relic_count\", whole numbers"};
        const nlohmann::json* row = RowOfKey(*key);
        const std::int64_t kind = row ? Col(*row, "_type") : 0;
        const std::optional<RelicKind> relicKind = RelicKindOf(kind);
        if (!row || !relicKind) return Refusal{kNoRow, "no relic box row " + std::to_string(*key)};
        if (auto r = LevelFor(box.model, *row)) return r;
        if (*slot < 0 || *slot > kAnySlot || (kind == 10 && *slot != kAnySlot))
            return Refusal{kRange, "\"slot\" must be 0 to 6, and 6 for the set box"};
        const std::int64_t price = Col(*row, "_price");
        const std::int64_t owned = box.model.Currency(relicKind->purse).value_or(0);
        const auto held = static_cast<std::int64_t>(box.relics()["relics"].size());
        const std::int64_t most =
            std::min(price > 0 ? owned / price : 0, std::max<std::int64_t>(0, kRelicsMost - held));
        if (*count < 1 || *count > most)
            return Refusal{kRange, "\"relic_count\" must be 1 to " + std::to_string(most)};
        if (auto r = Pay(box.model, relicKind->purse, price * *count)) return r;
        const bool honor = kind == 11, set = kind == 10;
        auto ofKind = [&](const nlohmann::json& relic) {
            if (honor) return Col(relic, "_is_honor") == 1;
            if (set) return Col(relic, "_type") != 0 && Col(relic, "_is_honor") == 0;
            return NoSet(relic);
        };
        bool slotHasRows = false;
        for (const auto& relic : tables::Rows("_120_relic"))
            if (ofKind(relic) && Col(relic, "_slot") == *slot) slotHasRows = true;
        auto fits = [&](const nlohmann::json& relic) {
            return ofKind(relic) && (*slot == kAnySlot || !slotHasRows || Col(relic, "_slot") == *slot);
        };
        Json list = Json::array();
        for (std::int64_t n = 0; n < *count; ++n) {
            Json relic;
            if (auto r = DrawRelic(box, relicKind->optionGrade, fits, relic)) return r;
            list.push_back(std::move(relic));
        }
        box.body["relics"] = std::move(list);
        if (kind == 7) box.rareRelics = *count;
        return std::nullopt;
    });
}

// --- crystal swords

std::optional<Refusal> CrystalSwords(Box& box, const nlohmann::json& row, int times) {
    std::int64_t normals = 0, shines = 0;
    for (int t = 0; t < times; ++t) (box.DrawEntry(row) == 0 ? normals : shines) += 1;
    if (auto r = Gain(box.model, kWeaponNor10, normals)) return r;
    if (auto r = Gain(box.model, kWeaponNor10Shine, shines)) return r;
    box.body["addWeaponNor_9"] = normals;
    box.body["addWeaponNor_9_Shine"] = shines;
    return std::nullopt;
}

Reply CrystalSword_1(Call& call, Account& a) {
    return OnBox(call, a, [&](Box& box) -> std::optional<Refusal> {
        const auto isFree = RequestInt(call.request, "is_free");
        if (!isFree || (*isFree != 0 && *isFree != 1))
            return Refusal{kBadRequest, "needs \"is_free\", 0 or 1"};
        std::optional<Refusal> refused;
        const nlohmann::json* row = KindRow(box, 14, refused);
        if (!row) return refused;
        if (*isFree == 1) {
            const nlohmann::json* free = RowOfKey(kCrystalSwordRow);
            if (!free) return Refusal{kNoRow, "no _130_Randombox row 14"};
            if (auto r = LevelFor(box.model, *free)) return r;
            if (auto r = TakeFree(box, "crystal_sword_1_free_at", kCrystalSwordWaitValue)) return r;
        } else if (auto r = Pay(box.model, "ego_piece", Col(*row, "_price"))) {
            return r;
        }
        return CrystalSwords(box, *row, 1);
    });
}

Reply CrystalSword_2(Call& call, Account& a) {
    return OnBox(call, a, [](Box& box) -> std::optional<Refusal> {
        std::optional<Refusal> refused;
        const nlohmann::json* row = KindRow(box, 15, refused);
        if (!row) return refused;
        if (auto r = Pay(box.model, "ego_piece", Col(*row, "_price"))) return r;
        return CrystalSwords(box, *row, 11);
    });
}

// --- the boxes paid in soul or god stones

Reply SoulStone6star(Call& call, Account& a) {
    return OnBox(call, a, [](Box& box) -> std::optional<Refusal> {
        std::optional<Refusal> refused;
        const nlohmann::json* row = KindRow(box, 19, refused);
        if (!row) return refused;
        const std::int64_t price = Col(*row, "_price");
        if (auto r = Pay(box.model, "soul_stone_5star", price)) return r;
        const int i = box.DrawEntry(*row);
        const std::int64_t add = std::max<std::int64_t>(1, i < 0 ? 1 : Cell(*row, "_count", i));
        const std::int64_t owned = box.model.Currency("soul_stone_6star").value_or(0);
        if (owned > std::numeric_limits<std::int64_t>::max() - add ||
            !box.model.SetCurrency("soul_stone_6star", owned + add))
            return Refusal{kGrant, "the stones leave the range"};
        box.body["soul_stone_5star_need"] = price;
        box.body["soul_stone_6star_add"] = add;
        return std::nullopt;
    });
}

struct StoneBox {
    std::int64_t kind;
    const char* currency;
    const char* reply;
    std::int32_t ticket;
};

template <const StoneBox& B>
Reply StoneWeapon(Call& call, Account& a) {
    return OnBox(call, a, [](Box& box) -> std::optional<Refusal> {
        std::optional<Refusal> refused;
        const nlohmann::json* row = KindRow(box, B.kind, refused);
        if (!row) return refused;
        const std::int64_t price = Col(*row, "_price");
        if (auto r = Pay(box.model, B.currency, price)) return r;
        box.body[B.reply] = price;
        box.mail.emplace_back(B.ticket, 1);
        return std::nullopt;
    });
}

constexpr StoneBox kHonorRandom{20, "soul_stone_5star", "soul_stone_5star_need", kRandomHonorTicket};
constexpr StoneBox k5Select{22, "soul_stone_5star", "soul_stone_5star_need", kSelect5EgoTicket};
constexpr StoneBox k6Random{21, "soul_stone_6star", "soul_stone_6star_need", kRandom6EgoTicket};
constexpr StoneBox k6Select{23, "soul_stone_6star", "soul_stone_6star_need", kSelect6EgoTicket};
constexpr StoneBox kGodSelect{24, "god_shard", "god_shard_need", kSelect6EgoTicket};
constexpr StoneBox kGodRandom{25, "god_shard", "god_shard_need", kRandom6EgoTicket};

Reply ForceDraw(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const std::string* pick = engine::net::FindField(form, "pick");
    nlohmann::json& r = FeatureRecord(*a, "random_box");
    if (pick && *pick == "roll") {
        r.erase("pick");
    } else {
        const auto n = ControlWhole(form, "pick", -1, 0, kEntries - 1);
        if (!pick || !n) return Reply::Error(400, "random_box_draw: needs \"pick\", 0 to 9 or roll");
        r["pick"] = *n;
    }
    return StatusReply(1);
}

Registration honorWeapon{"/take_randombox_honor_weapon", &Authed<&HonorWeapon>};
Registration honorRelic{"/take_randombox_honor_relic", &Authed<&HonorRelic>};
Registration honorAsset1{"/take_randombox_honor_asset_1", &Authed<&HonorAsset_1>};
Registration honorAsset2{"/take_randombox_honor_asset_2", &Authed<&HonorAsset_2>};
Registration honorFree{"/take_randombox_honor_free", &Authed<&HonorFree>};
Registration relicPiece1{"/take_randombox_relic_piece_1", &Authed<&RelicPiece_1>};
Registration relicPiece2{"/take_randombox_relic_piece_2", &Authed<&RelicPiece_2>};
Registration relic2{"/take_randombox_relic_2", &Authed<&Relic_2>};
Registration crystalSword1{"/take_randombox_crystal_sword_1", &Authed<&CrystalSword_1>};
Registration crystalSword2{"/take_randombox_crystal_sword_2", &Authed<&CrystalSword_2>};
Registration soulStone6star{"/take_random_box_soul_stone_6star", &Authed<&SoulStone6star>};
Registration honorRandom{"/take_random_box_soul_stone_honor_weapon", &Authed<&StoneWeapon<kHonorRandom>>};
Registration select5{"/take_random_box_soul_stone_5grade_select_weapon", &Authed<&StoneWeapon<k5Select>>};
Registration random6{"/take_random_box_soul_stone_6grade_random_weapon", &Authed<&StoneWeapon<k6Random>>};
Registration select6{"/take_random_box_soul_stone_6grade_select_weapon", &Authed<&StoneWeapon<k6Select>>};
Registration godSelect{"/take_random_box_god_shard_6grade_select_weapon", &Authed<&StoneWeapon<kGodSelect>>};
Registration godRandom{"/take_random_box_god_shard_6grade_random_weapon", &Authed<&StoneWeapon<kGodRandom>>};
ControlAction forceDraw{"random_box_draw", &ForceDraw};

}  // namespace

}  // namespace devserver
