/*
 * Gives open guide missions their checkers, sends completion reports to the server and follows up
 * the failed ones. Each answer reaches Answered, which clears the mission's delay or starts Retry;
 * Retry leads back to OnMissionOpend or ReportComplete. GraduationWatch ends it all by destroying
 * the shared object.
 */
#include "quests/MissionManager.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "net/WebClient.h"
#include "quests/MissionClearChecker.h"
#include "quests/MissionNormalWeaponCreator.h"
#include "state/GameData.h"

void MissionManager::Awake() {
    Singleton<MissionManager>::Awake();
    _gbj = gameObject();
    _missionData = &GameData::Instance().pMissionData();
    // Covers missions already open; one that opens later needs its own call to OnMissionOpend.
    for (const auto& item : _missionData->pItems())
        if (item->_isOpen && !(item->pIsComplete() && item->_isTakeReward)) OnMissionOpend(item);
    _gbj->AddComponent<MissionNormalWeaponCreator>();
    StartRoutine(GraduationWatch(), {.name = "MissionManager.GraduationWatch"});
}

void MissionManager::OnDestroy() {
    Singleton<MissionManager>::OnDestroy();
}

engine::Routine MissionManager::GraduationWatch() {
    while (!_missionData->pIsGraduation()) co_await engine::WaitForSecondsRealtime(1.0);
    engine::Destroy(_gbj);
}

void MissionManager::OnMissionOpend(const MissionData::ItemPtr& item) {
    if (!item || !_gbj) return;
    if (MissionClearChecker* checker = MissionClearChecker::Attach(*_gbj, item->_tableInfo->_key))
        checker->Init(item);
}

void MissionManager::ReportComplete(const MissionData::ItemPtr& item, int32_t before) {
    WebClient* web = WebClient::Instance();
    if (!web || !item) return;
    // The manager is looked up again on the answer, since graduation may have destroyed it
    // meanwhile.
    web->MissionComplete(*item, [item, before](int32_t status) {
        if (MissionManager* manager = Instance()) manager->Answered(item, before, status);
    });
}

void MissionManager::Answered(const MissionData::ItemPtr& item, int32_t before, int32_t status) {
    const int32_t key = item->_tableInfo->_key;
    if (status == 1) {
        _retryDelay.erase(key);
        return;
    }
    // Holds the next wait, so repeated failures wait 5, 10, 20, 40, 80, 160, then 300 seconds.
    double& delay = _retryDelay[key];
    const double wait = delay > 0 ? delay : kRetryFirstSeconds;
    delay = std::min(wait * 2, kRetryMostSeconds);
    const bool refused = status == kCompleteRefused;
    // The server has not counted it: the mission shows as not done until it is again.
    if (refused) item->_progress = before;
    StartRoutine(Retry(item, before, refused, wait), {.name = "MissionManager.Retry"});
}

// Takes the item by value, because the routine outlives the caller's reference.
engine::Routine MissionManager::Retry(MissionData::ItemPtr item, int32_t before, bool refused, double wait) {
    co_await engine::WaitForSecondsRealtime(wait);
    if (item->_isTakeReward) co_return;
    if (refused)
        OnMissionOpend(item);
    else
        ReportComplete(item, before);
}
