/*
 * Works on the player's WeaponData, which holds weapons in two places: the board list and the
 * equip slots. A slot carries a stat block of its own beside that of its weapon, and the rate and
 * power queries read the slot's block. RefreshAll rebuilds both kinds of block from the table
 * rows, then lays passives, abilities, collection, relic and skin bonuses over them in a fixed
 * order. Initialize has to run before power or passives are asked for, because until then the
 * cached factors are 0 and the list of unlock levels is empty. Creation puts a weapon on the board
 * first and broadcasts it afterwards, so listeners already find it there.
 */
#include "weapons/model/WeaponManager.h"

#include <algorithm>

#include "battle/Status.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Algo.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/base/Random.h"
#include "engine/base/World.h"
#include "modes/infinity/InfinityData.h"
#include "pvp/OtherPlayerInfo.h"
#include "relics/RelicManager.h"
#include "relics/WeaponAbilityInfo.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/TableEnumData.h"
#include "tables/_101_global_value.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_131_book.h"
#include "weapons/model/WeaponBuffs.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"

using Table_Enums::EJobType;
using Table_Enums::EWeaponType;

namespace {

// Values cached from the global value table, plus one counter. ReadConstants overwrites the table
// values but leaves request_overcount and the initialized flag alone, so a refresh keeps both.
struct State {
    bool initialized = false;
    std::vector<int32_t> levelCondition;
    int64_t gold_levelup_v1 = 0, gold_levelup_v2 = 0, gold_levelup_v3 = 0, gold_levelup_v4 = 0;
    double value2_101030 = 0, value2_101031 = 0, value2_101032 = 0;
    int32_t request_overcount = 0;
};

State& S() {
    static engine::world::Resettable<State> state("WeaponManager");
    return state.Get();
}

WeaponData& Data() {
    return GameData::Instance().pWeaponData();
}

// A free point of the board: away from the ego weapons, the last of 100 draws otherwise.
engine::Vec2 FreeBoardPoint(WeaponData& data) {
    const engine::Rect& area = GlobalDefines::_mergeArea;
    engine::Vec2 point{};
    for (int32_t attempt = 0; attempt < 100; ++attempt) {
        point = {engine::random::Range(area.xMin(), area.xMax()),
                 engine::random::Range(area.yMin(), area.yMax())};
        bool overlaps = false;
        for (const auto& w : data.pWeapons()) {
            if (!w || w->GetWeaponType() == EWeaponType::Normal) continue;
            // A point is taken as occupied when it is within 60 on both axes at once. With an ego
            // weapon at (100, 100), the point (150, 150) overlaps, while (150, 170) is free
            // because y differs by 70. Normal weapons were skipped above, so a new weapon may land
            // on top of them.
            if (std::abs(w->pPos().x - point.x) <= 60 && std::abs(w->pPos().y - point.y) <= 60) {
                overlaps = true;
                break;
            }
        }
        if (!overlaps) break;
    }
    return point;
}

constexpr auto* IntValue = &_101_global_value::Value1;
constexpr auto* FloatValue = &_101_global_value::Value2;

void ReadConstants(State& s) {
    // A refresh runs this function again on a filled list; without the clear the levels would be
    // appended a second time.
    s.levelCondition.clear();
    // Both ends are included, which gives 20 entries. Their order matters: entry k is the unlock
    // level of entry k in an ego row's _passive list.
    for (int32_t key = 101056; key <= 101075; ++key)
        s.levelCondition.push_back(static_cast<int32_t>(IntValue(key)));
    // The keys do not run in step with the field numbers: v1 to v4 come from 101039, 101040,
    // 101038 and 101037.
    s.gold_levelup_v1 = IntValue(101039);
    s.gold_levelup_v2 = IntValue(101040);
    s.gold_levelup_v3 = IntValue(101038);
    s.gold_levelup_v4 = IntValue(101037);
    s.value2_101030 = FloatValue(101030);
    s.value2_101031 = FloatValue(101031);
    s.value2_101032 = FloatValue(101032);
}

bool IsEgoType(EWeaponType t) {
    return t == EWeaponType::Ego || t == EWeaponType::SuperEgo;
}

// The type tag is what makes the static_cast valid, so ego access goes through here. Null, normal
// weapons and other types give null, which lets callers test a slot's contents in one step.
WeaponInfo_Ego* AsEgo(WeaponInfo* w) {
    return w && IsEgoType(w->GetWeaponType()) ? static_cast<WeaponInfo_Ego*>(w) : nullptr;
}

const WeaponInfo_Ego* AsEgo(const WeaponInfo* w) {
    return w && IsEgoType(w->GetWeaponType()) ? static_cast<const WeaponInfo_Ego*>(w) : nullptr;
}

// The collection row of a job and the stat it feeds.
int32_t BookKey(EJobType job) {
    switch (job) {
        case EJobType::Knight:
            return 2;
        case EJobType::Wizard:
            return 3;
        case EJobType::Cleric:
            return 4;
        case EJobType::Tank:
            return 1;
        default:
            return 0;
    }
}

// Null for exactly the jobs whose BookKey is 0. ApplyCollectionStat tests the key first and then
// dereferences this result unchecked, so a job added to one switch must be added to the other.
StatFloat* CollectionStat(Status& s, EJobType job) {
    switch (job) {
        case EJobType::Knight:
            return &s._collectionStat_DmgRate;
        case EJobType::Wizard:
            return &s._collectionStat_AttRate;
        case EJobType::Cleric:
            return &s._collectionStat_HpRate;
        case EJobType::Tank:
            return &s._collectionStat_DefRate;
        default:
            return nullptr;
    }
}

// Every block the player's weapons own: each occupied slot and its weapon, then the board.
template <class F>
void ForEachBlock(F&& f) {
    // A slot's block and its weapon's block are visited separately, so a change reaches both. A
    // weapon held in a slot and on the board at once would be visited twice, and the relative adds
    // of ApplyCollectionStat would then count double for it.
    WeaponData& data = Data();
    for (auto& slot : data.pEquips()) {
        if (!slot.pWeapon()) continue;
        f(slot.pStatus());
        f(slot.pWeapon()->pStatus());
    }
    for (auto& w : data.pWeapons())
        if (w) f(w->pStatus());
}

// Builds the base stats for one block, which may be the weapon's own or that of the slot it sits
// in. Normal weapons have no use for the gold flag or the bonuses, and a weapon of another type
// leaves the block as it was.
void InitBlock(Status& status, WeaponInfo& w, bool isContainGoldLevel, const WeaponInfo_Ego::Bonus& b) {
    if (WeaponInfo_Ego* ego = AsEgo(&w)) {
        WeaponManager::InitEgoBlock(status, *ego, isContainGoldLevel, b);
    } else if (w.GetWeaponType() == EWeaponType::Normal) {
        if (const auto* row = static_cast<WeaponInfo_Normal&>(w).pTableInfo()) status.Init_NorWeapon(row);
    }
}

template <class Sum>
float SumSlots(Sum&& sum) {
    float total = 0;
    // An empty slot is skipped even though it still has a stat block, so whatever that block holds
    // is not added.
    for (const auto& slot : Data().pEquips())
        if (slot.pWeapon()) total += sum(slot.pStatus());
    return total;
}

// Negative: a before b; positive: b before a. Equal keys answer "a after b".
int Compare(const WeaponInfo& a, const WeaponInfo& b) {
    // The first difference decides: equipped before unequipped, then the higher type value, then
    // for two ego weapons the higher reinforce, soul level and gold level. After that Tank goes
    // ahead of the other jobs, which follow in enum order, and the lower key comes first.
    if (a.pIsEquip() != b.pIsEquip()) return a.pIsEquip() ? -1 : 1;
    const auto ta = static_cast<int32_t>(a.GetWeaponType()), tb = static_cast<int32_t>(b.GetWeaponType());
    if (ta != tb) return ta > tb ? -1 : 1;
    const auto* ea = AsEgo(&a);
    const auto* eb = AsEgo(&b);
    if (ea && eb) {
        if (ea->GetReinforce() != eb->GetReinforce()) return ea->GetReinforce() > eb->GetReinforce() ? -1 : 1;
        if (ea->GetLevelSoul() != eb->GetLevelSoul()) return ea->GetLevelSoul() > eb->GetLevelSoul() ? -1 : 1;
        if (ea->GetLevelGold() != eb->GetLevelGold()) return ea->GetLevelGold() > eb->GetLevelGold() ? -1 : 1;
    }
    const EJobType ja = a.GetJobType(), jb = b.GetJobType();
    if (ja != jb) {
        if (ja == EJobType::Tank) return -1;
        if (jb == EJobType::Tank) return 1;
        return static_cast<int32_t>(ja) < static_cast<int32_t>(jb) ? -1 : 1;
    }
    if (a.GetKey() != b.GetKey()) return a.GetKey() < b.GetKey() ? -1 : 1;
    // SortWeapons tests for a result below 0, so two equal weapons are not before each other in
    // either direction. That is what a sort comparator needs; returning -1 here would break it.
    return 1;
}

}  // namespace

void WeaponManager::Initialize() {
    State& s = S();
    // The unlock levels are appended once per run.
    if (s.initialized) return;
    ReadConstants(s);
    s.initialized = true;
}

bool WeaponManager::pIsInitialized() {
    return S().initialized;
}

void WeaponManager::RefreshGlobalValues() {
    State& s = S();
    // Before Initialize there is nothing to refresh, since Initialize will read the values then in
    // force.
    if (s.initialized) ReadConstants(s);
}

// The reference points at the cached list itself. RefreshGlobalValues clears and refills that
// list, so iterators or element references must not be kept across a refresh.
const std::vector<int32_t>& WeaponManager::pLevelCondition() {
    return S().levelCondition;
}

std::array<int64_t, 4> WeaponManager::pGoldLevelUpValues() {
    const State& s = S();
    return {s.gold_levelup_v1, s.gold_levelup_v2, s.gold_levelup_v3, s.gold_levelup_v4};
}

// Hands out the counter itself, so callers change it through the reference.
int32_t& WeaponManager::pRequestOvercount() {
    return S().request_overcount;
}

// --- keys and kinds

int32_t WeaponManager::GetNorWeaponKey(int32_t normalIndex) {
    // Valid indices run from 0 to kNormalCount - 1; anything else gives key 0.
    if (normalIndex < 0 || normalIndex >= WeaponInfo_Normal::kNormalCount) return 0;
    // Each EWeaponKey member's value is its key, so the ladder needs no registry.
    return WeaponInfo_Normal::kFirstKey + normalIndex;
}

int32_t WeaponManager::GetNorWeaponIndex(int32_t weaponKey) {
    if (const auto* row = _102_normal_weapon::GetItem(weaponKey)) return row->_index;
    engine::log::Error("_102_normal_weapon not found(key = " + std::to_string(weaponKey));
    // 0 is also an index that GetNorWeaponKey accepts, so the return value alone does not tell a
    // caller that the key was unknown.
    return 0;
}

EWeaponType WeaponManager::GetWeaponType(int32_t weaponKey) {
    if (_102_normal_weapon::GetItem(weaponKey)) return EWeaponType::Normal;
    // The category is returned as the row has it, so an ego-table key can answer with a type other
    // than Ego or SuperEgo. CreateEgo turns such rows away.
    if (const auto* row = _103_ego_weapon::GetItem(weaponKey)) return row->_categori;
    return EWeaponType::None;
}

EJobType WeaponManager::GetJobType(int32_t weaponKey) {
    // Normal weapons count as Squire whatever their key; the job comes from the table for ego
    // weapons only.
    if (_102_normal_weapon::GetItem(weaponKey)) return EJobType::Squire;
    if (const auto* row = _103_ego_weapon::GetItem(weaponKey)) return row->_job;
    return EJobType::None;
}

// --- creation

std::shared_ptr<WeaponInfo> WeaponManager::CreateNormal(int32_t weaponKey, bool isGenerate, bool isSkipStep,
                                                        bool isBonus) {
    const auto* row = _102_normal_weapon::GetItem(weaponKey);
    if (!row) {
        engine::log::Error("CreateNormalWeapon, weapon table is null(key = " + std::to_string(weaponKey) +
                           ")");
        return nullptr;
    }
    return CreateNormal(row, isGenerate, isSkipStep, isBonus);
}

std::shared_ptr<WeaponInfo> WeaponManager::CreateNormal(const _102_normal_weapon::Values* tableInfo,
                                                        bool isGenerate, bool isSkipStep, bool isBonus) {
    if (!tableInfo) return nullptr;
    WeaponData& data = Data();
    auto weapon = std::make_shared<WeaponInfo_Normal>(tableInfo);
    // The position is set before the weapon joins the list and before the broadcast, so listeners
    // see it in its place.
    weapon->pPos(FreeBoardPoint(data));
    data.pWeapons().push_back(weapon);
    if (data.GetNormalCreateCur() >= data.GetNormalCreateMax()) data.SetNormalTimeCur(0);
    ObserverSystem::Handler::Broadcast(
        ObserverSystem::Msg::OnWeaponCreate(weapon, isGenerate, isSkipStep, isBonus));
    return weapon;
}

std::shared_ptr<WeaponInfo> WeaponManager::CreateEgo(int32_t weaponKey, int64_t serverID) {
    const auto* row = _103_ego_weapon::GetItem(weaponKey);
    if (!row) {
        engine::log::Error("CreateEgo, weapon table is null(key = " + std::to_string(weaponKey) + ")");
        return nullptr;
    }
    // A ghost-slot row makes no board weapon, so nothing is recorded or announced.
    if (row->_categori != EWeaponType::Ego && row->_categori != EWeaponType::SuperEgo) return nullptr;
    WeaponData& data = Data();
    auto weapon =
        std::make_shared<WeaponInfo_Ego>(row, serverID, ECampType::Player, WeaponInfo_Ego::PlayerBonus());
    weapon->pPos(FreeBoardPoint(data));
    data.pWeapons().push_back(weapon);
    // A negative server id still yields a board weapon but leaves no mark in the collection. An
    // existing entry is left as it is, so a second copy of a key does not raise the count behind
    // the collection reward.
    if (serverID >= 0 && !data.pDicCollection().contains(weaponKey)) data.pDicCollection()[weaponKey] = true;
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnWeaponCreate(weapon, false, false, false));
    return weapon;
}

// --- counts and levels

int32_t WeaponManager::GetNorWeaponCount() {
    // Counts the board alone and leaves out the Normal_10_GOD key, so the result can be lower than
    // the number of normal weapons lying there.
    int32_t count = 0;
    for (const auto& w : Data().pWeapons())
        if (w && w->GetWeaponType() == EWeaponType::Normal &&
            w->GetKey() != static_cast<int32_t>(EWeaponKey::Normal_10_GOD))
            ++count;
    return count;
}

int32_t WeaponManager::GetEquipCount() {
    int32_t count = 0;
    for (const auto& slot : Data().pEquips()) count += slot.pWeapon() ? 1 : 0;
    return count;
}

// Takes in whatever is not Normal, on the board and in the slots, unlike GetNorWeaponCount, which
// looks at the board only.
int32_t WeaponManager::GetEgoCount() {
    int32_t count = 0;
    WeaponData& data = Data();
    for (const auto& w : data.pWeapons())
        if (w && w->GetWeaponType() != EWeaponType::Normal) ++count;
    for (const auto& slot : data.pEquips())
        if (slot.pWeapon() && slot.pWeapon()->GetWeaponType() != EWeaponType::Normal) ++count;
    return count;
}

bool WeaponManager::IsNoWeapon() {
    return Data().pWeapons().empty() && GetEquipCount() == 0;
}

int32_t WeaponManager::GetMaxLevel() {
    // The product is formed in 64 bits and clamped afterwards. In 32 bits, 50,000 times 50,000
    // would already overflow, as 2,500,000,000 is above 2,147,483,647.
    return engine::num::ClampToInt32(static_cast<int64_t>(GameData::Instance().GetAccountLevel()) *
                                     static_cast<int32_t>(IntValue(101427)));
}

// Normal weapons and empty slots are passed over, so a party without ego weapons answers 0.
int32_t WeaponManager::GetHighestSoulLevel() {
    int32_t highest = 0;
    for (const auto& slot : Data().pEquips())
        if (const auto* ego = AsEgo(slot.pWeapon().get())) highest = std::max(highest, ego->GetLevelSoul());
    return highest;
}

int32_t WeaponManager::GetTeamSoulLevel() {
    int32_t total = 0;
    for (const auto& slot : Data().pEquips())
        if (const auto* ego = AsEgo(slot.pWeapon().get()))
            total = engine::num::SaturatingAdd(total, ego->GetLevelSoul());
    return total;
}

// --- rates and power

float WeaponManager::GetEquipGoldGetRate() {
    return SumSlots([](const Status& s) { return s.pGoldGetRate(); });
}

float WeaponManager::GetEquipSoulGetRate() {
    return SumSlots([](const Status& s) { return s.pSoulGetRate(); });
}

float WeaponManager::GetEquipSoulBonusRate() {
    const float total = SumSlots([](const Status& s) { return s.pSoulBonusRate(); });
    // The cap is read from the table on each call instead of from the cached state, so it needs no
    // RefreshGlobalValues. It is cut to a whole number, while the cap in GetGoldLvUpReduceRate
    // comes from the float column and may be a fraction.
    return std::min(total, static_cast<float>(static_cast<int32_t>(IntValue(101674))));
}

float WeaponManager::GetGoldLvUpReduceRate() {
    const float total = SumSlots([](const Status& s) { return s.pGoldLvUpReduceRate(); });
    return std::min(total, FloatValue(101432));
}

void WeaponManager::InitEgoBlock(Status& status, const WeaponInfo_Ego& ego, bool isContainGoldLevel,
                                 const WeaponInfo_Ego::Bonus& b) {
    if (!ego.pTableInfo()) return;
    // The soul level counts in both cases; the flag decides whether the total level is used in its
    // place.
    const int32_t level = isContainGoldLevel ? ego.GetTotalLevel() : ego.GetLevelSoul();
    status.Init_EgoWeapon(ego.pTableInfo(), level, ego.GetReinforce(), b.level_knight, b.level_wizard,
                          b.level_cleric, b.level_tank, b.abilityCriDmgRate, b.skinRate);
}

int64_t WeaponManager::GetAttPower(const Status& st) {
    const State& s = S();
    // The three products are summed as doubles and truncated once at the end: 10.6 + 20.6 + 0
    // gives 31, where truncating each part would give 30.
    const double power = static_cast<double>(st.pAtt_Cal()) * s.value2_101030 +
                         static_cast<double>(st.pDef_Cal()) * s.value2_101031 +
                         static_cast<double>(st.pHpMax_Cal()) * s.value2_101032;
    return engine::num::TruncToInt64(power);
}

int64_t WeaponManager::GetTeamAttPower() {
    int64_t total = 0;
    // Here truncation happens per slot, before the sum: two slots with powers of 10.6 and 20.6
    // make 30, not 31. The total therefore equals the sum of the per-slot powers. The saturating
    // add keeps huge values from wrapping round.
    for (const auto& slot : Data().pEquips())
        if (slot.pWeapon()) total = engine::num::SaturatingAdd(total, GetAttPower(slot.pStatus()));
    return total;
}

// --- stats

void WeaponManager::RefreshAll(bool isContainGoldLevel) {
    GameData& game = GameData::Instance();
    WeaponData& data = game.pWeaponData();
    // Old buffs are cleared and relic options cancelled before any block is rebuilt, so that what
    // was applied on the old stats is taken back from them and not from the fresh ones.
    for (auto& w : data.pWeapons())
        if (w) w->pBuffs().Clear();
    for (auto& slot : data.pEquips())
        if (slot.pWeapon()) slot.pWeapon()->pBuffs().Clear();
    RelicManager::CancelApplyAllOptions();

    // Read once and shared by every block of this pass, so they are all built with the same
    // bonuses.
    const WeaponInfo_Ego::Bonus bonus = WeaponInfo_Ego::PlayerBonus();
    const OtherPlayerInfo* partner =
        game.pContentType() == EContentType::Infinity ? game.pInfinityData().pPartner().get() : nullptr;
    // In Infinity mode the partner's weapons have buffs of their own. They are withdrawn before
    // the player's blocks are rebuilt and applied again below, once the player's passives and
    // abilities are in place.
    if (partner)
        for (const auto& w : partner->pWeapons())
            if (w) w->pBuffs().CancelApply_Abuff();

    for (auto& w : data.pWeapons())
        if (w) InitBlock(w->pStatus(), *w, isContainGoldLevel, bonus);
    for (auto& slot : data.pEquips()) {
        if (!slot.pWeapon()) continue;
        // The same weapon fills two blocks, its own and the slot's. Skipping the second would
        // leave team power and the equipped rates on old numbers, since they read the slot's
        // block.
        InitBlock(slot.pWeapon()->pStatus(), *slot.pWeapon(), isContainGoldLevel, bonus);
        InitBlock(slot.pStatus(), *slot.pWeapon(), isContainGoldLevel, bonus);
    }

    // Gold and soul passives are separate passes from level 0. The gold pass follows the same flag
    // as the base stats, so a refresh without gold levels leaves out their passives too.
    auto passives = [&](WeaponInfo* w) {
        WeaponInfo_Ego* ego = AsEgo(w);
        if (!ego) return;
        if (isContainGoldLevel) AddPassiveBuffs(ego, 0, ego->GetLevelGold(), true);
        AddPassiveBuffs(ego, 0, ego->GetLevelSoul(), true);
    };
    for (auto& w : data.pWeapons()) passives(w.get());
    for (auto& slot : data.pEquips()) passives(slot.pWeapon().get());

    auto abilities = [](WeaponInfo* w) {
        if (!w || w->GetWeaponType() == EWeaponType::Normal) return;
        auto* ego = static_cast<WeaponInfo_Ego*>(w);
        for (int32_t i = 0; i < WeaponInfo_Ego::kAbilitySlotCount; ++i)
            ego->pBuffs().SetAbilityBuff(i, ego->GetAbility(i).get());
    };
    for (auto& w : data.pWeapons()) abilities(w.get());
    for (auto& slot : data.pEquips()) abilities(slot.pWeapon().get());

    if (partner)
        for (const auto& w : partner->pWeapons())
            if (w) w->pBuffs().Apply_Abuff();
    // Comes after the blocks are rebuilt and starts the collection stats from zero, so repeated
    // refreshes do not pile the bonus up.
    ResetCollectionStat();
    RelicManager::ApplyAllOptions();
    for (auto& option : game._skinOptions) option.OnWeaponEquip();
    ApplySkinAttRateStat();
}

// Walks the row's passive keys beside the unlock levels and adds those whose level lies in
// levelFrom..levelTo, both ends included. With unlock levels 10, 20 and 30, the range 11..20 adds
// only the second; starting at 10 would add the first one again. No value means the weapon is not
// an ego weapon or has no row, while an empty list means nothing unlocked in the range.
std::optional<std::vector<const _111_passive_skill::Values*>> WeaponManager::AddPassiveBuffs(
    WeaponInfo* weapon, int32_t levelFrom, int32_t levelTo, bool apply) {
    WeaponInfo_Ego* ego = AsEgo(weapon);
    if (!ego || !ego->pTableInfo()) return std::nullopt;
    const auto& conditions = S().levelCondition;
    std::vector<const _111_passive_skill::Values*> added;
    const auto& keys = ego->pTableInfo()->_passive;
    // Bounded by both lists, so a row with more passives than unlock levels stops at the last
    // level.
    for (size_t k = 0; k < keys.size() && k < conditions.size(); ++k) {
        const int32_t key = keys[k];
        // Key 0 is a gap in the row: it is stepped over and the later passives keep their own
        // unlock levels.
        if (key == 0) continue;
        // Stopping here relies on the unlock levels rising with k; with unsorted levels a later,
        // lower one would be missed.
        if (levelTo < conditions[k]) break;
        if (conditions[k] < levelFrom) continue;
        const auto* row = _111_passive_skill::GetItem(key);
        // A key without a row ends the walk. The passives added so far stay applied and are
        // returned.
        if (!row) {
            engine::log::Info("_111_passive_skill not found(key = " + std::to_string(key) + ")");
            break;
        }
        ego->pBuffs().Add(static_cast<int32_t>(row->_buff), &row->_buff_params,
                          static_cast<int32_t>(row->_target), apply);
        added.push_back(row);
    }
    return added;
}

// The two tracks are independent, so a passive reached by both is added twice. With unlock levels
// 10, 20 and 30, gold level 30 and soul level 20 lead to 3 + 2 = 5 adds.
void WeaponManager::AddPassiveBuffs(WeaponInfo* weapon, bool apply) {
    WeaponInfo_Ego* ego = AsEgo(weapon);
    if (!ego) return;
    AddPassiveBuffs(ego, 0, ego->GetLevelGold(), apply);
    AddPassiveBuffs(ego, 0, ego->GetLevelSoul(), apply);
}

// Level 1 gives _option and each further level adds _option_ratio: with 0.1 and 0.05, level 3
// gives 0.1 + 2 * 0.05 = 0.2. Levels below 1 and jobs without a book row give 0.
float WeaponManager::GetCollectionBonus(EJobType job, int32_t level) {
    if (level < 1) return 0;
    const int32_t key = BookKey(job);
    const auto* row = key ? _131_book::GetItem(key) : nullptr;
    if (!row) return 0;
    return row->_option + static_cast<float>(level - 1) * row->_option_ratio;
}

void WeaponManager::ApplyCollectionStat(EJobType job, int32_t levelBefore, int32_t levelAfter) {
    if (BookKey(job) == 0) return;
    const float before = GetCollectionBonus(job, levelBefore);
    const float after = GetCollectionBonus(job, levelAfter);
    // Swaps the old bonus for the new one relative to what the block holds, so levelBefore must be
    // the level already applied there. Going from 1 to 3 with the numbers 0.1 and 0.05 takes off
    // 0.1 and puts on 0.2; a wrong levelBefore would leave the difference in the stat for good,
    // until a reset.
    ForEachBlock([&](Status& s) {
        StatFloat* stat = CollectionStat(s, job);
        *stat = *stat - before;
        *stat = *stat + after;
    });
}

void WeaponManager::ResetCollectionStat() {
    // The zeroing has to come first, because the calls below pass 0 as the level before and so
    // take nothing off.
    ForEachBlock([](Status& s) {
        s._collectionStat_DmgRate = 0;
        s._collectionStat_AttRate = 0;
        s._collectionStat_HpRate = 0;
        s._collectionStat_DefRate = 0;
    });
    auto& levels = Data().pDicCollectionLevel();
    for (EJobType job : {EJobType::Knight, EJobType::Wizard, EJobType::Cleric, EJobType::Tank}) {
        // Looked up with find, so a job without a level counts as 0 and no entry is created for
        // it.
        auto it = levels.find(job);
        ApplyCollectionStat(job, 0, it == levels.end() ? 0 : it->second);
    }
}

void WeaponManager::ApplySkinAttRateStat() {
    GameData& game = GameData::Instance();
    // Has to run before the ratio is read on the next line, or the blocks would get the value of
    // the previous calculation.
    game.Skin_CalculateBonusHpRate();
    const float rate = game._skin_bonus_hp_ratio;
    ForEachBlock([rate](Status& s) { s.pSkinAttRate(rate); });
}

// --- board order and colours

void WeaponManager::SortWeapons() {
    engine::algo::Sort(Data().pWeapons(),
                       [](const std::shared_ptr<WeaponInfo>& a, const std::shared_ptr<WeaponInfo>& b) {
                           if (!a || !b) return a && !b;  // empty entries last
                           return Compare(*a, *b) < 0;
                       });
}

void WeaponManager::SortWeaponPositions() {
    // Places are handed out in list order, so the sort decides who comes first in the layout.
    SortWeapons();
    const engine::Rect& area = GlobalDefines::_mergeArea;
    const float xMin = area.xMin(), yMin = area.yMin(), xMax = area.xMax(), yMax = area.yMax();
    constexpr float kStep = 40, kShift = 20, kRise = 10;
    // Normal weapons fill rows from yMin upwards and ego weapons from yMax downwards, each with a
    // cursor and counters of their own, so neither group shifts the other.
    engine::Vec2 nor{xMin, yMin};
    int32_t norRows = 0, norLayer = 0;
    engine::Vec2 ego{xMin, yMax};
    int32_t egoRows = 0, egoLayer = 0, egoPlaced = 0;
    for (auto& w : Data().pWeapons()) {
        if (!w) continue;
        if (w->GetWeaponType() == EWeaponType::Normal) {
            w->pPos(nor);
            nor.x += kStep;
            // The cursor has already moved on, so this asks whether the next weapon still fits.
            // With xMin 0 and xMax 100 a row takes x = 0, 40 and 80; 120 is past the edge and
            // starts a new row.
            if (nor.x > xMax) {
                nor.x = xMin + (norLayer % 4 == 1 ? kShift : 0);
                nor.y += kStep;
                if (++norRows == 4) {
                    norRows = 0;
                    ++norLayer;
                    const int32_t m = norLayer % 4;
                    // After four rows the next layer begins again at the lower edge, its first
                    // cell offset so that it does not cover the one beneath: (0, 0), (20, 0), (0,
                    // 10), (20, 10) for m = 0 to 3. The fifth layer starts exactly on the first
                    // again.
                    nor = {xMin + (m % 2 == 1 ? kShift : 0), yMin + (m >= 2 ? kRise : 0)};
                }
            }
        } else if (IsEgoType(w->GetWeaponType())) {
            w->pPos(ego);
            ego.x += kStep;
            ++egoPlaced;
            if (ego.x > xMax || egoPlaced == 9) {
                ego.x = xMin + (egoLayer % 4 == 1 ? kShift : 0);
                ego.y -= kStep;
                if (++egoRows == 4) {
                    egoRows = 0;
                    ++egoLayer;
                    const int32_t m = egoLayer % 4;
                    // Mirrors the normal layers: the 10 is taken off yMax, so layers move inwards
                    // from the upper edge.
                    ego = {xMin + (m % 2 == 1 ? kShift : 0), yMax - (m >= 2 ? kRise : 0)};
                }
            }
        }
    }
}

int32_t WeaponManager::GetRandomHeroColor(EJobType job) {
    auto& equips = Data().pEquips();
    int32_t same = 0;
    for (const auto& slot : equips)
        if (slot.pWeapon() && slot.pWeapon()->GetJobType() == job) ++same;
    // The draw is narrowed by the number of equipped weapons of this job. With 5 colours and 2
    // such weapons the candidates are 0 to 2, and two weapons cannot occupy all three.
    const int32_t n = GlobalDefines::_heroColorCount - same;
    int32_t c = n > 0 ? engine::random::Range(0, n) : 0;
    int32_t visits = 0;
    for (size_t i = 0; i < equips.size() && visits < 20;) {
        ++visits;
        const auto& w = equips[i].pWeapon();
        // On a clash the next candidate is tried and the scan restarts, as a slot already passed
        // may hold that colour. With n = 3 and colours 1 and 2 in the first two slots, a draw of 1
        // moves to 2, then wraps to 0, which is free. The limit of 20 visits ends the loop when no
        // candidate is free, and the last one tried is then returned.
        if (w && w->GetJobType() == job && w->pHeroColor() == c) {
            c = c + 1 >= n ? 0 : c + 1;
            i = 0;
            continue;
        }
        ++i;
    }
    return c;
}

// --- collection reward

bool WeaponManager::IsAbleToTakeRewardCollectionItem(EJobType job) {
    const int32_t bookKey = BookKey(job);
    const auto* book = bookKey ? _131_book::GetItem(bookKey) : nullptr;
    if (!book) return false;
    WeaponData& data = Data();
    auto it = data.pDicCollectionLevel().find(job);
    const int64_t level = it == data.pDicCollectionLevel().end() ? 0 : it->second;
    // The requirement grows with the level already reached: with a start of 3 and a ratio of 2,
    // level 2 asks for 3 + 2 * 2 = 7 different weapons of the job.
    const int64_t condition = static_cast<int64_t>(book->_start_condition) + level * book->_condition_ratio;
    int64_t count = 0;
    // The presence of a key is what counts, not the flag stored with it. Several copies of one
    // weapon share a key and count once.
    for (const auto& [key, owned] : data.pDicCollection()) {
        (void)owned;
        // A key the table lacks names no job.
        const auto* row = _103_ego_weapon::GetItem(key);
        if (row && row->_job == job) ++count;
    }
    return count >= condition;
}

int32_t WeaponManager::GetBookKey(EJobType job) {
    return BookKey(job);
}

bool WeaponManager::IsAbleToTakeRewardCollectionItem() {
    // None and Squire have no book key, so they answer false at once; the loop stops at the first
    // job with a reward ready.
    for (EJobType job : {EJobType::None, EJobType::Squire, EJobType::Knight, EJobType::Wizard,
                         EJobType::Cleric, EJobType::Tank})
        if (IsAbleToTakeRewardCollectionItem(job)) return true;
    return false;
}
