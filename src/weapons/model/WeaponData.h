#pragma once
// The player's weapon state that the account keeps: equip-slot locks, the normal
// weapon maker's stock and timer, and the ego collection with its levels.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Result.h"
#include "tables/Table_Enums.h"

namespace engine::bson {
class Document;
}

class WeaponInfo;

// One of the six equip slots; one hero of the party stands in each.
class EquipInfo {
public:
    explicit EquipInfo(int32_t index = 0) : _index(index) {}
    int32_t pIndex() const { return _index; }
    const std::shared_ptr<WeaponInfo>& pWeapon() const { return _weapon; }
    void pWeapon(std::shared_ptr<WeaponInfo> weapon) { _weapon = std::move(weapon); }

private:
    int32_t _index;
    std::shared_ptr<WeaponInfo> _weapon;
};

class WeaponData {
public:
    static constexpr int32_t kEquipCount = 6;
    // Used while the tables carry no maker values.
    static constexpr int32_t kDefaultCreateMax = 5;
    static constexpr double kDefaultTimeMax = 30.0;

    // A new account: empty board and slots, slots 1 to 5 locked, the maker's stock
    // full, its timer at the maximum.
    void Init();
    // Runs the maker for `unscaleDeltaTime` seconds.
    void Tick(double unscaleDeltaTime);
    void OnPassedTime(int32_t seconds) { _normalTimeCur += seconds; }
    // Whole made weapons move from the timer to the stock, up to the maximum.
    void CatchUpMaker();

    void Save(engine::bson::Document& saveData) const;
    // Writes the board positions and hero colours to the weapon file; there is no board yet.
    void SaveWeapons() const {}
    // Both keys are required.
    engine::Status Load(const engine::bson::Document& saveData, int32_t version);

    int32_t GetNormalCreateCur() const { return _normalCreateCur; }
    void SetNormalCreateCur(int32_t value) { _normalCreateCur = value; }
    int32_t GetNormalCreateMax() const { return _normalCreateMax; }
    double GetNormalTimeCur() const { return _normalTimeCur; }
    void SetNormalTimeCur(double value) { _normalTimeCur = value; }
    double GetNormalTimeMax() const { return _normalTimeMax; }
    void SetMakerLimits(int32_t createMax, double timeMax) {
        _normalCreateMax = createMax;
        _normalTimeMax = timeMax;
    }

    // The weapons on the merge board (never an equipped one).
    std::vector<std::shared_ptr<WeaponInfo>>& pWeapons() { return _weapons; }
    std::array<EquipInfo, kEquipCount>& pEquips() { return _equips; }
    // Slot 0..5; none outside.
    EquipInfo* GetEquip(int32_t index) {
        return index >= 0 && index < kEquipCount ? &_equips[static_cast<size_t>(index)] : nullptr;
    }

    std::array<bool, kEquipCount>& pIsEquipLocks() { return _isEquipLocks; }
    std::map<int32_t, bool>& pDicCollection() { return _dicCollection; }
    std::map<Table_Enums::EJobType, int32_t>& pDicCollectionLevel() { return _dicCollectionLevel; }

private:
    std::vector<std::shared_ptr<WeaponInfo>> _weapons;
    std::array<EquipInfo, kEquipCount> _equips{EquipInfo(0), EquipInfo(1), EquipInfo(2),
                                               EquipInfo(3), EquipInfo(4), EquipInfo(5)};
    std::array<bool, kEquipCount> _isEquipLocks{};
    int32_t _normalCreateCur = 0;
    int32_t _normalCreateMax = kDefaultCreateMax;
    double _normalTimeCur = 0;
    double _normalTimeMax = kDefaultTimeMax;
    std::map<int32_t, bool> _dicCollection;
    std::map<Table_Enums::EJobType, int32_t> _dicCollectionLevel;
};
