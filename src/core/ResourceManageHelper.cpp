/*
 * Fills the display record of an item by its kind. Abilities and skins read the second argument as
 * a row key and return early, while the other kinds read it as an amount and go on to the count
 * text. Names come from the tables and sprites from the ResourceManager; without a manager the
 * record still carries its texts.
 */
#include "core/ResourceManageHelper.h"

#include "core/BigIntegerUtils.h"
#include "core/ResourceManager.h"
#include "core/TimeUtils.h"
#include "tables/ItemTexts.h"
#include "tables/TableManager.h"
#include "tables/_137_Skins.h"
#include "tables/_139_ability.h"

namespace InGameUtil {
namespace {
using Table_Enums::EItemType;

// Lists the kinds whose icon GetResourceHelperStr shows at double scale; a kind not named here
// keeps scale 1.
bool IsCurrencyOrMaterial(EItemType t) {
    switch (t) {
        case EItemType::Obsidian:
        case EItemType::Soul:
        case EItemType::Gem:
        case EItemType::Gold:
        case EItemType::Quartz:
        case EItemType::MazePoint:
        case EItemType::MazeKey:
        case EItemType::Relic:
        case EItemType::RelicStone:
        case EItemType::WeaponStone_1:
        case EItemType::WeaponStone_2:
        case EItemType::Ego_Piece:
        case EItemType::RelicPoint:
        case EItemType::HonorPoint:
        case EItemType::Relic_shard1:
        case EItemType::Relic_shard2:
        case EItemType::Relic_shard3:
        case EItemType::Relic_shard4:
        case EItemType::Relic_shard5:
        case EItemType::Relic_shard6:
        case EItemType::gem_cash:
            return true;
        default:
            return false;
    }
}

// Relies on the time tickets being consecutive in EItemType: a kind placed between these two ends
// would count as a ticket too.
bool IsTimeTicket(EItemType t) {
    const auto v = static_cast<int32_t>(t);
    return v >= static_cast<int32_t>(EItemType::Add_AutoMergeTime_Ticket) &&
           v <= static_cast<int32_t>(EItemType::Add_AutoGoldUpTime_Ticket);
}
}  // namespace

ResourceHelperStr ResourceManageHelper::GetResourceHelperStr(EItemType type, int32_t countOrKey) {
    ResourceHelperStr record;
    ResourceManager* manager = ResourceManager::Instance();
    if (type == EItemType::Ability_Item) {
        const auto* row = _139_ability::GetItem(countOrKey);
        if (row) record._name = TableManager::GetString(row->_name);
        // Not tied to the row having been found: both getters return null for a null row, which
        // leaves the sprites empty.
        if (manager) {
            record._abilityBack = manager->GetSprite_WeaponAbilityBack(row);
            record._icon = manager->GetSprite_WeaponAbility(row);
        }
        return record;
    }
    if (type == EItemType::Skin_Item) {
        if (const auto* row = _137_Skins::GetItem(countOrKey))
            record._name = TableManager::GetString(row->_name);
        if (manager) record._icon = manager->GetSprite_ItemType(EItemType::Skin_Item);
        record._FitHeight_32 = true;
        record._localScale = {2.0f, 2.0f};
        return record;
    }
    record._name = tables::GetItemTypeTitle(type, countOrKey);
    if (manager) record._icon = manager->GetSprite_ItemType(type);
    if (IsCurrencyOrMaterial(type)) record._localScale = {2.0f, 2.0f};
    // For time tickets the number is a duration and is written as a time. Otherwise 2 and above is
    // written as an amount, and 1, 0 or a negative number reads "x1".
    if (IsTimeTicket(type))
        record._countStr = TimeUtils::GetRemainTimeString_11(countOrKey);
    else if (countOrKey >= 2)
        record._countStr = BigIntegerUtils::ConvertToUserAssetString(countOrKey, false);
    else
        record._countStr = "x1";
    return record;
}

}  // namespace InGameUtil
