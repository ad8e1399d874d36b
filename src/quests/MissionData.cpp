#include "quests/MissionData.h"

#include "engine/base/Num.h"
#include "net/ReplyReader.h"
#include "tables/_140_hard_mission.h"

MissionData::Record MissionData::Read(const ReplyReader& reply) {
    Record r;
    r.items = reply.Items("missions", [](const ReplyReader& i) {
        return std::pair{i.Get<int32_t>("mission_id", 0),
                         Item{i.Flag("is_complete", false), i.Flag("is_take_reward", false)}};
    });
    r.hardItems = reply.Items("mission_hard", [](const ReplyReader& i) {
        return std::pair{i.Get<int32_t>("mission_id", 0),
                         HardItem{i.Get<int32_t>("progress", 0), i.Flag("is_take_reward", false)}};
    });
    r.isGraduation = reply.Object("mission_graduation").Flag("is_done", false);
    r.isGraduation_Hard = reply.Object("mission_hard_graduation").Flag("is_done", false);
    return r;
}

void MissionData::Apply(const Record& r) {
    Init();
    for (const auto& [id, item] : r.items) _items[id] = item;
    for (const auto& [id, item] : r.hardItems) _hardItems[id] = item;
    _isGraduation = r.isGraduation;
    _isGraduation_Hard = r.isGraduation_Hard;
    DropHiddenHardItems();
}

void MissionData::AddHardMissionProgress(Table_Enums::EQuestType type, int32_t amount) {
    if (IsHardMissionTypeHidden(type)) return;
    for (const auto* row : _140_hard_mission::_list()) {
        if (row->_type != type) continue;
        HardItem& item = _hardItems[row->_key];
        item._progress = engine::num::SaturatingAdd(item._progress, amount);
        return;
    }
}

void MissionData::SetHardMissionProgress(Table_Enums::EQuestType type, int32_t value) {
    if (IsHardMissionTypeHidden(type)) return;
    for (const auto* row : _140_hard_mission::_list()) {
        if (row->_type != type) continue;
        HardItem& item = _hardItems[row->_key];
        if (value > item._progress) item._progress = value;
        return;
    }
}

void MissionData::HideHardMissionType(Table_Enums::EQuestType type) {
    _hiddenHardTypes.insert(type);
    DropHiddenHardItems();
}

void MissionData::DropHiddenHardItems() {
    if (_hiddenHardTypes.empty()) return;
    for (const auto* row : _140_hard_mission::_list())
        if (IsHardMissionTypeHidden(row->_type)) _hardItems.erase(row->_key);
}

std::vector<MissionData::HardEntry> MissionData::HardItemList() const {
    std::vector<HardEntry> list;
    for (const auto* row : _140_hard_mission::_list()) {
        if (IsHardMissionTypeHidden(row->_type)) continue;
        const auto it = _hardItems.find(row->_key);
        list.push_back({row->_key, row->_type, it != _hardItems.end() ? it->second : HardItem{}});
    }
    return list;
}
