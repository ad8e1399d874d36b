#pragma once
// The pool and registry of heroes: spawns the player's party from the equip slots, the
// co-op partner's and the opponent's heroes from their snapshots, keeps every spawned hero
// in one list ordered by depth (for ticking) and in one array per camp (for lookups), and
// owns the two countdowns that space out automatic active skills.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/EntityManager.h"
#include "battle/Hero.h"

class WeaponData;
class WeaponInfo_Ego;

class HeroManager : public EntityManager<HeroManager> {
public:
    static constexpr int32_t kPoolSize = 10;
    static constexpr int32_t kSlotCount = 6;
    static constexpr int32_t kAutoSkillKey = 101420;
    using Heroes = std::array<engine::Ref<Hero>, kSlotCount>;

    void SpawnPlayers(bool isRun);
    void SpawnPlayers(int32_t index, bool isEffect, bool isRun);
    void SpawnInfinityPartners(const std::vector<std::shared_ptr<WeaponInfo_Ego>>& weapons,
                               const std::vector<const _137_Skins::Values*>& skins);
    void SpawnPvpEnemies(const std::vector<std::shared_ptr<WeaponInfo_Ego>>& weapons,
                         const std::vector<const _137_Skins::Values*>& skins);
    void DespawnInfinityPartners();
    void DespawnPvpEnemies();
    void Despawn(Entity* entity) override;

    void Tick();
    void Tick_Slow();
    void LateTick();

    Hero* GetHero_WithEquipIndex(ECampType campType, int32_t equipIndex) const;
    // The camp's six entries; none for a camp without heroes.
    Heroes* GetHeros(ECampType campType) {
        switch (campType) {
            case ECampType::Player:
                return &_players;
            case ECampType::InfinityPartner:
                return &_infinityPartners;
            case ECampType::PVPEnemy:
                return &_pvpEnemies;
            default:
                return nullptr;
        }
    }
    Hero* GetPlayer_WithEquipIndex(int32_t equipIndex) const;
    Hero* GetPvpEnemy_WithEquipIndex(int32_t equipIndex) const;
    Hero* GetInfinityPartner_WithEquipIndex(int32_t equipIndex) const;
    Hero* GetPlayer_WithUniqueKey(int32_t uniqueKey) const;
    Hero* GetInfinityPartner_WithUniqueKey(int32_t uniqueKey) const;

    void SwapPlayers(int32_t index_1, int32_t index_2);
    void GetAllHP_Players(int64_t& hp, int64_t& hpMax) const;
    void GetAllHP_AllPvpEnemies(int64_t& hp, int64_t& hpMax) const;

    const std::vector<Hero*>& pHeros() const { return _heros; }
    Heroes& pPlayers() { return _players; }
    Heroes& pInfinityPartners() { return _infinityPartners; }
    Heroes& pPVPEnemies() { return _pvpEnemies; }
    float pAutoSkillRemainTime_Ally() const { return _autoSkillRemainTime_Ally; }
    void pAutoSkillRemainTime_Ally(float t) { _autoSkillRemainTime_Ally = t; }
    float pAutoSkillRemainTime_Enemy() const { return _autoSkillRemainTime_Enemy; }
    void pAutoSkillRemainTime_Enemy(float t) { _autoSkillRemainTime_Enemy = t; }
    float pAutoSkillMaxTime() const { return _autoSkillMaxTime; }

protected:
    void Awake() override;

private:
    // Spawns the other player's heroes into `slots`; at most six, the arrays never grow.
    void SpawnOthers(Heroes& slots, ECampType campType,
                     const std::vector<std::shared_ptr<WeaponInfo_Ego>>& weapons,
                     const std::vector<const _137_Skins::Values*>& skins);
    void InsertByDepth(Hero* hero);
    template <class F>
    void ForEachHero(F&& f);

    WeaponData* _weaponData = nullptr;
    std::vector<Hero*> _heros;
    std::vector<Hero*> _walk;
    Heroes _players;
    Heroes _infinityPartners;
    Heroes _pvpEnemies;
    float _autoSkillRemainTime_Ally = 0;
    float _autoSkillRemainTime_Enemy = 0;
    float _autoSkillMaxTime = 0;
};
