// The weapon abilities' endpoints. The replies carry nothing but the draw's results: the
// rules apply every effect themselves after a success.
#include <memory>
#include <utility>
#include <vector>

#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "weapons/model/WeaponInfo_Ego.h"

void WebClient::AbilityGacha(
    int32_t gachaType,
    std::function<void(bool ok, const std::vector<AbilityGachaResult>& results)> callback) {
    Json fields = Json::object();
    fields["gacha_type"] = gachaType;
    // Both lambdas hold this vector by shared pointer, because they run after this function has
    // returned: the reader fills it and the final callback hands it on.
    auto results = std::make_shared<std::vector<AbilityGachaResult>>();
    GrowthRequest(
        "/ability_gacha", std::move(fields),
        [results](const ReplyReader& reply) -> std::function<void()> {
            // An entry without a dataKey reads as key 0 and is left out, so the caller can get
            // fewer results than the reply had entries: keys 7, 0, 9 give two results, in reply
            // order.
            for (auto& r : reply.Items("resultInfos", [](const ReplyReader& e) {
                     return AbilityGachaResult{e.Get<int32_t>("dataKey", 0), e.Get<int32_t>("level", 0),
                                               e.Get<int32_t>("addExp", 0)};
                 }))
                if (r._key != 0) results->push_back(r);
            return nullptr;
        },
        [results, callback = std::move(callback)](bool ok) {
            // A failed request hands over an empty list, even if entries had already been read.
            if (!ok) results->clear();
            if (callback) callback(ok, *results);
        });
}

void WebClient::AbilityEquip(const WeaponInfo_Ego& ego, int32_t abilityKey, int32_t slot,
                             const WeaponInfo_Ego* unequipEgo, int32_t unequipSlot,
                             std::function<void(bool ok)> callback) {
    Json fields = Json::object();
    fields["ego_id"] = ego.GetServerID();
    fields["slot"] = slot;
    fields["ability_data_key"] = abilityKey;
    // An id of 0 means that no other weapon gives the ability up. The id has to say so, since slot
    // 0 is also a real slot; without unequipEgo the passed unequipSlot is ignored.
    fields["unequip_ego_id"] = unequipEgo ? unequipEgo->GetServerID() : int64_t{0};
    fields["unequip_slot"] = unequipEgo ? unequipSlot : 0;
    DecidedRequest("/ability_equip", std::move(fields), nullptr, std::move(callback));
}

void WebClient::AbilityUnequip(const WeaponInfo_Ego& ego, int32_t slot,
                               std::function<void(bool ok)> callback) {
    Json fields = Json::object();
    fields["ego_id"] = ego.GetServerID();
    fields["slot"] = slot;
    DecidedRequest("/ability_unequip", std::move(fields), nullptr, std::move(callback));
}

// Sends the key alone, with neither a target level nor a price.
void WebClient::AbilityLevelUp(int32_t abilityKey, std::function<void(bool ok)> callback) {
    Json fields = Json::object();
    fields["ability_data_key"] = abilityKey;
    DecidedRequest("/ability_level_up", std::move(fields), nullptr, std::move(callback));
}
