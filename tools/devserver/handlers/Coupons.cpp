// The coupons: "/use_coupon" puts a coupon's reward into the account's mailbox, once per
// account and code; "/check_coupon" tells whether the account has used a code. Codes are
// compared exactly, letter case included. The mission coupon is the build setting the
// client's coupon popup counts for the coupon hard mission, so both always agree.
//
// "/use_coupon" statuses, with the client's text for each:
//   1           used: the reward is in the mailbox ("/get_mail")
//   -100023001  no coupon has this code             (99102455 "not valid")
//   -100023011  this account has used it already     (99102525 "already used")
//   -100023021  the coupon's time is over            (99102526 "expired")
//   -100023013  the coupon is not open yet           (99102527 "cannot be used")
// "/check_coupon" statuses, the same families:
//   -100030011  this account has used the code (the hard-mission button counts it)
//   -100030001  no coupon has this code
//   -100030002  open, and this account has not used it
//   -100030021  the coupon's time is over, not used
//   -100030013  the coupon is not open yet
// A check never answers 1 here: it hands nothing out, so there is no mail to fetch.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Accounts.h"
#include "FeatureRecords.h"
#include "core/BuildSettings.h"
#include "engine/base/Time.h"

namespace devserver {

namespace {

constexpr std::int32_t kItemGem = 3;
constexpr std::int32_t kItemGold = 4;
constexpr std::int64_t kNever = INT64_MAX;
constexpr std::int64_t k2020 = 1577836800;  // 2020-01-01 00:00:00 UTC
constexpr std::int64_t k2099 = 4070908800;  // 2099-01-01 00:00:00 UTC

struct Coupon {
    std::string code;
    std::int32_t itemId = 0;
    std::int64_t count = 0;
    std::int64_t opensAt = 0;      // Unix seconds
    std::int64_t endsAt = kNever;  // the first second it no longer works
};

const std::vector<Coupon>& Catalogue() {
    static const std::vector<Coupon> coupons = [] {
        std::vector<Coupon> list = {
            {"IDLEHERO", kItemGem, 500},
            {"GOLDRUSH", kItemGold, 100000},
            {"OLDNEWS20", kItemGem, 100, 0, k2020},
            {"SOON2099", kItemGem, 100, k2099},
        };
        if (auto mission = BuildSettings::Text("quests.mission_coupon"); mission && !mission->empty())
            list.push_back({*mission, kItemGem, 300});
        return list;
    }();
    return coupons;
}

const Coupon* Find(const std::string& code) {
    for (const Coupon& c : Catalogue())
        if (c.code == code) return &c;
    return nullptr;
}

std::optional<std::string> CodeOf(const Call& call) {
    auto it = call.request.find("coupon_code");
    if (it == call.request.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

nlohmann::json& UsedCodes(Account& a) {
    nlohmann::json& record = FeatureRecord(a, "coupon");
    if (!record.contains("used") || !record["used"].is_array()) record["used"] = nlohmann::json::array();
    return record["used"];
}

bool HasUsed(Account& a, const std::string& code) {
    for (const auto& used : UsedCodes(a))
        if (used.is_string() && used.get<std::string>() == code) return true;
    return false;
}

enum class Window { Open, Ended, NotYet };

Window WindowOf(const Coupon& c) {
    const std::int64_t now = engine::time::NowUnix();
    if (now < c.opensAt) return Window::NotYet;
    if (now >= c.endsAt) return Window::Ended;
    return Window::Open;
}

Reply UseCoupon(Call& call, Account& a) {
    const auto code = CodeOf(call);
    const Coupon* coupon = code ? Find(*code) : nullptr;
    if (!coupon) return StatusReply(-100023001);
    if (HasUsed(a, coupon->code)) return StatusReply(-100023011);
    switch (WindowOf(*coupon)) {
        case Window::Ended:
            return StatusReply(-100023021);
        case Window::NotYet:
            return StatusReply(-100023013);
        case Window::Open:
            break;
    }
    UsedCodes(a).push_back(coupon->code);
    AddMail(call.state, a, "#text=99274150", "#text=99102457", {{coupon->itemId, coupon->count}});
    return StatusReply(1);
}

Reply CheckCoupon(Call& call, Account& a) {
    const auto code = CodeOf(call);
    const Coupon* coupon = code ? Find(*code) : nullptr;
    if (!coupon) return StatusReply(-100030001);
    if (HasUsed(a, coupon->code)) return StatusReply(-100030011);
    switch (WindowOf(*coupon)) {
        case Window::Ended:
            return StatusReply(-100030021);
        case Window::NotYet:
            return StatusReply(-100030013);
        case Window::Open:
            break;
    }
    return StatusReply(-100030002);
}

Registration useCoupon{"/use_coupon", &Authed<&UseCoupon>};
Registration checkCoupon{"/check_coupon", &Authed<&CheckCoupon>};

}  // namespace

}  // namespace devserver
