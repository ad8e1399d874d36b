// The mission requests: the report of a finished guide mission, the reward takes of guide
// and hard missions (each after a flush of the sync queue) and the two graduations.
#include <string>

#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/platform/Analytics.h"
#include "net/ReplyReader.h"
#include "net/RoadUI.h"
#include "net/WebClient.h"
#include "quests/ContentsLockData.h"
#include "quests/MissionData.h"
#include "quests/MissionManager.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_135_contents_lock.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_ItemTaken.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace {

using EQuestType = Table_Enums::EQuestType;
constexpr int32_t kTextGraduationTitle = 99101691;

// The flush, then the request; a failed flush is shown (with a caller to tell) and the
// request is not sent.
void AfterSync(WebClient& client, std::function<void()> then, const std::function<void(bool)>& callback) {
    // Exactly one path follows the flush: `then` on result 1, otherwise the failure branch.
    // `callback` serves only that branch, so `then` must carry its own copy to report the
    // request's outcome.
    client.SyncInfos(
        [then = std::move(then), callback](int32_t result) {
            if (result == 1) {
                then();
                return;
            }
            // With no callback a failed flush ends silently, without even the message box.
            if (!callback) return;
            RoadUI::ShowMessageBox(TableManager::GetString(WebClient::kTextSyncFailedFirst) + " (" +
                                   std::to_string(result) + ")");
            callback(false);
        },
        true);
}

// The reply's status; a failure shows its code and tells the caller.
bool Accepted(const ReplyReader& reply, const std::function<void(bool)>& callback) {
    const int32_t status = reply.Status32();
    if (status == 1) return true;
    WebClient::ShowErrorCode(status);
    // A false return means the caller has already been told, so the users of this function just
    // return. Calling the callback again there would answer twice.
    if (callback) callback(false);
    return false;
}

void LogMissionEvent(int32_t key) {
    engine::services::Analytics::LogEvent("tutorial_begin", {{"guide_mission", int64_t{key}}});
}

// The new ego weapon in the taken-items popup.
void ShowEgoTaken(const std::shared_ptr<WeaponInfo>& weapon) {
    // The cast gives null both for a missing weapon and for one that is no ego weapon. In either
    // case the popup is skipped and the graduation carries on.
    const auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(weapon);
    UIManager* ui = UIManager::Instance();
    if (!ego || !ui) return;
    if (auto* popup = dynamic_cast<UIPanel_ItemTaken*>(ui->ShowPanel(EUIPanelType::ItemTaken))) {
        popup->Init(TableManager::GetString(kTextGraduationTitle), "");
        popup->AddItem_Ego(ego);
    }
}

// The contents a mission's reward opens, in table order.
std::vector<int32_t> UnlockContentsOf(int32_t missionKey) {
    // Several rows may name the same mission, so the whole table is scanned. A mission that opens
    // nothing gives an empty list.
    std::vector<int32_t> keys;
    for (const auto* row : _135_contents_lock::_list())
        if (row->_open_condition == missionKey) keys.push_back(row->_key);
    return keys;
}

}  // namespace

// The server judges the report by the weapons, slots and boosts it holds, which the sync
// brings: the flush goes first, and a failed flush is a failed report.
void WebClient::MissionComplete(const MissionData::Item& item, std::function<void(int32_t status)> callback) {
    // The key is copied out before the flush, so the item need not outlive this call.
    const int32_t key = item._tableInfo->_key;
    SyncInfos(
        [this, key, callback = std::move(callback)](int32_t result) {
            if (result != 1) {
                // The callback receives the flush's own result here and the mission status further
                // down. Only 1 means success in both cases, so other values do not tell the two
                // sources apart. No message is shown for the failed flush here.
                if (callback) callback(result);
                return;
            }
            Json fields = Json::object();
            fields["mission_id"] = key;
            AddRequest(
                "/mission_complete", std::move(fields),
                [callback](const std::string& body) {
                    const int32_t status = ReplyReader::Parse(body, "/mission_complete").Status32();
                    if (status != 1) ShowErrorCode(status);
                    if (callback) callback(status);
                },
                true, true);
        },
        false);
}

void WebClient::MissionTakeReward(const MissionData::ItemPtr& item, std::function<void(bool ok)> callback) {
    AfterSync(
        *this,
        [this, item, callback] {
            const int32_t key = item->_tableInfo->_key;
            // Worked out once and captured for the reply, so the contents named to the server are
            // the same ones opened locally, even if the tables are read again in between.
            const std::vector<int32_t> unlocks = UnlockContentsOf(key);
            Json fields = Json::object();
            fields["mission_id"] = key;
            // Set to an array before the loop, so a mission without contents sends an empty list
            // instead of leaving the field out.
            fields["unlock_contents"] = Json::array();
            for (int32_t k : unlocks) fields["unlock_contents"].push_back(k);
            AddRequest(
                "/mission_take_reward", std::move(fields),
                [item, unlocks, callback](const std::string& body) {
                    if (!Accepted(ReplyReader::Parse(body, "/mission_take_reward"), callback)) return;
                    GameData& game = GameData::Instance();
                    MissionData& missions = game.pMissionData();
                    const auto* row = item->_tableInfo;
                    // From here the reply is accepted and the local state follows it step by step:
                    // reward, next missions, class, contents. The captured shared pointer keeps
                    // the item alive until then.
                    item->_isTakeReward = true;
                    game.TakeReward(row->_reward_type, row->_reward_count);
                    for (const auto& next : missions.pItems()) {
                        // Taking mission 12 opens the missions whose start condition is 12. Those
                        // already open are skipped, so the manager is not told of them again.
                        if (next->_isOpen || next->_tableInfo->_start_condition != row->_key) continue;
                        // Set before the manager is called, so that its handler finds the mission
                        // open.
                        next->_isOpen = true;
                        if (MissionManager* manager = MissionManager::Instance())
                            manager->OnMissionOpend(next);
                    }
                    // Only the three class-completing types move the current class, by one step:
                    // class 1 becomes 2. Other missions leave it as it is.
                    if (row->_type == EQuestType::Class1_Complete ||
                        row->_type == EQuestType::Class2_Complete ||
                        row->_type == EQuestType::Class3_Complete)
                        missions.pCurrentClass(missions.pCurrentClass() + 1);
                    // Comes after the new missions are open and the class has moved, so the
                    // progress is worked out from the new state.
                    missions.RefreshClassItemProgress();
                    for (int32_t k : unlocks)
                        game.pContentsLockData().Unlock(static_cast<ContentsLockData::ELockType>(k));
                    // Called after the contents are opened, so a caller that redraws itself sees
                    // the finished state.
                    if (callback) callback(true);
                    LogMissionEvent(row->_key);
                },
                true, true);
        },
        callback);
}

void WebClient::MissionHardTakeReward(const MissionData::HardItemPtr& item,
                                      std::function<void(bool ok)> callback) {
    // Follows the guide mission's flush and request, but the accepted reply only marks the item
    // and pays it. It opens no further missions or contents and leaves the class alone.
    AfterSync(
        *this,
        [this, item, callback] {
            Json fields = Json::object();
            fields["mission_id"] = item->_tableInfo->_key;
            AddRequest(
                "/mission_hard_take_reward", std::move(fields),
                [item, callback](const std::string& body) {
                    if (!Accepted(ReplyReader::Parse(body, "/mission_hard_take_reward"), callback)) return;
                    item->_isTakeReward = true;
                    // The row holds the reward type as a plain number here, hence the cast.
                    GameData::Instance().TakeReward(
                        static_cast<Table_Enums::EItemType>(item->_tableInfo->_reward_type),
                        item->_tableInfo->_reward_count);
                    if (callback) callback(true);
                    LogMissionEvent(item->_tableInfo->_key);
                },
                true, true);
        },
        callback);
}

void WebClient::TakeMissionGraduation(int32_t weaponKey, std::function<void(bool ok)> callback) {
    Json fields = Json::object();
    fields["weapon_data_key"] = weaponKey;
    // A bonus weapon made after this request reaches the server after it, when the server
    // no longer counts it as one.
    GameData::Instance().pMissionData().pIsGraduationAsked(true);
    // Sent directly, without the flush that comes before the reward takes.
    AddRequest(
        "/take_mission_graduation", std::move(fields),
        [weaponKey, callback = std::move(callback)](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/take_mission_graduation");
            // Cleared before the status is checked, because a refusal is an answer too. Cleared
            // later, the mark would stay set after a refused request.
            GameData::Instance().pMissionData().pIsGraduationAsked(false);
            if (!Accepted(reply, callback)) return;
            const int64_t serverID = reply.Get<int64_t>("ego_server_id", 0);
            engine::services::Analytics::LogEvent("MissionGraduation");
            // The weapon is made from the key that was asked for and the id the server gave it,
            // which reads as 0 when the reply has none.
            ShowEgoTaken(WeaponManager::CreateEgo(weaponKey, serverID));
            // Set before the broadcast, so that listeners who ask for the graduation state get the
            // new one.
            GameData::Instance().pMissionData().pIsGraduation(true);
            ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnTakeMissionGraduation());
            if (callback) callback(true);
        },
        true, true);
}

void WebClient::TakeMissionHardGraduation(int32_t rewardKey, std::function<void(bool ok)> callback) {
    Json fields = Json::object();
    fields["reward_key"] = rewardKey;
    AddRequest(
        "/take_mission_hard_graduation", std::move(fields),
        [callback = std::move(callback)](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/take_mission_hard_graduation");
            if (!Accepted(reply, callback)) return;
            const int64_t serverID = reply.Get<int64_t>("egoID", 0);
            // Here the request names only a reward key and the server says which weapon it gave.
            const int32_t egoKey = reply.Get<int32_t>("egoDataKey", 0);
            engine::services::Analytics::LogEvent("MissionGraduation");
            // A key of 0, also the default when the field is absent, means no weapon is made or
            // shown. The graduation is still recorded and broadcast.
            if (egoKey != 0) ShowEgoTaken(WeaponManager::CreateEgo(egoKey, serverID));
            GameData::Instance().pMissionData().pIsGraduation_Hard(true);
            ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnTakeMissionHardGraduation());
            if (callback) callback(true);
        },
        true, true);
}
