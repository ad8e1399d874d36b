/*
 * Forwards calls to optional hooks kept in one shared set, and gives a neutral or locally computed
 * answer while a hook is unset. A feature plugs in by assigning members of the object that Set()
 * returns.
 */
#include "state/StateLinks.h"

#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/World.h"
#include "state/GameData.h"
#include "weapons/model/WeaponInfo.h"

namespace state_links {

namespace {
Links& Storage() {
    static Links links;
    return links;
}
}  // namespace

Links& Set() {
    // Registered under the same name on each call, before the caller can fill a hook, so the
    // handler is in place whenever there is something to empty.
    engine::world::RegisterReset("state_links", [] { Storage() = Links{}; });
    return Storage();
}

bool QuestIsInit() {
    return Storage().questIsInit && Storage().questIsInit();
}
QuestPeriods CurrentQuestPeriods() {
    return Storage().questPeriods ? Storage().questPeriods() : QuestPeriods{};
}
MakerState CurrentMakerState() {
    if (Storage().makerState) return Storage().makerState();
    // With neither hook nor account the maker reads as zero pieces and zero time.
    if (!GameData::HasInstance()) return {};
    auto& weapons = GameData::Instance().pWeaponData();
    return {weapons.GetNormalCreateCur(), weapons.GetNormalTimeCur()};
}

void CreateNormalWeapon(int32_t weaponKey) {
    if (Storage().createNormalWeapon) {
        Storage().createNormalWeapon(weaponKey);
        return;
    }
    // Until the weapon model places weapons, the new weapon is only announced.
    ObserverSystem::Handler::Broadcast(
        ObserverSystem::Msg::OnWeaponCreate(std::make_shared<WeaponInfo>(), false, false, false));
}

int64_t TeamAttPower() {
    return Storage().teamAttPower ? Storage().teamAttPower() : 0;
}
void ForceGuildRefresh() {
    if (Storage().forceGuildRefresh) Storage().forceGuildRefresh();
}
void ShowBanner(bool show) {
    if (Storage().showBanner) Storage().showBanner(show);
}

}  // namespace state_links
