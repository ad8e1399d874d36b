/*
 * Spawns, ticks, finds and removes the heroes of three camps. Every hero spawned here is held
 * twice: in its camp's six-place array, which serves the lookups and HP totals, and in _heros, one
 * list ordered by depth that drives the ticks. Spawning fills both and Despawn clears both, so the
 * two views stay in step. LateTick also runs down the auto-skill timers of both sides.
 */
#include "battle/HeroManager.h"

#include <algorithm>

#include "battle/HeroInfo.h"
#include "battle/Map.h"
#include "battle/Status.h"
#include "core/Msg.h"
#include "engine/base/Num.h"
#include "engine/frame/Time.h"
#include "tables/_101_global_value.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"

namespace {
constexpr size_t kListCapacity = 20;
constexpr size_t kListGrowth = 10;

Hero* EntryAt(const HeroManager::Heroes& heroes, int32_t index) {
    if (index < 0 || index >= HeroManager::kSlotCount) return nullptr;
    return heroes[static_cast<size_t>(index)].Get();
}

Hero* WithKey(const HeroManager::Heroes& heroes, int32_t uniqueKey) {
    for (const auto& hero : heroes)
        if (hero && hero->pUniqueKey() == uniqueKey) return hero.Get();
    return nullptr;
}

// Both totals start from zero, so an empty camp yields 0 of 0 and a caller forming a ratio has to
// allow for that. The additions saturate, so huge HP values stop at the limit rather than
// wrapping.
void SumHp(const HeroManager::Heroes& heroes, int64_t& hp, int64_t& hpMax) {
    hp = 0;
    hpMax = 0;
    for (const auto& hero : heroes) {
        const Status* status = hero ? hero->pStatus() : nullptr;
        if (!status) continue;
        hp = engine::num::SaturatingAdd(hp, status->_hp.value());
        hpMax = engine::num::SaturatingAdd(hpMax, status->pHpMax_Cal());
    }
}

// The entity must not be null: a null would match the first empty place. Despawn returns early on
// null before it gets here.
void ClearFirst(HeroManager::Heroes& heroes, const Entity* entity) {
    for (auto& hero : heroes)
        if (hero.Get() == entity) {
            hero.Reset();
            return;
        }
}
}  // namespace

void HeroManager::Awake() {
    pEntityType(EEntityType::Hero);
    EntityManager::Awake();
    InitPool<Hero>(kPoolSize);
    _heros.reserve(kListCapacity);
    _walk.reserve(kListCapacity);
    _weaponData = Hero::WeaponDataOf();
    const auto* row = _101_global_value::GetItem(kAutoSkillKey);
    _autoSkillMaxTime = row ? row->_value2 : 0.0f;
}

// ---- spawning

void HeroManager::SpawnPlayers(bool isRun) {
    // The broadcast follows the whole loop, so listeners are told once, with the party complete;
    // the single-slot overload sends nothing itself.
    for (int32_t i = 0; i < kSlotCount; ++i) SpawnPlayers(i, false, isRun);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnAlliancesSpawn());
}

void HeroManager::SpawnPlayers(int32_t index, bool isEffect, bool isRun) {
    EquipInfo* slot = _weaponData ? _weaponData->GetEquip(index) : nullptr;
    if (!slot || !slot->pWeapon()) return;
    auto& entry = _players[static_cast<size_t>(index)];
    // An occupied slot keeps its hero and only changes the weapon, so position, direction and list
    // place stay as they are and isRun has no effect.
    if (Hero* hero = entry.Get()) {
        hero->ChangeWeapon(slot->pWeapon(), isEffect);
        return;
    }
    Hero* hero = Spawn<Hero>("");
    hero->Init(slot->pWeapon(), ECampType::Player, isRun, nullptr);
    if (auto* info = hero->pHeroInfo()) info->SkipAnim();
    Map* map = Map::Instance();
    // The position has to be set before InsertByDepth, which reads its z.
    if (map) hero->pPos(map->GetPos_Alliance(index));
    hero->SetDirection(1);
    entry = hero;
    InsertByDepth(hero);
    if (isEffect) hero->ShowEffect("Sample/HeroSpawn", Table_Enums::ECharBoneType::Body_Center, false);
    if (map) map->RefreshSortingLayerAndOrder();
}

void HeroManager::SpawnOthers(Heroes& slots, ECampType campType,
                              const std::vector<std::shared_ptr<WeaponInfo_Ego>>& weapons,
                              const std::vector<const _137_Skins::Values*>& skins) {
    Map* map = Map::Instance();
    const bool isPartner = campType == ECampType::InfinityPartner;
    // A snapshot may hold more weapons than the six places, or fewer skins than weapons.
    const size_t count = std::min(weapons.size(), static_cast<size_t>(kSlotCount));
    for (size_t i = 0; i < count; ++i) {
        // A null weapon leaves its place empty instead of closing the gap, so weapon, skin and
        // slot keep the same index.
        if (!weapons[i]) continue;
        const _137_Skins::Values* skin = i < skins.size() ? skins[i] : nullptr;
        Hero* hero = Spawn<Hero>("");
        hero->Init(weapons[i], campType, isPartner, skin);
        if (auto* info = hero->pHeroInfo()) info->SkipAnim();
        // Only partners take an alliance position; enemies are inserted with whatever z they hold
        // after Init.
        if (isPartner && map) hero->pPos(map->GetPos_Alliance(static_cast<int32_t>(i)));
        hero->SetDirection(isPartner ? 1 : -1);
        slots[i] = hero;
        InsertByDepth(hero);
        if (isPartner && map) map->RefreshSortingLayerAndOrder();
    }
    if (!isPartner && map) map->RefreshSortingLayerAndOrder();
}

void HeroManager::SpawnInfinityPartners(const std::vector<std::shared_ptr<WeaponInfo_Ego>>& weapons,
                                        const std::vector<const _137_Skins::Values*>& skins) {
    SpawnOthers(_infinityPartners, ECampType::InfinityPartner, weapons, skins);
}

void HeroManager::SpawnPvpEnemies(const std::vector<std::shared_ptr<WeaponInfo_Ego>>& weapons,
                                  const std::vector<const _137_Skins::Values*>& skins) {
    SpawnOthers(_pvpEnemies, ECampType::PVPEnemy, weapons, skins);
}

// Keeps _heros in falling z. A newcomer goes before the first hero with a smaller z, so equals
// keep their order of arrival: z = 2 put into 3, 2, 1 lands just before the 1. Nothing here sorts
// again if a hero's z changes later.
void HeroManager::InsertByDepth(Hero* hero) {
    if (_heros.size() + 1 > _heros.capacity()) _heros.reserve(_heros.capacity() + kListGrowth);
    const float z = hero->pPos().z;
    auto it = std::find_if(_heros.begin(), _heros.end(), [z](const Hero* h) { return h->pPos().z < z; });
    _heros.insert(it, hero);
}

void HeroManager::DespawnInfinityPartners() {
    // Despawn(Entity*) empties places in this array, so the loop walks a copy.
    const Heroes heroes = _infinityPartners;
    for (const auto& hero : heroes)
        if (hero) hero->Despawn();
}

void HeroManager::DespawnPvpEnemies() {
    const Heroes heroes = _pvpEnemies;
    for (const auto& hero : heroes)
        if (hero) hero->Despawn();
}

void HeroManager::Despawn(Entity* entity) {
    // The entity is still read after the base call, so that call must leave the object alive.
    EntityManager::Despawn(entity);
    if (!entity || entity->pEntityType() != EEntityType::Hero) return;
    auto it = std::find(_heros.begin(), _heros.end(), entity);
    if (it != _heros.end()) _heros.erase(it);
    ClearFirst(_players, entity);
    ClearFirst(_infinityPartners, entity);
    ClearFirst(_pvpEnemies, entity);
}

// ---- ticks

template <class F>
void HeroManager::ForEachHero(F&& f) {
    // A hero's tick can despawn heroes (a death a mode acts on): walk a copy, kept for
    // the next frame so no frame allocates, and skip whoever has left meanwhile.
    _walk.assign(_heros.begin(), _heros.end());
    // Leavers are recognised by address alone, without touching the object, and a hero added
    // during the walk waits for the next one. All three ticks share _walk, so a hero's tick must
    // not start another walk: the assign would change the list under this loop.
    for (Hero* hero : _walk)
        if (std::find(_heros.begin(), _heros.end(), hero) != _heros.end()) f(hero);
}

void HeroManager::Tick() {
    ForEachHero([](Hero* hero) { hero->Tick(); });
}

void HeroManager::Tick_Slow() {
    ForEachHero([](Hero* hero) { hero->Tick_Slow(); });
}

void HeroManager::LateTick() {
    ForEachHero([](Hero* hero) { hero->LateTick(); });
    const float dt = engine::Time::deltaTime();
    // The timers are not stopped at zero and keep falling below it, so a reader has to test for
    // zero or less, not for equality.
    _autoSkillRemainTime_Ally -= dt;
    _autoSkillRemainTime_Enemy -= dt;
}

// ---- lookups

Hero* HeroManager::GetHero_WithEquipIndex(ECampType campType, int32_t equipIndex) const {
    switch (campType) {
        case ECampType::Player:
            return GetPlayer_WithEquipIndex(equipIndex);
        case ECampType::InfinityPartner:
            return GetInfinityPartner_WithEquipIndex(equipIndex);
        case ECampType::PVPEnemy:
            return GetPvpEnemy_WithEquipIndex(equipIndex);
        default:
            return nullptr;
    }
}

Hero* HeroManager::GetPlayer_WithEquipIndex(int32_t equipIndex) const {
    return EntryAt(_players, equipIndex);
}

Hero* HeroManager::GetPvpEnemy_WithEquipIndex(int32_t equipIndex) const {
    return EntryAt(_pvpEnemies, equipIndex);
}

// Matches the hero's own equip index, not its place in the array as the other two camps do: a
// partner in place 0 with equip index 3 is found under 3.
Hero* HeroManager::GetInfinityPartner_WithEquipIndex(int32_t equipIndex) const {
    for (const auto& hero : _infinityPartners)
        if (hero && hero->pEquipIndex() == equipIndex) return hero.Get();
    return nullptr;
}

Hero* HeroManager::GetPlayer_WithUniqueKey(int32_t uniqueKey) const {
    return WithKey(_players, uniqueKey);
}

Hero* HeroManager::GetInfinityPartner_WithUniqueKey(int32_t uniqueKey) const {
    return WithKey(_infinityPartners, uniqueKey);
}

// Exchanges the array entries only; the heroes' equip indices, positions and order in _heros are
// not touched here. Either place may be empty.
void HeroManager::SwapPlayers(int32_t index_1, int32_t index_2) {
    if (index_1 < 0 || index_1 >= kSlotCount || index_2 < 0 || index_2 >= kSlotCount) return;
    std::swap(_players[static_cast<size_t>(index_1)], _players[static_cast<size_t>(index_2)]);
}

// A fallen hero still counts towards the maximum until Despawn clears its place.
void HeroManager::GetAllHP_Players(int64_t& hp, int64_t& hpMax) const {
    SumHp(_players, hp, hpMax);
}

void HeroManager::GetAllHP_AllPvpEnemies(int64_t& hp, int64_t& hpMax) const {
    SumHp(_pvpEnemies, hp, hpMax);
}
