#pragma once
// An owned weapon: on the merge board (equip index -1) or in equip slot 0..5. It owns
// its stat block, a cache that the stats refresh rebuilds, and its buff set.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "tables/Table_Enums.h"

class Status;
class WeaponBuffs;

class WeaponInfo {
public:
    WeaponInfo();
    virtual ~WeaponInfo();
    WeaponInfo(const WeaponInfo&) = delete;
    WeaponInfo& operator=(const WeaponInfo&) = delete;

    // The weapon's table key.
    virtual int32_t GetKey() const { return 0; }
    // The place on the row's ladder (row index - 1).
    virtual int32_t GetIndex() const { return 0; }
    virtual Table_Enums::EWeaponType GetWeaponType() const { return Table_Enums::EWeaponType::None; }
    virtual Table_Enums::EJobType GetJobType() const { return Table_Enums::EJobType::None; }
    virtual bool GetIsHonor() const { return false; }
    virtual int32_t GetGroup() const { return 0; }
    virtual std::string GetName() const { return {}; }
    virtual int32_t GetStarGrade() const { return 0; }
    virtual float GetBody() const { return 0; }
    virtual std::string GetDieSound() const { return {}; }
    virtual int32_t GetTotalLevel() const { return 0; }
    virtual int32_t GetAttSkillKey() const { return 0; }

    Status& pStatus() const { return *_status; }
    const std::shared_ptr<Status>& pStatusShared() const { return _status; }
    WeaponBuffs& pBuffs() const { return *_buffs; }
    engine::Vec2 pPos() const { return _pos; }
    void pPos(engine::Vec2 pos) { _pos = pos; }
    int32_t pHeroColor() const { return _heroColor; }
    void pHeroColor(int32_t color) { _heroColor = color; }
    int32_t pEquipIndex() const { return _equipIndex; }
    void pEquipIndex(int32_t index) { _equipIndex = index; }
    bool pIsEquip() const { return _equipIndex != -1; }

protected:
    std::shared_ptr<Status> _status;
    std::unique_ptr<WeaponBuffs> _buffs;
    engine::Vec2 _pos{0, 0};
    int32_t _heroColor = 0;
    int32_t _equipIndex = -1;
};
