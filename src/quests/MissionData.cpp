/*
 * Builds the guide and hard mission items from their tables, lays the downloaded state over them,
 * and answers questions about progress and rewards. The list and the maps of a mission kind share
 * the same item objects, so a change made through one shows in the others. Read only parses; the
 * Init with arguments rebuilds everything first, then applies the records, and its later steps
 * depend on the reward flags set by the earlier ones. Hard progress counted after that passes
 * through HardGate, and the difference goes on to SyncData.
 */
#include "quests/MissionData.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/EAssetType.h"
#include "engine/base/Algo.h"
#include "engine/base/Log.h"
#include "modes/infinity/InfinityData.h"
#include "modes/mine/MineData.h"
#include "net/ReplyReader.h"
#include "progression/AbilityData.h"
#include "relics/RelicData.h"
#include "relics/RelicInfo.h"
#include "state/GameData.h"
#include "state/SyncData.h"
#include "tables/_101_global_value.h"
#include "tables/_114_lab_Obsidian.h"

using EQuestType = Table_Enums::EQuestType;

MissionData::Record MissionData::Read(const ReplyReader& reply) {
    Record r;
    r.items = reply.Items("missions", [](const ReplyReader& i) {
        return ItemRecord{i.Get<int32_t>("mission_id"), i.Flag("is_complete", false),
                          i.Flag("is_take_reward", false)};
    });
    r.hardItems = reply.Items("mission_hard", [](const ReplyReader& i) {
        return HardRecord{i.Get<int32_t>("mission_id"), i.Get<int32_t>("progress", 0),
                          i.Flag("is_take_reward", false)};
    });
    r.isGraduation = reply.Object("mission_graduation").Flag("is_done", false);
    r.isGraduation_Hard = reply.Object("mission_hard_graduation").Flag("is_done", false);
    return r;
}

// Clears each collection before refilling it, so it can run again at any time. Until it has run
// once, _gameData is null and the hard-progress methods do nothing.
void MissionData::Init() {
    _gameData = &GameData::Instance();
    _syncData = &_gameData->pSyncData();

    _items.clear();
    _dicItem.clear();
    for (const auto* row : _134_guide_mission::_list()) {
        auto item = std::make_shared<Item>();
        item->_tableInfo = row;
        // The first row of a key wins. A repeated one stays out of the map and the list alike, so
        // both hold the same items.
        if (!_dicItem.emplace(row->_key, item).second) {
            engine::log::Error("Data Error : _134_guide_mission key " + std::to_string(row->_key) +
                               " repeated");
            continue;
        }
        _items.push_back(std::move(item));
    }
    // Class first, then order inside the class; rows equal in both keep their table order. GetItem
    // depends on this, as it returns the first match.
    std::stable_sort(_items.begin(), _items.end(), [](const ItemPtr& a, const ItemPtr& b) {
        if (a->_tableInfo->_class_num != b->_tableInfo->_class_num)
            return a->_tableInfo->_class_num < b->_tableInfo->_class_num;
        return a->_tableInfo->_order < b->_tableInfo->_order;
    });

    _hardItems.clear();
    _dicHardItem.clear();
    _dicHardItemForType.clear();
    for (const auto* row : _140_hard_mission::_list()) {
        if (IsHardMissionTypeHidden(row->_type)) continue;
        auto item = std::make_shared<HardItem>();
        item->_tableInfo = row;
        // Both maps are tested before either is filled, so a row that repeats only its kind does
        // not end up in one collection and miss the others.
        if (_dicHardItem.contains(row->_key) || _dicHardItemForType.contains(row->_type)) {
            engine::log::Error("Data Error : _140_hard_mission key " + std::to_string(row->_key) +
                               " repeats a key or a kind");
            continue;
        }
        _dicHardItem.emplace(row->_key, item);
        _dicHardItemForType.emplace(row->_type, item);
        _hardItems.push_back(std::move(item));
    }
    std::stable_sort(_hardItems.begin(), _hardItems.end(), [](const HardItemPtr& a, const HardItemPtr& b) {
        return a->_tableInfo->_order < b->_tableInfo->_order;
    });
    _currentClass = 1;
    _isGraduation = false;
    _isGraduationAsked = false;
    _isGraduation_Hard = false;
}

void MissionData::Init(const std::vector<ItemRecord>& jsonItems, const std::vector<HardRecord>& jsonHardItems,
                       bool isGraduation, bool isGraduation_Hard) {
    Init();
    _isGraduation = isGraduation;
    for (const auto& e : jsonItems) {
        const auto it = _dicItem.find(e.mission_id);
        if (it == _dicItem.end()) {
            // The server names a mission this table lacks: nothing to attach it to.
            engine::log::Warning("missions: no guide mission " + std::to_string(e.mission_id) + ", skipped");
            continue;
        }
        Item& item = *it->second;
        // A record tells only done or not done, so a mission with condition 5 comes back at 5 or
        // at 0, never at a partial count.
        item._progress = e.is_complete ? item._tableInfo->_condition : 0;
        item._isTakeReward = e.is_take_reward;
        item._isOpen = item._isTakeReward || item._progress == item._tableInfo->_condition;
    }
    // A second pass, because a mission can be opened by one whose record comes later. A start
    // condition of 0 opens at once; any other value is the key of the mission whose reward must
    // have been taken, and completing that one is not enough.
    for (const auto& item : _items) {
        if (item->_isOpen) continue;
        const int32_t start = item->_tableInfo->_start_condition;
        const auto from = _dicItem.find(start);
        if (start == 0 || (from != _dicItem.end() && from->second->_isTakeReward)) item->_isOpen = true;
    }
    // The current class is the lowest with an untaken reward: class 1 all taken and one mission of
    // class 2 left gives 2. With nothing left it stays at 4.
    _currentClass = 4;
    for (int32_t c = 1; c <= 4; ++c) {
        const bool open = std::any_of(_items.begin(), _items.end(), [c](const ItemPtr& i) {
            return i->_tableInfo->_class_num == c && !i->_isTakeReward;
        });
        if (open) {
            _currentClass = c;
            break;
        }
    }
    // Needs the reward flags from above, and replaces the progress that the records gave the
    // class-complete missions with a real count.
    RefreshClassItemProgress();
    // Comes after the records and the recount so that neither can overwrite the 1.
    if (const auto it = _dicItem.find(kAlwaysCompleteKey); it != _dicItem.end())
        it->second->_progress = 1;
    else
        engine::log::Error("Data Error : _134_guide_mission has no mission " +
                           std::to_string(kAlwaysCompleteKey));

    _isGraduation_Hard = isGraduation_Hard;
    for (const auto& e : jsonHardItems) {
        const auto it = _dicHardItem.find(e.mission_id);
        // Also the way out for hidden kinds, whose rows never entered the map.
        if (it == _dicHardItem.end()) continue;
        HardItem& item = *it->second;
        item._progress = e.progress;
        item._isTakeReward = e.is_take_reward;
        // A taken reward implies completion, so a lower downloaded count is lifted to the
        // condition.
        if (item._isTakeReward) item._progress = item._tableInfo->_condition;
    }
}

MissionData::ItemPtr MissionData::GetItem(EQuestType type) const {
    for (const auto& item : _items)
        if (item->_tableInfo->_type == type) return item;
    return nullptr;
}

MissionData::HardItemPtr MissionData::GetHardItem(EQuestType type) const {
    for (const auto& item : _hardItems)
        if (item->_tableInfo->_type == type) return item;
    return nullptr;
}

// Recounts from zero, so it can be called after any change of the reward flags. With three
// ordinary class 2 rewards taken, the Class2_Complete mission stands at 3.
void MissionData::RefreshClassItemProgress() {
    Item* classItems[4] = {};
    for (int32_t c = 0; c < 4; ++c) {
        // Relies on the four class-complete kinds having consecutive values in class order.
        const auto type = static_cast<EQuestType>(static_cast<int32_t>(EQuestType::Class1_Complete) + c);
        if (const ItemPtr item = GetItem(type)) {
            classItems[c] = item.get();
            item->_progress = 0;
        } else {
            engine::log::Error("Data Error : _134_guide_mission has no mission of kind " +
                               std::to_string(static_cast<int32_t>(type)));
        }
    }
    for (const auto& item : _items) {
        const int32_t c = item->_tableInfo->_class_num;
        // The class-complete missions are left out, so taking such a reward does not raise the
        // count it is measured by. The range test keeps the index inside the array of four.
        if (!item->_isTakeReward || IsClassComplete(item->_tableInfo->_type) || c < 1 || c > 4) continue;
        if (classItems[c - 1]) ++classItems[c - 1]->_progress;
    }
}

// True for an empty list too, as before the first table build.
bool MissionData::GetIsAllClear() const {
    return std::all_of(_items.begin(), _items.end(), [](const ItemPtr& i) { return i->_isTakeReward; });
}

// Counts taken rewards; a completed mission whose reward is still waiting is not included.
void MissionData::GetProgress(int32_t& progress, int32_t& max) const {
    max = static_cast<int32_t>(_items.size());
    progress = static_cast<int32_t>(
        std::count_if(_items.begin(), _items.end(), [](const ItemPtr& i) { return i->_isTakeReward; }));
}

bool MissionData::GetIsComplete(int32_t key) const {
    const auto it = _dicItem.find(key);
    return it != _dicItem.end() && it->second->pIsComplete();
}

// Looks at the current class only: a finished mission of class 3 gives false while class 2 is
// current.
bool MissionData::GetIsAbleToTakeReward() const {
    return std::any_of(_items.begin(), _items.end(), [this](const ItemPtr& i) {
        return i->_tableInfo->_class_num == _currentClass && i->pIsComplete() && !i->_isTakeReward;
    });
}

bool MissionData::GetIsAllClear_Hard() const {
    return std::all_of(_hardItems.begin(), _hardItems.end(),
                       [](const HardItemPtr& i) { return i->_isTakeReward; });
}

void MissionData::GetProgress_Hard(int32_t& progress, int32_t& max) const {
    max = static_cast<int32_t>(_hardItems.size());
    progress = static_cast<int32_t>(std::count_if(_hardItems.begin(), _hardItems.end(),
                                                  [](const HardItemPtr& i) { return i->_isTakeReward; }));
}

bool MissionData::GetIsComplete_Hard(int32_t key) const {
    const auto it = _dicHardItem.find(key);
    return it != _dicHardItem.end() && it->second->pIsComplete();
}

bool MissionData::GetIsAbleToTakeReward_Hard() const {
    return std::any_of(_hardItems.begin(), _hardItems.end(),
                       [](const HardItemPtr& i) { return i->pIsComplete() && !i->_isTakeReward; });
}

// Null tells the caller to count nothing: hard graduation done, progress below 1, no table build
// yet, no gate row, best stage under the gate's value, or a kind without an item.
MissionData::HardItem* MissionData::HardGate(EQuestType type, int32_t progress) const {
    if (_isGraduation_Hard || progress < 1 || !_gameData) return nullptr;
    const auto* gate = _101_global_value::GetItem(kHardStageKey);
    if (!gate || _gameData->GetStageBest() < gate->_value1) return nullptr;
    const auto it = _dicHardItemForType.find(type);
    return it == _dicHardItemForType.end() ? nullptr : it->second.get();
}

// Adds up to the condition and passes on only what was really gained: 8 of 10 plus 5 becomes 10,
// and 2 is sent. At 10 of 10 the call still goes out, with 0.
void MissionData::AddHardMissionProgress(EQuestType type, int32_t progress) {
    HardItem* item = HardGate(type, progress);
    if (!item) return;
    const int32_t old = item->_progress;
    const int32_t condition = item->_tableInfo->_condition;
    // Both are at most the condition once counted; widened so a stray download cannot wrap.
    const int64_t next = std::min<int64_t>(int64_t{old} + progress, condition);
    item->_progress = static_cast<int32_t>(std::max<int64_t>(next, std::min(old, condition)));
    _syncData->AddHardMissionProgress(item->_tableInfo->_key, std::max(0, item->_progress - old));
}

// Takes a total where AddHardMissionProgress takes a gain: at 8 of 10, a record of 12 stores 10
// and sends 2, while a record of 7 is ignored.
void MissionData::SetHardMissionProgress(EQuestType type, int32_t progress) {
    HardItem* item = HardGate(type, progress);
    if (!item || progress < item->_progress) return;
    const int32_t old = item->_progress;
    item->_progress = std::min(progress, item->_tableInfo->_condition);
    if (item->_progress > old)
        _syncData->AddHardMissionProgress(item->_tableInfo->_key, item->_progress - old);
}

void MissionData::AutoSetHardMissionProgresses() {
    if (!_gameData || _isGraduation_Hard) return;
    // The same gate as in HardGate, tested early to spare the walk through relics and laboratory
    // when each call below would be turned down.
    const auto* gate = _101_global_value::GetItem(kHardStageKey);
    if (!gate || _gameData->GetStageBest() < gate->_value1) return;
    int32_t relicBest = 0;
    for (const auto& relic : _gameData->pRelicData().pRelics())
        if (relic) relicBest = std::max(relicBest, relic->pReinforce());
    SetHardMissionProgress(EQuestType::Relic_BestUpValue, relicBest);
    // Only the first row with this buff counts. A laboratory without a stored level passes 0,
    // which HardGate turns down.
    for (const auto* row : _114_lab_Obsidian::_list()) {
        if (row->_buff_type != Table_Enums::EBuffType::Lab_MakeSpeed) continue;
        const auto& levels = _gameData->pAbilityData().pLabLevels_Obsidian();
        const auto it = levels.find(row->_key);
        SetHardMissionProgress(EQuestType::Lab_ProduceMax_lv, it == levels.end() ? 0 : it->second);
        break;
    }
    SetHardMissionProgress(EQuestType::Infinite_Record, _gameData->pInfinityData()._stage_best);
    // The damage is 64-bit and the progress 32-bit, so it is capped before the cast: 3,000,000,000
    // becomes 2,147,483,647 instead of wrapping.
    const int64_t mine = _gameData->pMineData().pBestDamage();
    SetHardMissionProgress(EQuestType::Mine_Record, static_cast<int32_t>(std::min<int64_t>(
                                                        mine, std::numeric_limits<int32_t>::max())));
    SetHardMissionProgress(EQuestType::Stage_Best, _gameData->GetStageBest());
}

// Works before or after the table build: the remembered kind makes Init skip its row, and items
// already built leave all three collections together. Later progress of that kind finds no item in
// HardGate and is dropped.
void MissionData::HideHardMissionType(EQuestType type) {
    _hiddenHardTypes.insert(type);
    std::erase_if(_hardItems, [type](const HardItemPtr& i) { return i->_tableInfo->_type == type; });
    std::erase_if(_dicHardItem, [type](const auto& e) { return e.second->_tableInfo->_type == type; });
    _dicHardItemForType.erase(type);
}
