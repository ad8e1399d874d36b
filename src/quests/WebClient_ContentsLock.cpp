// The content locks' endpoints: the one-time gem reward of an opened content, and the
// opening of a content that opens by account level, paid the same way.
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "quests/ContentsLockData.h"
#include "quests/UIPanel_ContentUnlockReward.h"
#include "state/GameData.h"
#include "tables/_135_contents_lock.h"
#include "ui/UIManager.h"

namespace {

// Both requests: the row must exist, the reply's status 1 pays the gems, `unlock` opens
// the content first when asked, then the reward is marked taken and the popup shown.
void ClaimContent(WebClient& client, const char* path, bool unlock, int32_t contentID,
                  std::function<void(bool ok)> callback) {
    const auto* row = _135_contents_lock::GetItem(contentID);
    if (!row) {
        engine::log::Error("_135_contents_lock not found(key = " + std::to_string(contentID) + ")");
        // The caller waits for an answer: a content without a row is a refusal.
        if (callback) callback(false);
        return;
    }
    WebClient::Json fields = WebClient::Json::object();
    fields["content_id"] = contentID;
    const std::string what = path;
    client.AddRequest(
        what, std::move(fields),
        [contentID, callback, unlock, what](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, what);
            const int32_t status = reply.Status32();
            if (status != 1) {
                WebClient::ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            // The row is looked up again: the tables may have been read anew while waiting.
            const auto* info = _135_contents_lock::GetItem(contentID);
            GameData& game = GameData::Instance();
            if (info) game.SetGem(engine::num::SaturatingAdd(game.GetGem(), int64_t{info->_gem_count}));
            const auto key = static_cast<ContentsLockData::ELockType>(contentID);
            if (unlock) game.pContentsLockData().Unlock(key);
            game.pContentsLockData().OnTakeReward(key);
            if (UIManager* ui = UIManager::Instance())
                if (auto* popup = dynamic_cast<UIPanel_ContentUnlockReward*>(
                        ui->ShowPanel(EUIPanelType::ContentUnlockReward));
                    popup && info)
                    popup->Init(*info);
            if (callback) callback(true);
        },
        true, true);
}

}  // namespace

void WebClient::TakeContentsLockReward(int32_t contentID, std::function<void(bool ok)> callback) {
    ClaimContent(*this, "/take_contents_lock_reward", false, contentID, std::move(callback));
}

void WebClient::UnlockContentsLock(int32_t contentID, std::function<void(bool ok)> callback) {
    ClaimContent(*this, "/unlock_contents", true, contentID, std::move(callback));
}
