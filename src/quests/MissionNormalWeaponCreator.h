#pragma once
// Two more normal weapons for a player without an ego weapon: a merge that makes the
// highest normal weapon of index 6 to 8, and the only weapon of its index, gives two
// more of its key. It ends with the first merge that makes an ego weapon.
#include <cstdint>

#include "core/Handler.h"
#include "engine/scene/Component.h"

class SyncData;
class WeaponData;

class MissionNormalWeaponCreator : public engine::Component, public ObserverSystem::Listener {
public:
    static constexpr int32_t kFirstIndex = 6;
    static constexpr int32_t kLastIndex = 8;

    // Some board or equipped weapon is not normal.
    bool IsHaveEgoWeapon() const;
    // The highest index of the normal board and equipped weapons; 0 for none.
    int32_t GetHeightWeaponIndex() const;
    // Exactly one weapon of any kind, board and slots together, has the index.
    bool CheckUniqueIndex(int32_t index) const;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    template <class F>
    void EachWeapon(F&& f) const;
    SyncData* _syncData = nullptr;
    WeaponData* _weaponData = nullptr;
};
