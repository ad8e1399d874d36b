// The quests' endpoints: the download of the quest state.
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "quests/QuestData.h"
#include "state/GameData.h"
#include "state/SyncData.h"

void WebClient::GetQuestInfo(std::function<void(int32_t status)> callback, bool isShowWaitUI) {
    AddRequest(
        "/get_quest", std::nullopt,
        [callback = std::move(callback)](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/get_quest");
            const int32_t status = reply.Status32();
            if (status != 1) {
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
            for (const SyncInfo& batch : sync.pSyncInfos())
                for (const auto* pairs : {&batch._questDaily, &batch._questWeekly, &batch._questAchievement})
                    for (size_t i = 0; i + 1 < pairs->size(); i += 2)
                        quests.Process((*pairs)[i], (*pairs)[i + 1]);
            if (callback) callback(1);
        },
        isShowWaitUI, isShowWaitUI);
}
