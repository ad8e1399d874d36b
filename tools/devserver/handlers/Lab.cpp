// The laboratory: research levels and the laboratory shop.
//   "/add_level_lab_gem" {table_id}: a `_114_lab_Gem` row in use, below its `_max_lv`, at an
//       account level of at least `_buy_condition_lv`, for its level price in gems; a
//       shop-slot level appends one drawn product ("shop_item_table_key").
//   "/add_level_lab_obsidian" {table_id}: the same with `_114_lab_Obsidian` and obsidian.
//   "/refresh_lab_shop_items" {is_free}: 1 renews when the shop is empty or its time ran
//       out; 0 charges global value 102090 in gems. The fixed rows always, the others drawn
//       by `_chance` with the account's generator, up to the slot count (global value
//       101041 and the shop-slot levels, at most 50), each at `_buy_max_count`.
//   "/buy_lab_shop_item" {lab_shop_item_index}: a product of the list with buys left, at
//       the row's account level, for its `_price` in `_asset_type`; grants the weapon (past
//       the board's maximum, as the client places it) or the boost seconds.
// The maker and the board follow the levels (LabRises). "/get_player" sends the levels and
// the same "lab_shop_item".
#include <algorithm>
#include <cmath>
#include <limits>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "Grants.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "WeaponRequest.h"
#include "engine/base/Time.h"

namespace devserver {

namespace {

// The first value of a Refusal. Several causes share kNoRow: a missing table row, a shop index
// outside the list, a weapon key without a row and a grant that was turned down. kTooFewGems is
// used only by the renewal; Pay answers kTooFew for gems as well.
constexpr std::int64_t kFreeTooEarly = -114001001;
constexpr std::int64_t kTooFewGems = -114001002;
constexpr std::int64_t kNoPrice = -114001003;
constexpr std::int64_t kNoRow = -114001004;
constexpr std::int64_t kAtMax = -114001005;
constexpr std::int64_t kLevelTooLow = -114001006;
constexpr std::int64_t kTooFew = -114001007;
constexpr std::int64_t kSoldOut = -114001008;
constexpr std::int64_t kBadRequest = -2;

constexpr std::int64_t kPriceValue = 102090;
constexpr std::int64_t kSlotValue = 101041;
// Bounds the list in both places where it grows: SlotCount caps a whole new stock with it, and
// AddLevel stops appending once the list has this many.
constexpr std::size_t kMostProducts = 50;
// How long a stock stays before the free renewal.
constexpr std::int64_t kStockSeconds = 6 * 3600;

// Values of `_buff_type` in the research tables. LabRises turns the first five into rises;
// kSellSlotAdd is counted by SlotCount instead. kMakeMax and kSellSlotAdd also have an effect at
// the moment a level is bought, in AddLevel.
constexpr std::int64_t kHaveMax = 34, kMakeSpeed = 35, kMakeMax = 36, kMakeHighWeapon = 37, kTwoCompose = 38,
                       kSellSlotAdd = 39;
// `_asset_type` of a product (the client's EItemType).
constexpr std::int64_t kObsidian = 1, kGem = 3, kQuartz = 5;
// `_type` of a product.
constexpr std::int64_t kWeapon = 1, kAutoMerge = 2, kSpeed2X = 3;
// Time tickets of the rewards: the boost a product's seconds go to.
constexpr std::int64_t kAutoMergeTicket = 40, kSpeed2XTicket = 41;

using Refusal = WeaponModel::Refusal;

// The handlers tell the two lists apart by address (`&list == &kGemList`), so a List must be
// passed by reference or pointer to the constants below. A copy of kGemList would be charged in
// obsidian and would skip the `_use` check.
struct List {
    const char* name;   // the record's list, "gem" or "obsidian"
    const char* table;  // its research table
};
constexpr List kGemList{"gem", "_114_lab_Gem"};
constexpr List kObsidianList{"obsidian", "_114_lab_Obsidian"};

// A linear search in which the first row with the key wins. The result points into the loaded
// table, so it must not be kept longer than the table's rows, and callers have to handle nullptr.
const nlohmann::json* Row(const char* table, std::int64_t key) {
    for (const auto& row : tables::Rows(table))
        if (tables::Int(row, "_key") == key) return &row;
    return nullptr;
}

// A missing column reads as 0, and the callers' checks build on that: without `_max_lv` a research
// counts as already at its maximum, and without `_use` a gem row is not in use.
std::int64_t Col(const nlohmann::json& row, const char* column) {
    return tables::Int(row, column).value_or(0);
}

// Always gives five numbers, so callers can index p[0] to p[2] without checking the row. Missing,
// short or non-numeric entries stay 0 and entries past the fifth are ignored.
std::array<double, 5> Params(const nlohmann::json& row) {
    std::array<double, 5> p{};
    const auto it = row.find("_buff_params");
    if (it == row.end() || !it->is_array()) return p;
    for (std::size_t i = 0; i < p.size() && i < it->size(); ++i)
        if ((*it)[i].is_number()) p[i] = (*it)[i].get<double>();
    return p;
}

// Halves to the even neighbour, as the client rounds.
std::int64_t Nearest(double x) {
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. The clamp comes first because
    // casting a double that does not fit the integer is undefined.
    return static_cast<std::int64_t>(std::nearbyint(std::clamp(x, -1e9, 1e9)));
}

// Levels are kept as an object from the row key in decimal text to the level, since JSON object
// keys are strings. A research never bought has no entry and counts as level 0.
std::int64_t Level(const nlohmann::json& lab, const List& list, std::int64_t key) {
    const auto l = lab.find(list.name);
    if (l == lab.end() || !l->is_object()) return 0;
    return l->value(std::to_string(key), std::int64_t{0});
}

// The price of the level after `level`.
std::int64_t LevelPrice(const nlohmann::json& row, std::int64_t level) {
    // `_price_start` applies to the first level only; after that the price grows by `_price_ratio`
    // per level held. With start 10, price 20 and ratio 5 the levels cost 10, 25, 30, 35.
    if (level == 0) return Col(row, "_price_start");
    return Col(row, "_price") + level * Col(row, "_price_ratio");
}

// With a base of 4 and one slot research at level 2 whose p[0] is 1, the result is 4 + 2 * 1 = 6.
// The lower bound of 0 matters to Stock, which casts the result to an unsigned size.
std::int64_t SlotCount(const nlohmann::json& lab) {
    std::int64_t slots = tables::GlobalValue1(kSlotValue).value_or(0);
    for (const List* list : {&kGemList, &kObsidianList})
        for (const auto& row : tables::Rows(list->table))
            if (Col(row, "_buff_type") == kSellSlotAdd)
                slots += Level(lab, *list, Col(row, "_key")) * Nearest(Params(row)[0]);
    return std::clamp<std::int64_t>(slots, 0, kMostProducts);
}

// Only the row key and the buys left are stored. Price, currency, type and required level are read
// from the table at each purchase, so a table change also reaches products already on offer.
// Without `_buy_max_count` a product can be bought once.
nlohmann::json Product(const nlohmann::json& row) {
    return {{"key", Col(row, "_key")}, {"remain", tables::Int(row, "_buy_max_count").value_or(1)}};
}

// The shop's own seeded generator, kept in its record, so its draws leave the weapons' alone.
std::uint64_t DrawLab(nlohmann::json& lab, std::int64_t playerId, std::uint64_t bound) {
    // The first draw seeds from the player id, so accounts start from different states; later
    // draws go on from the stored state. A stored value that is not an unsigned number is ignored
    // and the seed is used again.
    std::uint64_t state = lab.contains("draw") && lab["draw"].is_number_unsigned()
                              ? lab["draw"].get<std::uint64_t>()
                              : 0x1AB5EEDull ^ static_cast<std::uint64_t>(playerId);
    const std::uint64_t v = WeaponModel::DrawWith(state, bound);
    // Without storing the state back, every draw would start from the same place and Stock would
    // fill its slots with one repeated product.
    lab["draw"] = state;
    return v;
}

// One of the rows that are not fixed, by `_chance`; none when no row has a chance.
const nlohmann::json* DrawProduct(nlohmann::json& lab, std::int64_t playerId) {
    // Sums the weights of the rows that can be drawn. A negative `_chance` counts as 0 so that it
    // cannot shrink the total.
    std::int64_t total = 0;
    for (const auto& row : tables::Rows("_114_lab_Shop"))
        if (Col(row, "_is_fix") == 0) total += std::max<std::int64_t>(0, Col(row, "_chance"));
    // Leaves before drawing, so the generator does not move when there is nothing to choose from.
    if (total <= 0) return nullptr;
    auto pick = static_cast<std::int64_t>(DrawLab(lab, playerId, static_cast<std::uint64_t>(total)));
    // Walks the rows and subtracts each weight until the pick drops below 0. With weights 50, 30
    // and 20 a pick of 65 becomes 15, then -15, which chooses the second row. The filter and the
    // lower bound of 0 must match the summing loop above, or the odds shift and the walk can run
    // off the end. A row of weight 0 is never chosen.
    for (const auto& row : tables::Rows("_114_lab_Shop")) {
        if (Col(row, "_is_fix") != 0) continue;
        pick -= std::max<std::int64_t>(0, Col(row, "_chance"));
        if (pick < 0) return &row;
    }
    return nullptr;
}

// The fixed products first, then drawn ones, up to the slot count.
nlohmann::json Stock(nlohmann::json& lab, std::int64_t playerId) {
    const auto slots = static_cast<std::size_t>(SlotCount(lab));
    nlohmann::json products = nlohmann::json::array();
    // Fixed rows are taken in table order; when there are more of them than slots, the later ones
    // are left out and nothing is drawn.
    for (const auto& row : tables::Rows("_114_lab_Shop"))
        if (Col(row, "_is_fix") != 0 && products.size() < slots) products.push_back(Product(row));
    while (products.size() < slots) {
        const nlohmann::json* row = DrawProduct(lab, playerId);
        // Without this exit the loop would never end when no row can be drawn; the list then stays
        // shorter than the slot count.
        if (!row) break;
        // Draws are independent of each other, so the same product can fill several slots, each
        // with its own buys left.
        products.push_back(Product(*row));
    }
    return products;
}

// Replaces the whole list, unsold products included, and restarts the time. Free and paid renewals
// both come through here, so a paid one also puts off the next free one.
void Restock(nlohmann::json& lab, std::int64_t playerId) {
    lab["products"] = Stock(lab, playerId);
    lab["until"] = engine::time::NowUnix() + kStockSeconds;
}

// Sold-out products stay in the list, so a shop with nothing left to buy is not empty and has to
// wait for its time. The contains check must come first, because indexing a const JSON object by a
// missing key is undefined.
bool IsEmpty(const nlohmann::json& lab) {
    return !lab.contains("products") || lab["products"].empty();
}

// A change of the laboratory record and of the model that pays for it, made on copies and
// stored together only when every check passed.
template <class F>
Reply OnLab(Call& call, Account& a, F&& change) {
    return OnModelAndRecord(call, a, FeatureRecord(a, "lab"), std::forward<F>(change));
}

// Takes `price` of a product's or a level's currency; a refusal when the account has less.
std::optional<Refusal> Pay(WeaponModel& model, std::int64_t assetType, std::int64_t price) {
    // A negative price would pass the balance check below and `held - price` would then raise the
    // balance.
    if (price < 0) return Refusal{kNoPrice, "the price in the tables is negative"};
    if (assetType == kGem) {
        if (!model.TakeGems(price)) return Refusal{kTooFew, "costs " + std::to_string(price) + " gems"};
        return std::nullopt;
    }
    // Gems go through TakeGems above; these two are balances looked up by name. An `_asset_type`
    // that is none of the three is refused, not treated as free.
    const char* currency = assetType == kObsidian ? "obsidian" : assetType == kQuartz ? "quartz" : nullptr;
    if (!currency) return Refusal{kNoPrice, "no such currency: " + std::to_string(assetType)};
    const std::int64_t held = model.Currency(currency).value_or(0);
    if (held < price) return Refusal{kTooFew, "costs " + std::to_string(price) + " " + currency};
    if (!model.SetCurrency(currency, held - price))
        return Refusal{kTooFew, std::string(currency) + " out of range"};
    return std::nullopt;
}

Reply AddLevel(Call& call, Account& a, const List& list) {
    // All the checks and the payment come before the level is written. The lambda works on copies,
    // so a refusal at any point leaves the account as it was.
    return OnLab(call, a, [&](WeaponModel& m, nlohmann::json& lab, Json& body) -> std::optional<Refusal> {
        const auto key = RequestInt(call.request, "table_id");
        if (!key) return Refusal{kBadRequest, "needs \"table_id\", a whole number"};
        const nlohmann::json* row = Row(list.table, *key);
        // The gem list has rows that are not in use.
        if (!row || (&list == &kGemList && Col(*row, "_use") == 0))
            return Refusal{kNoRow,
                           std::string("no ") + list.table + " row " + std::to_string(*key) + " in use"};
        // The level held now, before the purchase. It decides both the maximum check and the
        // price, and level + 1 is what gets stored.
        const std::int64_t level = Level(lab, list, *key);
        if (level >= Col(*row, "_max_lv"))
            return Refusal{kAtMax,
                           "the research is at its maximum level " + std::to_string(Col(*row, "_max_lv"))};
        // The account level is not stored here but derived from the best stage reached.
        const std::int64_t accountLevel = WeaponModel::AccountLevelAt(m.stageBest());
        if (accountLevel < Col(*row, "_buy_condition_lv"))
            return Refusal{kLevelTooLow, "needs account level " +
                                             std::to_string(Col(*row, "_buy_condition_lv")) +
                                             ", the account is at " + std::to_string(accountLevel)};
        if (auto refused = Pay(m, &list == &kGemList ? kGem : kObsidian, LevelPrice(*row, level)))
            return refused;
        // The first research bought from a list creates its object; a value of another type is
        // replaced, since it could not be indexed by key.
        if (!lab.contains(list.name) || !lab[list.name].is_object())
            lab[list.name] = nlohmann::json::object();
        lab[list.name][std::to_string(*key)] = level + 1;
        const std::int64_t buff = Col(*row, "_buff_type");
        const auto p = Params(*row);
        // Adds p[0] to the maker's stock once, at purchase. The lasting rise of the maximum is not
        // written here: LabRises works it out from the stored level.
        if (buff == kMakeMax)
            m.AddMakerStock(static_cast<std::int32_t>(std::clamp<std::int64_t>(Nearest(p[0]), 0, 1000)));
        // An empty shop gets no product now, because its next stock is sized by SlotCount, which
        // already counts the new level. A stocked shop gets its extra product at once and keeps
        // its renewal time.
        if (buff == kSellSlotAdd && !IsEmpty(lab) && lab["products"].size() < kMostProducts)
            if (const nlohmann::json* product = DrawProduct(lab, a.playerId)) {
                lab["products"].push_back(Product(*product));
                body["shop_item_table_key"] = Col(*product, "_key");
            }
        return std::nullopt;
    });
}

Reply AddLevelGem(Call& call, Account& a) {
    return AddLevel(call, a, kGemList);
}

Reply AddLevelObsidian(Call& call, Account& a) {
    return AddLevel(call, a, kObsidianList);
}

Reply Refresh(Call& call, Account& a) {
    return OnLab(call, a, [&](WeaponModel& m, nlohmann::json& lab, Json& body) -> std::optional<Refusal> {
        const auto isFree = RequestInt(call.request, "is_free");
        // A missing or unreadable field is an empty optional, which differs from both 0 and 1, so
        // it is refused here and the dereference below is always valid.
        if (isFree != 0 && isFree != 1) return Refusal{kBadRequest, "needs \"is_free\" 0 or 1"};
        if (*isFree == 1) {
            // An empty shop can be renewed whatever the time says. Otherwise the renewal is due
            // from the very second in "until"; a missing "until" reads as 0 and is due as well.
            if (!IsEmpty(lab) && lab.value("until", std::int64_t{0}) > engine::time::NowUnix())
                return Refusal{kFreeTooEarly, "the free renewal is not due yet"};
        } else {
            const auto price = tables::GlobalValue1(kPriceValue);
            // A missing price refuses the renewal, so that a gap in the tables does not make the
            // paid renewal free.
            if (!price)
                return Refusal{kNoPrice, "no renewal price: global value 102090 is missing from the tables"};
            if (!m.TakeGems(*price))
                return Refusal{kTooFewGems, "the renewal costs " + std::to_string(*price) + " gems"};
        }
        Restock(lab, a.playerId);
        // LabShopItem reads the account's stored record, while `lab` here is still the working
        // copy, so the list cannot be built yet. The key marks for RefreshAndAnswer that the
        // renewal went through.
        body["lab_shop_item"] = Json::object();  // filled once stored
        return std::nullopt;
    });
}

Reply RefreshAndAnswer(Call& call, Account& a) {
    Reply reply = Refresh(call, a);
    // Every refusal in Refresh returns before the key is set, so a refused renewal keeps its error
    // body and gets no list.
    if (reply.body.contains("lab_shop_item")) reply.body["lab_shop_item"] = LabShopItem(a);
    return reply;
}

// The normal index of a weapon key; -1 for none.
std::int32_t NormalIndexOfKey(std::int64_t key) {
    // `_index` counts from 1 and the model from 0, so `_index` 1 gives 0. A row without `_index`
    // also ends at -1, which Buy treats as no weapon.
    const nlohmann::json* row = Row("_102_normal_weapon", key);
    return row ? static_cast<std::int32_t>(Col(*row, "_index") - 1) : -1;
}

Reply Buy(Call& call, Account& a) {
    return OnLab(call, a, [&](WeaponModel& m, nlohmann::json& lab, Json&) -> std::optional<Refusal> {
        const auto index = RequestInt(call.request, "lab_shop_item_index");
        if (!index) return Refusal{kBadRequest, "needs \"lab_shop_item_index\", a whole number"};
        // The index is the position in the stored list, the same number LabShopItem puts in
        // "item_N". Products are not removed when sold out, so the positions the client holds stay
        // valid until the next renewal.
        if (IsEmpty(lab) || *index < 0 || *index >= static_cast<std::int64_t>(lab["products"].size()))
            return Refusal{kNoRow, "no product " + std::to_string(*index) + " in the account's lab shop"};
        // A reference into the record's copy, so lowering "remain" below changes what gets stored.
        nlohmann::json& product = lab["products"][static_cast<std::size_t>(*index)];
        const std::int64_t remain = product.value("remain", std::int64_t{0});
        if (remain < 1) return Refusal{kSoldOut, "the product is sold out"};
        // The row can be missing although the product is listed, when the tables changed after the
        // shop was stocked.
        const nlohmann::json* row = Row("_114_lab_Shop", product.value("key", std::int64_t{0}));
        if (!row) return Refusal{kNoRow, "the product's row is gone from _114_lab_Shop"};
        const std::int64_t accountLevel = WeaponModel::AccountLevelAt(m.stageBest());
        if (accountLevel < Col(*row, "_buy_condition_lv"))
            return Refusal{kLevelTooLow,
                           "needs account level " + std::to_string(Col(*row, "_buy_condition_lv"))};
        // Payment and the lower count come before the grant. That order holds only because both
        // are made on copies: a refusal further down, such as an unknown weapon, drops them
        // together.
        if (auto refused = Pay(m, Col(*row, "_asset_type"), Col(*row, "_price"))) return refused;
        product["remain"] = remain - 1;
        // The meaning of `_item` depends on `_type`: a key of `_102_normal_weapon` for a weapon,
        // an amount of seconds for the two boosts.
        const std::int64_t type = Col(*row, "_type"), item = Col(*row, "_item");
        engine::Status granted = engine::Ok{};
        if (type == kWeapon) {
            const std::int32_t normal = NormalIndexOfKey(item);
            if (normal < 0) return Refusal{kNoRow, "no normal weapon " + std::to_string(item)};
            granted = m.GrantNormalReward(normal, 1);
        } else if (type == kAutoMerge || type == kSpeed2X) {
            granted = GrantReward(m, type == kAutoMerge ? kAutoMergeTicket : kSpeed2XTicket, item);
        }
        if (!granted) return Refusal{kNoRow, granted.error()};
        return std::nullopt;
    });
}

// action=lab_shop&state=empty|stocked [remain=seconds] (device_id or player_id)
Reply SetShop(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    // A null account means ControlTarget has put its answer in `refused`.
    if (!a) return std::move(*refused);
    const std::string* which = engine::net::FindField(form, "state");
    const std::string* remain = engine::net::FindField(form, "remain");
    std::optional<std::int64_t> seconds;
    if (remain) {
        try {
            // Text that is no number and a number out of range both throw; `seconds` then stays
            // empty and the check below answers 400.
            seconds = std::stoll(*remain);
        } catch (const std::exception&) {
        }
        if (!seconds || *seconds < 0 || *seconds > 86400 * 30)
            return Reply::Error(400, "remain must be 0 to 2592000 seconds");
    }
    nlohmann::json& lab = FeatureRecord(*a, "lab");
    if (which && *which == "empty") {
        // With both entries gone IsEmpty holds, so the next free renewal is granted at once.
        lab.erase("products");
        lab.erase("until");
    } else if (which && *which == "stocked") {
        Restock(lab, a->playerId);
    } else if (!which && seconds) {
    } else {
        return Reply::Error(400, "lab_shop needs state=empty or state=stocked, or remain=");
    }
    // Must come after Restock, which sets its own time. remain=0 makes the free renewal of a
    // stocked shop due immediately.
    if (seconds) lab["until"] = engine::time::NowUnix() + *seconds;
    return Reply::Ok({{"status", 1}});
}

// action=set_lab_level&list=gem|obsidian&key=&level= (device_id or player_id)
Reply SetLevel(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const std::string* which = engine::net::FindField(form, "list");
    const List* list = which && *which == "gem"        ? &kGemList
                       : which && *which == "obsidian" ? &kObsidianList
                                                       : nullptr;
    if (!list) return Reply::Error(400, "set_lab_level needs list=gem or list=obsidian");
    std::int64_t key = 0, level = 0;
    try {
        // A missing field becomes empty text, on which stoll throws, so missing and malformed
        // numbers end in the same 400.
        key = std::stoll(engine::net::FindField(form, "key") ? *engine::net::FindField(form, "key") : "");
        level =
            std::stoll(engine::net::FindField(form, "level") ? *engine::net::FindField(form, "level") : "");
    } catch (const std::exception&) {
        return Reply::Error(400, "set_lab_level needs key= and level=, whole numbers");
    }
    const nlohmann::json* row = Row(list->table, key);
    if (!row) return Reply::Error(400, std::string("no ") + list->table + " row " + std::to_string(key));
    if (level < 0 || level > Col(*row, "_max_lv"))
        return Reply::Error(400, "level must be 0 to " + std::to_string(Col(*row, "_max_lv")));
    nlohmann::json& lab = FeatureRecord(*a, "lab");
    if (!lab.contains(list->name) || !lab[list->name].is_object()) lab[list->name] = nlohmann::json::object();
    lab[list->name][std::to_string(key)] = level;
    return Reply::Ok({{"status", 1}});
}

// These objects register the handlers from their constructors, which run as the program's static
// objects are initialised. Authed wraps the client handlers, which then receive an Account;
// control actions find theirs through ControlTarget.
Registration gem{"/add_level_lab_gem", &Authed<&AddLevelGem>};
Registration obsidian{"/add_level_lab_obsidian", &Authed<&AddLevelObsidian>};
Registration refresh{"/refresh_lab_shop_items", &Authed<&RefreshAndAnswer>};
Registration buy{"/buy_lab_shop_item", &Authed<&Buy>};
ControlAction labShop{"lab_shop", &SetShop};
ControlAction labLevel{"set_lab_level", &SetLevel};

}  // namespace

// Worked out anew from the stored levels on each call and kept nowhere, so a level bought or set
// by a control action counts from the next call on.
LabRise LabRises(Account& account) {
    const nlohmann::json& lab = FeatureRecord(account, "lab");
    LabRise rise;
    for (const List* list : {&kGemList, &kObsidianList})
        for (const auto& row : tables::Rows(list->table)) {
            // The stored level is held to the table's `_max_lv`, so lowering a maximum also limits
            // accounts already above it. The inner max keeps the upper bound from falling below 0,
            // since clamp is undefined with crossed bounds.
            const std::int64_t level = std::clamp<std::int64_t>(
                Level(lab, *list, Col(row, "_key")), 0, std::max<std::int64_t>(0, Col(row, "_max_lv")));
            if (level == 0) continue;
            const auto p = Params(row);
            // Rounds the value of one level before multiplying: 1.6 at level 3 adds 2 * 3 = 6, not
            // 5. The clamp keeps the sum within the 32-bit target.
            auto add = [&](std::int32_t& to, double each) {
                to = static_cast<std::int32_t>(
                    std::clamp<std::int64_t>(to + level * Nearest(each), -1'000'000, 1'000'000));
            };
            // The first level adds p[0] to a chance, every later one p[2].
            auto chance = [&](auto& chances) {
                // p[1] is the place in the list counted from 1; a place outside the list is
                // skipped. With p = {0.5, 3, 0.2} at level 4, chances[2] rises by 0.5 + 3 * 0.2 =
                // 1.1.
                const std::int64_t i = Nearest(p[1]) - 1;
                if (i >= 0 && i < static_cast<std::int64_t>(chances.size()))
                    chances[static_cast<std::size_t>(i)] += p[0] + static_cast<double>(level - 1) * p[2];
            };
            switch (Col(row, "_buff_type")) {
                case kHaveMax:
                    add(rise.board, p[0]);
                    break;
                case kMakeSpeed:
                    // Summed without rounding, unlike the whole-number rises, so fractions of p[0]
                    // count.
                    rise.periodCut += static_cast<double>(level) * p[0];
                    break;
                case kMakeMax:
                    add(rise.stock, p[0]);
                    break;
                case kMakeHighWeapon:
                    chance(rise.normalChances);
                    break;
                case kTwoCompose:
                    chance(rise.doubleMergeChances);
                    break;
                // Shop-slot rows end here on purpose of the split with SlotCount; other unknown
                // types have no effect.
                default:
                    break;
            }
        }
    return rise;
}

Json LabLevels(Account& account, const char* name) {
    // Compares the text, because == on two char pointers would compare addresses. Any name other
    // than "gem" selects obsidian.
    const List& list = std::string_view(name) == "gem" ? kGemList : kObsidianList;
    const nlohmann::json& lab = FeatureRecord(account, "lab");
    Json levels = Json::array();
    // Goes through the table and not the record, so the answer follows table order and a stored
    // level whose row no longer exists is not sent. Level 0 is left out too.
    for (const auto& row : tables::Rows(list.table)) {
        const std::int64_t key = Col(row, "_key");
        if (const std::int64_t level = Level(lab, list, key); level > 0)
            levels.push_back({{"data_table_id", key}, {"current_level", level}});
    }
    return levels;
}

Json LabShopItem(Account& account) {
    const nlohmann::json& lab = FeatureRecord(account, "lab");
    Json shop = Json::object();
    if (IsEmpty(lab)) {
        // A null time tells the client the shop is empty; 0 means it is stocked and the free
        // renewal is due.
        shop["remain_time"] = nullptr;
        return shop;
    }
    shop["remain_time"] =
        std::max<std::int64_t>(0, lab.value("until", std::int64_t{0}) - engine::time::NowUnix());
    std::size_t i = 0;
    // Builds flat fields: the first product becomes "item_0" with its row key and "item_0_remain"
    // with its buys left. Sold-out products are sent with 0 so that the numbers keep matching the
    // index Buy expects. Product writes both entries, which `at` requires.
    for (const auto& p : lab["products"]) {
        const std::string key = "item_" + std::to_string(i++);
        shop[key] = p.at("key");
        shop[key + "_remain"] = p.at("remain");
    }
    return shop;
}

}  // namespace devserver
