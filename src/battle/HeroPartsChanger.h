#pragma once
// The source of the weapon images heroes hold: a hidden weapon skeleton whose hand slot
// carries one attachment per weapon key (and "empty"); heroes take the attachment they
// need into their own hand slot. One lives under the application object for the run.
#include <string>

#include "core/Singleton.h"
#include "engine/scene/Ref.h"
#include "tables/Table_Enums.h"

namespace engine {
class SkeletonAnimation;
}

class HeroPartsChanger : public Singleton<HeroPartsChanger> {
public:
    static constexpr const char* kWeaponPath = "Objects/Weapon/Weapon";

    // Puts the weapon's image (key 0: "empty") into the hero skeleton's front hand.
    void ChangeWeapon(engine::SkeletonAnimation* anim, int32_t weaponKey);
    static void ChangeSlotImg(engine::SkeletonAnimation* skelFrom, engine::SkeletonAnimation* skelTo,
                              Table_Enums::ECharSlotType slotType, const std::string& imgName);
    // The slot's name in a skeleton: the member's name in lower case; empty for None.
    static std::string GetSlotName(Table_Enums::ECharSlotType slotType);
    engine::SkeletonAnimation* LoadDefaultAnim(const std::string& path);
    engine::SkeletonAnimation* pAnimWeapon() const { return _anim_Weapon.Get(); }

protected:
    void Awake() override;

private:
    engine::Ref<engine::SkeletonAnimation> _anim_Weapon;
};
