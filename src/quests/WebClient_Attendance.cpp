// The attendance claims: ticket rewards arrive by mail, others are granted here.
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "quests/Attendance.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_ItemTaken.h"

namespace {

using EItemType = Table_Enums::EItemType;
constexpr int32_t kTextSentToMail = 99102524;
constexpr int32_t kTextReceived = 99101691;
// Claiming the row with this key or a higher one ends the daily cycle and sets its counters back
// to zero.
constexpr int32_t kDailyCycleEnd = 24;
constexpr int32_t kComboCycleEnd = 5;

// Types 33 to 39, 48 and 50 go by mail. Type 40 or 49 falls outside and is granted on the client.
bool IsMailed(int32_t type) {
    return (type >= 33 && type <= 39) || type == 48 || type == 50;
}

void ShowSentToMail() {
    if (UIManager* ui = UIManager::Instance()) ui->ShowMessageBox(TableManager::GetString(kTextSentToMail));
    // The mail is requested at once, so the reward just announced need not wait for a later fetch.
    if (WebClient* web = WebClient::Instance()) web->GetMail(nullptr);
}

// The reward of a claimed row: mailed, or granted with the received-items popup.
void Deliver(int32_t type, int64_t count) {
    if (IsMailed(type)) {
        ShowSentToMail();
        return;
    }
    const auto item = static_cast<EItemType>(type);
    // The server paid it too (gold included), so both sides agree.
    GameData::Instance().TakeGrantedReward(item, count);
    // The grant is already made here, so a missing UI manager or a panel of another class costs
    // only the popup, not the reward.
    if (UIManager* ui = UIManager::Instance())
        if (auto* popup = dynamic_cast<UIPanel_ItemTaken*>(ui->ShowPanel(EUIPanelType::ItemTaken))) {
            popup->Init(TableManager::GetString(kTextReceived), "");
            popup->AddItem(item, count);
        }
}

// Sends one claim by row key. A status other than 1 shows its code and changes no attendance
// state.
void Claim(WebClient& web, const char* path, int32_t dataKey, std::function<void()> onAccepted,
           std::function<void(bool)> callback) {
    WebClient::Json fields = WebClient::Json::object();
    fields["data_key"] = dataKey;
    web.AddRequest(
        path, std::move(fields),
        [path, onAccepted = std::move(onAccepted), callback = std::move(callback)](const std::string& body) {
            // The path is held as a bare pointer until the reply comes, which works because the
            // callers pass string literals. A path built at run time would need a string copy.
            const int32_t status = ReplyReader::Parse(body, path).Status32();
            if (status != 1) {
                WebClient::ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            // Runs before the callback, so the caller already sees the new counters. Unlike the
            // callback it is not tested for being empty, so it must be set.
            onAccepted();
            if (callback) callback(true);
        },
        true, true);
}

}  // namespace

void WebClient::TakeAttendanceDaily(const _133_Attendance_DayAttendance::Values& row,
                                    std::function<void(bool ok)> callback) {
    // The values are copied out because the reply arrives after this call has returned, when the
    // row reference may no longer be valid.
    const int32_t key = row._key, type = row._reward, count = row._reward_count;
    Claim(
        *this, "/take_attendance_daily", key,
        [key, type, count] {
            Deliver(type, count);
            Attendance& a = GameData::Instance().pAttendance();
            // Key 23 adds one to _dayReward. Key 24 closes the cycle and clears both the day count
            // and the reward count.
            if (key >= kDailyCycleEnd) {
                a._dayCount = 0;
                a._dayReward = 0;
            } else {
                a._dayReward += 1;
            }
        },
        std::move(callback));
}

void WebClient::TakeAttendanceCombo(const _133_Attendance_ComboAttendance::Values& row,
                                    std::function<void(bool ok)> callback) {
    const int32_t key = row._key, type = row._reward, count = row._reward_count, combo = row._combo_count;
    Claim(
        *this, "/take_attendance_combo", key,
        [key, type, count, combo] {
            Deliver(type, count);
            Attendance& a = GameData::Instance().pAttendance();
            if (key >= kComboCycleEnd) {
                a._comboCount = 0;
                a._comboReward = 0;
            } else {
                // Takes over the claimed row's combo count instead of adding one. Key 5 ends the
                // cycle and clears both combo fields.
                a._comboReward = combo;
            }
        },
        std::move(callback));
}

void WebClient::TakeAttendanceSpecial(std::function<void(bool ok)> callback) {
    // This claim has no row key to send, so it goes out without fields and does not use the shared
    // helper.
    AddRequest(
        "/take_attendance_special", std::nullopt,
        [callback = std::move(callback)](const std::string& body) {
            const int32_t status = ReplyReader::Parse(body, "/take_attendance_special").Status32();
            if (status != 1) {
                WebClient::ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            GameData::Instance().pAttendance()._specialReward = 1;
            ShowSentToMail();
            if (callback) callback(true);
        },
        true, true);
}
