#include "progression/ExhibitionData.h"

#include "tables/_116_contents_weapon.h"

namespace {
bool Flag(const engine::json::Json& item, const char* key) {
    auto it = item.find(key);
    if (it == item.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    return it->is_number() && it->get<double>() != 0;
}
}  // namespace

void ExhibitionData::Init() {
    _exhibitions.clear();
    for (const auto* row : _116_contents_weapon::_list()) _exhibitions[row->_key] = Exhibition{};
}

void ExhibitionData::Refresh(const engine::json::Json& exhibitions, const engine::json::Json& slots) {
    for (const auto& item : exhibitions) {
        if (!item.is_object()) continue;
        auto it = _exhibitions.find(item.value("data_key", 0));
        if (it != _exhibitions.end()) it->second.is_discover = Flag(item, "is_discover");
    }
    for (const auto& item : slots) {
        if (!item.is_object()) continue;
        auto it = _exhibitions.find(item.value("data_key", 0));
        const int32_t index = item.value("slot_index", -1);
        // An index from the server is bounded before slots are added up to it.
        if (it == _exhibitions.end() || index < 0 || index >= 64) continue;
        auto& list = it->second.slots;
        if (static_cast<int32_t>(list.size()) <= index) list.resize(static_cast<size_t>(index) + 1);
        Slot& slot = list[static_cast<size_t>(index)];
        slot.weapon_data_key = item.value("weapon_data_key", 0);
        slot.is_taken = Flag(item, "is_taken");
        slot.is_lock = Flag(item, "is_lock");
        slot.remain = item.value("remain", 0.0);
    }
}

bool ExhibitionData::IsAbleToTake() const {
    for (const auto& [key, e] : _exhibitions)
        for (const auto& s : e.slots)
            if (s.weapon_data_key != 0 && !s.is_taken && s.remain <= 0) return true;
    return false;
}
