// Ego weapon growth on the weapon model (WeaponModel.h), checked as a real server checks
// it; each change is made on a copy and stored only when every check passed, so a
// refusal leaves the account unchanged. Success is {"status": 1}. The client flushes its
// progress first, so prices are checked against the balances after that batch.
//   "/recall_soul" {"ego_id"}: an owned weapon with soul level 1 or more; gems of global
//     value 101084 above the soul level of 101430, else of 101431 (free gems first, then
//     paid ones); the weapon's consumed soul goes back to "soul", its soul level and
//     consumed soul to 0.
//   "/weapon_reinforce" {"ego_id", "materials": [ids]}: an owned Ego or SuperEgo weapon;
//     the materials distinct, owned, on the board, unlocked, not the weapon, each Ego
//     (SuperEgo for a SuperEgo weapon at 10 or more). Levels gained: Ego below 10 one per
//     material, from 10 one per two; SuperEgo below 10 one per four, from 10 one each; at
//     least one, never past 10 from below nor past 20. The steps' weapon stones
//     ("weapon_stone_1" for Ego, "weapon_stone_2" for SuperEgo) and obsidian are paid, the
//     level set, the materials deleted.
//   "/weapon_reinforce_transition" {"weapon_id", "target_id"}: two distinct owned weapons
//     of the same type, the target below the source. Each amount (gems, obsidian, both
//     stones) is V(base + source level) - V(base + target level) of its block; the source
//     takes its level and gives up the level and its ability slot 1.
// Refusals: -1 a field missing or wrong, -3 a weapon not there, -4 a growth rule broken,
// -6 too little of a currency.
#include <algorithm>
#include <limits>
#include <set>

#include "TableSources.h"
#include "WeaponModel.h"
#include "WeaponRequest.h"

namespace devserver {

namespace {

constexpr std::int64_t kBadField = -1;
constexpr std::int64_t kNotThere = -3;
constexpr std::int64_t kRule = -4;
constexpr std::int64_t kTooFew = -6;

constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int32_t kReinforceNor = 10;
constexpr std::int64_t kEgo = 2;
constexpr std::int64_t kSuperEgo = 3;
// At most what a full reinforce could ever take; a longer list is not read.
constexpr std::size_t kMaxMaterials = 80;

using Refusal = WeaponModel::Refusal;

Refusal Refuse(std::int64_t status, std::string why) {
    return Refusal{status, std::move(why)};
}

std::string Id(std::int64_t id) {
    return "ego weapon " + std::to_string(id);
}

std::int64_t TypeOf(std::int32_t key) {
    for (const auto& row : tables::Rows("_103_ego_weapon"))
        if (tables::Int(row, "_key") == key) return tables::Int(row, "_categori").value_or(0);
    return 0;
}

std::int64_t Value(std::int64_t key) {
    return tables::GlobalValue1(key).value_or(0);
}

// One step's price from level r: weapon stones, then obsidian.
std::pair<std::int64_t, std::int64_t> StepPrice(std::int64_t type, std::int32_t r) {
    const bool super = r >= kReinforceNor;
    if (type == kEgo) return {Value((super ? 101354 : 101344) + r), Value((super ? 101344 : 101334) + r)};
    return {Value((super ? 101396 : 101386) + r), Value((super ? 101386 : 101376) + r)};
}

std::int64_t Saturated(std::int64_t a, std::int64_t b) {
    return b > 0 && a > kI64Max - b ? kI64Max : a + b;
}

// The "materials" list of whole numbers; none when it is not one.
std::optional<std::vector<std::int64_t>> Ids(const Json& request, const char* name) {
    auto it = request.find(name);
    if (it == request.end() || !it->is_array() || it->size() > kMaxMaterials) return std::nullopt;
    std::vector<std::int64_t> ids;
    for (const auto& v : *it) {
        const auto id = WholeNumber(v);
        if (!id) return std::nullopt;
        ids.push_back(*id);
    }
    return ids;
}

Reply RecallSoul(Call& call, Account& a) {
    const auto id = RequestInt(call.request, "ego_id");
    if (!id) return ModelAnswer(Refuse(kBadField, "needs \"ego_id\""));
    return OnWeaponModel(call, a, [&](WeaponModel& m) { return m.RecallSoul(*id); });
}

Reply WeaponReinforce(Call& call, Account& a) {
    const auto id = RequestInt(call.request, "ego_id");
    const auto materials = Ids(call.request, "materials");
    if (!id || !materials)
        return ModelAnswer(Refuse(kBadField, "needs \"ego_id\" and \"materials\" (at most " +
                                                 std::to_string(kMaxMaterials) + " ids)"));
    return OnWeaponModel(call, a, [&](WeaponModel& m) { return m.Reinforce(*id, *materials); });
}

Reply WeaponReinforceTransition(Call& call, Account& a) {
    const auto source = RequestInt(call.request, "weapon_id");
    const auto target = RequestInt(call.request, "target_id");
    if (!source || !target) return ModelAnswer(Refuse(kBadField, "needs \"weapon_id\" and \"target_id\""));
    return OnWeaponModel(call, a, [&](WeaponModel& m) { return m.ReinforceTransition(*source, *target); });
}

Registration recallSoul{"/recall_soul", &Authed<&RecallSoul>};
Registration weaponReinforce{"/weapon_reinforce", &Authed<&WeaponReinforce>};
Registration weaponReinforceTransition{"/weapon_reinforce_transition", &Authed<&WeaponReinforceTransition>};

}  // namespace

bool WeaponModel::TakeGems(std::int64_t price) {
    std::int64_t& gem = _currencies.at("gem");
    std::int64_t& paid = _currencies.at("gem_cash");
    if (price < 0) return false;
    // The two together may pass 64 bits: compared without their sum.
    if (gem < price && paid < price - gem) return false;
    const std::int64_t fromGem = std::min(gem, price);
    gem -= fromGem;
    paid -= price - fromGem;
    return true;
}

std::optional<Refusal> WeaponModel::RecallSoul(std::int64_t egoId) {
    EgoWeapon* e = FindEgo(egoId);
    if (!e) return Refuse(kNotThere, "the account owns no " + Id(egoId));
    if (e->soulLevel < 1) return Refuse(kRule, Id(egoId) + " has no soul level to recall");
    const std::int64_t key = e->soulLevel > Value(101430) ? 101084 : 101431;
    // The price is a 32-bit value of the table, as the client reads it.
    const std::int64_t price = static_cast<std::int32_t>(Value(key));
    std::int64_t& soul = _currencies.at("soul");
    if (e->consumedSoul > kI64Max - soul) return Refuse(kRule, "the soul would pass its range");
    if (!TakeGems(price)) return Refuse(kTooFew, "a recall costs " + std::to_string(price) + " gems");
    soul += e->consumedSoul;
    e->soulLevel = 0;
    e->consumedSoul = 0;
    return std::nullopt;
}

std::optional<Refusal> WeaponModel::Reinforce(std::int64_t egoId,
                                              const std::vector<std::int64_t>& materials) {
    EgoWeapon* e = FindEgo(egoId);
    if (!e) return Refuse(kNotThere, "the account owns no " + Id(egoId));
    const std::int64_t type = TypeOf(e->key);
    if (type != kEgo && type != kSuperEgo) return Refuse(kRule, Id(egoId) + " cannot be reinforced");
    if (materials.empty()) return Refuse(kBadField, "a reinforce needs materials");
    const std::int32_t before = e->reinforce;
    const bool super = before >= kReinforceNor;
    const std::int64_t need = type == kSuperEgo && super ? kSuperEgo : kEgo;
    std::set<std::int64_t> seen;
    for (std::int64_t id : materials) {
        if (!seen.insert(id).second) return Refuse(kBadField, Id(id) + " is named twice");
        if (id == egoId) return Refuse(kRule, "a weapon is not its own material");
        const EgoWeapon* m = FindEgo(id);
        if (!m) return Refuse(kNotThere, "the account owns no " + Id(id));
        if (m->equipIndex != -1)
            return Refuse(kRule, Id(id) + " is in slot " + std::to_string(m->equipIndex));
        if (m->locked) return Refuse(kRule, Id(id) + " is locked");
        if (TypeOf(m->key) != need) return Refuse(kRule, Id(id) + " is not of the type this reinforce takes");
    }
    const auto n = static_cast<std::int64_t>(materials.size());
    const std::int64_t gain = type == kEgo ? (super ? n / 2 : n) : (super ? n : n / 4);
    const std::int64_t after = before + gain;
    if (gain < 1) return Refuse(kRule, "these materials gain no level");
    if ((!super && after > kReinforceNor) || after > kReinforceMax)
        return Refuse(kRule,
                      Id(egoId) + " at " + std::to_string(before) + " cannot gain " + std::to_string(gain));
    std::int64_t stones = 0, obsidian = 0;
    for (std::int32_t r = before; r < after; ++r) {
        const auto [s, o] = StepPrice(type, r);
        stones = Saturated(stones, s);
        obsidian = Saturated(obsidian, o);
    }
    std::int64_t& heldStones = _currencies.at(type == kEgo ? "weapon_stone_1" : "weapon_stone_2");
    std::int64_t& heldObsidian = _currencies.at("obsidian");
    if (stones < 0 || obsidian < 0) return Refuse(kRule, "no price for these steps");
    if (heldStones < stones || heldObsidian < obsidian)
        return Refuse(kTooFew, "the steps cost " + std::to_string(stones) + " weapon stones and " +
                                   std::to_string(obsidian) + " obsidian");
    heldStones -= stones;
    heldObsidian -= obsidian;
    e->reinforce = static_cast<std::int32_t>(after);
    std::erase_if(_egos, [&](const EgoWeapon& w) { return seen.count(w.id) != 0; });
    return std::nullopt;
}

std::optional<Refusal> WeaponModel::ReinforceTransition(std::int64_t sourceId, std::int64_t targetId) {
    if (sourceId == targetId) return Refuse(kBadField, "a weapon does not transfer onto itself");
    EgoWeapon* source = FindEgo(sourceId);
    EgoWeapon* target = FindEgo(targetId);
    if (!source || !target)
        return Refuse(kNotThere, "the account owns no " + Id(source ? targetId : sourceId));
    const std::int64_t type = TypeOf(source->key);
    if ((type != kEgo && type != kSuperEgo) || TypeOf(target->key) != type)
        return Refuse(kRule, "a transfer is between two weapons of the same type");
    if (target->reinforce >= source->reinforce)
        return Refuse(kRule, Id(targetId) + " is not below " + Id(sourceId));
    struct Amount {
        std::int64_t base;
        const char* currency;
    };
    const Amount blocks[] = {{type == kEgo ? 101705 : 101725, "gem"},
                             {type == kEgo ? 101825 : 101845, "obsidian"},
                             {type == kEgo ? 101745 : 101765, "weapon_stone_1"},
                             {type == kEgo ? 101785 : 101805, "weapon_stone_2"}};
    std::int64_t amounts[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::int64_t high = Value(blocks[i].base + source->reinforce);
        const std::int64_t low = Value(blocks[i].base + target->reinforce);
        if (high < low || (low < 0 && high > kI64Max + low))
            return Refuse(kRule, std::string("no ") + blocks[i].currency + " price for this transfer");
        amounts[i] = high - low;
        const std::int64_t held = i == 0 ? Saturated(_currencies.at("gem"), _currencies.at("gem_cash"))
                                         : _currencies.at(blocks[i].currency);
        if (held < amounts[i])
            return Refuse(kTooFew, std::string("the transfer costs ") + std::to_string(amounts[i]) + " " +
                                       blocks[i].currency);
    }
    TakeGems(amounts[0]);
    for (int i = 1; i < 4; ++i) _currencies.at(blocks[i].currency) -= amounts[i];
    target->reinforce = source->reinforce;
    source->reinforce = 0;
    source->abilities[1] = 0;
    return std::nullopt;
}

}  // namespace devserver
