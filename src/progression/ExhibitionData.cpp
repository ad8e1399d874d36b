#include "progression/ExhibitionData.h"

#include "net/ReplyReader.h"
#include "state/GameData.h"
#include "tables/_116_contents_weapon.h"

void ExhibitionData::Init() {
    _exhibitions.clear();
    for (const auto* row : _116_contents_weapon::_list()) _exhibitions[row->_key] = Exhibition{};
}

ExhibitionData::Record ExhibitionData::Read(const ReplyReader& reply) {
    Record r;
    r.exhibitions = reply.Items("exhibition", [](const ReplyReader& i) {
        return Record::Found{i.Get<int32_t>("data_key", 0), i.Flag("is_discover", false)};
    });
    r.slots = reply.Items("exhibition_slot", [](const ReplyReader& i) {
        return Record::PlacedSlot{i.Get<int32_t>("data_key", 0), i.Get<int32_t>("slot_index", -1),
                                  Slot{i.Get<int32_t>("weapon_data_key", 0), i.Flag("is_taken", false),
                                       i.Flag("is_lock", false), i.Get<double>("remain", 0)}};
    });
    return r;
}

void ExhibitionData::Refresh(const Record& r) {
    for (const auto& f : r.exhibitions)
        if (auto it = _exhibitions.find(f.data_key); it != _exhibitions.end())
            it->second.is_discover = f.is_discover;
    for (const auto& p : r.slots) {
        auto it = _exhibitions.find(p.data_key);
        // An index from the server is bounded before slots are added up to it.
        if (it == _exhibitions.end() || p.slot_index < 0 || p.slot_index >= 64) continue;
        auto& list = it->second.slots;
        if (static_cast<int32_t>(list.size()) <= p.slot_index)
            list.resize(static_cast<size_t>(p.slot_index) + 1);
        list[static_cast<size_t>(p.slot_index)] = p.slot;
    }
}

void ExhibitionData::OnChangeStage(int32_t before, int32_t after) {
    for (auto& [key, e] : _exhibitions) {
        const auto* row = _116_contents_weapon::GetItem(key);
        if (row && row->_open_stage > before && row->_open_stage <= after) e.is_discover = true;
    }
}

std::vector<int32_t> ExhibitionData::GetEmptyExhibitionKeys() const {
    const int32_t best = GameData::Instance().GetStageBest();
    std::vector<int32_t> keys;
    for (const auto& [key, e] : _exhibitions) {
        const auto* row = _116_contents_weapon::GetItem(key);
        if (row && best >= row->_open_stage && e.slots.empty()) keys.push_back(key);
    }
    return keys;
}

bool ExhibitionData::IsAbleToTake() const {
    for (const auto& [key, e] : _exhibitions)
        for (const auto& s : e.slots)
            if (s.weapon_data_key != 0 && !s.is_taken && s.remain <= 0) return true;
    return false;
}

bool ExhibitionData::IsAbleToRefresh() const {
    const int32_t best = GameData::Instance().GetStageBest();
    for (const auto& [key, e] : _exhibitions) {
        if (!e.is_discover) continue;
        if (const auto* row = _116_contents_weapon::GetItem(key); row && best >= row->_open_stage)
            return true;
    }
    return false;
}
