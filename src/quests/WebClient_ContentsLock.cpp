// The content locks' endpoint: the one-time gem reward of an opened content.
#include <string>

#include "engine/base/Log.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "quests/ContentsLockData.h"
#include "quests/UIPanel_ContentUnlockReward.h"
#include "state/GameData.h"
#include "tables/_135_contents_lock.h"
#include "ui/UIManager.h"

void WebClient::TakeContentsLockReward(int32_t contentID, std::function<void(bool ok)> callback) {
    const auto* row = _135_contents_lock::GetItem(contentID);
    if (!row) {
        engine::log::Error("_135_contents_lock not found(key = " + std::to_string(contentID) + ")");
        return;
    }
    Json fields = Json::object();
    fields["content_id"] = contentID;
    AddRequest(
        "/take_contents_lock_reward", std::move(fields),
        [contentID, callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/take_contents_lock_reward");
            const int32_t status = reply.Status32();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            // The row is looked up again: the tables may have been read anew while waiting.
            const auto* info = _135_contents_lock::GetItem(contentID);
            GameData& game = GameData::Instance();
            if (info) game.SetGem(game.GetGem() + info->_gem_count);
            game.pContentsLockData().OnTakeReward(static_cast<ContentsLockData::ELockType>(contentID));
            if (UIManager* ui = UIManager::Instance())
                if (auto* popup = dynamic_cast<UIPanel_ContentUnlockReward*>(
                        ui->ShowPanel(EUIPanelType::ContentUnlockReward));
                    popup && info)
                    popup->Init(*info);
            if (callback) callback(true);
        },
        true, true);
}
