/*
 * Forwards ability grants and skin reloads to the features that own them.
 */
#include "standins/MailStandIns.h"

#include "net/WebClient.h"
#include "relics/WeaponAbilityManager.h"
#include "state/GameData.h"

namespace MailStandIn {

void AddAbility(int32_t key, int32_t level, int32_t count) {
    bool isNew = false;
    // `isNew` is required by the call, but its answer is dropped.
    WeaponAbilityManager::AddAbility(key, level, count, isNew);
}

void ReloadSkins(std::function<void()> done) {
    WebClient* client = WebClient::Instance();
    // Without a client `done` still runs, so callers never wait forever.
    if (!client) {
        if (done) done();
        return;
    }
    client->Skin_GetMySkins([done = std::move(done)](bool) {
        if (done) done();
    });
}

}  // namespace MailStandIn
