#pragma once
// What each gem-bought good of the asset tab is, by its row key: the icon, the purchase
// wait it restarts, what it grants, the slots the received popup lists and the currency
// name analytics get. Keys outside 1 to 8 take the gems and grant nothing.
#include <cstdint>
#include <functional>
#include <vector>

#include "shop/ObsidianBonus.h"
#include "shop/ShopRecords.h"
#include "tables/Table_Enums.h"
#include "tables/_129_market_shop_Item.h"
#include "tables/_129_market_shop_Obsidian.h"

class GameData;
class UIPanel_ItemTaken;
class WebClient;
enum class EWeaponKey : int32_t;

namespace shop_asset {

struct Slot {
    Table_Enums::EItemType type = Table_Enums::EItemType::None;
    int64_t count = 0;
};

struct Good {
    const char* icon = nullptr;
    // The wait it restarts (a global value in seconds) and where it is kept; none for 0.
    int32_t waitKey = 0;
    double ShopAssetItemInfo::*wait = nullptr;
    // The earn event's currency name; none for goods not reported.
    const char* earnName = nullptr;
};

// None for keys outside 1 to 8.
const Good* GoodOf(int32_t key);
// The wait the line of `key` shows; 0 for goods without one or before the first load.
double WaitOf(const GameData& game, int32_t key);
// Adds the good of `key` × `count` to the account (weapons onto the board), and restarts its wait.
void Grant(GameData& game, int32_t key, int64_t count);
// `count` normal weapons of the key onto the board, as rewards are: not made by the maker.
void MakeNormal(EWeaponKey key, int count);
// The received popup's slots after buying `key`, in order.
std::vector<Slot> SlotsOf(int32_t key, int64_t count);

// The received popup with the purchase title and these slots; none when it cannot show.
UIPanel_ItemTaken* ShowTaken(const std::vector<Slot>& slots);

// The obsidian pack bonus of the bundled global values.
ObsidianBonus BonusFromTables();

// The page's three requests (shop/WebClient_Shop.cpp). The buys flush first and apply the
// row's price and goods on the client; the obsidian pack adds what the server answers.
void GetShopAssetItem(WebClient& client, std::function<void(bool ok)> callback);  // "/get_shop_asset_item"
void BuyShopAssetItem(WebClient& client, const _129_market_shop_Item::Values* tableInfo,
                      std::function<void(bool ok)> callback);  // "/buy_shop_asset_item"
void BuyShopObsidian(WebClient& client, const _129_market_shop_Obsidian::Values* tableInfo,
                     std::function<void(bool ok)> callback);  // "/buy_shop_obsidian"

}  // namespace shop_asset
