#pragma once
// Store purchases. Answers: "store.purchase[.<product>]"; the pre-check
// "store.check[.<product>]" answers yes for success.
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
    std::string transactionId;  // set on success
    std::string message;        // the service's text on failure or cancel
};

class Store {
public:
    // Configuration: the products the store knows.
    static void AddProduct(Product product);
    static void RemoveProduct(std::string_view productId);

    // The product record, or none for an unknown id.
    static std::optional<Product> GetProduct(std::string_view productId);
    // Whether the product may be bought now: known, and the check answers success.
    static bool MayPurchase(std::string_view productId);
    // An unknown product fails without asking the configuration.
    static void Purchase(std::string_view productId, std::function<void(const PurchaseResult&)> done);
};

}  // namespace engine::services
