#pragma once
// What a taken mail became, as the take request hands it to the mail window.
#include <cstdint>
#include <memory>
#include <vector>

#include "skins/SkinRecords.h"

class WeaponInfo;

namespace MailTake {

struct Result {
    std::vector<std::shared_ptr<WeaponInfo>> egos;  // made from the reply's "egoInfos"
    std::vector<int32_t> abilities;                 // the reply's "abilities"
    std::vector<int32_t> skin_item_ids;             // the mail's own Skin_Item rewards
    std::vector<SkinData> skins;                    // the reply's "skins", for display
};

// The level an ability key is granted at from mail (by its row's grade); -1 without a row.
int32_t AbilityLevelOf(int32_t abilityKey);

}  // namespace MailTake
