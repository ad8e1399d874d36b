// Progress sync endpoints: "/sync_infos", "/sync_info_2", "/get_sync_id".
#include <algorithm>

#include "app/SceneFlow.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "net/ReplyReader.h"
#include "net/RoadUI.h"
#include "net/WebClient.h"
#include "quests/QuestData.h"
#include "quests/UIPanel_Quest.h"
#include "state/GameData.h"
#include "state/GlobalData.h"
#include "state/SyncData.h"
#include "tables/TableManager.h"

namespace {

// Handled exactly like status 1: the reply's last_sync_id confirms batches.
constexpr int64_t kSyncAlsoOk = -101001996;
constexpr int64_t kSyncBlocked = -101001099;

struct QuestRefresh {
    int32_t token = 0;
    int64_t passed = 0;
};

std::optional<QuestRefresh> ReadRefresh(const ReplyReader& reply, const char* flag, const char* token,
                                        const char* passed) {
    // Token and seconds are read only when the flag is 1, so they are not looked for in a reply
    // without a refresh.
    if (reply.Get<int32_t>(flag) != 1) return std::nullopt;
    return QuestRefresh{reply.Get<int32_t>(token), reply.Get<int64_t>(passed)};
}

// The quest periods count passed seconds in 32 bits.
int32_t PassedSeconds(int64_t passed) {
    // Clamps instead of wrapping: 3000000000 becomes 2147483647, where a plain cast would give a
    // negative time.
    return static_cast<int32_t>(std::clamp<int64_t>(passed, INT32_MIN, INT32_MAX));
}

}  // namespace

void WebClient::SyncInfos(std::function<void(int32_t)> callback, bool isShowWaitUI) {
    SyncData& sync = GameData::Instance().pSyncData();
    auto body = sync.TakeFlushBody();
    if (!body) {
        // Nothing to send counts as success: the callback runs at once, before SyncInfos returns,
        // and no request is made.
        if (callback) callback(1);
        return;
    }
    AddRequest(
        "/sync_infos", std::move(*body),
        [callback](const std::string& text) {
            const ReplyReader reply = ReplyReader::Parse(text, "/sync_infos");
            const int32_t status = reply.Status32(200);
            // Looked up again when the reply arrives, so no reference to the queue is held across
            // the wait.
            SyncData& data = GameData::Instance().pSyncData();
            if (status == 1 || status == kSyncAlsoOk) {
                const auto last = reply.Get<int64_t>("last_sync_id");
                std::optional<QuestRefresh> daily, weekly;
                // The refresh flags are ignored until the quest data is loaded, as there is no
                // period to move on yet.
                if (GameData::Instance().pQuestData().GetIsInit()) {
                    daily = ReadRefresh(reply, "is_quest_daily_refreshed", "quest_date_daily_crypto",
                                        "quest_passed_time_daily");
                    weekly = ReadRefresh(reply, "is_quest_weekly_refreshed", "quest_date_weekly_crypto",
                                         "quest_passed_time_weekly");
                }
                // Must precede the quest refreshes below. If this empties the queue, the new batch
                // is stamped with the quest data's old tokens, and OnQuestDailyRefreshed and
                // OnQuestWeeklyRefreshed then correct it along with the others.
                data.RemoveConfirmed(last);
                if (daily) {
                    GameData::Instance().pQuestData().RefreshDaily(daily->token,
                                                                   PassedSeconds(daily->passed));
                    data.OnQuestDailyRefreshed(daily->token);
                    if (UIPanel_Quest* window = UIPanel_Quest::Shown()) window->Refresh_Daily();
                }
                if (weekly) {
                    GameData::Instance().pQuestData().RefreshWeekly(weekly->token,
                                                                    PassedSeconds(weekly->passed));
                    data.OnQuestWeeklyRefreshed(weekly->token);
                    if (UIPanel_Quest* window = UIPanel_Quest::Shown()) window->Refresh_Weekly();
                }
                // Both accepted statuses are reported as 1, so callers have a single success value
                // to test.
                if (callback) callback(1);
                return;
            }
            if (status == kSyncBlocked) {
                if (engine::scene::ActiveSceneName() == "2_Game") {
                    // This path leaves without running the callback, so a caller must not rely on
                    // hearing back.
                    SceneFlow::ReturnToTitle(EReturnToTitle::BlockedAccount,
                                             "/sync_infos was refused as blocked");
                    return;
                }
                if (callback) callback(status);
                return;
            }
            // The queue is left alone on failure: its batches go out again with the next flush
            // under the same ids.
            engine::log::Error("WebClient::SyncInfos error");
            RoadUI::ShowMessageBox(TableManager::GetString(kTextSyncFailed));
            if (callback) callback(status);
        },
        isShowWaitUI, isShowWaitUI);
}

void WebClient::SyncInfosFirst(std::function<void()> then, std::function<void(int32_t)> failed) {
    // `then` runs only on result 1. With nothing pending that happens before this method returns,
    // so callers must have their state ready beforehand. If SyncInfos returns to the title,
    // neither function is called.
    SyncInfos(
        [then = std::move(then), failed = std::move(failed)](int32_t result) {
            if (result == 1) {
                if (then) then();
                return;
            }
            RoadUI::ShowMessageBox(TableManager::GetString(kTextSyncFailedFirst) + " (" +
                                   std::to_string(result) + ")");
            if (failed) failed(result);
        },
        true);
}

void WebClient::SyncInfo2() {
    // The reply is ignored, and no batch is sent or removed.
    AddRequest(
        "/sync_info_2", std::nullopt, [](const std::string&) {}, false, false);
}

void WebClient::GetSyncID(std::function<void(bool, int64_t)> callback, bool isShowWaitUI) {
    AddRequest(
        "/get_sync_id", std::nullopt,
        [callback](const std::string& text) {
            const ReplyReader reply = ReplyReader::Parse(text, "/get_sync_id");
            const int64_t status = reply.Status(200);
            // Success is 200 here, whereas "/sync_infos" is checked for 1.
            if (status != 200) {
                // The 0 is only a filler, so check the flag before using the id.
                if (callback) callback(false, 0);
                return;
            }
            const auto id = reply.Get<int64_t>("sync_id");
            if (callback) callback(true, id);
        },
        isShowWaitUI, isShowWaitUI);
}
