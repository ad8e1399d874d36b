#pragma once
// A fighter's buff list, in order of addition. Buffs re-enter it freely (a constructor
// replaces an older buff, a tick kills the owner, whose death clears the list), so entries
// are shared and every walk re-checks the live list.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "tables/Table_Enums.h"

class Buff;
class Character;

class CharacterBuffs {
public:
    explicit CharacterBuffs(Character* owner) : _owner(owner) {}
    ~CharacterBuffs();
    CharacterBuffs(const CharacterBuffs&) = delete;
    CharacterBuffs& operator=(const CharacterBuffs&) = delete;

    Character* pOwner() const { return _owner; }
    const std::vector<std::shared_ptr<Buff>>& pBuffs() const { return _buffs; }

    // The parameters are the caller's; a kind copies what it needs. None when the kind
    // makes no battle buff, the debuff is resisted or the buff table lacks the kind.
    Buff* Add(int32_t casterUniqueKey, Table_Enums::EBuffType type, std::span<const float> parameters,
              int64_t att);

    void Remove(int32_t index);
    void Remove(const Buff* buff);
    void Remove_WithType(Table_Enums::EBuffType type);
    void Remove_WithKey(int32_t buffKey);
    void Remove_Dot();
    void Remove_Debuffs();
    void Remove_DebuffInRandom();
    void Clear();
    void OnOwnerDied();

    void Apply();
    void CancelApply();

    bool HasBuff(Table_Enums::EBuffType type) const;
    bool HasDebuff() const;
    bool HasControlCC() const;
    Buff* GetBuff(Table_Enums::EBuffType type) const;
    template <class T>
    T* GetBuff() const {
        for (const auto& buff : _buffs)
            if (auto* t = dynamic_cast<T*>(buff.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetBuffs() const {
        std::vector<T*> found;
        for (const auto& buff : _buffs)
            if (auto* t = dynamic_cast<T*>(buff.get())) found.push_back(t);
        return found;
    }
    Buff* GetDeBuffInRandom() const;
    int32_t GetDotBuffCount() const;

    void Tick();

private:
    template <class Pred>
    void RemoveWhere(Pred pred);

    Character* _owner;
    std::vector<std::shared_ptr<Buff>> _buffs;
};
