/*
 * Requests the attendance record and the player download and passes their replies on to the game's
 * state. GetAttendance decodes its reply here and reports the status to its callback, while
 * GetPlayer hands the raw text and the callback to PlayerDownload::Apply.
 */
#include "net/ReplyReader.h"
#include "net/WebClient.h"

#include "quests/Attendance.h"
#include "state/GameData.h"
#include "state/PlayerDownload.h"

void WebClient::GetAttendance(bool isFirstGet, std::function<void(int32_t)> callback) {
    AddRequest(
        "/get_attendance", std::nullopt,
        [isFirstGet, callback](const std::string& text) {
            const ReplyReader reply = ReplyReader::Parse(text, "/get_attendance");
            const int32_t status = reply.Status32();
            if (status == 1) {
                const ReplyReader rec = reply.Object("attendance");
                // Filled locally and assigned in one step after the last field, so the live record
                // does not go through half-read states.
                Attendance read;
                read._dayCount = rec.Get<int32_t>("_day_count");
                read._dayReward = rec.Get<int32_t>("_day_reward");
                read._comboCount = rec.Get<int32_t>("_combo_count");
                read._comboReward = rec.Get<int32_t>("_combo_reward");
                read._specialCount = rec.Get<int32_t>("_special_count");
                read._specialReward = rec.Get<int32_t>("_special_reward");
                // Whole seconds on the wire, kept as seconds in a double: either number kind reads.
                read._remainTime = rec.Get<double>("_remain_time");
                read._isRequestToServer = false;
                GameData::Instance().pAttendance() = read;
            } else if (!isFirstGet) {
                // On a first fetch a failure shows no error here; the callback's status is then
                // the only notice.
                WebClient::ShowErrorCode(status);
            }
            if (callback) callback(status);
        },
        !isFirstGet, !isFirstGet);
}

void WebClient::GetPlayer(std::function<void(bool, bool)> callback) {
    AddRequest(
        "/get_player", std::nullopt,
        [callback](const std::string& text) { PlayerDownload::Apply(text, callback); }, false, true);
}
