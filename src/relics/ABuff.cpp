/*
 * Turns a weapon ability's table row into a live buff object and puts its effect on stat blocks,
 * on heroes' buff lists or on the account's jump values. ABuff_Creator picks the class by the
 * row's buff type. The stat, team, jump and revival kinds, and the hero kinds that follow their
 * owner, apply themselves while being constructed, so building one already changes shared game
 * state. After that OnEquip and OnUnequip keep the effect in step with the slots, and CancelApply
 * takes it back. The hooks look at the slots as they stand, so OnEquip must run once the weapon is
 * in its slot and OnUnequip while it is still there.
 */
#include "relics/ABuff.h"

#include <algorithm>

#include "battle/Buff.h"
#include "battle/HeroManager.h"
#include "battle/Status.h"
#include "engine/base/Num.h"
#include "modes/infinity/InfinityData.h"
#include "progression/AbilityData.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "relics/ABuff_Dash.h"
#include "relics/WeaponAbilityInfo.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"

using Table_Enums::EBuffType;
using Table_Enums::EJobType;

namespace {

// Null when there is no HeroManager, so callers must test the result before they loop or index.
std::array<engine::Ref<Hero>, HeroManager::kSlotCount>* HeroesOf(ECampType camp) {
    auto* manager = HeroManager::Instance();
    return manager ? manager->GetHeros(camp) : nullptr;
}

// The hero of the camp's slot, when it stands on the lane.
Hero* HeroAt(ECampType camp, int32_t index) {
    // The index comes straight from a weapon's slot, so it is range-checked here before the cast
    // to size_t could turn a negative value into a huge one.
    auto* heroes = HeroesOf(camp);
    if (!heroes || index < 0 || index >= static_cast<int32_t>(heroes->size())) return nullptr;
    Hero* hero = (*heroes)[static_cast<size_t>(index)].Get();
    return hero && hero->pIsSpawned() ? hero : nullptr;
}

}  // namespace

// A weapon that is not an ego weapon leaves _owner null, and the methods that use the owner test
// for that. The ability is held by plain pointer and read again later, so it must outlive the
// buff.
ABuff::ABuff(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : _owner(dynamic_cast<WeaponInfo_Ego*>(&owner)), _ability(&ability) {
    if (const auto* row = ability.pTableInfo()) _tableInfo = TableManager::GetBuff(row->_buff);
}

// Linear in the level: a row value of 5 with a ratio of 0.5 gives 7 at level 4. A missing row or
// an index past the row's parameters gives 0. The level is read at the moment of the call, so a
// kind that stores the result keeps the level it was built with.
float ABuff::Value(size_t index) const {
    const auto* row = _ability ? _ability->pTableInfo() : nullptr;
    if (!row || index >= row->_buff_params.size()) return 0;
    return row->_buff_params[index] + static_cast<float>(_ability->GetLevel()) * row->_params_ratio[index];
}

// For parameters that must stay whole numbers and must not grow as the ability levels up; the
// result is a float only because buff parameters are passed as floats.
float ABuff::Nearest(size_t index) const {
    const auto* row = _ability ? _ability->pTableInfo() : nullptr;
    if (!row || index >= row->_buff_params.size()) return 0;
    return static_cast<float>(engine::num::RoundToInt32(row->_buff_params[index]));
}

ECampType ABuff::CampType() const {
    return _owner ? _owner->GetCampType() : ECampType::None;
}

// Doubles as the test for "owner is an equipped player weapon": a null result makes the stat kinds
// leave the slot alone and stops the jump kind from applying.
Status* ABuff::GetEquipStatus() const {
    if (!_owner || _owner->GetCampType() != ECampType::Player || !_owner->pIsEquip()) return nullptr;
    EquipInfo* equip = GameData::Instance().pWeaponData().GetEquip(_owner->pEquipIndex());
    return equip ? &equip->pStatus() : nullptr;
}

// ---- stat kinds

void ABuff_Stat::Apply() {
    // Adds without checking whether the value is already there, so each Apply needs exactly one
    // matching CancelApply; a second Apply in a row would count the value twice.
    if (!_owner) return;
    AddTo(_owner->pStatus(), 1);
    if (Status* slot = GetEquipStatus()) AddTo(*slot, 1);
}

// Takes the value off the same two blocks that Apply uses. The slot's share comes off only if the
// owner is still equipped; after an earlier OnUnequip, GetEquipStatus gives null and nothing is
// subtracted twice.
void ABuff_Stat::CancelApply() {
    if (!_owner) return;
    AddTo(_owner->pStatus(), -1);
    if (Status* slot = GetEquipStatus()) AddTo(*slot, -1);
}

// Touches only the slot's block, because the weapon's own block has held the value since
// construction. Events for other weapons are ignored.
void ABuff_Stat::OnEquip(const WeaponInfo* weapon, int32_t) {
    if (weapon != _owner) return;
    if (Status* slot = GetEquipStatus()) AddTo(*slot, 1);
}

void ABuff_Stat::OnUnequip(const WeaponInfo* weapon, int32_t) {
    if (weapon != _owner) return;
    // The owner must still count as equipped here; once it has left, GetEquipStatus returns null
    // and the value would stay behind on the slot's block.
    if (Status* slot = GetEquipStatus()) AddTo(*slot, -1);
}

// The value is fixed before Apply runs, so a later cancel subtracts the same amount that was
// added, even if the ability's level has changed since. Apply is called here and not in ABuff_Stat
// because AddTo is pure virtual there and resolves to this class only once its own constructor is
// running.
ABuff_Mp_Regen::ABuff_Mp_Regen(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_Stat(owner, ability), _mpReginRate(Value(0)) {
    Apply();
}
void ABuff_Mp_Regen::AddTo(Status& status, int32_t sign) const {
    status.pMpRegenRate(status.pMpRegenRate() + static_cast<float>(sign) * _mpReginRate);
}

ABuff_Ac_Up::ABuff_Ac_Up(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_Stat(owner, ability), _defRate(Value(0)) {
    Apply();
}
void ABuff_Ac_Up::AddTo(Status& status, int32_t sign) const {
    status.pDefRate(status.pDefRate() + static_cast<float>(sign) * _defRate);
}

ABuff_DC_Up::ABuff_DC_Up(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_Stat(owner, ability), _dmgResistant(Value(0)) {
    Apply();
}
void ABuff_DC_Up::AddTo(Status& status, int32_t sign) const {
    status.pDmgResistant(status.pDmgResistant() + static_cast<float>(sign) * _dmgResistant);
}

ABuff_MP::ABuff_MP(WeaponInfo& owner, const WeaponAbilityInfo& ability) : ABuff_Stat(owner, ability) {
    // Whole MP: the rounded base plus the level times the rounded ratio.
    const auto* row = ability.pTableInfo();
    // Base and ratio are rounded separately: 10.4 with a ratio of 2.6 at level 3 gives 10 + 3 × 3
    // = 19, whereas rounding the sum 18.2 would give 18.
    if (row)
        _addMP = engine::num::RoundToInt32(row->_buff_params[0]) +
                 ability.GetLevel() * engine::num::RoundToInt32(row->_params_ratio[0]);
    Apply();
}
void ABuff_MP::AddTo(Status& status, int32_t sign) const {
    // The sign is widened to 64 bits first, so the product is computed in the type of the MP
    // total.
    status.pAddMp(status.pAddMp() + static_cast<int64_t>(sign) * _addMP);
}
void ABuff_MP::CancelApply() {
    ABuff_Stat::CancelApply();
    // Runs after the base has taken the added MP off the block. With 30 MP left and 50 added, the
    // slot ends at 0 and not at -20.
    if (Status* slot = GetEquipStatus()) slot->pMp(std::max<int64_t>(0, slot->pMp() - _addMP));
}

// ---- team kinds

namespace {

// Works on any list of pointer-like entries; null entries, such as empty places, are skipped.
template <class List>
int32_t CountJob(const List& weapons, EJobType job) {
    int32_t n = 0;
    for (const auto& w : weapons)
        if (w && w->GetJobType() == job) ++n;
    return n;
}

// Counts the player's own equip slots, whichever camp the asking buff belongs to.
int32_t CountEquipped(EJobType job) {
    int32_t n = 0;
    for (const auto& equip : GameData::Instance().pWeaponData().pEquips())
        if (equip.pWeapon() && equip.pWeapon()->GetJobType() == job) ++n;
    return n;
}

// The opponent snapshot a PVPEnemy-side owner belongs to in the current content; none
// outside the two leagues or without one.
const OtherPlayerInfo* EnemySnapshot() {
    // The normal league holds its enemy through a pointer that may be null, while the knockout
    // competitor is a member of GameData, so its address is never null.
    GameData& game = GameData::Instance();
    switch (game.pContentType()) {
        case EContentType::PVP_NormalLeague:
            return game.pPVPData().pNorInfo().pEnemy().get();
        case EContentType::PVP_KnockoutStage:
            return &game._knockout_stage_competitor;
        default:
            return nullptr;
    }
}

bool IsLeague() {
    const EContentType c = GameData::Instance().pContentType();
    return c == EContentType::PVP_NormalLeague || c == EContentType::PVP_KnockoutStage;
}

}  // namespace

ABuff_Team::ABuff_Team(WeaponInfo& owner, const WeaponAbilityInfo& ability, EJobType job)
    : ABuff(owner, ability), _job(job) {}

// Which weapons count depends on the mode. In Infinity the partner's weapons and the player's
// slots are added together, so 1 partner knight and 2 equipped ones make 3. For an enemy-side
// owner in a league only the opponent's snapshot counts, and 0 is returned if there is none.
// Otherwise it is the player's slots alone.
int32_t ABuff_Team::GetCount() const {
    GameData& game = GameData::Instance();
    if (game.pContentType() == EContentType::Infinity) {
        const auto& partner = game.pInfinityData().pPartner();
        return (partner ? CountJob(partner->pWeapons(), _job) : 0) + CountEquipped(_job);
    }
    if (IsLeague() && CampType() == ECampType::PVPEnemy) {
        const OtherPlayerInfo* enemy = EnemySnapshot();
        return enemy ? CountJob(enemy->pWeapons(), _job) : 0;
    }
    return CountEquipped(_job);
}

void ABuff_Team::Apply() {
    Apply(GetCount(), nullptr);
}

// Every weapon reached gets the whole count times Value(0), not a share of it. With three knights
// and a value of 4 each slot gains 12; when one leaves, the count is 2 and the remaining two slots
// gain 8 each.
void ABuff_Team::Apply(int32_t count, const WeaponInfo* ignoreWeapon) {
    // The old rate must come off first, since _attRate is overwritten next and CancelApply needs
    // the old figure for the player's slots.
    CancelApply();
    if (count >= 1) _attRate = static_cast<float>(count) * Value(0);
    // Snapshot weapons take the rate on their own stat block, not on a slot's. The rate is stored
    // beside each one, so undoing it does not depend on _attRate.
    auto giveOthers = [this](const OtherPlayerInfo& other) {
        for (const auto& w : other.pWeapons()) {
            if (!w || w->GetJobType() != _job) continue;
            w->pStatus().pAttRate(w->pStatus().pAttRate() + _attRate);
            _appliedOtherWeapons.emplace_back(w, _attRate);
        }
    };
    GameData& game = GameData::Instance();
    if (game.pContentType() == EContentType::Infinity) {
        if (const auto& partner = game.pInfinityData().pPartner()) giveOthers(*partner);
    } else if (IsLeague() && CampType() == ECampType::PVPEnemy) {
        if (const OtherPlayerInfo* enemy = EnemySnapshot()) giveOthers(*enemy);
        // An enemy-side owner stops here, so the player's slots never receive the opponent's
        // bonus.
        return;
    }
    for (auto& equip : game.pWeaponData().pEquips()) {
        const auto& w = equip.pWeapon();
        if (!w || w.get() == ignoreWeapon || w->GetJobType() != _job) continue;
        // The rate goes on the slot's block; the weapon is recorded only so that CancelApply can
        // tell which slots were given it.
        equip.pStatus().pAttRate(equip.pStatus().pAttRate() + _attRate);
        _appliedMyWeapons.push_back(w.get());
    }
}

// Snapshot weapons are handled first because the early return below is taken when no player slot
// was reached, as on the enemy side. A snapshot weapon that has been destroyed meanwhile fails to
// lock and is skipped.
void ABuff_Team::CancelApply() {
    for (auto& [weak, rate] : _appliedOtherWeapons)
        if (auto w = weak.lock()) w->pStatus().pAttRate(w->pStatus().pAttRate() - rate);
    _appliedOtherWeapons.clear();
    if (_attRate == 0 || _appliedMyWeapons.empty()) return;
    for (auto& equip : GameData::Instance().pWeaponData().pEquips()) {
        const auto& w = equip.pWeapon();
        if (!w || w->GetJobType() != _job) continue;
        // The recorded pointers are compared and never dereferenced, so an entry whose weapon no
        // longer exists does no harm. A slot whose present weapon is not on the list keeps its
        // attack rate.
        if (std::find(_appliedMyWeapons.begin(), _appliedMyWeapons.end(), w.get()) == _appliedMyWeapons.end())
            continue;
        equip.pStatus().pAttRate(equip.pStatus().pAttRate() - _attRate);
    }
    _attRate = 0;
    _appliedMyWeapons.clear();
}

// Runs for any weapon, not just the owner, because a newcomer of the job changes the count and
// with it the rate of every weapon reached.
void ABuff_Team::OnEquip(const WeaponInfo*, int32_t) {
    Apply();
}

void ABuff_Team::OnUnequip(const WeaponInfo* weapon, int32_t) {
    if (weapon == _owner) return CancelApply();
    // The leaving weapon is still in its slot and so still counted, hence the 1 taken off. Passing
    // it on as the one to ignore lets CancelApply clear its slot without Apply filling it again.
    const int32_t count = GetCount() - (weapon && weapon->GetJobType() == _job ? 1 : 0);
    Apply(count, weapon);
}

ABuff_Team_Knight::ABuff_Team_Knight(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_Team(owner, ability, EJobType::Knight) {
    Apply();
}
ABuff_Team_Magic::ABuff_Team_Magic(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_Team(owner, ability, EJobType::Wizard) {
    Apply();
}

// ---- stage jump

ABuff_Jumping::ABuff_Jumping(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff(owner, ability), _chance(Value(0)) {
    Apply();
}

void ABuff_Jumping::Apply() {
    // _isApplied limits each buff to one share of the account's totals, however often Apply is
    // called, for example by the constructor and then by OnEquip.
    if (_isApplied || !GetEquipStatus()) return;
    AbilityData& data = GameData::Instance().pAbilityData();
    // Several jump buffs add up: chances of 3 and 5 leave a count of 2 and a chance of 8. The
    // first one sets the values instead of adding, so a chance left over at count 0 is not carried
    // in.
    if (data.GetJump_buffCount() != 0) {
        data.SetJump_buffCount(data.GetJump_buffCount() + 1);
        data.SetJump_chance(data.GetJump_chance() + _chance);
    } else {
        data.SetJump_buffCount(1);
        data.SetJump_chance(_chance);
    }
    _isApplied = true;
}

void ABuff_Jumping::CancelApply() {
    // Tests the flag and not the slot, so the share can be given back even when the owner no
    // longer counts as equipped.
    if (!_isApplied) return;
    AbilityData& data = GameData::Instance().pAbilityData();
    // While other jump buffs remain, only this one's chance comes off: from a count of 2 and a
    // chance of 8, removing 3 leaves 1 and 5. The last one out writes plain zeros, which leaves no
    // float remainder, and resets the jump step too.
    if (data.GetJump_buffCount() > 1) {
        data.SetJump_buffCount(data.GetJump_buffCount() - 1);
        data.SetJump_chance(data.GetJump_chance() - _chance);
    } else {
        data.SetJump_buffCount(0);
        data.SetJump_chance(0);
        data.SetJump_Setp(0);
    }
    _isApplied = false;
}

void ABuff_Jumping::OnEquip(const WeaponInfo* weapon, int32_t) {
    if (weapon == _owner) Apply();
}

void ABuff_Jumping::OnUnequip(const WeaponInfo* weapon, int32_t) {
    if (weapon == _owner) CancelApply();
}

// ---- one hero's buff

ABuff_HeroBuff::ABuff_HeroBuff(WeaponInfo& owner, const WeaponAbilityInfo& ability, EBuffType kind,
                               bool followsOwner)
    : ABuff(owner, ability), _kind(kind), _followsOwner(followsOwner) {
    // Set for both sorts of hero kind: those that follow their owner are given again at stage
    // start, and for the others that is the first time.
    _isApplyOnStageStart = true;
}

// Kept out of the base constructor because _parameters is still empty there; an Apply at that
// point would give a buff with no parameters.
void ABuff_HeroBuff::Built() {
    if (_followsOwner) Apply();
}

void ABuff_HeroBuff::OnEquip(const WeaponInfo* weapon, int32_t) {
    if (_followsOwner && weapon == _owner) Apply();
}

void ABuff_HeroBuff::OnUnequip(const WeaponInfo* weapon, int32_t) {
    if (_followsOwner && weapon == _owner) CancelApply();
}

// Looks up the hero by the owner's present slot, so a buff can be withdrawn only while the owner
// still has the slot index it was given under.
Hero* ABuff_HeroBuff::FindHero() const {
    return _owner ? HeroAt(CampType(), _owner->pEquipIndex()) : nullptr;
}

void ABuff_HeroBuff::Apply() {
    if (!HeroManager::Instance()) return;
    CancelApply();
    Hero* hero = FindHero();
    // Leaves _appliedBuff as it is, so a buff that CancelApply had to keep for an absent hero can
    // still be withdrawn later.
    if (!hero) return;
    Buff* added = hero->pBuffs()->Add(0, _kind, _parameters, 0);
    _appliedBuff.reset();
    // Add hands back a plain pointer, so the hero's list is searched for the shared pointer to the
    // same buff, the only source for a weak one. If nothing matches, _appliedBuff stays empty and
    // a later cancel does nothing.
    for (const auto& held : hero->pBuffs()->pBuffs())
        if (held.get() == added) _appliedBuff = held;
}

void ABuff_HeroBuff::CancelApply() {
    if (!HeroManager::Instance()) return;
    auto buff = _appliedBuff.lock();
    // The buff has already been destroyed, so there is nothing to remove from the hero.
    if (!buff) return _appliedBuff.reset();
    // Kept while its hero is away, so it can still be withdrawn when the hero is back.
    if (Hero* hero = FindHero()) {
        hero->pBuffs()->Remove(buff.get());
        _appliedBuff.reset();
    }
}

ABuff_ViolentForce::ABuff_ViolentForce(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_ViolentForce, true) {
    // Passed in reverse of the row's order: parameter 1 first, then parameter 0. ABuff_Struggle
    // does the same, and whatever reads the buff's parameters relies on the positions.
    _parameters = {Value(1), Value(0)};
    Built();
}
ABuff_AttOn::ABuff_AttOn(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_AttOn, true) {
    // The first parameter grows with the level, while the second is the row's own whole number at
    // every level.
    _parameters = {Value(0), Nearest(1)};
    Built();
}
ABuff_Double_Att::ABuff_Double_Att(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_Double_Att, true) {
    _parameters = {Value(0)};
    Built();
}
ABuff_Multi_Att::ABuff_Multi_Att(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_Multi_Att, true) {
    _parameters = {Value(0), Nearest(1)};
    Built();
}
ABuff_Sacrifice::ABuff_Sacrifice(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_Sacrifice, true) {
    _parameters = {Value(0)};
    Built();
}
// Does not follow its owner, so construction only stores the parameters and nothing reaches a hero
// until Apply is called from outside. The same holds for the four kinds after it.
ABuff_Struggle::ABuff_Struggle(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_Struggle, false) {
    _parameters = {Value(1), Value(0)};
}
ABuff_Smash::ABuff_Smash(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_Smash, false) {
    _parameters = {Value(0)};
}
ABuff_Bomb::ABuff_Bomb(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_Bomb, false) {
    _parameters = {Value(0)};
}
ABuff_Mp_Refill::ABuff_Mp_Refill(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_Mp_Refill, false) {
    // Unlike Nearest, this rounds after the level is added: a base of 2 with a ratio of 0.3 at
    // level 2 gives 2.6 and so 3, where Nearest would stay at 2.
    _parameters = {Value(0), static_cast<float>(engine::num::RoundToInt32(Value(1)))};
}
ABuff_Hp_Refill::ABuff_Hp_Refill(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_Hp_Refill, false) {
    _parameters = {Value(0), Value(1)};
}

// ---- revivals

ABuff_Revival::ABuff_Revival(WeaponInfo& owner, const WeaponAbilityInfo& ability, EBuffType kind,
                             EJobType job)
    : ABuff(owner, ability), _kind(kind), _job(job), _hpPercent(Value(0)) {
    _isApplyOnStageStart = true;
}

// The hero must not be null; each caller checks that first.
void ABuff_Revival::AddTo(Hero* hero) const {
    const float p[] = {_hpPercent};
    hero->pBuffs()->Add(0, _kind, p, 0);
}

void ABuff_Revival::Apply() {
    if (!HeroManager::Instance()) return;
    // Clears the type from the camp before giving it anew, so a repeated Apply does not stack a
    // second revival on a hero.
    CancelApply();
    if (auto* heroes = HeroesOf(CampType()))
        for (auto& ref : *heroes)
            if (Hero* hero = ref.Get(); hero && hero->pJobType() == _job) AddTo(hero);
}

// Keeps no record of what was given: it removes by buff type from every hero of the camp, whatever
// the job.
void ABuff_Revival::CancelApply() {
    if (auto* heroes = HeroesOf(CampType()))
        for (auto& ref : *heroes)
            if (Hero* hero = ref.Get()) hero->pBuffs()->Remove_WithType(_kind);
}

// When the owner itself arrives, the whole camp is served. When another weapon of the job arrives,
// only the hero of that slot is, which avoids giving the buff a second time to the rest. Camps
// other than the player's ignore slot changes.
void ABuff_Revival::OnEquip(const WeaponInfo* weapon, int32_t slotIndex) {
    if (CampType() != ECampType::Player || !weapon) return;
    if (weapon == _owner) return Apply();
    if (weapon->GetJobType() != _job) return;
    if (Hero* hero = HeroAt(ECampType::Player, slotIndex)) AddTo(hero);
}

void ABuff_Revival::OnUnequip(const WeaponInfo* weapon, int32_t slotIndex) {
    if (CampType() != ECampType::Player || !weapon) return;
    if (weapon == _owner) return CancelApply();
    // No job check is needed to clean up the slot, as the removal touches only this buff type.
    if (Hero* hero = HeroAt(ECampType::Player, slotIndex)) hero->pBuffs()->Remove_WithType(_kind);
}

ABuff_Revival_Tank::ABuff_Revival_Tank(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_Revival(owner, ability, EBuffType::Weapon_Ability_Revival_Tank, EJobType::Tank) {
    Apply();
}
ABuff_Revival_Knight::ABuff_Revival_Knight(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_Revival(owner, ability, EBuffType::Weapon_Ability_Revival_Knight, EJobType::Knight) {
    Apply();
}
// The wizard job goes with the Magic kind, as in ABuff_Team_Magic, and the cleric job with the
// Priest kind below.
ABuff_Revival_Magic::ABuff_Revival_Magic(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_Revival(owner, ability, EBuffType::Weapon_Ability_Revival_Magic, EJobType::Wizard) {
    Apply();
}
ABuff_Revival_Priest::ABuff_Revival_Priest(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_Revival(owner, ability, EBuffType::Weapon_Ability_Revival_Priest, EJobType::Cleric) {
    Apply();
}

// ---- creator

std::unique_ptr<ABuff> ABuff_Creator::Create(WeaponInfo& owner, const WeaponAbilityInfo& ability) {
    const auto* row = ability.pTableInfo();
    // Callers must be ready for null, both here and for a buff type that no case handles.
    if (!row) return nullptr;
    // A new ability kind needs a case here as well as its class; without one its row falls through
    // to the default and yields no buff.
    switch (row->_buff) {
        case EBuffType::Weapon_Ability_Dash:
            return std::make_unique<ABuff_Dash>(owner, ability);
        case EBuffType::Weapon_Ability_Team_Knight:
            return std::make_unique<ABuff_Team_Knight>(owner, ability);
        case EBuffType::Weapon_Ability_Team_Magic:
            return std::make_unique<ABuff_Team_Magic>(owner, ability);
        case EBuffType::Weapon_Ability_Jumping:
            return std::make_unique<ABuff_Jumping>(owner, ability);
        case EBuffType::Weapon_Ability_Mp_Regen:
            return std::make_unique<ABuff_Mp_Regen>(owner, ability);
        case EBuffType::Weapon_Ability_Mp:
            return std::make_unique<ABuff_MP>(owner, ability);
        case EBuffType::Weapon_Ability_Ac_Up:
            return std::make_unique<ABuff_Ac_Up>(owner, ability);
        case EBuffType::Weapon_Ability_DC_Up:
            return std::make_unique<ABuff_DC_Up>(owner, ability);
        case EBuffType::Weapon_Ability_ViolentForce:
            return std::make_unique<ABuff_ViolentForce>(owner, ability);
        case EBuffType::Weapon_Ability_AttOn:
            return std::make_unique<ABuff_AttOn>(owner, ability);
        case EBuffType::Weapon_Ability_Double_Att:
            return std::make_unique<ABuff_Double_Att>(owner, ability);
        case EBuffType::Weapon_Ability_Multi_Att:
            return std::make_unique<ABuff_Multi_Att>(owner, ability);
        case EBuffType::Weapon_Ability_Sacrifice:
            return std::make_unique<ABuff_Sacrifice>(owner, ability);
        case EBuffType::Weapon_Ability_Struggle:
            return std::make_unique<ABuff_Struggle>(owner, ability);
        case EBuffType::Weapon_Ability_Smash:
            return std::make_unique<ABuff_Smash>(owner, ability);
        case EBuffType::Weapon_Ability_Bomb:
            return std::make_unique<ABuff_Bomb>(owner, ability);
        case EBuffType::Weapon_Ability_Mp_Refill:
            return std::make_unique<ABuff_Mp_Refill>(owner, ability);
        case EBuffType::Weapon_Ability_Hp_Refill:
            return std::make_unique<ABuff_Hp_Refill>(owner, ability);
        case EBuffType::Weapon_Ability_Revival_Tank:
            return std::make_unique<ABuff_Revival_Tank>(owner, ability);
        case EBuffType::Weapon_Ability_Revival_Knight:
            return std::make_unique<ABuff_Revival_Knight>(owner, ability);
        case EBuffType::Weapon_Ability_Revival_Magic:
            return std::make_unique<ABuff_Revival_Magic>(owner, ability);
        case EBuffType::Weapon_Ability_Revival_Priest:
            return std::make_unique<ABuff_Revival_Priest>(owner, ability);
        default:
            return nullptr;
    }
}
