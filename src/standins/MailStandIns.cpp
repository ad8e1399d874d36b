#include "standins/MailStandIns.h"

#include <algorithm>

#include "net/WebClient.h"
#include "relics/WeaponAbilityData.h"
#include "state/GameData.h"

namespace MailStandIn {

void AddAbility(int32_t key, int32_t level, int32_t count) {
    WeaponAbilityData& data = GameData::Instance().pWeaponAbilityData();
    const auto it = data.pAbilities().find(key);
    if (it == data.pAbilities().end()) return;  // not an ability row in use
    WeaponAbilityData::Ability a = it->second;
    a.exp = a.owned ? a.exp + count : 0;
    a.level = a.owned ? std::max(a.level, level) : level;
    data.Init({a});
}

void ReloadSkins(std::function<void()> done) {
    WebClient* client = WebClient::Instance();
    if (!client) {
        if (done) done();
        return;
    }
    client->Skin_GetMySkins([done = std::move(done)](bool) {
        if (done) done();
    });
}

}  // namespace MailStandIn
