#pragma once
// The pool of heroes, with the player and partner slots. Until that feature is built this is a stand-in: it
// serves its kind and fills its pool when it is created, as the real manager will.
#include <array>

#include "battle/EntityManager.h"
#include "battle/Hero.h"

class HeroManager : public EntityManager<HeroManager> {
public:
    static constexpr int32_t kPoolSize = 10;
    static constexpr int32_t kSlotCount = 6;
    std::array<engine::Ref<Hero>, kSlotCount>& pPlayers() { return _players; }
    std::array<engine::Ref<Hero>, kSlotCount>& pInfinityPartners() { return _infinityPartners; }
    std::array<engine::Ref<Hero>, kSlotCount>& pPVPEnemies() { return _pvpEnemies; }
    // The camp's six entries; none for a camp without heroes.
    std::array<engine::Ref<Hero>, kSlotCount>* GetHeros(ECampType campType) {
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

protected:
    void Awake() override {
        pEntityType(EEntityType::Hero);
        EntityManager::Awake();
        InitPool<Hero>(kPoolSize);
    }

private:
    std::array<engine::Ref<Hero>, kSlotCount> _players;
    std::array<engine::Ref<Hero>, kSlotCount> _infinityPartners;
    std::array<engine::Ref<Hero>, kSlotCount> _pvpEnemies;
};
