/*
 * Keeps the exhibitions built from the table rows, fills them from server replies, and answers
 * what can be taken, refreshed or bought and at what price. Init has to run first: it builds the
 * owning list, the key map that points into it, and the take percents. A reply travels through
 * Read into a Record and only then through Refresh into the live slots. Slot limits and gem prices
 * are looked up in the global values on each call, while the take percents are those of the last
 * Init.
 */
#include "progression/ExhibitionData.h"

#include <algorithm>

#include "engine/base/Num.h"
#include "net/ReplyReader.h"
#include "state/GameData.h"
#include "tables/Table_Enums.h"
#include "tables/_101_global_value.h"
#include "weapons/model/WeaponManager.h"

namespace {

// A missing global value reads as 0.
int32_t GV(int32_t key) {
    const auto* row = _101_global_value::GetItem(key);
    return row ? static_cast<int32_t>(row->_value1) : 0;
}

}  // namespace

ExhibitionData::ExhibitionData() = default;

// _index stays 0 here, because a slot object does not carry it; Refresh and AddSlot set it once
// they know the place.
ExhibitionData::Slot ExhibitionData::ReadSlot(const ReplyReader& i) {
    Slot s;
    s._weaponKey = i.Get<int32_t>("weapon_data_key", 0);
    s._isTake = i.Flag("is_taken", false);
    s._isLock = i.Flag("is_lock", false);
    s._remainCount = i.Get<int32_t>("remain", 0);
    return s;
}

ExhibitionData::Record ExhibitionData::Read(const ReplyReader& reply, bool required) {
    Record r;
    if (required || reply.Has("exhibition"))
        r.exhibitions = reply.Items("exhibition", [](const ReplyReader& i) {
            return Record::Found{i.Get<int32_t>("data_key", 0), i.Flag("is_discover", false)};
        });
    if (required || reply.Has("exhibition_slot"))
        r.slots = reply.Items("exhibition_slot", [](const ReplyReader& i) {
            // A missing slot_index reads as -1, which Refresh skips, so such an entry cannot
            // overwrite slot 0.
            return Record::PlacedSlot{i.Get<int32_t>("data_key", 0), i.Get<int32_t>("slot_index", -1),
                                      ReadSlot(i)};
        });
    return r;
}

void ExhibitionData::Init() {
    _takePercents.clear();
    // Ten keys in a row, 102094 to 102103, land at positions 0 to 9, so normal index 1 is found at
    // position 0.
    for (int32_t n = 0; n < 10; ++n) _takePercents.push_back(GV(kTakePercentFirstKey + n));
    _takePercentEgo = static_cast<float>(GV(kTakePercentEgoKey));
    // An entry of a key seen before is kept (emptied), so that markers built earlier still
    // point at their exhibition when a new account is loaded.
    std::map<int32_t, std::unique_ptr<ExhibitionInfo>> old;
    // The keys from the map: a row read again since then is no longer there to ask.
    for (const auto& [key, entry] : _dicExhibition)
        for (auto& e : _exhibitions)
            if (e.get() == entry) old[key] = std::move(e);
    _exhibitions.clear();
    _dicExhibition.clear();
    for (const auto* row : _116_contents_weapon::_list()) {
        // Entries whose key has left the table stay in `old` and are destroyed when Init ends.
        auto it = old.find(row->_key);
        auto info = it != old.end() ? std::move(it->second) : std::make_unique<ExhibitionInfo>();
        *info = ExhibitionInfo{};
        // Set after the reset, which zeroes the key that Row() looks up by.
        info->_key = row->_key;
        _dicExhibition[row->_key] = info.get();
        _exhibitions.push_back(std::move(info));
    }
}

// Going from stage 10 to 20 discovers rows opening at 11 to 20, but not at 10. A falling stage
// gives an empty range and discovers nothing.
void ExhibitionData::OnChangeStage(int32_t stageBefore, int32_t stageAfter) {
    if (stageBefore == stageAfter) return;
    for (auto& e : _exhibitions)
        if (e->Row()->_open_stage > stageBefore && e->Row()->_open_stage <= stageAfter) e->_isDiscover = true;
}

void ExhibitionData::Refresh(const Record& r) {
    for (const auto& f : r.exhibitions)
        if (auto it = _dicExhibition.find(f.data_key); it != _dicExhibition.end())
            it->second->_isDiscover = f.is_discover;
    // An index from the server is bounded by the most slots before slots are added up to it.
    const int32_t max = SlotMax();
    for (const auto& p : r.slots) {
        auto it = _dicExhibition.find(p.data_key);
        if (it == _dicExhibition.end() || p.slot_index < 0 || p.slot_index >= max) continue;
        // Entries may come in any order: index 3 on an empty list appends four default slots and
        // fills the last, leaving the others for their own entries.
        auto& list = it->second->_slots;
        while (static_cast<int32_t>(list.size()) <= p.slot_index) list.push_back(std::make_unique<Slot>());
        Slot& s = *list[static_cast<size_t>(p.slot_index)];
        s = p.slot;
        // The copy above brought in the 0 from ReadSlot, so the index is written afterwards.
        s._index = p.slot_index;
    }
}

void ExhibitionData::AddSlot(int32_t exhibitionKey, const Slot& slot) {
    ExhibitionInfo* e = GetExhibition(exhibitionKey);
    if (!e) return;
    auto added = std::make_unique<Slot>(slot);
    // Taken before the append: with two slots present the new one gets index 2.
    added->_index = static_cast<int32_t>(e->_slots.size());
    e->_slots.push_back(std::move(added));
}

std::optional<std::vector<int32_t>> ExhibitionData::GetEmptyExhibitionKeys() const {
    std::vector<int32_t> keys;
    for (const auto& e : _exhibitions)
        if (IsOpen(*e) && e->_slots.empty()) keys.push_back(e->_key);
    if (keys.empty()) return std::nullopt;
    return keys;
}

ExhibitionData::ExhibitionInfo* ExhibitionData::GetExhibition(int32_t tableKey) const {
    for (const auto& e : _exhibitions)
        if (e->_key == tableKey) return e.get();
    return nullptr;
}

// Null for an unknown key or an index without a slot. The pointer survives appended slots, but not
// the next Init, which empties the exhibition.
ExhibitionData::Slot* ExhibitionData::GetSlot(int32_t exhibitionKey, int32_t slotIndex) const {
    auto it = _dicExhibition.find(exhibitionKey);
    if (it == _dicExhibition.end() || slotIndex < 0 ||
        static_cast<size_t>(slotIndex) >= it->second->_slots.size())
        return nullptr;
    return it->second->_slots[static_cast<size_t>(slotIndex)].get();
}

bool ExhibitionData::IsOpen(const ExhibitionInfo& e) {
    return GameData::Instance().GetStageBest() >= e.Row()->_open_stage;
}

// _isLock plays no part here; a slot counts by its take flag and remaining tries.
bool ExhibitionData::IsAbleToTake(const ExhibitionInfo& e) {
    if (!IsOpen(e)) return false;
    if (e._slots.empty()) return true;
    return std::any_of(e._slots.begin(), e._slots.end(),
                       [](const auto& s) { return !s->_isTake && s->_remainCount >= 1; });
}

bool ExhibitionData::IsAbleToTake() const {
    return std::any_of(_exhibitions.begin(), _exhibitions.end(),
                       [](const auto& e) { return IsAbleToTake(*e); });
}

bool ExhibitionData::IsAbleToRefresh(const ExhibitionInfo& e) {
    return IsOpen(e) && e._isDiscover;
}

bool ExhibitionData::IsAbleToRefresh() const {
    return std::any_of(_exhibitions.begin(), _exhibitions.end(),
                       [](const auto& e) { return IsAbleToRefresh(*e); });
}

int32_t ExhibitionData::SlotMax() {
    return GV(kSlotMaxKey);
}

// With a volume of 3, three slots give the base price and five give the base plus two steps. The
// 64-bit types keep the product from overflowing.
int64_t ExhibitionData::AddSlotPrice(int32_t slotCount, int32_t volume) {
    return int64_t{GV(kSlotPriceKey)} + int64_t{GV(kSlotPriceStepKey)} * (int64_t{slotCount} - volume);
}

int64_t ExhibitionData::TakeNeedGem(int32_t weaponKey) {
    if (WeaponManager::GetWeaponType(weaponKey) != Table_Enums::EWeaponType::Normal)
        return GV(kTakeGemOtherKey);
    const int32_t n = WeaponManager::GetNorWeaponIndex(weaponKey);
    // Index 1 reads key 102106 and index 10 reads 102115, the last one before the price of the
    // other weapons.
    return n >= 1 && n <= 10 ? GV(kTakeGemBeforeFirstKey + n) : 0;
}

int32_t ExhibitionData::ShownTakePercent(int32_t normalIndex, float bonus) const {
    // Before Init the list is empty, so every index gives 0.
    if (normalIndex < 1 || static_cast<size_t>(normalIndex) > _takePercents.size()) return 0;
    const double base = _takePercents[static_cast<size_t>(normalIndex - 1)];
    // A base of 30 with a bonus of 0.5 shows 45; a base of 80 would give 120 and shows 100.
    return std::min(100, engine::num::RoundToInt32(base * (1.0 + static_cast<double>(bonus))));
}
