/*
 * Accumulates progress deltas in the last batch of a queue, turns the whole queue into a request
 * body and trims it as the server confirms ids. The recorders write through GetLastSyncInfo() and
 * do nothing on an empty queue, so Init must run first, and the removal methods refill a queue
 * they empty. TakeFlushBody opens a new batch behind those it hands out; an unconfirmed batch
 * therefore goes out again with the next flush under the same id. Tick_Slow starts the timed
 * flushes, while Save and Load carry the queue between sessions.
 */
#include "state/SyncData.h"

#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "net/WebClient.h"
#include "quests/QuestData.h"
#include "state/GameData.h"
#include "weapons/model/WeaponData.h"

using engine::json::OrderedJson;

namespace {

// The account whose quest periods and maker the batches carry: the owner, else the
// live account; none for a batch list on its own.
GameData* Account(GameData* owner) {
    if (owner) return owner;
    return GameData::HasInstance() ? &GameData::Instance() : nullptr;
}

struct QuestPeriods {
    int32_t daily = 0;
    int32_t weekly = 0;
};
QuestPeriods CurrentQuestPeriods(GameData* owner) {
    GameData* game = Account(owner);
    if (!game) return {};
    return {game->pQuestData().pDateDailyCrypto(), game->pQuestData().pDateWeeklyCrypto()};
}

}  // namespace

void SyncData::Init(GameData* gameData) {
    _gameData = gameData;
    _syncInfos.clear();
    // Token 0 means no known period yet; OnQuestDownloaded replaces it with the downloaded one.
    _syncInfos.emplace_back(0, 0, 0);
    _syncTimeCur = 0;
    _isLastSyncInToDay = false;
}

bool SyncData::IsChaned() const {
    // A second batch means an earlier one still waits for confirmation, so the queue counts as
    // changed even when the open batch is empty.
    return _syncInfos.size() > 1 || (_syncInfos.size() == 1 && _syncInfos.front().IsChanged());
}

SyncInfo* SyncData::GetLastSyncInfo() {
    // Points into the vector: adding or erasing batches invalidates it, so use it at once, as the
    // recorders do.
    return _syncInfos.empty() ? nullptr : &_syncInfos.back();
}

// The deltas saturate: a batch that would wrap would tell the server the opposite.
void SyncData::AddStage(int32_t stage) {
    if (auto* s = GetLastSyncInfo()) s->_addStage = engine::num::SaturatingAdd(s->_addStage, stage);
}

void SyncData::AddGold(int64_t gold) {
    if (auto* s = GetLastSyncInfo()) s->_addGold = engine::num::SaturatingAdd(s->_addGold, gold);
}

void SyncData::AddDropedSoul(int64_t dropedSoul) {
    if (auto* s = GetLastSyncInfo())
        s->_addDropedSoul = engine::num::SaturatingAdd(s->_addDropedSoul, dropedSoul);
}

void SyncData::AddGoldLevelUpInfo(int64_t serverID, int32_t addLevel) {
    auto* s = GetLastSyncInfo();
    if (!s) return;
    auto& list = s->_goldLevelUpInfos;
    // The list is flat, id then levels: adding 3 levels for id 7 to [7, 2] gives [7, 5], and 1
    // level for id 9 then gives [7, 5, 9, 1].
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        if (list[i] == serverID) {
            list[i + 1] += addLevel;
            return;
        }
    }
    list.push_back(serverID);
    list.push_back(addLevel);
}

void SyncData::AddSoulLevelUpInfo(int64_t serverID, int32_t addLevel, int64_t needSoul) {
    auto* s = GetLastSyncInfo();
    if (!s) return;
    auto& list = s->_soulLevelUpInfos;
    // Steps by three: [7, 2, 50] with 1 more level for 30 soul becomes [7, 3, 80].
    for (size_t i = 0; i + 2 < list.size(); i += 3) {
        if (list[i] == serverID) {
            list[i + 1] += addLevel;
            list[i + 2] += needSoul;
            return;
        }
    }
    list.push_back(serverID);
    list.push_back(addLevel);
    list.push_back(needSoul);
}

void SyncData::AddNorWeaponChangeValue(int32_t value) {
    if (auto* s = GetLastSyncInfo()) s->_norWeaponChanges.push_back(value);
}

void SyncData::AddNorWeaponChangeValue(int32_t value_1, int32_t value_2) {
    if (auto* s = GetLastSyncInfo()) {
        s->_norWeaponChanges.push_back(value_1);
        s->_norWeaponChanges.push_back(value_2);
    }
}

void SyncData::AddTresureCount() {
    if (auto* s = GetLastSyncInfo()) s->_tresureBoxCount += 1;
}

void SyncData::AddTreasureBox_Gem(int64_t value) {
    if (auto* s = GetLastSyncInfo()) s->_treasureBox_Gem.push_back(value);
}

void SyncData::AddTreasureBox_Obsidian(int64_t value) {
    if (auto* s = GetLastSyncInfo()) s->_treasureBox_Obsidian.push_back(value);
}

// Merges by key like the gold levels, so repeated progress does not lengthen the list. A new key
// with progress 0 still adds a pair, which makes the batch count as changed.
void SyncData::AddPair(std::vector<int32_t>& list, int32_t key, int32_t progress) {
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        if (list[i] == key) {
            list[i + 1] += progress;
            return;
        }
    }
    list.push_back(key);
    list.push_back(progress);
}

void SyncData::AddQuestProgress(Table_Enums::EQuestGroup group, int32_t key, int32_t progress) {
    auto* s = GetLastSyncInfo();
    if (!s) return;
    switch (group) {
        case Table_Enums::EQuestGroup::Daily:
            AddPair(s->_questDaily, key, progress);
            break;
        case Table_Enums::EQuestGroup::Weekly:
            AddPair(s->_questWeekly, key, progress);
            break;
        case Table_Enums::EQuestGroup::Achievement:
            AddPair(s->_questAchievement, key, progress);
            break;
        // Other groups have no list in a batch and leave it as it is.
        default:
            break;
    }
}

void SyncData::AddHardMissionProgress(int32_t key, int32_t progress) {
    if (auto* s = GetLastSyncInfo()) AddPair(s->_hardMission, key, progress);
}

// Covers sent but unconfirmed batches too, because the next flush repeats them. Stages, souls and
// the remaining lists stay.
void SyncData::ClearGold() {
    // The server's rebirth zeroed the gold and the gold levels: levels still held here
    // would reach it after that and give its weapons levels this side has dropped.
    for (auto& s : _syncInfos) {
        s._addGold = 0;
        s._goldLevelUpInfos.clear();
    }
}

// Stamps the batch with the quest periods of this moment; without an account both tokens are 0.
SyncInfo SyncData::MakeBatch(int64_t syncID) const {
    const auto periods = CurrentQuestPeriods(_gameData);
    return SyncInfo(syncID, periods.daily, periods.weekly);
}

// With ids 3, 4 and 5, syncID 5 leaves only batch 5, while syncID 6 empties the list and opens a
// new batch 6.
void SyncData::RemoveBelow(int64_t syncID) {
    // Walks from the back so that an erase does not shift entries still to be visited.
    for (size_t i = _syncInfos.size(); i-- > 0;)
        if (_syncInfos[i]._syncID < syncID)
            _syncInfos.erase(_syncInfos.begin() + static_cast<std::ptrdiff_t>(i));
    if (_syncInfos.empty()) _syncInfos.push_back(MakeBatch(syncID));
}

// The bound is inclusive, unlike RemoveBelow: with 4 and 5 sent and 6 open, confirming 5 leaves 6
// and whatever was recorded in it during the request.
void SyncData::RemoveConfirmed(int64_t lastSyncID) {
    for (size_t i = _syncInfos.size(); i-- > 0;)
        if (_syncInfos[i]._syncID <= lastSyncID)
            _syncInfos.erase(_syncInfos.begin() + static_cast<std::ptrdiff_t>(i));
    if (_syncInfos.empty()) _syncInfos.push_back(MakeBatch(lastSyncID + 1));
}

void SyncData::ClearInfos(int64_t nextSyncID) {
    _syncInfos.clear();
    _syncInfos.push_back(MakeBatch(nextSyncID));
}

// An empty list passes for any first id, and a single gap or swapped pair fails.
bool SyncData::IsContinuousFrom(int64_t firstSyncID) const {
    for (size_t i = 0; i < _syncInfos.size(); ++i)
        if (_syncInfos[i]._syncID != firstSyncID + static_cast<int64_t>(i)) return false;
    return true;
}

std::optional<OrderedJson> SyncData::TakeFlushBody() {
    if (!IsChaned()) return std::nullopt;
    // Cannot empty the list, since a lone batch got past the check above only by being changed.
    // With 4 changed and 5 untouched, 5 is dropped here and its id is used again for the batch
    // opened below.
    if (!_syncInfos.back().IsChanged()) _syncInfos.pop_back();
    GameData* game = Account(_gameData);
    // Read once per flush: all batches carry the maker's state as it is now, not as it was when
    // they were recorded.
    const int32_t makerCount = game ? game->pWeaponData().GetNormalCreateCur() : 0;
    const double makerTime = game ? game->pWeaponData().GetNormalTimeCur() : 0;
    OrderedJson infos = OrderedJson::array();
    for (const auto& s : _syncInfos) {
        OrderedJson d = s.GetRequestData();
        d["nor_weapon_create_cur"] = makerCount;
        d["nor_weapon_time_cur"] = makerTime;
        infos.push_back(std::move(d));
    }
    // Sent batches stay until the server confirms them; new deltas go to the next one.
    if (!_syncInfos.empty()) _syncInfos.push_back(MakeBatch(_syncInfos.back()._syncID + 1));
    OrderedJson body = OrderedJson::object();
    body["infos"] = std::move(infos);
    return body;
}

void SyncData::OnQuestDailyRefreshed(int32_t token) {
    // Token and list change together, which keeps progress of the ended period from standing under
    // the new token.
    for (auto& s : _syncInfos) {
        s._questDateDailyCrypto = token;
        s._questDaily.clear();
    }
}

void SyncData::OnQuestWeeklyRefreshed(int32_t token) {
    for (auto& s : _syncInfos) {
        s._questDateWeeklyCrypto = token;
        s._questWeekly.clear();
    }
}

void SyncData::OnQuestDownloaded(int32_t dailyToken, int32_t weeklyToken) {
    for (auto& s : _syncInfos) {
        // A batch keeps its daily progress only if it names the downloaded period: token 12
        // against 12 keeps the list, 11 or 0 clears it. Zero clears even when the download also
        // says 0.
        if (s._questDateDailyCrypto == 0 || s._questDateDailyCrypto != dailyToken) {
            s._questDateDailyCrypto = dailyToken;
            s._questDaily.clear();
        }
        if (s._questDateWeeklyCrypto == 0 || s._questDateWeeklyCrypto != weeklyToken) {
            s._questDateWeeklyCrypto = weeklyToken;
            s._questWeekly.clear();
        }
        // In an odd-length list a key or a progress value is missing and the pairs can no longer
        // be told apart. Achievements have no period, so this is the only check they get.
        for (auto* list : {&s._questDaily, &s._questWeekly, &s._questAchievement})
            if (list->size() % 2 != 0) list->clear();
    }
}

void SyncData::Tick_Slow(double unscaleDeltaTime) {
    _syncTimeCur += unscaleDeltaTime;
    if (_syncTimeCur < _syncTimeMax) return;
    // Restarts before the client check, so without a client the next try comes a full interval
    // later.
    _syncTimeCur = 0;
    WebClient* client = WebClient::Instance();
    if (!client) return;
    if (IsChaned()) client->SyncInfos(nullptr, false);
    const double remain =
        _gameData ? _gameData->pRemainTimeOfToday() : GameData::Instance().pRemainTimeOfToday();
    // Reached once per 300 s interval, so the 600 s window offers about two chances. The flag
    // takes the first and blocks the rest until OnChangeDay or Init clears it.
    if (!_isLastSyncInToDay && remain < kLastSyncOfDaySeconds) {
        client->SyncInfos(nullptr, false);
        _isLastSyncInToDay = true;
    }
}

void SyncData::Save(OrderedJson& saveData) const {
    // The key is left out when nothing is pending; Load accepts that and keeps the queue it has.
    if (!IsChaned()) return;
    OrderedJson list = OrderedJson::array();
    for (const auto& s : _syncInfos) list.push_back(s.GetData());
    saveData["sync_infos"] = std::move(list);
}

engine::Status SyncData::Load(const OrderedJson& saveData, int32_t) {
    auto it = saveData.find("sync_infos");
    if (it == saveData.end()) return engine::Ok{};
    OrderedJson list;
    if (it->is_array()) {
        list = *it;
    } else if (it->is_string()) {
        // The list may also be stored as JSON text, which must itself parse to an array.
        auto parsed = engine::json::ParseOrdered(it->get_ref<const std::string&>());
        if (!parsed || !parsed->is_array()) return engine::Status::Fail("sync_infos: not a list of batches");
        list = std::move(parsed).value();
    } else {
        return engine::Status::Fail("sync_infos: not a list of batches");
    }
    // Defaults for batches saved without quest tokens; a saved token wins over them.
    const auto periods = CurrentQuestPeriods(_gameData);
    // Collected aside and moved in at the end, so a bad third batch cannot leave the first two in
    // the queue.
    std::vector<SyncInfo> loaded;
    for (const auto& saved : list) {
        auto batch = SyncInfo::FromSaved(saved, periods.daily, periods.weekly);
        if (!batch) {
            engine::log::Error("sync_infos: " + batch.error());
            return engine::Status::Fail(batch.error());
        }
        loaded.push_back(std::move(batch).value());
    }
    // An empty saved list keeps the open batch recording has now.
    if (!loaded.empty()) _syncInfos = std::move(loaded);
    return engine::Ok{};
}
