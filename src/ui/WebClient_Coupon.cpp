// The coupon requests: "/use_coupon" from the coupon popup and "/check_coupon" from
// the hard-mission button. A used coupon's reward arrives as mail, so both fetch the
// mailbox again on success.
#include <string>

#include "net/ReplyReader.h"
#include "net/RoadUI.h"
#include "net/WebClient.h"
#include "tables/TableManager.h"

namespace {

// The texts of both requests' refusals; the two requests number the same refusal
// 7000 apart ("/use_coupon" -100023xxx, "/check_coupon" -100030xxx).
std::string CouponStatusText(int32_t status, int32_t base) {
    // In 64 bits: a status far from the base must not overflow the difference.
    switch (int64_t{status} - base) {
        case -23:
        case -12:
        case -11:
            return TableManager::GetString(99102525);
        case -22:
        case -13:
            return TableManager::GetString(99102527);
        case -21:
            return TableManager::GetString(99102526);
        case -1:
            return TableManager::GetString(99102455);
        default:
            return WebClient::kErrorCode + std::to_string(status);
    }
}

constexpr int32_t kUseBase = -100023000;
constexpr int32_t kCheckBase = -100030000;

}  // namespace

void WebClient::UseCoupon(std::string couponCode,
                          std::function<void(bool success, const std::string& message)> callback) {
    Json fields = Json::object();
    fields["coupon_code"] = std::move(couponCode);
    AddRequest(
        "/use_coupon", std::move(fields),
        [callback = std::move(callback)](const std::string& body) {
            const int32_t status = ReplyReader::Parse(body, "/use_coupon").Status32();
            if (status == 1) {
                if (WebClient* web = WebClient::Instance()) web->GetMail(nullptr);
                if (callback) callback(true, "");
                return;
            }
            if (callback) callback(false, CouponStatusText(status, kUseBase));
        },
        true, true);
}

void WebClient::CheckCoupon(std::string couponCode, bool isShowMsg,
                            std::function<void(int32_t status)> callback) {
    Json fields = Json::object();
    fields["coupon_code"] = std::move(couponCode);
    AddRequest(
        "/check_coupon", std::move(fields),
        [isShowMsg, callback = std::move(callback)](const std::string& body) {
            const int32_t status = ReplyReader::Parse(body, "/check_coupon").Status32();
            if (status == 1) {
                if (WebClient* web = WebClient::Instance()) web->GetMail(nullptr);
                if (callback) callback(1);
                return;
            }
            if (isShowMsg) RoadUI::ShowMessageBox(CouponStatusText(status, kCheckBase));
            if (callback) callback(status);
        },
        true, true);
}
