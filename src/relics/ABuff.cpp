#include "relics/ABuff.h"

#include "battle/Buff.h"
#include "battle/HeroManager.h"
#include "engine/base/Num.h"
#include "relics/WeaponAbilityInfo.h"
#include "tables/TableManager.h"
#include "weapons/model/WeaponInfo_Ego.h"

using Table_Enums::EBuffType;
using Table_Enums::EJobType;

namespace {

std::array<engine::Ref<Hero>, HeroManager::kSlotCount>* HeroesOf(ECampType camp) {
    auto* manager = HeroManager::Instance();
    return manager ? manager->GetHeros(camp) : nullptr;
}

// The hero of the camp's slot, when it stands on the lane.
Hero* HeroAt(ECampType camp, int32_t index) {
    auto* heroes = HeroesOf(camp);
    if (!heroes || index < 0 || index >= static_cast<int32_t>(heroes->size())) return nullptr;
    Hero* hero = (*heroes)[static_cast<size_t>(index)].Get();
    return hero && hero->pIsSpawned() ? hero : nullptr;
}

}  // namespace

ABuff::ABuff(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : _owner(dynamic_cast<WeaponInfo_Ego*>(&owner)), _ability(&ability) {
    if (const auto* row = ability.pTableInfo()) _tableInfo = TableManager::GetBuff(row->_buff);
}

float ABuff::Value(size_t index) const {
    const auto* row = _ability ? _ability->pTableInfo() : nullptr;
    if (!row || index >= row->_buff_params.size()) return 0;
    return row->_buff_params[index] + static_cast<float>(_ability->GetLevel()) * row->_params_ratio[index];
}

float ABuff::Nearest(size_t index) const {
    const auto* row = _ability ? _ability->pTableInfo() : nullptr;
    if (!row || index >= row->_buff_params.size()) return 0;
    return static_cast<float>(engine::num::RoundToInt32(row->_buff_params[index]));
}

ECampType ABuff::CampType() const {
    return _owner ? _owner->GetCampType() : ECampType::None;
}

// ---- one hero's buff

ABuff_HeroBuff::ABuff_HeroBuff(WeaponInfo& owner, const WeaponAbilityInfo& ability, EBuffType kind)
    : ABuff(owner, ability), _kind(kind) {
    _isApplyOnStageStart = true;
}

Hero* ABuff_HeroBuff::FindHero() const {
    return _owner ? HeroAt(CampType(), _owner->pEquipIndex()) : nullptr;
}

void ABuff_HeroBuff::Apply() {
    if (!HeroManager::Instance()) return;
    CancelApply();
    Hero* hero = FindHero();
    if (!hero) return;
    Buff* added = hero->pBuffs()->Add(0, _kind, _parameters, 0);
    _appliedBuff.reset();
    for (const auto& held : hero->pBuffs()->pBuffs())
        if (held.get() == added) _appliedBuff = held;
}

void ABuff_HeroBuff::CancelApply() {
    if (!HeroManager::Instance()) return;
    auto buff = _appliedBuff.lock();
    if (!buff) return _appliedBuff.reset();
    // Kept while its hero is away, so it can still be withdrawn when the hero is back.
    if (Hero* hero = FindHero()) {
        hero->pBuffs()->Remove(buff.get());
        _appliedBuff.reset();
    }
}

ABuff_ViolentForce::ABuff_ViolentForce(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_ViolentForce) {
    _parameters = {Value(1), Value(0)};
}
ABuff_AttOn::ABuff_AttOn(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_AttOn) {
    _parameters = {Value(0), Nearest(1)};
}
ABuff_Double_Att::ABuff_Double_Att(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_Double_Att) {
    _parameters = {Value(0)};
}
ABuff_Multi_Att::ABuff_Multi_Att(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_Multi_Att) {
    _parameters = {Value(0), Nearest(1)};
}
ABuff_Sacrifice::ABuff_Sacrifice(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_Sacrifice) {
    _parameters = {Value(0)};
}
ABuff_Struggle::ABuff_Struggle(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_Struggle) {
    _parameters = {Value(1), Value(0)};
}
ABuff_Smash::ABuff_Smash(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_Smash) {
    _parameters = {Value(0)};
}
ABuff_Bomb::ABuff_Bomb(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_Bomb) {
    _parameters = {Value(0)};
}
ABuff_Mp_Refill::ABuff_Mp_Refill(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_Mp_Refill) {
    _parameters = {Value(0), static_cast<float>(engine::num::RoundToInt32(Value(1)))};
}
ABuff_Hp_Refill::ABuff_Hp_Refill(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_HeroBuff(owner, ability, EBuffType::Weapon_Ability_Hp_Refill) {
    _parameters = {Value(0), Value(1)};
}

// ---- revivals

ABuff_Revival::ABuff_Revival(WeaponInfo& owner, const WeaponAbilityInfo& ability, EBuffType kind,
                             EJobType job)
    : ABuff(owner, ability), _kind(kind), _job(job), _hpPercent(Value(0)) {
    _isApplyOnStageStart = true;
}

void ABuff_Revival::AddTo(Hero* hero) const {
    const float p[] = {_hpPercent};
    hero->pBuffs()->Add(0, _kind, p, 0);
}

void ABuff_Revival::Apply() {
    if (!HeroManager::Instance()) return;
    CancelApply();
    if (auto* heroes = HeroesOf(CampType()))
        for (auto& ref : *heroes)
            if (Hero* hero = ref.Get(); hero && hero->pJobType() == _job) AddTo(hero);
}

void ABuff_Revival::CancelApply() {
    if (auto* heroes = HeroesOf(CampType()))
        for (auto& ref : *heroes)
            if (Hero* hero = ref.Get()) hero->pBuffs()->Remove_WithType(_kind);
}

void ABuff_Revival::OnEquip(const WeaponInfo* weapon, int32_t slotIndex) {
    if (CampType() != ECampType::Player || !weapon) return;
    if (weapon == _owner) return Apply();
    if (weapon->GetJobType() != _job) return;
    if (Hero* hero = HeroAt(ECampType::Player, slotIndex)) AddTo(hero);
}

ABuff_Revival_Tank::ABuff_Revival_Tank(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_Revival(owner, ability, EBuffType::Weapon_Ability_Revival_Tank, EJobType::Tank) {}
ABuff_Revival_Knight::ABuff_Revival_Knight(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_Revival(owner, ability, EBuffType::Weapon_Ability_Revival_Knight, EJobType::Knight) {}
ABuff_Revival_Magic::ABuff_Revival_Magic(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_Revival(owner, ability, EBuffType::Weapon_Ability_Revival_Magic, EJobType::Wizard) {}
ABuff_Revival_Priest::ABuff_Revival_Priest(WeaponInfo& owner, const WeaponAbilityInfo& ability)
    : ABuff_Revival(owner, ability, EBuffType::Weapon_Ability_Revival_Priest, EJobType::Cleric) {}

// ---- creator

std::unique_ptr<ABuff> ABuff_Creator::Create(WeaponInfo& owner, const WeaponAbilityInfo& ability) {
    const auto* row = ability.pTableInfo();
    if (!row) return nullptr;
    switch (row->_buff) {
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
