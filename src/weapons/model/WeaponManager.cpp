#include "weapons/model/WeaponManager.h"

#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/World.h"
#include "weapons/model/WeaponInfo.h"

namespace {

// A weapon that knows only its key: enough for the listeners of the announcement.
class AnnouncedNormalWeapon final : public WeaponInfo {
public:
    explicit AnnouncedNormalWeapon(int32_t key) : _key(key) {}
    int32_t GetKey() const override { return _key; }

private:
    int32_t _key;
};

bool& Initialized() {
    static engine::world::Resettable<bool> initialized("WeaponManager");
    return initialized.Get();
}

}  // namespace

void WeaponManager::Initialize() {
    Initialized() = true;
}

bool WeaponManager::pIsInitialized() {
    return Initialized();
}

std::shared_ptr<WeaponInfo> WeaponManager::CreateNormal(int32_t weaponKey, bool isGenerate, bool isSkipStep,
                                                        bool isBonus) {
    std::shared_ptr<WeaponInfo> weapon = std::make_shared<AnnouncedNormalWeapon>(weaponKey);
    ObserverSystem::Handler::Broadcast(
        ObserverSystem::Msg::OnWeaponCreate(weapon, isGenerate, isSkipStep, isBonus));
    return weapon;
}

int64_t WeaponManager::GetTeamAttPower() {
    return 0;
}

float WeaponManager::GetEquipGoldGetRate() {
    return 0.0f;
}

float WeaponManager::GetEquipSoulGetRate() {
    return 0.0f;
}

float WeaponManager::GetEquipSoulBonusRate() {
    return 0.0f;
}

float WeaponManager::GetGoldLvUpReduceRate() {
    return 0.0f;
}
