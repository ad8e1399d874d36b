#pragma once
// A fighter's buff list. Until the buffs are built this is a stand-in: it has nothing to
// tick and nothing to clear, and is owned by its character as the real one will be.
class Character;

class CharacterBuffs {
public:
    explicit CharacterBuffs(Character* owner) : _owner(owner) {}
    void Tick() {}
    void Clear() {}
    Character* pOwner() const { return _owner; }

private:
    Character* _owner;
};
