// The quests' endpoints: the download of the quest state, the reset that the period
// timers ask for, and the reward claims, each claim after a flush of the sync queue.
#include <map>
#include <memory>
#include <string>

#include "net/EPacketErrorCode.h"
#include "net/ReplyReader.h"
#include "net/RoadUI.h"
#include "net/WebClient.h"
#include "quests/QuestData.h"
#include "quests/UIPanel_Quest.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/TableManager.h"

namespace {

using EQuestGroup = Table_Enums::EQuestGroup;
// Callers get this one value for a failed flush, whatever the flush itself returned.
constexpr int32_t kSyncFailedResult = -50;

// The flush before a reset keeps failing while the timer asks again: one box at a time.
bool gSyncFailedBoxOpen = false;

void ShowSyncFailed(int32_t result) {
    if (gSyncFailedBoxOpen) return;
    // Raised before the box is requested and lowered by the box's own callback. Failures in
    // between return at the check above, so repeated timer calls do not stack boxes.
    gSyncFailedBoxOpen = true;
    RoadUI::ShowMessageBox(
        TableManager::GetString(WebClient::kTextSyncFailedFirst) + " (" + std::to_string(result) + ")",
        [] { gSyncFailedBoxOpen = false; });
}

// A claim: the flush first, then the request; only "status" is read. `atSend` runs as
// the request is queued, when what the server will hold by then is known.
void Claim(WebClient& client, std::string path, WebClient::Json fields,
           std::function<void(int32_t status)> onStatus, std::function<void(int32_t)> callback,
           std::function<void()> atSend = {}) {
    // The first function runs after a good flush, the second after a failed one. `callback` covers
    // only the failed flush, and `onStatus` must itself pass the server's status on. The first one
    // is mutable because it moves the fields out, so it can send the claim only once.
    client.SyncInfosFirst(
        [&client, path = std::move(path), fields = std::move(fields), onStatus = std::move(onStatus),
         atSend = std::move(atSend)]() mutable {
            if (atSend) atSend();
            client.AddRequest(
                path, std::move(fields),
                [path, onStatus](const std::string& body) {
                    // Called without a test, so each user of this helper must pass a working
                    // function.
                    onStatus(ReplyReader::Parse(body, path).Status32());
                },
                true, true);
        },
        [callback](int32_t) {
            if (callback) callback(kSyncFailedResult);
        });
}

// Keeps the order of the records: keys 3, 5 and 8 give [3, 5, 8]. No records give an empty array,
// not null.
WebClient::Json Keys(const auto& records) {
    WebClient::Json keys = WebClient::Json::array();
    for (const auto& r : records) keys.push_back(r->_tableInfo->_key);
    return keys;
}

// Wraps a callback so that a refused status is shown first and then passed on unchanged. Status 1
// goes through without a message.
std::function<void(int32_t)> ShowingErrors(std::function<void(int32_t)> callback) {
    return [callback = std::move(callback)](int32_t status) {
        if (status != 1) WebClient::ShowErrorCode(status);
        if (callback) callback(status);
    };
}

}  // namespace

void WebClient::GetQuestInfo(std::function<void(int32_t status)> callback, bool isShowWaitUI) {
    AddRequest(
        "/get_quest", std::nullopt,
        [callback = std::move(callback)](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/get_quest");
            const int32_t status = reply.Status32();
            if (status != 1) {
                // The code is not shown here. A caller that wants the player to see the failure
                // must do so in its callback.
                if (callback) callback(status);
                return;
            }
            const auto period = QuestData::ReadPeriod(reply.Object("quest"));
            const auto dailys = QuestData::ReadRepeats(reply, "dailys");
            const auto weeklys = QuestData::ReadRepeats(reply, "weeklys");
            const auto achievements = QuestData::ReadAchievements(reply, "achievements");

            GameData& game = GameData::Instance();
            QuestData& quests = game.pQuestData();
            quests.Init(period, dailys, weeklys, achievements);
            // Progress the server has not counted yet goes back on top of its state.
            SyncData& sync = game.pSyncData();
            sync.OnQuestDownloaded(quests.pDateDailyCrypto(), quests.pDateWeeklyCrypto());
            // Each list is flat, with two numbers to an entry: 7, 2, 9, 1 leads to Process(7, 2)
            // and Process(9, 1). The test i + 1 < size passes over a lone last number and also
            // holds for an empty list, where size - 1 would wrap around.
            for (const SyncInfo& batch : sync.pSyncInfos())
                for (const auto* pairs : {&batch._questDaily, &batch._questWeekly, &batch._questAchievement})
                    for (size_t i = 0; i + 1 < pairs->size(); i += 2)
                        quests.Process((*pairs)[i], (*pairs)[i + 1]);
            if (callback) callback(1);
        },
        isShowWaitUI, isShowWaitUI);
}

void WebClient::RefreshQuest(std::function<void(int32_t result)> callback) {
    if (GameData::Instance().pSyncData().IsChaned()) {
        // The flush's reply carries any reset the server made.
        SyncInfos(
            [callback](int32_t result) {
                if (result != 1) {
                    ShowSyncFailed(result);
                    // The box has shown the real result by now, and the caller gets the common
                    // value instead.
                    result = kSyncFailedResult;
                }
                if (callback) callback(result);
            },
            false);
        return;
    }
    AddRequest(
        "/refresh_quest", std::nullopt,
        [callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/refresh_quest");
            const int32_t status = reply.Status32();
            // This one error still carries a period in its reply, so it goes on to the reading
            // below. Other errors end here.
            if (status != 1 && !(status == EPacketErrorCode::quest__refresh_quest__error_1)) {
                if (callback) callback(status);
                return;
            }
            const auto period = QuestData::ReadPeriod(reply.Object("quest"));
            GameData& game = GameData::Instance();
            if (status != 1) {
                // Only the times are taken over and the quests are not reset. The callback still
                // gets the error status, so a caller can tell this from a real reset.
                game.pQuestData().RefreshTime(period);
                if (callback) callback(status);
                return;
            }
            // The quests are reset first, then the sync data learns the new period dates, and the
            // window is redrawn last so that it shows the new state. Only the daily and weekly
            // tabs are redrawn.
            game.pQuestData().Refresh(period);
            game.pSyncData().OnQuestDownloaded(period.daily_date_crypto, period.weekly_date_crypto);
            if (UIPanel_Quest* window = UIPanel_Quest::Shown()) {
                window->Refresh_Daily();
                window->Refresh_Weekly();
            }
            if (callback) callback(1);
        },
        true, true);
}

void WebClient::CompleteQuest_Repeat(EQuestGroup group, const std::vector<QuestData::RepeatQuestPtr>& quests,
                                     std::function<void(int32_t result)> callback) {
    const QuestData& data = GameData::Instance().pQuestData();
    const bool daily = group == EQuestGroup::Daily;
    Json fields = Json::object();
    // Keys and period date are fixed before the flush goes out. If the flush brings a reset, the
    // claim still names the period it was made for.
    fields["data_keys"] = Keys(quests);
    if (daily) {
        fields["daily_date_crypto"] = data.pDateDailyCrypto();
    } else {
        fields["weekly_date_crypto"] = data.pDateWeeklyCrypto();
    }
    Claim(
        *this, daily ? "/complete_quest_daily" : "/complete_quest_weekly", std::move(fields),
        [this, daily, callback](int32_t status) {
            // Each group has two codes of its own that count as stale, so a weekly code in reply
            // to a daily claim is treated as an ordinary error.
            const bool stale = daily ? (status == EPacketErrorCode::quest__complete_quest_daily__error_1 ||
                                        status == EPacketErrorCode::quest__complete_quest_daily__error_2)
                                     : (status == EPacketErrorCode::quest__complete_quest_weekly__error_1 ||
                                        status == EPacketErrorCode::quest__complete_quest_weekly__error_2);
            if (stale) {
                // The client's quests are out of date: download them again.
                GetQuestInfo(
                    [](int32_t downloaded) {
                        if (downloaded != 1) {
                            // GetQuestInfo only reports its status, so the failed download is
                            // shown here.
                            RoadUI::ShowMessageBox("GetQuestInfo, ERROR CODE : " +
                                                   std::to_string(downloaded));
                            return;
                        }
                        if (UIPanel_Quest* window = UIPanel_Quest::Shown()) window->Refresh();
                    },
                    true);
            } else if (status != 1) {
                ShowErrorCode(status);
            }
            // Runs without waiting for the download started above, so on a stale claim the caller
            // gets the error while the old records may still be in place.
            if (callback) callback(status);
        },
        callback);
}

void WebClient::CompleteQuest_Achievement(const QuestData::Achievement& achievement,
                                          std::function<void(int32_t result)> callback) {
    Json fields = Json::object();
    fields["data_key"] = achievement._tableInfo->_key;
    // Only the server's status goes through the error display. A failed flush reaches the bare
    // callback as -50, without an error code box from here.
    Claim(*this, "/complete_quest_achievement", std::move(fields), ShowingErrors(callback), callback);
}

void WebClient::CompleteQuest_Achievements(
    const std::vector<QuestData::AchievementPtr>& achievements,
    std::function<void(int32_t result, const std::map<int32_t, int32_t>& levelsByKey)> callback) {
    Json fields = Json::object();
    fields["data_keys"] = Keys(achievements);
    // Progress made while the flush was out reaches the server after the claim: it pays
    // for no level of this one.
    auto levels = std::make_shared<std::map<int32_t, int32_t>>();
    auto measure = [achievements, levels] {
        const QuestData& quests = GameData::Instance().pQuestData();
        // Levels are stored by achievement key, each measured with kMostLevelsATake as the limit
        // passed in.
        for (const auto& a : achievements)
            if (a && a->_tableInfo)
                (*levels)[a->_tableInfo->_key] =
                    quests.LevelsTheServerGrants(*a, QuestData::kMostLevelsATake);
    };
    auto done = [callback, levels](int32_t status) {
        if (callback) callback(status, *levels);
    };
    // `done` is passed twice, wrapped for the server's status and bare for a failed flush. One of
    // the two runs, so the caller is answered once.
    Claim(*this, "/complete_quest_achievements", std::move(fields), ShowingErrors(done), done,
          std::move(measure));
}
