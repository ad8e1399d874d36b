// The package page's requests: the free package with its two hours of boosts, a
// functional item's level, and the server's word on whether a store product may be
// bought now.
#include "net/StatusRequest.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"

namespace {

constexpr double kFreePackageSeconds = 7200;
constexpr const char* kFreePackage = "package_free_1";
constexpr int32_t kTextArrived = 99102270;

void GrantFreePackage() {
    GameData& game = GameData::Instance();
    AbilityData& a = game.pAbilityData();
    // Time is added to what is left, not set: 600 s remaining becomes 7800 s. The sync time moves
    // by the same amount, which keeps the distance between the two unchanged.
    a.SetAutoMergeRemainTime(a.GetAutoMergeRemainTime() + kFreePackageSeconds);
    a.SetAutoMergeSyncTime(a.GetAutoMergeSyncTime() + kFreePackageSeconds);
    a.SetMakeSpeed2XRemainTime(a.GetMakeSpeed2XRemainTime() + kFreePackageSeconds);
    a.SetMakeSpeed2XSyncTime(a.GetMakeSpeed2XSyncTime() + kFreePackageSeconds);
    a.SetGameSpeedUpRemainTime(a.GetGameSpeedUpRemainTime() + kFreePackageSeconds);
    // The switch is touched only when it is off, after its time has been added, so a boost already
    // running is just prolonged.
    if (!a.GetIsGameSpeedUp()) a.SetActiveGameSpeedUp(true);
    a.SetAutoTresureGetRemainTime(a.GetAutoTresureGetRemainTime() + kFreePackageSeconds);
    a.SetAutoGoldLvUpRemainTime(a.GetAutoGoldLvUpRemainTime() + kFreePackageSeconds);
    if (!a.GetIsAutoGoldLvUp()) a.SetIsAutoGoldLvUp(true);
    // The first grant creates the entry with a count of 1 and later ones raise it, so the product
    // keeps a single entry in the list.
    if (PurchaseInfo* info = game.GetPurchaseInfo(kFreePackage))
        ++info->_buyCount;
    else
        game.pPurchaseInfos().push_back(PurchaseInfo{kFreePackage, 1});
    if (UIManager* ui = UIManager::Instance()) ui->ShowMessageBox(TableManager::GetString(kTextArrived));
}

}  // namespace

void WebClient::BuyShopFreePakage_1(std::function<void(bool ok)> callback) {
    // The grant ignores the reply's contents: the durations and the count come from the constants
    // here.
    status_request::SendAfterSync(
        *this, "/buy_shop_free_pakage_1", std::nullopt, [](const ReplyReader&) { GrantFreePackage(); },
        std::move(callback));
}

void WebClient::AddLevelFunctionality(int32_t tableKey, std::function<void(bool ok)> callback) {
    Json fields = Json::object();
    fields["table_id"] = tableKey;
    // No reply handler is passed, so this method changes no local level itself; the caller learns
    // only the outcome.
    status_request::SendAfterSync(*this, "/add_level_functionality", std::move(fields), nullptr,
                                  std::move(callback));
}

void WebClient::CanBuyCashItem(const std::string& productId, std::function<void(bool mayBuy)> callback) {
    Json fields = Json::object();
    fields["product_id"] = productId;
    // This goes through the plain Send, unlike the two requests above, and alters nothing locally.
    // The callback's flag is the answer itself, so a purchase must wait for it.
    status_request::Send(*this, "/can_buy_cash_item", std::move(fields), nullptr, std::move(callback));
}
