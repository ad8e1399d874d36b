// The six equip slots of the weapon model (WeaponModel.h), checked as a real server
// checks them; a refusal leaves the account unchanged. Success is {"status": 1}.
//   "/equip_weapon" {"equip_index", "nor_index", "ego_id"}: into an open slot 0..5 goes
//     exactly one of a normal weapon of the board (nor_index 0..11, ego_id -1) or an
//     owned ego weapon on the board (ego_id, nor_index -1), never an ego weapon whose
//     group another slot holds; the slot's weapon goes back to the board.
//   "/unequip_weapon" {"equip_index"}: an occupied slot's weapon to the board, while
//     another slot holds a weapon.
//   "/swap_weapon" {"equip_index_1", "equip_index_2"}: two different open slots trade
//     what they hold (either may be empty).
//   "/activate_weapon_slot" {"weapon_slot_index"}: a locked slot 1..5 opens at the best
//     stage of global value 101021..101024 (102117 for slot 5) for the gems of 101025..
//     101028 (102118), taken from the gems and then the paid gems; slots 2..5 only after
//     guide mission 10 or the guide missions' graduation.
// Refusals: -1 a field missing or out of range, -2 a locked slot (an open one to
// activate), -3 a weapon not there, -4 the group rule, -5 the last equipped weapon,
// -6 too few gems, -7 the best stage too low, -8 the guide missions not that far.
// The guide missions the slot rule reads are the mission record's (Missions.cpp).
#include <algorithm>
#include <charconv>

#include "FeatureRecords.h"
#include "TableSources.h"
#include "WeaponModel.h"
#include "WeaponRequest.h"

namespace devserver {

namespace {

constexpr std::int64_t kBadField = -1;
constexpr std::int64_t kLocked = -2;
constexpr std::int64_t kNotThere = -3;
constexpr std::int64_t kSameGroup = -4;
constexpr std::int64_t kLastWeapon = -5;
constexpr std::int64_t kTooFewGems = -6;
constexpr std::int64_t kStageTooLow = -7;
constexpr std::int64_t kGuideNotDone = -8;

constexpr std::int64_t kUnlockStageKeys[WeaponModel::kSlotCount] = {0,      101021, 101022,
                                                                    101023, 101024, 102117};
constexpr std::int64_t kPriceKeys[WeaponModel::kSlotCount] = {0, 101025, 101026, 101027, 101028, 102118};
// Slots from this one on need the guide missions this far.
constexpr std::int64_t kFirstGuidedSlot = 2;
constexpr std::int64_t kGuideMission = 10;

using Refusal = WeaponModel::SlotRefusal;

Refusal Refuse(std::int64_t status, std::string why) {
    return Refusal{status, std::move(why)};
}

bool ValidSlot(std::int64_t slot) {
    return slot >= 0 && slot < WeaponModel::kSlotCount;
}

std::int64_t GroupOf(std::int32_t key) {
    for (const auto& row : tables::Rows("_103_ego_weapon"))
        if (tables::Int(row, "_key") == key) return tables::Int(row, "_group").value_or(0);
    return 0;
}

bool HasNormalRow(std::int64_t index) {
    if (index < 0 || index >= WeaponModel::kNormalCount) return false;
    for (const auto& row : tables::Rows("_102_normal_weapon"))
        if (tables::Int(row, "_index") == index + 1) return true;
    return false;
}

Reply EquipWeapon(Call& call, Account& a) {
    const auto slot = RequestInt(call.request, "equip_index");
    const auto norIndex = RequestInt(call.request, "nor_index");
    const auto egoId = RequestInt(call.request, "ego_id");
    if (!slot || !norIndex || !egoId)
        return ModelAnswer(Refuse(kBadField, "needs \"equip_index\", \"nor_index\" and \"ego_id\""));
    return OnWeaponModel(call, a, [&](WeaponModel& m) { return m.EquipSlot(*slot, *norIndex, *egoId); });
}

Reply UnequipWeapon(Call& call, Account& a) {
    const auto slot = RequestInt(call.request, "equip_index");
    if (!slot) return ModelAnswer(Refuse(kBadField, "needs \"equip_index\""));
    return OnWeaponModel(call, a, [&](WeaponModel& m) { return m.UnequipSlot(*slot); });
}

Reply SwapWeapon(Call& call, Account& a) {
    const auto slot_1 = RequestInt(call.request, "equip_index_1");
    const auto slot_2 = RequestInt(call.request, "equip_index_2");
    if (!slot_1 || !slot_2)
        return ModelAnswer(Refuse(kBadField, "needs \"equip_index_1\" and \"equip_index_2\""));
    return OnWeaponModel(call, a, [&](WeaponModel& m) { return m.SwapSlots(*slot_1, *slot_2); });
}

Reply ActivateWeaponSlot(Call& call, Account& a) {
    const auto slot = RequestInt(call.request, "weapon_slot_index");
    if (!slot) return ModelAnswer(Refuse(kBadField, "needs \"weapon_slot_index\""));
    const bool guideDone = GuideMissionDone(a, kGuideMission);
    return OnWeaponModel(call, a, [&](WeaponModel& m) { return m.ActivateSlot(*slot, guideDone); });
}

Registration equipWeapon{"/equip_weapon", &Authed<&EquipWeapon>};
Registration unequipWeapon{"/unequip_weapon", &Authed<&UnequipWeapon>};
Registration swapWeapon{"/swap_weapon", &Authed<&SwapWeapon>};
Registration activateSlot{"/activate_weapon_slot", &Authed<&ActivateWeaponSlot>};

}  // namespace

// --- the model's slot changes: every check first, then the change

bool WeaponModel::ReturnSlotNormal(std::int32_t slot) {
    if (_slotNormal[slot] < 0) return false;
    ++_normal[_slotNormal[slot]];
    _slotNormal[slot] = -1;
    return true;
}

std::optional<Refusal> WeaponModel::EquipSlot(std::int64_t slot, std::int64_t norIndex, std::int64_t egoId) {
    if (!ValidSlot(slot)) return Refuse(kBadField, "equip_index must be 0 to 5");
    const auto s = static_cast<std::int32_t>(slot);
    if (!_slotOpen[s]) return Refuse(kLocked, "slot " + std::to_string(s) + " is locked");
    const bool isNormal = norIndex != -1;
    if (isNormal == (egoId != -1))
        return Refuse(kBadField, "give exactly one of nor_index (0 to 11) and ego_id, the other -1");
    EgoWeapon* ego = nullptr;
    if (isNormal) {
        if (!HasNormalRow(norIndex))
            return Refuse(kBadField, "no normal weapon of index " + std::to_string(norIndex));
        if (_normal[norIndex] < 1)
            return Refuse(kNotThere, "the board holds no normal weapon of index " + std::to_string(norIndex));
    } else {
        auto it = std::find_if(_egos.begin(), _egos.end(), [&](const EgoWeapon& e) { return e.id == egoId; });
        if (it == _egos.end())
            return Refuse(kNotThere, "the account owns no ego weapon " + std::to_string(egoId));
        if (it->equipIndex != -1)
            return Refuse(kNotThere, "ego weapon " + std::to_string(egoId) + " is in slot " +
                                         std::to_string(it->equipIndex));
        ego = &*it;
        const std::int64_t group = GroupOf(ego->key);
        for (const auto& e : _egos)
            if (e.equipIndex >= 0 && e.equipIndex != s && GroupOf(e.key) == group)
                return Refuse(kSameGroup, "a weapon of group " + std::to_string(group) + " is in slot " +
                                              std::to_string(e.equipIndex));
    }
    // The slot's weapon goes back to the board; in place of an ego weapon, a normal one
    // makes the board fuller.
    const bool back = ReturnSlotNormal(s);
    for (auto& e : _egos)
        if (e.equipIndex == s) e.equipIndex = -1;
    if (ego) {
        if (back) ++_boardLeeway;
        ego->equipIndex = s;
    } else {
        --_normal[norIndex];
        _slotNormal[s] = static_cast<std::int32_t>(norIndex);
    }
    return std::nullopt;
}

std::optional<Refusal> WeaponModel::UnequipSlot(std::int64_t slot) {
    if (!ValidSlot(slot)) return Refuse(kBadField, "equip_index must be 0 to 5");
    const auto s = static_cast<std::int32_t>(slot);
    if (!_slotOpen[s]) return Refuse(kLocked, "slot " + std::to_string(s) + " is locked");
    if (!SlotTaken(s)) return Refuse(kNotThere, "slot " + std::to_string(s) + " is empty");
    std::int32_t equipped = 0;
    for (std::int32_t i = 0; i < kSlotCount; ++i) equipped += SlotTaken(i) ? 1 : 0;
    if (equipped < 2) return Refuse(kLastWeapon, "the last equipped weapon stays");
    if (ReturnSlotNormal(s)) ++_boardLeeway;
    for (auto& e : _egos)
        if (e.equipIndex == s) e.equipIndex = -1;
    return std::nullopt;
}

std::optional<Refusal> WeaponModel::SwapSlots(std::int64_t slot_1, std::int64_t slot_2) {
    if (!ValidSlot(slot_1) || !ValidSlot(slot_2)) return Refuse(kBadField, "equip indexes must be 0 to 5");
    if (slot_1 == slot_2) return Refuse(kBadField, "a slot does not swap with itself");
    const auto a = static_cast<std::int32_t>(slot_1), b = static_cast<std::int32_t>(slot_2);
    for (std::int32_t s : {a, b})
        if (!_slotOpen[s]) return Refuse(kLocked, "slot " + std::to_string(s) + " is locked");
    std::swap(_slotNormal[a], _slotNormal[b]);
    for (auto& e : _egos) {
        if (e.equipIndex == a)
            e.equipIndex = b;
        else if (e.equipIndex == b)
            e.equipIndex = a;
    }
    return std::nullopt;
}

std::optional<Refusal> WeaponModel::ActivateSlot(std::int64_t slot, bool guideDone) {
    if (slot < 1 || slot >= kSlotCount) return Refuse(kBadField, "weapon_slot_index must be 1 to 5");
    const auto s = static_cast<std::int32_t>(slot);
    if (_slotOpen[s]) return Refuse(kLocked, "slot " + std::to_string(s) + " is open already");
    const std::int64_t stage = tables::GlobalValue1(kUnlockStageKeys[s]).value_or(0);
    const auto price = tables::GlobalValue1(kPriceKeys[s]);
    if (!price || *price < 0) return Refuse(kBadField, "slot " + std::to_string(s) + " has no price");
    if (_stageBest < stage)
        return Refuse(kStageTooLow, "slot " + std::to_string(s) + " opens at stage " + std::to_string(stage) +
                                        ", the best is " + std::to_string(_stageBest));
    if (slot >= kFirstGuidedSlot && !guideDone)
        return Refuse(kGuideNotDone, "slot " + std::to_string(s) + " opens after guide mission " +
                                         std::to_string(kGuideMission));
    if (!TakeGems(*price))
        return Refuse(kTooFewGems,
                      "slot " + std::to_string(s) + " costs " + std::to_string(*price) + " gems");
    _slotOpen[s] = true;
    return std::nullopt;
}

}  // namespace devserver
