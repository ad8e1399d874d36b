#include "relics/WeaponAbilityManager.h"

#include "engine/base/World.h"
#include "modes/infinity/InfinityData.h"
#include "pvp/OtherPlayerInfo.h"
#include "pvp/PVPData.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "weapons/model/WeaponBuffs.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"

namespace {
bool& Initialized() {
    static engine::world::Resettable<bool> initialized("WeaponAbilityManager");
    return initialized.Get();
}
}  // namespace

void WeaponAbilityManager::Initialize() {
    Initialized() = true;
}

bool WeaponAbilityManager::pIsInitialized() {
    return Initialized();
}

namespace {
template <class List>
void ApplyAll(const List& weapons) {
    for (const auto& weapon : weapons)
        if (weapon) weapon->pBuffs().Apply_Abuff_OnStageStart();
}
}  // namespace

void WeaponAbilityManager::Apply_Abuff_OnStageStart() {
    GameData& game = GameData::Instance();
    switch (game.pContentType()) {
        case EContentType::Infinity:
            if (const auto& partner = game.pInfinityData().pPartner()) ApplyAll(partner->pWeapons());
            break;
        case EContentType::PVP_KnockoutStage:
            ApplyAll(game._knockout_stage_competitor.pWeapons());
            break;
        case EContentType::PVP_NormalLeague:
            if (const auto& enemy = game.pPVPData().pNorInfo().pEnemy) ApplyAll(enemy->pWeapons());
            break;
        default:
            break;
    }
    for (auto& equip : game.pWeaponData().pEquips())
        if (const auto& weapon = equip.pWeapon()) weapon->pBuffs().Apply_Abuff_OnStageStart();
}

bool WeaponAbilityManager::IsLock(const WeaponInfo_Ego* ego, int32_t abilitySlot) {
    if (!ego || abilitySlot < 0 || abilitySlot >= WeaponInfo_Ego::kAbilitySlotCount) return true;
    if (ego->GetWeaponType() != Table_Enums::EWeaponType::SuperEgo) return true;
    return abilitySlot == 1 && ego->GetReinforce() < GlobalDefines::_weaponReinforceMax_Super;
}
