#pragma once
// The player's weapon state: the merge board, the six equip slots and their locks, the
// maker's stock and timer, the make and merge chances, the board maximum, the ego
// collection, and the board positions and hero colours of the weapon file.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Result.h"
#include "tables/Table_Enums.h"
#include "weapons/model/EquipInfo.h"

namespace engine::bson {
class Document;
}

class WeaponInfo;

class WeaponData {
public:
    static constexpr int32_t kEquipCount = 6;
    static constexpr const char* kFileName = "save_weapons.dat";

    // Start-up, before login: empty board, new slots (1 to 5 locked), the global values'
    // maxima with a full stock and timer, random hero colours. The collection and the
    // positions read from the file stay.
    void Init();
    // After the login's global-value overrides: each of the board maximum, the maker's
    // limits and the chances whose global value changed since start-up takes the new
    // value; stock and timer are held within changed limits.
    void RefreshGlobalValues();
    // The board maximum, the maker's limits and the chances back at the global values,
    // before the laboratory levels are applied again; stock and timer held within them.
    void ResetToGlobalValues();
    // The maker for one frame of `unscaleDeltaTime` seconds: at most one unit.
    void Tick(double unscaleDeltaTime);
    void OnPassedTime(int32_t seconds) { _normalTimeCur += seconds; }
    // The login's catch-up: whole periods of the timer become stock, up to the maximum.
    void CatchUpMaker();
    // The maker's share of the time away since the last login, given once per login: the
    // player download gives it when it takes the server's stock and timer (their own
    // passed time), else the game entry gives the login's time away here. A second call
    // at the same login gives nothing.
    void CatchUpMakerAway(double seconds);
    bool pIsAwayCaughtUp() const { return _isAwayCaughtUp; }
    void pIsAwayCaughtUp(bool caughtUp) { _isAwayCaughtUp = caughtUp; }

    void Save(engine::bson::Document& saveData) const;
    // Both keys are required; then the weapon file is read.
    engine::Status Load(const engine::bson::Document& saveData, int32_t version);
    // The board positions and the slots' hero colours, written whole or not at all.
    void SaveWeapons() const;
    // Reads the weapon file when it exists; a file that does not check out is ignored whole.
    void LoadWeapons();

    const std::string& pSaveFilePath() const { return _saveFilePath; }
    // The weapons on the merge board (never an equipped one).
    std::vector<std::shared_ptr<WeaponInfo>>& pWeapons() { return _weapons; }
    const std::vector<std::shared_ptr<WeaponInfo>>& pWeapons() const { return _weapons; }
    std::array<EquipInfo, kEquipCount>& pEquips() { return _equips; }
    const std::array<EquipInfo, kEquipCount>& pEquips() const { return _equips; }
    // Slot 0..5; none outside.
    EquipInfo* GetEquip(int32_t index) {
        return index >= 0 && index < kEquipCount ? &_equips[static_cast<size_t>(index)] : nullptr;
    }
    std::array<bool, kEquipCount>& pIsEquipLocks() { return _isEquipLocks; }
    std::vector<float>& pNormalChances() { return _normalChances; }
    std::vector<float>& pDoubleMergeChances() { return _doubleMergeChances; }

    int32_t GetHaveMax() const { return _haveMax; }
    void SetHaveMax(int32_t v) { _haveMax = v; }
    int32_t GetNormalCreateCur() const { return _normalCreateCur; }
    void SetNormalCreateCur(int32_t value) { _normalCreateCur = value; }
    int32_t GetNormalCreateMax() const { return _normalCreateMax; }
    void SetNormalCreateMax(int32_t value) { _normalCreateMax = value; }
    double GetNormalTimeCur() const { return _normalTimeCur; }
    void SetNormalTimeCur(double value) { _normalTimeCur = value; }
    double GetNormalTimeMax() const { return _normalTimeMax; }
    void SetNormalTimeMax(double value) { _normalTimeMax = value; }

    // Key -> points read from the weapon file; none until a file was read.
    using Positions = std::map<int32_t, std::vector<engine::Vec2>>;
    std::optional<Positions>& pWeaponPositions() { return _weaponPositions; }
    std::vector<int32_t>& pEquipHeroColor() { return _equipHeroColor; }

    std::map<int32_t, bool>& pDicCollection() { return _dicCollection; }
    std::map<Table_Enums::EJobType, int32_t>& pDicCollectionLevel() { return _dicCollectionLevel; }

private:
    // The values of the global-value table that Init took.
    struct Globals {
        int32_t haveMax = 0, createMax = 0;
        double timeMax = 0;
        std::vector<float> normalChances, doubleMergeChances;
    };
    static Globals ReadGlobalValues();

    Globals _globals;

    std::string _saveFilePath;
    std::vector<std::shared_ptr<WeaponInfo>> _weapons;
    std::array<EquipInfo, kEquipCount> _equips{EquipInfo(0), EquipInfo(1), EquipInfo(2),
                                               EquipInfo(3), EquipInfo(4), EquipInfo(5)};
    std::array<bool, kEquipCount> _isEquipLocks{};
    std::vector<float> _normalChances;
    std::vector<float> _doubleMergeChances;
    int32_t _haveMax = 0;
    int32_t _normalCreateCur = 0;
    int32_t _normalCreateMax = 0;
    double _normalTimeCur = 0;
    double _normalTimeMax = 0;
    bool _isAwayCaughtUp = false;
    std::optional<Positions> _weaponPositions;
    std::vector<int32_t> _equipHeroColor;
    std::map<int32_t, bool> _dicCollection;
    std::map<Table_Enums::EJobType, int32_t> _dicCollectionLevel;
};
