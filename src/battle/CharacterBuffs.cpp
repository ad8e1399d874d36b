/*
 * Keeps one fighter's active buffs in a shared-pointer list and runs them through their life:
 * creation and entry, applying and cancelling, ticking, and withdrawal. The removal methods end in
 * the index-based Remove, which takes the entry out and then calls its OnRemoved. Since those
 * callbacks can change the same list, the walks that call into buffs go by index and compare it
 * with the current size, while the plain queries use ordinary loops.
 */
#include "battle/CharacterBuffs.h"

#include "battle/BattleRandom.h"
#include "battle/Buff.h"
#include "battle/Character.h"

using Table_Enums::EBuffType;

// Releases the entries without calling OnRemoved; Clear is the way to withdraw them.
CharacterBuffs::~CharacterBuffs() = default;

Buff* CharacterBuffs::Add(int32_t casterUniqueKey, EBuffType type, std::span<const float> parameters,
                          int64_t att) {
    if (type == EBuffType::None) return nullptr;
    // Created before it is listed, so a constructor that replaces an older buff of its type cannot
    // find the new one.
    auto buff = Buff_Creator::Create(casterUniqueKey, this, type, parameters, att);
    if (!buff) return nullptr;
    _buffs.push_back(buff);
    buff->OnAdd();
    return buff.get();
}

void CharacterBuffs::Remove(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(_buffs.size())) return;
    // Out of the list before it withdraws, so lookups during the withdrawal miss it.
    auto buff = _buffs[index];
    _buffs.erase(_buffs.begin() + index);
    // The local reference may be the last one, and keeps the buff alive through this call.
    buff->OnRemoved();
}

// Compares addresses only, and does nothing if the buff has already left the list.
void CharacterBuffs::Remove(const Buff* buff) {
    for (size_t i = 0; i < _buffs.size(); ++i)
        if (_buffs[i].get() == buff) return Remove(static_cast<int32_t>(i));
}

template <class Pred>
void CharacterBuffs::RemoveWhere(Pred pred) {
    // A removal may remove others, so each position is checked against the live list.
    for (auto i = static_cast<int32_t>(_buffs.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int32_t>(_buffs.size())) continue;
        if (pred(*_buffs[i])) Remove(i);
    }
}

void CharacterBuffs::Remove_WithType(EBuffType type) {
    RemoveWhere([type](const Buff& b) { return b.pType() == type; });
}

void CharacterBuffs::Remove_WithKey(int32_t buffKey) {
    RemoveWhere([buffKey](const Buff& b) { return b.pTableInfo()->_key == buffKey; });
}

void CharacterBuffs::Remove_Dot() {
    RemoveWhere([](const Buff& b) { return Buff::IsDot(b.pType()); });
}

void CharacterBuffs::Remove_Debuffs() {
    RemoveWhere([](const Buff& b) { return Buff::IsDebuff(b.pType()); });
}

void CharacterBuffs::Remove_DebuffInRandom() {
    std::vector<int32_t> positions;
    for (size_t i = 0; i < _buffs.size(); ++i)
        if (Buff::IsDebuff(_buffs[i]->pType())) positions.push_back(static_cast<int32_t>(i));
    if (positions.empty()) return;
    Remove(positions[BattleRandom::Range(0, static_cast<int32_t>(positions.size()))]);
}

void CharacterBuffs::Clear() {
    RemoveWhere([](const Buff&) { return true; });
}

// Buffs without the flag stay listed, though Tick does not run them while the owner is dead.
void CharacterBuffs::OnOwnerDied() {
    RemoveWhere([](const Buff& b) { return b.pIsRemoveWhenOwnerDied(); });
}

void CharacterBuffs::Apply() {
    for (size_t i = 0; i < _buffs.size(); ++i) {
        auto buff = _buffs[i];
        buff->Apply();
    }
}

void CharacterBuffs::CancelApply() {
    for (size_t i = 0; i < _buffs.size(); ++i) {
        auto buff = _buffs[i];
        buff->CancelApply();
    }
}

bool CharacterBuffs::HasBuff(EBuffType type) const {
    return GetBuff(type) != nullptr;
}

bool CharacterBuffs::HasDebuff() const {
    for (const auto& buff : _buffs)
        if (Buff::IsDebuff(buff->pType())) return true;
    return false;
}

bool CharacterBuffs::HasControlCC() const {
    for (const auto& buff : _buffs)
        if (Buff::IsCC(buff->pType())) return true;
    return false;
}

Buff* CharacterBuffs::GetBuff(EBuffType type) const {
    for (const auto& buff : _buffs)
        if (buff->pType() == type) return buff.get();
    return nullptr;
}

Buff* CharacterBuffs::GetDeBuffInRandom() const {
    int32_t count = 0;
    for (const auto& buff : _buffs)
        if (Buff::IsDebuff(buff->pType())) ++count;
    if (count == 0) return nullptr;
    int32_t k = BattleRandom::Range(0, count);
    // k counts down on debuffs alone: with debuffs at positions 1, 3 and 4 and k = 1, position 1
    // lowers k to 0 and position 3 is returned.
    for (const auto& buff : _buffs)
        if (Buff::IsDebuff(buff->pType()) && k-- == 0) return buff.get();
    return nullptr;
}

int32_t CharacterBuffs::GetDotBuffCount() const {
    int32_t count = 0;
    for (const auto& buff : _buffs)
        if (Buff::IsDot(buff->pType())) ++count;
    return count;
}

void CharacterBuffs::Tick() {
    for (auto i = static_cast<int32_t>(_buffs.size()) - 1; i >= 0; --i) {
        if (_owner->IsDied()) return;
        if (i >= static_cast<int32_t>(_buffs.size())) continue;  // shrunk by an earlier tick
        auto buff = _buffs[i];  // kept alive even if its own tick clears the list
        // A true result means the buff is finished. Say A, B, C are listed and C's tick removes A:
        // C now sits at 1, so removing index 2 would miss it.
        if (!buff->Tick()) continue;
        // By reference: the tick may have added or removed buffs, so position i may now
        // hold another buff; after the owner's death the list may be empty already.
        Remove(buff.get());
        if (_owner->IsDied()) return;
    }
}
