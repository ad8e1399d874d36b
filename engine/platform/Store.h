#pragma once
// Store purchases. Answers: "store.purchase[.<product>]"; the pre-check
// "store.check[.<product>]" answers yes for success. A failure's message is the store's
// reason ("store.purchase=failure:wait"): wait, no_item, not_initialized, no_more_buy,
// not_valid or failed.
//
// A purchase the store completes is bound to the account id the game handed it and told
// to the game server, as a real store notifies a game server directly: a receipt
// {product_id, transaction_id, account_id, purchased_at}, signed with HMAC-SHA256 under the
// receipt key, is posted to "<game server>/__store_notify" (form fields "receipt" and
// "signature"). The purchase reports Success only when that answers 200 with status 1;
// a refusal, no answer within kNoticeTimeout or no game server reports Failure.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Services.h"

namespace engine::services {

struct Product {
    std::string id;
    std::string priceText;  // localized, e.g. "₩1,200"
};

struct PurchaseResult {
    Outcome outcome = Outcome::Success;
    std::string productId;
    std::string transactionId;  // set on success: 128 random bits in hex, unique across runs
    std::string message;        // the service's reason on failure or cancel
};

// The build setting the receipt key is kept in, read by the application and the server double.
inline constexpr std::string_view kReceiptKeySetting = "store.receipt_key";
inline constexpr std::string_view kStoreNotifyPath = "/__store_notify";
inline constexpr std::chrono::seconds kNoticeTimeout{10};

// HMAC-SHA256 of the receipt text under the key, in hex; empty when the key is empty.
std::string SignReceipt(std::string_view key, std::string_view receipt);
bool IsReceiptSignature(std::string_view signature, std::string_view key, std::string_view receipt);

class Store {
public:
    // Configuration: the products the store knows.
    static void AddProduct(Product product);
    static void RemoveProduct(std::string_view productId);

    // The product record, or none for an unknown id.
    static std::optional<Product> GetProduct(std::string_view productId);
    // Whether the product may be bought now: known, and the check answers success.
    static bool MayPurchase(std::string_view productId);
    // An unknown product fails ("no_item") without asking the configuration.
    static void Purchase(std::string_view productId, std::string_view accountId,
                         std::function<void(const PurchaseResult&)> done);

    // The key receipts are signed with; the application sets it from its settings.
    // A setting, not world state: a world reset keeps it.
    static void SetReceiptKey(std::string key);
    // The game server's address the notices go to (the API address the game logged in to).
    static void SetGameServer(std::string url);
};

}  // namespace engine::services
