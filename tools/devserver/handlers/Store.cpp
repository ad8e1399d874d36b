// Store purchases, as a game server learns of them from the store:
//   "/__store_notify" (plain form: receipt, signature): the store's signed receipt
//   {product_id, transaction_id, account_id, purchased_at}. Checked against the receipt
//   key, the account, the transaction ledger (each transaction once), the product tables
//   and the purchase rules; then credited once: the goods by mail (a package's daily goods
//   one mail a server day), the purchase count, pensions, no-ads, the paying flag and
//   payment-event points. A refusal credits nothing.
//   "/get_shop_limited" {os_type}: the sale windows of limited packages.
//   "/can_buy_cash_item" {product_id}: whether the notice would credit the product now,
//   by the same checks in the same order: -129001001 no Cash row nor Package row on sale
//   (the free package is no store product), -129001002 `_max_buy_count` reached (within
//   the server day, week or month of `_d_limited`, `_w_limited`, `_m_limited`),
//   -129001003 the account level below `_buy_condition_lv`, -129001004 a limited row's
//   window not open (or a promotion row, of no shop tab, outside a running promotion),
//   -129001005 its pension runs, -129001006 no-ads owned.
//   "/buy_shop_free_pakage_1": the free package, within its row's `_max_buy_count` per
//   server day: two hours more of the five boosts of the weapon model, counted in "inapp".
// "/get_player" also carries "tb_shop_promotion" [{product_id, passed_time, remain_time,
// begin, end}]: the account's promotion windows that have not ended, those still to begin
// with a negative passed_time; begin and end as "yyyy-MM-dd HH:mm:ss" in UTC. A promotion
// is bought as its package row, through the store notice.
// Controls:
//   shop_limited  product_id=... begin=unix end=unix (off=1 removes the account's windows)
//   shop_promotion  product=an Android package product begin=unix end=unix; the same product
//                   again replaces its window (off=1 removes every promotion)
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "MailGrants.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "WeaponRequest.h"
#include "core/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Time.h"
#include "engine/platform/Store.h"

namespace devserver {

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kWeek = 7 * kDay;
constexpr std::int64_t kMonth = 30 * kDay;
constexpr std::size_t kMailItems = 5;
constexpr std::int64_t kRefused = -113102001;
constexpr std::int64_t kNotOnSale = -129001001, kLimitReached = -129001002, kLevelTooLow = -129001003,
                       kWindowClosed = -129001004, kPensionRuns = -129001005, kNoAdsOwned = -129001006;
constexpr const char* kFreePackage = "package_free_1";
constexpr double kFreePackageSeconds = 7200;
constexpr const char* kCash = "_129_market_shop_Cash_AOS";
constexpr const char* kPackage = "_129_market_shop_Package_AOS";

// The pension packages: product id, package row key, seconds one purchase adds.
struct Pension {
    const char* productId;
    std::int64_t key;
    std::int64_t seconds;
};
constexpr Pension kPensions[] = {{"pension_1", 18, kWeek},    {"pension_2", 19, kMonth},
                                 {"pension_3", 20, kMonth},   {"pension_4", 39, kWeek},
                                 {"pension_5", 40, kWeek},    {"pension_ob_1", 69, kMonth},
                                 {"pension_ob_2", 70, kMonth}};

bool IsNoAds(const std::string& id) {
    return id == "bm_noads" || id == "bm_noadss";
}

std::int64_t Now(State& state) {
    return ServerDay(state) * kDay + (kDay - RemainOfServerDay(state));
}

nlohmann::json& Record(Account& a) {
    nlohmann::json& r = FeatureRecord(a, "store");
    for (const char* list : {"transactions", "dailies", "limited"})
        if (!r.contains(list) || !r[list].is_array()) r[list] = nlohmann::json::array();
    for (const char* map : {"inapp", "pension", "periods"})
        if (!r.contains(map) || !r[map].is_object()) r[map] = nlohmann::json::object();
    return r;
}

const nlohmann::json* RowOf(const char* table, const std::string& productId) {
    for (const auto& row : tables::Rows(table))
        if (row.is_object() && row.value("_product_id", std::string()) == productId) return &row;
    return nullptr;
}

std::int64_t Col(const nlohmann::json& row, const char* column) {
    return tables::Int(row, column).value_or(0);
}

// Entry i of an array column; a shorter array reads 0.
std::int64_t At(const nlohmann::json& row, const char* column, std::size_t i) {
    auto it = row.find(column);
    if (it == row.end() || !it->is_array() || i >= it->size() || !(*it)[i].is_number_integer()) return 0;
    return (*it)[i].get<std::int64_t>();
}

std::size_t Size(const nlohmann::json& row, const char* column) {
    auto it = row.find(column);
    return it != row.end() && it->is_array() ? it->size() : 0;
}

// Mails the goods, five to a mail.
void MailGoods(State& state, Account& a, const std::string& title, const MailItems& goods) {
    for (std::size_t i = 0; i < goods.size(); i += kMailItems) {
        const MailItems part(
            goods.begin() + static_cast<std::ptrdiff_t>(i),
            goods.begin() + static_cast<std::ptrdiff_t>(std::min(goods.size(), i + kMailItems)));
        AddMail(state, a, title, "", part);
    }
}

// A package's goods merged by type in first-occurrence order; ability (53) and skin (56)
// items keep their keys apart.
MailItems PackageGoods(const nlohmann::json& row) {
    MailItems goods;
    for (std::size_t i = 0; i < Size(row, "_goods_type"); ++i) {
        const auto type = static_cast<std::int32_t>(At(row, "_goods_type", i));
        if (type <= 0 || type > 66) continue;
        const std::int64_t count = At(row, "_goods_count", i);
        auto same = std::find_if(goods.begin(), goods.end(), [&](const auto& g) { return g.first == type; });
        if (same == goods.end() || type == 53 || type == 56)
            goods.emplace_back(type, count);
        else
            same->second += count;
    }
    return goods;
}

std::int64_t PensionRemain(State& state, nlohmann::json& rec, std::int64_t key) {
    const std::int64_t end = rec["pension"].value(std::to_string(key), std::int64_t{0});
    return std::max<std::int64_t>(0, end - Now(state));
}

const Pension* PensionOf(const std::string& productId) {
    for (const auto& p : kPensions)
        if (productId == p.productId) return &p;
    return nullptr;
}

bool LimitedOpen(State& state, nlohmann::json& rec, const std::string& productId) {
    const std::int64_t now = Now(state);
    for (const auto& w : rec["limited"])
        if (w.value("product_id", std::string()) == productId && w.value("begin", std::int64_t{0}) <= now &&
            now < w.value("end", std::int64_t{0}))
            return true;
    return false;
}

// The period a row's limit counts in (server days, weeks of 7, months of 30); none
// for a limit over the account's life.
std::optional<std::int64_t> PeriodOf(State& state, const nlohmann::json& row) {
    const std::int64_t day = ServerDay(state);
    if (Col(row, "_d_limited") == 1) return day;
    if (Col(row, "_w_limited") == 1) return day / 7;
    if (Col(row, "_m_limited") == 1) return day / 30;
    return std::nullopt;
}

// Purchases that count against the row's limit now.
std::int64_t BoughtNow(State& state, nlohmann::json& rec, const nlohmann::json& row) {
    const std::string id = row.value("_product_id", std::string());
    const auto period = PeriodOf(state, row);
    if (!period) return rec["inapp"].value(id, std::int64_t{0});
    const nlohmann::json& p = rec["periods"].value(id, nlohmann::json::object());
    return p.value("at", std::int64_t{-1}) == *period ? p.value("count", std::int64_t{0}) : 0;
}

void CountBought(State& state, nlohmann::json& rec, const nlohmann::json& row) {
    const std::string id = row.value("_product_id", std::string());
    rec["inapp"][id] = rec["inapp"].value(id, std::int64_t{0}) + 1;
    if (const auto period = PeriodOf(state, row))
        rec["periods"][id] = {{"at", *period}, {"count", BoughtNow(state, rec, row) + 1}};
}

struct Refusal {
    std::int64_t status;
    std::string why;
};

// A package row of no shop tab sells only while one of the account's promotions of it runs.
bool PromotionOpen(State& state, nlohmann::json& rec, const std::string& id) {
    const std::int64_t now = Now(state);
    if (!rec.contains("promotions") || !rec["promotions"].is_array()) return false;
    for (const auto& p : rec["promotions"])
        if (p.value("product_id", std::string()) == id && p.value("begin", std::int64_t{0}) <= now &&
            now <= p.value("end", std::int64_t{0}))
            return true;
    return false;
}

// Why the account may not buy the product now; none when it may.
std::optional<Refusal> PurchaseRefusal(State& state, Account& a, const nlohmann::json& row, bool package) {
    nlohmann::json& rec = Record(a);
    const std::string id = row.value("_product_id", std::string());
    const std::int64_t bought = BoughtNow(state, rec, row);
    const std::int64_t most = Col(row, "_max_buy_count");
    if (most >= 1 && bought >= most)
        return Refusal{kLimitReached, "bought " + std::to_string(bought) + " of " + std::to_string(most)};
    // The account level grows with the best stage.
    const std::int64_t level = Col(row, "_buy_condition_lv");
    if (level > 0 && WeaponModel::AccountLevelAt(WeaponModel::Of(state, a).stageBest()) < level)
        return Refusal{kLevelTooLow, "needs account level " + std::to_string(level)};
    if (!package) return std::nullopt;
    if (Col(row, "_limited") == 1 && !LimitedOpen(state, rec, id))
        return Refusal{kWindowClosed, "its sale window is not open"};
    if (Col(row, "_tab") == 0 && !PromotionOpen(state, rec, id))
        return Refusal{kWindowClosed, "no running promotion sells it"};
    if (const Pension* p = PensionOf(id); p && PensionRemain(state, rec, p->key) > 0)
        return Refusal{kPensionRuns, "its pension still runs"};
    if (IsNoAds(id) && rec.value("no_ads", false)) return Refusal{kNoAdsOwned, "no-ads is owned already"};
    return std::nullopt;
}

// The store product's row: a Cash row, or a Package row on sale; the free package is none.
struct Product {
    const nlohmann::json* row = nullptr;
    bool package = false;
};
std::optional<Product> ProductOf(const std::string& id) {
    if (const nlohmann::json* cash = RowOf(kCash, id)) return Product{cash, false};
    const nlohmann::json* package = RowOf(kPackage, id);
    if (!package || Col(*package, "_use") != 1 || id == kFreePackage) return std::nullopt;
    return Product{package, true};
}

// What the notice and the can-buy check both decide.
std::optional<Refusal> StoreRefusal(State& state, Account& a, const std::string& id) {
    const auto product = ProductOf(id);
    if (!product) return Refusal{kNotOnSale, "no product " + id + " is on sale"};
    return PurchaseRefusal(state, a, *product->row, product->package);
}

void Credit(State& state, Account& a, const nlohmann::json& row, bool package) {
    nlohmann::json& rec = Record(a);
    const std::string id = row.value("_product_id", std::string());
    const std::string title = "#text=" + std::to_string(Col(row, "_name"));
    const std::int64_t bought = rec["inapp"].value(id, std::int64_t{0});
    if (!package) {
        // The descriptions promise double gems on the first purchase of a doubled row.
        const std::int64_t times = bought == 0 && Col(row, "_is_double") == 1 ? 2 : 1;
        MailGoods(state, a, title,
                  {{static_cast<std::int32_t>(Col(row, "_count_type")), Col(row, "_count") * times}});
    } else {
        MailGoods(state, a, title, PackageGoods(row));
        const std::int64_t today = ServerDay(state);
        for (std::size_t j = 0; j < Size(row, "_daily_type"); ++j) {
            const std::int64_t type = At(row, "_daily_type", j), days = At(row, "_daily_days", j);
            if (type <= 0 || type > 66 || days <= 0) continue;
            rec["dailies"].push_back({{"title", title},
                                      {"type", type},
                                      {"count", At(row, "_daily_count", j)},
                                      {"left", days},
                                      {"next_day", today}});
        }
        if (const Pension* p = PensionOf(id))
            rec["pension"][std::to_string(p->key)] =
                Now(state) + PensionRemain(state, rec, p->key) + p->seconds;
        if (IsNoAds(id)) rec["no_ads"] = true;
        rec["fan"] = true;
    }
    CountBought(state, rec, row);
    AddPaymentPoints(state, a, Col(row, "_point"));
    DeliverStoreDailies(state, a);
}

std::optional<std::int64_t> Whole(const nlohmann::json& v) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (!v.is_string()) return std::nullopt;
    const std::string& s = v.get_ref<const std::string&>();
    std::int64_t out = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return out;
}

Reply Refuse(const std::string& why, std::int64_t status = kRefused) {
    engine::log::Warning("/__store_notify refused: " + why);
    Reply r = StatusReply(status);
    r.body["error"] = why;
    return r;
}

Reply StoreNotify(Call& call) {
    static const std::string key = BuildSettings::Text(engine::services::kReceiptKeySetting).value_or("");
    const std::string* receipt = engine::net::FindField(call.form, "receipt");
    const std::string* signature = engine::net::FindField(call.form, "signature");
    if (call.method != "POST" || !receipt || !signature)
        return Refuse("needs a posted receipt and signature");
    if (!engine::services::IsReceiptSignature(*signature, key, *receipt)) return Refuse("bad signature");
    const auto fields = nlohmann::json::parse(*receipt, nullptr, false);
    if (!fields.is_object()) return Refuse("the receipt is no JSON object");
    const auto product = fields.find("product_id"), transaction = fields.find("transaction_id");
    const auto account = fields.find("account_id");
    if (product == fields.end() || !product->is_string() || transaction == fields.end() ||
        !transaction->is_string() || transaction->get_ref<const std::string&>().empty() ||
        account == fields.end())
        return Refuse("the receipt lacks product_id, transaction_id or account_id");
    const auto playerId = Whole(*account);
    Account* a = playerId ? Accounts::Of(call.state).ById(*playerId) : nullptr;
    if (!a) return Refuse("no such account");
    const std::string id = engine::text::Trim(product->get<std::string>());
    // The free package has no store product.
    if (id.empty()) return Refuse("the receipt names no product");
    nlohmann::json& rec = Record(*a);
    for (const auto& t : rec["transactions"])
        if (t == *transaction)
            return Refuse("transaction " + transaction->get<std::string>() + " was credited");
    if (auto refused = StoreRefusal(call.state, *a, id)) return Refuse(refused->why, refused->status);
    const Product bought = *ProductOf(id);
    rec["transactions"].push_back(*transaction);
    Credit(call.state, *a, *bought.row, bought.package);
    return StatusReply(1);
}

Reply CanBuyCashItem(Call& call, Account& a) {
    const auto id = call.request.find("product_id");
    if (id == call.request.end() || !id->is_string()) return StatusReply(-2);
    if (auto refused = StoreRefusal(call.state, a, engine::text::Trim(id->get<std::string>()))) {
        Reply r = StatusReply(refused->status);
        r.body["error"] = refused->why;
        return r;
    }
    return StatusReply(1);
}

Reply BuyShopFreePakage_1(Call& call, Account& a) {
    const nlohmann::json* row = RowOf(kPackage, kFreePackage);
    if (!row || Col(*row, "_use") != 1)
        return ModelAnswer(WeaponModel::Refusal{kNotOnSale, "no free package"});
    nlohmann::json& rec = Record(a);
    return OnModelAndRecord(
        call, a, rec,
        [&](WeaponModel& m, nlohmann::json& copy, Json&) -> std::optional<WeaponModel::Refusal> {
            const std::int64_t most = Col(*row, "_max_buy_count");
            if (const std::int64_t bought = BoughtNow(call.state, copy, *row); most >= 1 && bought >= most)
                return WeaponModel::Refusal{kLimitReached, "claimed " + std::to_string(bought) + " of " +
                                                               std::to_string(most) + " this period"};
            for (const auto& boost : WeaponModel::BoostNames())
                if (engine::Status st = m.GrantBoost(boost, kFreePackageSeconds); !st)
                    return WeaponModel::Refusal{kLimitReached, st.error()};
            CountBought(call.state, copy, *row);
            return std::nullopt;
        });
}

Json LimitedList(State& state, Account& a) {
    const std::int64_t now = Now(state);
    Json list = Json::array();
    for (const auto& w : Record(a)["limited"]) {
        const std::int64_t end = w.value("end", std::int64_t{0});
        if (end <= now) continue;
        list.push_back({{"product_id", w.value("product_id", std::string())},
                        {"begin_time", w.value("begin", std::int64_t{0}) - now},
                        {"remain_time", end - now}});
    }
    return list;
}

Reply GetShopLimited(Call& call, Account& a) {
    const auto os = call.request.find("os_type");
    if (os == call.request.end() || !os->is_number_integer()) return StatusReply(-1);
    Json body = Json::object();
    body["status"] = 1;
    body["pakage_limited"] = LimitedList(call.state, a);
    return Reply::Ok(std::move(body));
}

Reply ShopLimitedControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    nlohmann::json& rec = Record(*a);
    if (ControlFlag(form, "off").value_or(false)) {
        rec["limited"] = nlohmann::json::array();
        return StatusReply(1);
    }
    const std::string* product = engine::net::FindField(form, "product_id");
    const std::int64_t now = Now(state);
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max() / 4;
    const auto begin = ControlWhole(form, "begin", now - 3600, 0, kMost);
    const auto end = ControlWhole(form, "end", now + kDay, 0, kMost);
    if (!product || product->empty() || !begin || !end || *end < *begin)
        return Reply::Error(400,
                            "shop_limited: needs \"product_id\" and \"begin\" <= \"end\" (unix seconds)");
    rec["limited"].push_back({{"product_id", *product}, {"begin", *begin}, {"end", *end}});
    return StatusReply(1);
}

Json PromotionList(State& state, Account& a) {
    const std::int64_t now = Now(state);
    const auto text = [](std::int64_t unix) {
        return engine::time::ToDateTimeText(engine::time::ToUtc(unix));
    };
    Json list = Json::array();
    for (const auto& p : Record(a)["promotions"]) {
        const std::int64_t begin = p.value("begin", std::int64_t{0}), end = p.value("end", std::int64_t{0});
        if (end < now) continue;
        list.push_back({{"product_id", p.value("product_id", std::string())},
                        {"passed_time", now - begin},
                        {"remain_time", end - now},
                        {"begin", text(begin)},
                        {"end", text(end)}});
    }
    return list;
}

Reply ShopPromotionControl(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    nlohmann::json& rec = Record(*a);
    if (!rec.contains("promotions") || !rec["promotions"].is_array())
        rec["promotions"] = nlohmann::json::array();
    if (ControlFlag(form, "off").value_or(false)) {
        rec["promotions"] = nlohmann::json::array();
        return StatusReply(1);
    }
    const std::string* product = engine::net::FindField(form, "product");
    const std::int64_t now = Now(state);
    // Years either way, kept where the date texts and the client's clock still read them.
    constexpr std::int64_t kMost = 253402300799;  // 9999-12-31 23:59:59
    const auto begin = ControlWhole(form, "begin", now - 3600, 0, kMost);
    const auto end = ControlWhole(form, "end", now + kDay, 0, kMost);
    if (!product || !begin || !end || *end < *begin)
        return Reply::Error(400, "shop_promotion: needs \"product\" and \"begin\" <= \"end\" (unix seconds)");
    if (!RowOf(kPackage, *product))
        return Reply::Error(400, "shop_promotion: no Android package row sells \"" + *product + "\"");
    auto& list = rec["promotions"].get_ref<nlohmann::json::array_t&>();
    std::erase_if(list,
                  [&](const nlohmann::json& p) { return p.value("product_id", std::string()) == *product; });
    list.push_back({{"product_id", *product}, {"begin", *begin}, {"end", *end}});
    return StatusReply(1);
}

Registration storeNotify{Registration::Plain{}, std::string(engine::services::kStoreNotifyPath),
                         &StoreNotify};
Registration getShopLimited{"/get_shop_limited", &Authed<&GetShopLimited>};
Registration canBuyCashItem{"/can_buy_cash_item", &Authed<&CanBuyCashItem>};
Registration buyShopFreePakage{"/buy_shop_free_pakage_1", &Authed<&BuyShopFreePakage_1>};
ControlAction shopLimited{"shop_limited", &ShopLimitedControl};
ControlAction shopPromotion{"shop_promotion", &ShopPromotionControl};

}  // namespace

void DeliverStoreDailies(State& state, Account& account) {
    nlohmann::json& rec = Record(account);
    const std::int64_t today = ServerDay(state);
    for (auto& d : rec["dailies"]) {
        while (d.value("left", std::int64_t{0}) > 0 && d.value("next_day", std::int64_t{0}) <= today) {
            AddMail(state, account, d.value("title", std::string()), "",
                    {{static_cast<std::int32_t>(d.value("type", std::int64_t{0})),
                      d.value("count", std::int64_t{0})}});
            d["left"] = d["left"].get<std::int64_t>() - 1;
            d["next_day"] = d["next_day"].get<std::int64_t>() + 1;
        }
    }
    std::erase_if(rec["dailies"].get_ref<nlohmann::json::array_t&>(),
                  [](const nlohmann::json& d) { return d.value("left", std::int64_t{0}) <= 0; });
}

void AddStoreState(State& state, Account& account, Json& body) {
    nlohmann::json& rec = Record(account);
    Json inapp = Json::array();
    // A row limited per period counts what this period bought, as the client's resets do.
    for (auto it = rec["inapp"].begin(); it != rec["inapp"].end(); ++it) {
        const nlohmann::json* row = RowOf(kPackage, it.key());
        if (!row) row = RowOf(kCash, it.key());
        const bool periodic = row && PeriodOf(state, *row).has_value();
        inapp.push_back(
            {{"product_id", it.key()},
             {"buy_count", periodic ? BoughtNow(state, rec, *row) : it.value().get<std::int64_t>()}});
    }
    body["inapp"] = std::move(inapp);
    Json pension = Json::object();
    for (const auto& p : kPensions)
        pension["remain_pakage_" + std::to_string(p.key)] = PensionRemain(state, rec, p.key);
    body["pension"] = std::move(pension);
    body["pakage_limited"] = LimitedList(state, account);
    body["tb_shop_promotion"] = PromotionList(state, account);
    if (body.contains("player")) body["player"]["is_fan"] = rec.value("fan", false);
    if (body.contains("player_etc")) body["player_etc"]["is_no_ads"] = rec.value("no_ads", false);
}

}  // namespace devserver
