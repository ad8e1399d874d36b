#pragma once
#include "tables/_102_normal_weapon.h"
#include "weapons/model/WeaponInfo.h"

// A normal weapon, described wholly by its row; normal index i is key 102001 + i.
class WeaponInfo_Normal : public WeaponInfo {
public:
    static constexpr int32_t kNormalCount = 12;
    static constexpr int32_t kFirstKey = 102001;

    // A null row and an untouched block for an index outside 0..11 or a key the table
    // lacks; callers drop such a weapon.
    explicit WeaponInfo_Normal(int32_t normalIndex);
    explicit WeaponInfo_Normal(const _102_normal_weapon::Values* row);

    const _102_normal_weapon::Values* pTableInfo() const { return _tableInfo; }
    int32_t GetKey() const override { return _tableInfo ? _tableInfo->_key : 0; }
    int32_t GetIndex() const override { return _tableInfo ? _tableInfo->_index - 1 : 0; }
    Table_Enums::EWeaponType GetWeaponType() const override { return Table_Enums::EWeaponType::Normal; }
    Table_Enums::EJobType GetJobType() const override { return Table_Enums::EJobType::Squire; }
    std::string GetName() const override;
    int32_t GetStarGrade() const override { return _tableInfo ? _tableInfo->_star_grade : 0; }
    float GetBody() const override { return _tableInfo ? _tableInfo->_body : 0; }
    std::string GetDieSound() const override {
        return _tableInfo ? std::string(_tableInfo->_die_sound) : std::string();
    }
    int32_t GetAttSkillKey() const override { return _tableInfo ? _tableInfo->_att_skill : 0; }

private:
    const _102_normal_weapon::Values* _tableInfo = nullptr;
};
