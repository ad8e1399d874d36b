#pragma once
// One owned relic: its kind, option grade, reinforce level, flags and option lines
// (the main option first, then the random options in record order).
#include <array>
#include <cstdint>
#include <vector>

#include "relics/RelicOption.h"
#include "tables/_120_relic.h"

class RelicInfo {
public:
    static constexpr int32_t kRandomOptionCount = 6;

    // One relic record of the server; a null or missing value reads as 0 or false.
    struct Record {
        int64_t id = 0;
        int32_t data_key = 0;
        int32_t option_grade = 0;
        int32_t reinforce = 0;
        bool is_broken = false;
        std::array<int32_t, kRandomOptionCount> option{};  // "option_0" .. "option_5"; 0 = none
        bool is_equiped = false;
    };

    virtual ~RelicInfo() = default;

    int64_t pServerID() const { return _serverID; }
    void pServerID(int64_t id) { _serverID = id; }
    const _120_relic::Values* pTableInfo() const { return _tableInfo; }
    void pTableInfo(const _120_relic::Values* row) { _tableInfo = row; }
    Table_Enums::EOption_Grade pOptionGrade() const { return _optionGrade; }
    void pOptionGrade(Table_Enums::EOption_Grade grade) { _optionGrade = grade; }
    int32_t pReinforce() const { return _reinforce; }
    void pReinforce(int32_t level) { _reinforce = level; }
    bool pIsEquiped() const { return _isEquiped; }
    void pIsEquiped(bool on) { _isEquiped = on; }
    bool pIsBroken() const { return _isBroken; }
    void pIsBroken(bool on) { _isBroken = on; }
    std::vector<RelicOption>& pOptions() { return _options; }
    const std::vector<RelicOption>& pOptions() const { return _options; }

private:
    int64_t _serverID = 0;
    const _120_relic::Values* _tableInfo = nullptr;
    Table_Enums::EOption_Grade _optionGrade{};
    int32_t _reinforce = 0;
    bool _isEquiped = false;
    bool _isBroken = false;
    std::vector<RelicOption> _options;
};
