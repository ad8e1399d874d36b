// The weapon abilities: the account's abilities {key, level, exp} and the two ability slots
// of its ego weapons (`EgoWeapon::abilities`). With GV a global value's first value:
//   "/ability_gacha"  {gacha_type}: 0 takes GV(1011015) infinity stones, 1 takes GV(1011016)
//       infinity marbles, and only from the best infinity stage GV(1011012) on. Draws the account's draw
//       count of results with its generator from the `_139_ability` rows in use, by `_chance_normal` /
//       `_chance_magic`; a new ability is held at GV(1011017/18/19) by its grade with exp = addExp, a held
//       one gains addExp.
//       -> "resultInfos" [{dataKey, level, addExp}]
//   "/ability_equip"  {ego_id, slot, ability_data_key, unequip_ego_id, unequip_slot}: an
//       owned ego weapon and a held ability; slot 0 or 1, open on the weapon (slot 0 on a
//       SuperEgo, slot 1 once it is at reinforce 20). The unequip fields name exactly the
//       slot that holds the ability now (unequip_ego_id 0 when none does); that slot is
//       emptied, then the target set.
//   "/ability_unequip"  {ego_id, slot}: an owned ego weapon whose slot holds an ability.
//   "/ability_level_up"  {ability_data_key}: held; level below GV(1011051); a
//       `_139_ability_exp` row for the level with exp >= `_exp_grade_g` (>= 0) and obsidian
//       >= `_price_grade_g` (>= 0). Pays it; level + 1, exp - need.
// A refusal is a non-1 "status" with an "error" and changes nothing: -1 a field missing or
// wrong, -2 not owned, -3 a slot that is locked or stale, -4 no level-up from here, -5 the
// second draw before its stage, -10 too little of a currency.
//
// Control action (POST /__control, device_id or player_id); a refusal is HTTP 400:
//   set_ability_draws  count=1..10: the results of one draw (1 at the start)
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "WeaponRequest.h"

namespace devserver {

namespace {

constexpr std::int64_t kBadRequest = -1;
constexpr std::int64_t kNotOwned = -2;
constexpr std::int64_t kStaleSlot = -3;
constexpr std::int64_t kNoLevelUp = -4;
constexpr std::int64_t kDrawLocked = -5;
constexpr std::int64_t kTooFew = -10;

constexpr std::int64_t kNormalPriceValue = 1011015;
constexpr std::int64_t kMagicPriceValue = 1011016;
constexpr std::int64_t kMagicStageValue = 1011012;
constexpr std::int64_t kGradeLevelValue = 1011017;  // + grade - 1
constexpr std::int64_t kLevelMaxValue = 1011051;
constexpr std::int64_t kSuperEgo = 3;
constexpr std::int32_t kReinforceToOpenSlot1 = 20;

using Refusal = WeaponModel::Refusal;

std::int64_t GV(std::int64_t key) {
    return tables::GlobalValue1(key).value_or(0);
}

std::int64_t Col(const nlohmann::json& row, const char* column) {
    return tables::Int(row, column).value_or(0);
}

const nlohmann::json* Row(std::string_view table, std::int64_t key) {
    for (const auto& row : tables::Rows(table))
        if (tables::Int(row, "_key") == key) return &row;
    return nullptr;
}

std::string Id(std::int64_t id) {
    return "ego weapon " + std::to_string(id);
}

// Whether the weapon's ability slot takes an ability, as the client's lock table says.
bool SlotOpen(const EgoWeapon& e, std::int64_t slot) {
    const nlohmann::json* row = Row("_103_ego_weapon", e.key);
    const std::int64_t type = row ? Col(*row, "_categori") : 0;
    if (type != kSuperEgo) return false;  // a plain Ego has both closed
    if (slot == 0) return true;
    return slot == 1 && e.reinforce >= kReinforceToOpenSlot1;
}

}  // namespace

engine::Status WeaponModel::SetAbilityDraws(std::int64_t count) {
    if (count < 1 || count > kAbilityDrawPlaces)
        return engine::Status::Fail("count must be 1 to " + std::to_string(kAbilityDrawPlaces));
    _abilityDraws = static_cast<std::int32_t>(count);
    return engine::Ok{};
}

std::optional<Refusal> WeaponModel::AbilityGacha(std::int64_t type, std::vector<AbilityDrawn>& drawn) {
    if (type != 0 && type != 1) return Refusal{kBadRequest, "gacha_type must be 0 or 1"};
    const char* currency = type == 0 ? "infinity_stone" : "infinity_marble";
    const std::int64_t price = GV(type == 0 ? kNormalPriceValue : kMagicPriceValue);
    const std::int64_t held = Currency(currency).value_or(0);
    if (price < 0 || held < price)
        return Refusal{kTooFew, "the draw takes " + std::to_string(price) + " " + currency};
    const char* weightColumn = type == 0 ? "_chance_normal" : "_chance_magic";
    std::vector<std::pair<const nlohmann::json*, std::uint64_t>> pool;
    std::uint64_t total = 0;
    for (const auto& row : tables::Rows("_139_ability")) {
        const std::int64_t w = Col(row, weightColumn);
        if (Col(row, "_use") != 1 || w <= 0) continue;
        pool.emplace_back(&row, static_cast<std::uint64_t>(w));
        total += static_cast<std::uint64_t>(w);
    }
    if (total == 0) return Refusal{kBadRequest, "no ability to draw"};
    if (!SetCurrency(currency, held - price)) return Refusal{kTooFew, "out of range"};
    for (std::int32_t n = 0; n < _abilityDraws; ++n) {
        std::uint64_t roll = Draw(total);
        const nlohmann::json* row = pool.back().first;
        for (const auto& [r, w] : pool) {
            if (roll < w) {
                row = r;
                break;
            }
            roll -= w;
        }
        const auto key = static_cast<std::int32_t>(Col(*row, "_key"));
        const std::int64_t grade = std::clamp<std::int64_t>(Col(*row, "_grade"), 1, 3);
        const std::int32_t addExp = 1;
        const auto level =
            static_cast<std::int32_t>(std::max<std::int64_t>(1, GV(kGradeLevelValue + grade - 1)));
        HoldAbility(key, level, addExp);
        drawn.push_back({key, level, addExp});
    }
    return std::nullopt;
}

std::optional<Refusal> WeaponModel::AbilityEquip(std::int64_t egoId, std::int64_t slot, std::int64_t key,
                                                 std::int64_t unequipEgoId, std::int64_t unequipSlot) {
    EgoWeapon* target = FindEgo(egoId);
    if (!target) return Refusal{kNotOwned, "no " + Id(egoId) + " on this account"};
    if (key <= 0 || key > std::numeric_limits<std::int32_t>::max() ||
        !_abilityLevels.count(static_cast<std::int32_t>(key)))
        return Refusal{kNotOwned, "the account holds no ability " + std::to_string(key)};
    if (slot != 0 && slot != 1) return Refusal{kBadRequest, "slot must be 0 or 1"};
    if (!SlotOpen(*target, slot))
        return Refusal{kStaleSlot, "slot " + std::to_string(slot) + " of " + Id(egoId) + " is locked"};
    EgoWeapon* holder = nullptr;
    std::int64_t holderSlot = 0;
    for (auto& e : _egos)
        for (std::int64_t s = 0; s < 2 && !holder; ++s)
            if (e.abilities[static_cast<size_t>(s)] == key) {
                holder = &e;
                holderSlot = s;
            }
    if (holder ? (holder->id != unequipEgoId || holderSlot != unequipSlot) : unequipEgoId != 0)
        return Refusal{kStaleSlot, holder ? "the ability is in slot " + std::to_string(holderSlot) + " of " +
                                                Id(holder->id)
                                          : "no weapon holds the ability"};
    if (holder) holder->abilities[static_cast<size_t>(holderSlot)] = 0;
    target->abilities[static_cast<size_t>(slot)] = static_cast<std::int32_t>(key);
    return std::nullopt;
}

std::optional<Refusal> WeaponModel::AbilityUnequip(std::int64_t egoId, std::int64_t slot) {
    EgoWeapon* e = FindEgo(egoId);
    if (!e) return Refusal{kNotOwned, "no " + Id(egoId) + " on this account"};
    if (slot != 0 && slot != 1) return Refusal{kBadRequest, "slot must be 0 or 1"};
    if (e->abilities[static_cast<size_t>(slot)] == 0)
        return Refusal{kStaleSlot, "slot " + std::to_string(slot) + " of " + Id(egoId) + " is empty"};
    e->abilities[static_cast<size_t>(slot)] = 0;
    return std::nullopt;
}

std::optional<Refusal> WeaponModel::AbilityLevelUp(std::int64_t key) {
    const auto held = key > 0 && key <= std::numeric_limits<std::int32_t>::max()
                          ? _abilityLevels.find(static_cast<std::int32_t>(key))
                          : _abilityLevels.end();
    const nlohmann::json* row = Row("_139_ability", key);
    if (held == _abilityLevels.end() || !row)
        return Refusal{kNotOwned, "the account holds no ability " + std::to_string(key)};
    HeldAbility& a = held->second;
    if (a.level >= GV(kLevelMaxValue)) return Refusal{kNoLevelUp, "the ability is at its top level"};
    const nlohmann::json* step = Row("_139_ability_exp", a.level);
    const std::int64_t grade = Col(*row, "_grade");
    if (!step || grade < 1 || grade > 3) return Refusal{kNoLevelUp, "no level-up from this level"};
    const std::string g = std::to_string(grade);
    const std::int64_t need = Col(*step, ("_exp_grade_" + g).c_str());
    const std::int64_t price = Col(*step, ("_price_grade_" + g).c_str());
    if (need < 0 || price < 0) return Refusal{kNoLevelUp, "no level-up from this level"};
    if (a.exp < need) return Refusal{kNoLevelUp, "the level-up needs " + std::to_string(need) + " exp"};
    const std::int64_t obsidian = Currency("obsidian").value_or(0);
    if (obsidian < price)
        return Refusal{kTooFew, "the level-up costs " + std::to_string(price) + " obsidian"};
    if (!SetCurrency("obsidian", obsidian - price)) return Refusal{kTooFew, "out of range"};
    a.level += 1;
    a.exp -= static_cast<std::int32_t>(need);
    return std::nullopt;
}

namespace {

// A whole-number request field in int64, or the refusal naming it.
std::optional<std::int64_t> Field(const Json& request, const char* name, std::optional<Refusal>& refused) {
    auto v = RequestInt(request, name);
    if (!v && !refused) refused = Refusal{kBadRequest, std::string("needs \"") + name + "\", a whole number"};
    return v;
}

Reply Gacha(Call& call, Account& a) {
    std::vector<WeaponModel::AbilityDrawn> drawn;
    return OnWeaponModel(
        call, a,
        [&](WeaponModel& m) -> std::optional<Refusal> {
            std::optional<Refusal> refused;
            const auto type = Field(call.request, "gacha_type", refused);
            if (refused) return refused;
            // The lobby shows the marble draw locked below its stage; its button does not check.
            if (*type == 1 && InfinityBestStage(a) < GV(kMagicStageValue))
                return Refusal{kDrawLocked, "the marble draw opens at infinity stage " +
                                                std::to_string(GV(kMagicStageValue))};
            return m.AbilityGacha(*type, drawn);
        },
        [&](const WeaponModel&, Json& body) {
            Json list = Json::array();
            for (const auto& d : drawn)
                list.push_back({{"dataKey", d.key}, {"level", d.level}, {"addExp", d.addExp}});
            body["resultInfos"] = std::move(list);
        });
}

Reply Equip(Call& call, Account& a) {
    return OnWeaponModel(call, a, [&](WeaponModel& m) -> std::optional<Refusal> {
        std::optional<Refusal> refused;
        const auto ego = Field(call.request, "ego_id", refused);
        const auto slot = Field(call.request, "slot", refused);
        const auto key = Field(call.request, "ability_data_key", refused);
        const auto unequipEgo = Field(call.request, "unequip_ego_id", refused);
        const auto unequipSlot = Field(call.request, "unequip_slot", refused);
        if (refused) return refused;
        return m.AbilityEquip(*ego, *slot, *key, *unequipEgo, *unequipSlot);
    });
}

Reply Unequip(Call& call, Account& a) {
    return OnWeaponModel(call, a, [&](WeaponModel& m) -> std::optional<Refusal> {
        std::optional<Refusal> refused;
        const auto ego = Field(call.request, "ego_id", refused);
        const auto slot = Field(call.request, "slot", refused);
        if (refused) return refused;
        return m.AbilityUnequip(*ego, *slot);
    });
}

Reply LevelUp(Call& call, Account& a) {
    return OnWeaponModel(call, a, [&](WeaponModel& m) -> std::optional<Refusal> {
        std::optional<Refusal> refused;
        const auto key = Field(call.request, "ability_data_key", refused);
        if (refused) return refused;
        return m.AbilityLevelUp(*key);
    });
}

Reply SetAbilityDraws(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const auto count = ControlWhole(form, "count", 0, 0, WeaponModel::kAbilityDrawPlaces);
    WeaponModel model = WeaponModel::Of(state, *a);
    if (!count) return Reply::Error(400, "set_ability_draws: needs \"count\", a whole number");
    if (auto st = model.SetAbilityDraws(*count); !st)
        return Reply::Error(400, "set_ability_draws: " + st.error());
    model.Store(*a);
    return StatusReply(1);
}

Registration abilityGacha{"/ability_gacha", &Authed<&Gacha>};
Registration abilityEquip{"/ability_equip", &Authed<&Equip>};
Registration abilityUnequip{"/ability_unequip", &Authed<&Unequip>};
Registration abilityLevelUp{"/ability_level_up", &Authed<&LevelUp>};
ControlAction setAbilityDraws{"set_ability_draws", &SetAbilityDraws};

}  // namespace

}  // namespace devserver
