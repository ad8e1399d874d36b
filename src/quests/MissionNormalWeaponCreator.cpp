/*
 * Listens for weapon merges only while every weapon, on the board or equipped, is normal;
 * otherwise Awake destroys the component. OnEvent filters each merge result by type, index range,
 * rank and uniqueness. A result that passes is reported to the sync data, followed by two new
 * weapons of its key and a sync request. The checks all walk the board and the equip slots through
 * EachWeapon.
 */
#include "quests/MissionNormalWeaponCreator.h"

#include <algorithm>

#include "core/Msg.h"
#include "engine/scene/SceneObject.h"
#include "net/WebClient.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponManager.h"

using Table_Enums::EWeaponType;

void MissionNormalWeaponCreator::Awake() {
    GameData& game = GameData::Instance();
    _syncData = &game.pSyncData();
    _weaponData = &game.pWeaponData();
    if (IsHaveEgoWeapon()) {
        engine::Destroy(this);
        return;
    }
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnWeaponMerge);
}

void MissionNormalWeaponCreator::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
}

// Empty board cells and empty slots are skipped, so the callback gets a real weapon by reference.
template <class F>
void MissionNormalWeaponCreator::EachWeapon(F&& f) const {
    for (const auto& w : _weaponData->pWeapons())
        if (w) f(*w);
    for (const auto& e : _weaponData->pEquips())
        if (e.pWeapon()) f(*e.pWeapon());
}

bool MissionNormalWeaponCreator::IsHaveEgoWeapon() const {
    bool ego = false;
    EachWeapon([&ego](const WeaponInfo& w) { ego = ego || w.GetWeaponType() != EWeaponType::Normal; });
    return ego;
}

int32_t MissionNormalWeaponCreator::GetHeightWeaponIndex() const {
    int32_t height = 0;
    EachWeapon([&height](const WeaponInfo& w) {
        if (w.GetWeaponType() == EWeaponType::Normal) height = std::max(height, w.GetIndex());
    });
    return height;
}

bool MissionNormalWeaponCreator::CheckUniqueIndex(int32_t index) const {
    int32_t count = 0;
    EachWeapon([&count, index](const WeaponInfo& w) { count += w.GetIndex() == index ? 1 : 0; });
    return count == 1;
}

void MissionNormalWeaponCreator::OnEvent(const ObserverSystem::Msg::Base& msg) {
    const auto* merge = msg.As<ObserverSystem::Msg::OnWeaponMerge>();
    if (!merge || !merge->_result) return;
    // The graduation ends the maker on the server the moment it is asked for; the watch
    // that ends this one looks only once a second.
    const MissionData& missions = GameData::Instance().pMissionData();
    if (missions.pIsGraduation() || missions.pIsGraduationAsked()) return;
    const std::shared_ptr<WeaponInfo> result = merge->_result;
    if (result->GetWeaponType() != EWeaponType::Normal) {
        // Unregistering comes before Destroy, so no later merge reaches this object while it is
        // going away.
        ObserverSystem::Handler::RemoveListner(this);
        engine::Destroy(this);
        return;
    }
    const int32_t index = result->GetIndex();
    if (index < kFirstIndex || index > kLastIndex) return;
    // The result counts itself, so it must already be on the board or in a slot. A lone 7 with
    // nothing higher passes; a second 7 makes the count 2, and an 8 elsewhere makes the highest 8,
    // so neither gives weapons.
    if (index != GetHeightWeaponIndex() || !CheckUniqueIndex(index)) return;
    // One call for each of the two weapons created below.
    _syncData->AddNorWeaponChangeValue(index);
    _syncData->AddNorWeaponChangeValue(index);
    WeaponManager::CreateNormal(result->GetKey(), true, false, true);
    WeaponManager::CreateNormal(result->GetKey(), true, false, true);
    if (WebClient* web = WebClient::Instance()) web->SyncInfos(nullptr, false);
}
