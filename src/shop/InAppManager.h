#pragma once
// The purchase entry: every real-money sale (gem products, packages) goes through
// RequestPurchase. The store binds the purchase to the player id and tells the game server
// itself; the goods come by mail. On success this grants only what the client keeps for the
// product (pensions, flags, the purchase count, payment-event points) and says so.
#include <cstdint>
#include <string>

#include "core/Singleton.h"
#include "tables/_129_market_shop_Cash_AOS.h"
#include "tables/_129_market_shop_Package_AOS.h"

namespace engine::services {
struct PurchaseResult;
}

class InAppManager : public Singleton<InAppManager> {
public:
    enum class PurchasedResult : int32_t {
        NoMoreBuy = -2,
        Failed = -1,
        Failed_Not_Valid = 0,
        Success = 1,
        Wait = 2,
        NotInitialized = 3,
        NoItem = 4,
    };
    static constexpr int32_t kTextWait = 99101958;
    static constexpr int32_t kTextNoItem = 99101959;
    static constexpr int32_t kTextNotInitialized = 99101960;
    static constexpr int32_t kTextNoMoreBuy = 99101961;
    static constexpr int32_t kTextFailed = 99101962;
    static constexpr int32_t kTextNoAds = 99101963;
    static constexpr int32_t kTextPurchased = 99102363;
    // The system's own text, in every language.
    static constexpr const char* kTextPurchasesOff = "베타 테스트중에는 이용할 수 없습니다.";
    // A store that never reports would keep the touch lock up for ever.
    static constexpr double kMostLockSeconds = 120.0;

    // The live instance; made on an object kept across scenes when there is none.
    static InAppManager* Instance();

    void RequestPurchase(const std::string& productId);
    void ProcessAddItem(const std::string& productId);
    void ProcessCashItem_AOS(const _129_market_shop_Cash_AOS::Values& row);
    void ProcessPackageItem_AOS(const _129_market_shop_Package_AOS::Values& row);
    void ProcessPackageItem(const std::string& productId);

    // The store's outcome as the purchase entry tells it apart.
    static PurchasedResult ResultOf(const engine::services::PurchaseResult& result);
    // The store's catalogue: every Android gem and package row, priced from `_price`.
    static void FillCatalogue();
    bool IsPurchasing() const { return _purchase != 0; }

protected:
    void Update() override;

private:
    void OnPurchased(const std::string& productId, PurchasedResult result);

    int64_t _purchase = 0;  // the purchase in progress; 0 when none
    int64_t _lastPurchase = 0;
    double _lockedFor = 0;
};
