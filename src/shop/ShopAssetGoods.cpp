/*
 * Maps a good's row key, 1 to 8, to what buying it does to the account and to what the received
 * popup lists. The kGoods table holds the fixed facts, while the switches in Grant and SlotsOf
 * hold the amounts. Those two are separate lists that must agree, or the popup would show
 * something other than what was granted. Nothing here checks or takes a price.
 */
#include "shop/ShopAssetGoods.h"

#include "engine/base/Num.h"
#include "state/GameData.h"
#include "tables/TableEnumData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/EUIPanelType.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_ItemTaken.h"
#include "weapons/model/WeaponManager.h"

using Table_Enums::EItemType;

namespace shop_asset {

namespace {

constexpr int32_t kTextTakenTitle = 99102269;
constexpr int32_t kTextTakenDesc = 99102270;

// Ordered by key, since GoodOf indexes with key - 1; a good inserted in the middle would shift
// those after it. A wait key and its field are set together or not at all.
const Good kGoods[8] = {
    {"Store_Item_1", 0, nullptr, "Obsidian"},
    {"Store_Item_2", 0, nullptr, "WeaponStone_1"},
    {"Store_Item_3", 0, nullptr, "RelicStone"},
    {"Store_Item_4", 0, nullptr, nullptr},
    {"Store_Item_5", 0, nullptr, nullptr},
    {"Store_Item_6", 1011110, &ShopAssetItemInfo::_remainTime_weaponStone_2, "WeaponStone_2"},
    {"Store_6Star_Soul_Stone", 1011125, &ShopAssetItemInfo::_remainTime_soulStone_6, nullptr},
    {"Store_Infinity_Stone", 1011126, &ShopAssetItemInfo::_remainTime_infinityMarble, nullptr},
};

// Saturates instead of wrapping: a balance 5 below the int64 maximum plus 10 stops at the maximum
// and does not turn negative.
void Add(int64_t (GameData::*get)() const, void (GameData::*set)(int64_t), GameData& game, int64_t count) {
    (game.*set)(engine::num::SaturatingAdd((game.*get)(), count));
}

}  // namespace

// A count of zero or less makes nothing.
void MakeNormal(EWeaponKey key, int count) {
    for (int i = 0; i < count; ++i)
        WeaponManager::CreateNormal(TableEnumData::GetWeaponKey(key), false, false, false);
}

const Good* GoodOf(int32_t key) {
    return key >= 1 && key <= 8 ? &kGoods[key - 1] : nullptr;
}

double WaitOf(const GameData& game, int32_t key) {
    const Good* good = GoodOf(key);
    // An unknown key, a good without a wait and a missing record all read as 0, so callers cannot
    // tell them apart.
    if (!good || !good->wait || !game._shopAssetItemInfo) return 0;
    return (*game._shopAssetItemInfo).*(good->wait);
}

// Keys 4 and 5 ignore the count and give fixed numbers of weapons.
void Grant(GameData& game, int32_t key, int64_t count) {
    switch (key) {
        case 1:
            Add(&GameData::GetObsidian, &GameData::SetObsidian, game, count);
            break;
        case 2:
            Add(&GameData::GetWeaponStone_1, &GameData::SetWeaponStone_1, game, count);
            break;
        case 3:
            Add(&GameData::GetRelicStone, &GameData::SetRelicStone, game, count);
            break;
        case 4:
            MakeNormal(EWeaponKey::Normal_10, 1);
            break;
        case 5:
            // Eleven weapons in all, matching the two slots that SlotsOf returns for this key.
            MakeNormal(EWeaponKey::Normal_10, 10);
            MakeNormal(EWeaponKey::Normal_10_SHINE, 1);
            break;
        case 6:
            Add(&GameData::GetWeaponStone_2, &GameData::SetWeaponStone_2, game, count);
            break;
        case 7:
            Add(&GameData::GetSoulStone_6Grade, &GameData::SetSoulStone_6Grade, game, count);
            break;
        case 8:
            Add(&GameData::GetInfinityMarble, &GameData::SetInfinityMarble, game, count);
            break;
        default:
            // Leaves before the wait is touched, so GoodOf below is reached only with keys 1 to 8
            // and cannot be null.
            return;
    }
    const Good* good = GoodOf(key);
    if (good->wait) {
        // The wait restarts however long the server said was left.
        if (!game._shopAssetItemInfo) game._shopAssetItemInfo = std::make_shared<ShopAssetItemInfo>();
        (*game._shopAssetItemInfo).*(good->wait) =
            static_cast<double>(_101_global_value::Value1(good->waitKey));
    }
}

// Only describes the goods and changes nothing. An unknown key gives an empty list.
std::vector<Slot> SlotsOf(int32_t key, int64_t count) {
    switch (key) {
        case 1:
            return {{EItemType::Obsidian, count}};
        case 2:
            return {{EItemType::WeaponStone_1, count}};
        case 3:
            return {{EItemType::RelicStone, count}};
        case 4:
            return {{EItemType::Weapon_Nor_10, 1}};
        case 5:
            return {{EItemType::Weapon_Nor_10, 10}, {EItemType::Weapon_Nor_10_Shine, 1}};
        case 6:
            return {{EItemType::WeaponStone_2, count}};
        case 7:
            return {{EItemType::Soulstone_6star, count}};
        case 8:
            return {{EItemType::Ability_orb, count}};
        default:
            return {};
    }
}

UIPanel_ItemTaken* ShowTaken(const std::vector<Slot>& slots) {
    UIManager* ui = UIManager::Instance();
    // The cast also gives null when the panel shown is of another type.
    auto* popup = ui ? dynamic_cast<UIPanel_ItemTaken*>(ui->ShowPanel(EUIPanelType::ItemTaken)) : nullptr;
    if (!popup) return nullptr;
    popup->Init(TableManager::GetString(kTextTakenTitle), TableManager::GetString(kTextTakenDesc));
    for (const Slot& slot : slots) popup->AddItem(slot.type, slot.count);
    return popup;
}

// Reads the values anew on each call, so nothing is cached here.
ObsidianBonus BonusFromTables() {
    return ObsidianBonus::FromValues(_101_global_value::Value1(kObsidianBonusMostKey),
                                     _101_global_value::Value1(kObsidianBonusPerLevelKey));
}

}  // namespace shop_asset
