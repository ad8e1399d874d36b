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
//   "/weapon_evolution" {"material_1", "material_2"}: two distinct owned Ego weapons of one
//     key at reinforce 20, the second on the board and unlocked (the first may be in a
//     slot); weapon stones 1 of global value 101375 and obsidian of 101374. Both go; the
//     row's "_evolution" weapon comes at reinforce 0 on the board with a new id, keeping
//     the first material's gold, soul and skill levels, consumed soul and abilities (the
//     screen previews its gold and soul), and joins the collection. The reply holds it as
//     "ego" with "ability_data_key_1" and "ability_data_key_2". The account's first
//     evolution sets the attendance record's "special_count" from 0 to 1.
//   "/weapon_skill_reinforce" {"ego_id", "materials": [ids]}: an owned ego weapon; the
//     materials distinct, owned, on the board, unlocked, not the weapon, Ego weapons of its
//     group. Below skill level 10 a level per material, from 10 one per two; at least one,
//     never past 10 from below nor past 20. Obsidian of global value 101591 + L per step
//     from L is paid, the level set, the materials deleted.
//   "/weapon_disassemble" {"weaponIDs", "weaponDataKeys"}: lists of one length naming
//     distinct owned, unequipped, unlocked Ego or SuperEgo weapons by id and their keys.
//     Each weapon draws stones in [V(101684), V(101686)], weapon stones 1 for Ego and 2 for
//     SuperEgo, with "luckyType" 1, 2 or 3 for the lower, middle or upper third of that
//     range; five- and six-star weapons give soul stones of their grade, 2 for a SuperEgo,
//     else 1. Everything is credited and the weapons deleted; the reply lists "rewards"
//     [{"luckyType", "stone_1", "stone_2"}] in the order sent, "add_soul_stone_5star" and
//     "add_soul_stone_6star".
//   "/weapon_lock" {"ego_id", "is_locked" 0|1}: an owned ego weapon's lock, which keeps it
//     out of every material list and of disassembly. The client sends it without a flush.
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

// A column of the key's ego weapon row; 0 without the row.
std::int64_t EgoColumn(std::int32_t key, const char* column) {
    for (const auto& row : tables::Rows("_103_ego_weapon"))
        if (tables::Int(row, "_key") == key) return tables::Int(row, column).value_or(0);
    return 0;
}

std::int64_t TypeOf(std::int32_t key) {
    return EgoColumn(key, "_categori");
}

bool HasEgoRow(std::int64_t key) {
    for (const auto& row : tables::Rows("_103_ego_weapon"))
        if (tables::Int(row, "_key") == key) return true;
    return false;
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

// A list of whole numbers of at most `max`; none when it is not one.
std::optional<std::vector<std::int64_t>> Ids(const Json& request, const char* name,
                                             std::size_t max = kMaxMaterials) {
    auto it = request.find(name);
    if (it == request.end() || !it->is_array() || it->size() > max) return std::nullopt;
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

// A request naming a weapon ("ego_id") and its "materials": `change` with both read.
template <class F>
Reply OnWeaponAndMaterials(Call& call, Account& a, F&& change) {
    const auto id = RequestInt(call.request, "ego_id");
    const auto materials = Ids(call.request, "materials");
    if (!id || !materials)
        return ModelAnswer(Refuse(kBadField, "needs \"ego_id\" and \"materials\" (at most " +
                                                 std::to_string(kMaxMaterials) + " ids)"));
    return OnWeaponModel(call, a, [&](WeaponModel& m) { return change(m, *id, *materials); });
}

Reply WeaponReinforce(Call& call, Account& a) {
    return OnWeaponAndMaterials(call, a,
                                [](WeaponModel& m, std::int64_t id, const std::vector<std::int64_t>& list) {
                                    return m.Reinforce(id, list);
                                });
}

Reply WeaponReinforceTransition(Call& call, Account& a) {
    const auto source = RequestInt(call.request, "weapon_id");
    const auto target = RequestInt(call.request, "target_id");
    if (!source || !target) return ModelAnswer(Refuse(kBadField, "needs \"weapon_id\" and \"target_id\""));
    return OnWeaponModel(call, a, [&](WeaponModel& m) { return m.ReinforceTransition(*source, *target); });
}

Reply WeaponEvolution(Call& call, Account& a) {
    const auto m1 = RequestInt(call.request, "material_1");
    const auto m2 = RequestInt(call.request, "material_2");
    if (!m1 || !m2) return ModelAnswer(Refuse(kBadField, "needs \"material_1\" and \"material_2\""));
    std::int64_t made = 0;
    return OnWeaponModel(
        call, a, [&](WeaponModel& m) { return m.Evolve(*m1, *m2, made); },
        [&](const WeaponModel& m, Json& body) {
            // The account's first evolution earns the special attendance reward, as the
            // client counts it.
            nlohmann::json& attendance = FeatureRecord(a, "attendance");
            if (attendance.value("special_count", std::int64_t{0}) == 0) attendance["special_count"] = 1;
            Json ego = m.EgoRecordOf(made).value_or(Json::object());
            body["ability_data_key_1"] = ego.value("ability_data_key_1", 0);
            body["ability_data_key_2"] = ego.value("ability_data_key_2", 0);
            body["ego"] = std::move(ego);
        });
}

Reply WeaponSkillReinforce(Call& call, Account& a) {
    return OnWeaponAndMaterials(call, a,
                                [](WeaponModel& m, std::int64_t id, const std::vector<std::int64_t>& list) {
                                    return m.SkillReinforce(id, list);
                                });
}

Reply WeaponDisassemble(Call& call, Account& a) {
    const auto ids = Ids(call.request, "weaponIDs", WeaponModel::kEgoMax);
    const auto keys = Ids(call.request, "weaponDataKeys", WeaponModel::kEgoMax);
    if (!ids || !keys || ids->empty() || ids->size() != keys->size())
        return ModelAnswer(
            Refuse(kBadField, "needs \"weaponIDs\" and \"weaponDataKeys\" of one length (1 to " +
                                  std::to_string(WeaponModel::kEgoMax) + ")"));
    WeaponModel::Disassembled out;
    return OnWeaponModel(
        call, a, [&](WeaponModel& m) { return m.Disassemble(*ids, *keys, out); },
        [&](const WeaponModel&, Json& body) {
            Json rewards = Json::array();
            for (const auto& r : out.rewards)
                rewards.push_back(
                    {{"luckyType", r.luckyType}, {"stone_1", r.stone_1}, {"stone_2", r.stone_2}});
            body["rewards"] = std::move(rewards);
            body["add_soul_stone_5star"] = out.soulStone_5;
            body["add_soul_stone_6star"] = out.soulStone_6;
        });
}

Reply WeaponLock(Call& call, Account& a) {
    const auto id = RequestInt(call.request, "ego_id");
    const auto locked = RequestInt(call.request, "is_locked");
    if (!id || !locked || (*locked != 0 && *locked != 1))
        return ModelAnswer(Refuse(kBadField, "needs \"ego_id\" and \"is_locked\" 0 or 1"));
    return OnWeaponModel(call, a, [&](WeaponModel& m) { return m.Lock(*id, *locked == 1); });
}

Registration weaponLock{"/weapon_lock", &Authed<&WeaponLock>};
Registration recallSoul{"/recall_soul", &Authed<&RecallSoul>};
Registration weaponEvolution{"/weapon_evolution", &Authed<&WeaponEvolution>};
Registration weaponSkillReinforce{"/weapon_skill_reinforce", &Authed<&WeaponSkillReinforce>};
Registration weaponDisassemble{"/weapon_disassemble", &Authed<&WeaponDisassemble>};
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

std::optional<Refusal> WeaponModel::CheckMaterials(
    std::int64_t egoId, const std::vector<std::int64_t>& materials,
    const std::function<std::optional<std::string>(const EgoWeapon&)>& fits) {
    std::set<std::int64_t> seen;
    for (std::int64_t id : materials) {
        if (!seen.insert(id).second) return Refuse(kBadField, Id(id) + " is named twice");
        if (id == egoId) return Refuse(kRule, "a weapon is not its own material");
        const EgoWeapon* m = FindEgo(id);
        if (!m) return Refuse(kNotThere, "the account owns no " + Id(id));
        if (m->equipIndex != -1)
            return Refuse(kRule, Id(id) + " is in slot " + std::to_string(m->equipIndex));
        if (m->locked) return Refuse(kRule, Id(id) + " is locked");
        if (auto why = fits(*m)) return Refuse(kRule, std::move(*why));
    }
    return std::nullopt;
}

void WeaponModel::DeleteEgos(const std::vector<std::int64_t>& ids) {
    const std::set<std::int64_t> gone(ids.begin(), ids.end());
    std::erase_if(_egos, [&](const EgoWeapon& w) { return gone.count(w.id) != 0; });
}

std::optional<Refusal> WeaponModel::Lock(std::int64_t egoId, bool locked) {
    EgoWeapon* e = FindEgo(egoId);
    if (!e) return Refuse(kNotThere, "the account owns no " + Id(egoId));
    e->locked = locked;
    return std::nullopt;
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
    if (auto refused =
            CheckMaterials(egoId, materials, [&](const EgoWeapon& m) -> std::optional<std::string> {
                if (TypeOf(m.key) == need) return std::nullopt;
                return Id(m.id) + " is not of the type this reinforce takes";
            }))
        return refused;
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
    DeleteEgos(materials);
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

std::optional<Refusal> WeaponModel::Evolve(std::int64_t id_1, std::int64_t id_2, std::int64_t& made) {
    if (id_1 == id_2) return Refuse(kBadField, "a weapon does not evolve with itself");
    EgoWeapon* m1 = FindEgo(id_1);
    EgoWeapon* m2 = FindEgo(id_2);
    if (!m1 || !m2) return Refuse(kNotThere, "the account owns no " + Id(m1 ? id_2 : id_1));
    if (TypeOf(m1->key) != kEgo || m1->key != m2->key)
        return Refuse(kRule, "an evolution takes two ego weapons of one key");
    if (m1->reinforce < kReinforceMax || m2->reinforce < kReinforceMax)
        return Refuse(kRule, "both materials must be at reinforce " + std::to_string(kReinforceMax));
    if (m2->equipIndex != -1)
        return Refuse(kRule, Id(id_2) + " is in slot " + std::to_string(m2->equipIndex));
    if (m2->locked) return Refuse(kRule, Id(id_2) + " is locked");
    const std::int64_t into = EgoColumn(m1->key, "_evolution");
    if (into <= 0 || into > std::numeric_limits<std::int32_t>::max() || !HasEgoRow(into))
        return Refuse(kRule, "ego weapon " + std::to_string(m1->key) + " evolves into nothing");
    const std::int64_t stones = Value(101375), obsidian = Value(101374);
    std::int64_t& heldStones = _currencies.at("weapon_stone_1");
    std::int64_t& heldObsidian = _currencies.at("obsidian");
    if (stones < 0 || obsidian < 0) return Refuse(kRule, "no price for an evolution");
    if (heldStones < stones || heldObsidian < obsidian)
        return Refuse(kTooFew, "an evolution costs " + std::to_string(stones) + " weapon stones and " +
                                   std::to_string(obsidian) + " obsidian");
    heldStones -= stones;
    heldObsidian -= obsidian;
    EgoWeapon e = *m1;
    e.key = static_cast<std::int32_t>(into);
    e.id = _nextEgoId++;
    e.reinforce = 0;
    e.equipIndex = -1;
    e.locked = false;
    std::erase_if(_egos, [&](const EgoWeapon& w) { return w.id == id_1 || w.id == id_2; });
    _egos.push_back(e);
    if (std::find(_collection.begin(), _collection.end(), e.key) == _collection.end())
        _collection.push_back(e.key);
    made = e.id;
    return std::nullopt;
}

std::optional<Refusal> WeaponModel::SkillReinforce(std::int64_t egoId,
                                                   const std::vector<std::int64_t>& materials) {
    EgoWeapon* e = FindEgo(egoId);
    if (!e) return Refuse(kNotThere, "the account owns no " + Id(egoId));
    const std::int64_t type = TypeOf(e->key);
    if (type != kEgo && type != kSuperEgo) return Refuse(kRule, Id(egoId) + " has no skill to reinforce");
    if (materials.empty()) return Refuse(kBadField, "a skill reinforce needs materials");
    const std::int64_t group = EgoColumn(e->key, "_group");
    if (auto refused =
            CheckMaterials(egoId, materials, [&](const EgoWeapon& m) -> std::optional<std::string> {
                if (TypeOf(m.key) == kEgo && EgoColumn(m.key, "_group") == group) return std::nullopt;
                return Id(m.id) + " is no ego weapon of group " + std::to_string(group);
            }))
        return refused;
    const std::int32_t before = e->skillLevel;
    const auto n = static_cast<std::int64_t>(materials.size());
    const std::int64_t gain = before < kReinforceNor ? n : n / 2;
    const std::int64_t after = before + gain;
    if (gain < 1) return Refuse(kRule, "these materials gain no skill level");
    if ((before < kReinforceNor && after > kReinforceNor) || after > kSkillLevelMax)
        return Refuse(kRule, Id(egoId) + " at skill level " + std::to_string(before) + " cannot gain " +
                                 std::to_string(gain));
    std::int64_t obsidian = 0;
    for (std::int32_t level = before; level < after; ++level)
        obsidian = Saturated(obsidian, Value(101591 + level));
    std::int64_t& held = _currencies.at("obsidian");
    if (obsidian < 0) return Refuse(kRule, "no price for these steps");
    if (held < obsidian) return Refuse(kTooFew, "the steps cost " + std::to_string(obsidian) + " obsidian");
    held -= obsidian;
    e->skillLevel = static_cast<std::int32_t>(after);
    DeleteEgos(materials);
    return std::nullopt;
}

std::optional<Refusal> WeaponModel::Disassemble(const std::vector<std::int64_t>& ids,
                                                const std::vector<std::int64_t>& keys, Disassembled& out) {
    if (ids.empty() || ids.size() != keys.size()) return Refuse(kBadField, "ids and keys of one length");
    const std::int64_t low = Value(101684), high = Value(101686);
    if (low < 0 || high < low) return Refuse(kRule, "no stone range for a disassembly");
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    Disassembled result;
    std::int64_t stones[2] = {};
    std::set<std::int64_t> seen;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::int64_t id = ids[i];
        if (!seen.insert(id).second) return Refuse(kBadField, Id(id) + " is named twice");
        const EgoWeapon* w = FindEgo(id);
        if (!w) return Refuse(kNotThere, "the account owns no " + Id(id));
        if (w->key != keys[i]) return Refuse(kBadField, Id(id) + " is of key " + std::to_string(w->key));
        if (w->equipIndex != -1)
            return Refuse(kRule, Id(id) + " is in slot " + std::to_string(w->equipIndex));
        if (w->locked) return Refuse(kRule, Id(id) + " is locked");
        const std::int64_t type = TypeOf(w->key);
        if (type != kEgo && type != kSuperEgo) return Refuse(kRule, Id(id) + " cannot be disassembled");
        const std::uint64_t drawn = Draw(span);
        DisassembleReward r;
        r.luckyType = static_cast<std::int32_t>(1 + static_cast<unsigned __int128>(drawn) * 3 / span);
        const std::int64_t count = low + static_cast<std::int64_t>(drawn);
        (type == kEgo ? r.stone_1 : r.stone_2) = count;
        std::int64_t& sum = stones[type == kEgo ? 0 : 1];
        sum = Saturated(sum, count);
        result.rewards.push_back(r);
        const std::int64_t grade = EgoColumn(w->key, "_star_grade");
        const std::int64_t souls = type == kSuperEgo ? 2 : 1;
        if (grade == 5) result.soulStone_5 += souls;
        if (grade == 6) result.soulStone_6 += souls;
    }
    const std::pair<const char*, std::int64_t> credits[] = {{"weapon_stone_1", stones[0]},
                                                            {"weapon_stone_2", stones[1]},
                                                            {"soul_stone_5star", result.soulStone_5},
                                                            {"soul_stone_6star", result.soulStone_6}};
    for (const auto& [name, add] : credits)
        if (add > kI64Max - _currencies.at(name))
            return Refuse(kRule, std::string(name) + " would pass its range");
    for (const auto& [name, add] : credits) _currencies.at(name) += add;
    DeleteEgos(ids);
    out = std::move(result);
    return std::nullopt;
}

}  // namespace devserver
