/*
 * Takes a real-money purchase from the request to the store through to the player's local records.
 * RequestPurchase raises the touch lock and gives the attempt a number, and the store's callback
 * or the timeout in Update ends it through OnPurchased. Success goes on to ProcessAddItem, which
 * finds the product in the gem table or the package table and records the count, points and flags.
 * The goods themselves are not added here; the mail is fetched again instead. The attempt number
 * in _purchase is what ties request, callback and timeout together, and 0 means idle.
 */
#include "shop/InAppManager.h"

#include "ads/ADManagerWrapper.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/frame/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Store.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/UIManager.h"

namespace svc = engine::services;

namespace {

void Toast(int32_t key) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowSimpleErrorMsg(TableManager::GetString(key));
}

void Box(const std::string& text) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowMessageBox(text);
}

void PlaySound(SoundManager::ESFX sfx) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(sfx);
}

// Linear search by product id. The first matching row wins, and null means this table does not
// sell the product, which callers use to tell gems from packages.
template <class Table>
const typename Table::Values* RowOf(const std::string& productId) {
    for (const auto* row : Table::_list())
        if (row->_product_id == productId) return row;
    return nullptr;
}

// Raises the product's purchase count, or starts it at 1.
void CountPurchase(const std::string& productId) {
    GameData& game = GameData::Instance();
    if (PurchaseInfo* info = game.GetPurchaseInfo(productId))
        ++info->_buyCount;
    else
        game.pPurchaseInfos().push_back(PurchaseInfo{productId, 1});
}

// With no payment event present the points are dropped, not kept for a later one.
void AddPaymentPoints(int32_t points) {
    if (auto payment = GameData::Instance().pEventPayment()) payment->_point += points;
}

void ReloadMail() {
    if (WebClient* client = WebClient::Instance()) client->GetMail(nullptr);
}

// Falls back to plain, ungrouped digits when formatting fails, so a price is shown either way.
std::string PriceText(int32_t price) {
    auto text = engine::text::Format("{0:N0}", static_cast<int64_t>(price));
    return "₩" + (text ? *text : std::to_string(price));
}

}  // namespace

// The scene search comes before creation so that an instance already placed in a scene but not yet
// registered is used, and no second one with its own _purchase state is made.
InAppManager* InAppManager::Instance() {
    if (InAppManager* live = Singleton<InAppManager>::Instance()) return live;
    for (auto* root : engine::scene::RootObjects())
        if (auto* found = root->GetComponentInChildren<InAppManager>()) return found;
    auto* object = engine::SceneObject::Create("_InAppManager");
    object->DontDestroyOnLoad();
    return object->AddComponent<InAppManager>();
}

// Rows with an empty product id are skipped, since the store would have nothing to sell them
// under.
void InAppManager::FillCatalogue() {
    for (const auto* row : _129_market_shop_Cash_AOS::_list())
        if (!row->_product_id.empty()) svc::Store::AddProduct({row->_product_id, PriceText(row->_price)});
    for (const auto* row : _129_market_shop_Package_AOS::_list())
        if (!row->_product_id.empty()) svc::Store::AddProduct({row->_product_id, PriceText(row->_price)});
}

// Success and cancel are decided by the outcome alone; the message text is read just for the
// remaining outcomes and must match exactly. A cancel or an unknown message becomes Failed, so a
// new store message shows the general failure text until it is added here.
InAppManager::PurchasedResult InAppManager::ResultOf(const svc::PurchaseResult& result) {
    if (result.outcome == svc::Outcome::Success) return PurchasedResult::Success;
    if (result.outcome == svc::Outcome::Cancel) return PurchasedResult::Failed;
    const std::string& why = result.message;
    if (why == "wait") return PurchasedResult::Wait;
    if (why == "no_item") return PurchasedResult::NoItem;
    if (why == "not_initialized") return PurchasedResult::NotInitialized;
    if (why == "no_more_buy") return PurchasedResult::NoMoreBuy;
    if (why == "not_valid") return PurchasedResult::Failed_Not_Valid;
    return PurchasedResult::Failed;
}

// Returns before any lock or attempt number is set when purchases are switched off, so nothing
// needs undoing on that path.
void InAppManager::RequestPurchase(const std::string& productId) {
    if (!GlobalData::Instance().IsUse("use_inapp")) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowSimpleErrorMsg(kTextPurchasesOff);
        return;
    }
    // Logged on the request, before the outcome is known, and for gem products alone; a package
    // has no row in this table.
    if (const auto* row = RowOf<_129_market_shop_Cash_AOS>(productId))
        svc::Analytics::LogEvent("add_to_cart", {{"quantity", int64_t{1}},
                                                 {"item_id", productId},
                                                 {"item_name", productId},
                                                 {"item_category", "in-app"},
                                                 {"price", std::to_string(row->_price)}});
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::TouchLock);
    // Numbers start at 1, which leaves 0 free for "none". Both _purchase and _lockedFor are set
    // before the store is called, so even a callback made during that call finds its own attempt.
    const int64_t purchase = ++_lastPurchase;
    _purchase = purchase;
    _lockedFor = 0;
    // The store notifies the game server this client logged in to, for this player.
    if (WebClient* client = WebClient::Instance()) svc::Store::SetGameServer(client->pApiUrl());
    // The callback may come after this object is gone, so it holds a Ref and checks it. It also
    // keeps its own copy of productId, because the caller's string may no longer exist by then.
    engine::Ref<InAppManager> self(this);
    svc::Store::Purchase(productId, std::to_string(GameData::Instance().GetPlayerID()),
                         [self, purchase, productId](const svc::PurchaseResult& result) {
                             InAppManager* manager = self.Get();
                             // A purchase given up after the lock's time reports nothing more.
                             if (!manager || manager->_purchase != purchase) return;
                             manager->OnPurchased(productId, ResultOf(result));
                         });
}

void InAppManager::Update() {
    if (_purchase == 0) return;
    // Unscaled time keeps the limit running while the game is paused or slowed.
    _lockedFor += engine::Time::unscaledDeltaTime();
    if (_lockedFor < kMostLockSeconds) return;
    engine::log::Warning("InAppManager: the store did not report within " +
                         std::to_string(static_cast<int>(kMostLockSeconds)) + " s; taken as failed");
    // The failure path does not read the product id, so an empty one is enough. OnPurchased clears
    // _purchase, which stops this timer and makes a later callback for the same attempt return
    // early.
    OnPurchased({}, PurchasedResult::Failed);
}

// The single end of an attempt. The state is cleared and the lock hidden before the result is
// handled, so every result, including failure, gives the screen back to the player.
void InAppManager::OnPurchased(const std::string& productId, PurchasedResult result) {
    _purchase = 0;
    if (UIManager* ui = UIManager::Instance()) ui->HidePanel(EUIPanelType::TouchLock);
    switch (result) {
        case PurchasedResult::Success:
            PlaySound(SoundManager::ESFX::Content_Success);
            ProcessAddItem(productId);
            return;
        case PurchasedResult::Wait:
            return Toast(kTextWait);
        case PurchasedResult::NoItem:
            return Toast(kTextNoItem);
        case PurchasedResult::NotInitialized:
            return Toast(kTextNotInitialized);
        case PurchasedResult::NoMoreBuy:
            return Toast(kTextNoMoreBuy);
        // Failed and Failed_Not_Valid share this message.
        default:
            return Box(TableManager::GetString(kTextFailed));
    }
}

// The gem table is tried first, so an id present in both tables is handled as gems. An id in
// neither changes nothing.
void InAppManager::ProcessAddItem(const std::string& productId) {
    if (const auto* cash = RowOf<_129_market_shop_Cash_AOS>(productId)) return ProcessCashItem_AOS(*cash);
    if (const auto* package = RowOf<_129_market_shop_Package_AOS>(productId))
        return ProcessPackageItem_AOS(*package);
}

// A row that does not sell gems stops at the message, with no count, points or broadcast.
// Otherwise the broadcast comes after the count and points, so listeners that read them see the
// new values.
void InAppManager::ProcessCashItem_AOS(const _129_market_shop_Cash_AOS::Values& row) {
    if (row._count_type != Table_Enums::EItemType::Gem) return Box("unknown count type");
    ReloadMail();
    CountPurchase(row._product_id);
    AddPaymentPoints(row._point);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnCompletePurchase());
    Box(TableManager::GetString(kTextPurchased));
}

void InAppManager::ProcessPackageItem_AOS(const _129_market_shop_Package_AOS::Values& row) {
    ProcessPackageItem(row._product_id);
    Box(TableManager::GetString(row._product_id == "bm_noads" ? kTextNoAds : kTextPurchased));
}

// Works from the trimmed id, so spaces around it do not stop the comparisons below from matching.
// The fan flag is set for any package, whichever branch follows.
void InAppManager::ProcessPackageItem(const std::string& productIdAsGiven) {
    const std::string productId = engine::text::Trim(productIdAsGiven);
    GameData& game = GameData::Instance();
    game.SetIsFan(true);
    // Seven and thirty days in seconds. Each pension adds its span to the stored value, so
    // purchases stack: buying pension_1 twice adds 1,209,600.
    constexpr double kWeek = 604800, kMonth = 2592000;
    if (productId == "pension_1")
        game.pPension_pakage18(game.pPension_pakage18() + kWeek);
    else if (productId == "pension_2")
        game.pPension_pakage19(game.pPension_pakage19() + kMonth);
    else if (productId == "pension_3")
        game.pPension_pakage20(game.pPension_pakage20() + kMonth);
    else if (productId == "pension_4")
        game.pPension_pakage39(game.pPension_pakage39() + kWeek);
    else if (productId == "pension_5")
        game.pPension_pakage40(game.pPension_pakage40() + kWeek);
    else if (productId == "pension_ob_1")
        game.pPension_pakage69(game.pPension_pakage69() + kMonth);
    else if (productId == "pension_ob_2")
        game.pPension_pakage70(game.pPension_pakage70() + kMonth);
    else if (productId == "bm_noads" || productId == "bm_noadss") {
        game.SetIsNoads(true);
        // Hides a banner already on screen; the flag on its own would not take it down here.
        if (ADManagerWrapper::Instance()) ADManagerWrapper::ShowBanner(false);
    }
    // Done before the row lookup, so a product without a package row is still counted and its mail
    // fetched. Points and the broadcast need the row.
    CountPurchase(productId);
    ReloadMail();
    const auto* row = RowOf<_129_market_shop_Package_AOS>(productId);
    if (!row) return;
    AddPaymentPoints(row->_point);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnCompletePurchase());
}
