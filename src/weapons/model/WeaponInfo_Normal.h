#pragma once
#include "tables/_102_normal_weapon.h"
#include "weapons/model/WeaponInfo.h"

// A normal weapon, described wholly by its row; normal index i is key 102001 + i.
class WeaponInfo_Normal : public WeaponInfo {
public:
    static constexpr int32_t kNormalCount = 12;
    static constexpr int32_t kFirstKey = 102001;

    // A null row for an index outside 0..11 or a key the table lacks; callers drop such a weapon.
    explicit WeaponInfo_Normal(int32_t normalIndex)
        : _tableInfo(normalIndex >= 0 && normalIndex < kNormalCount
                         ? _102_normal_weapon::GetItem(kFirstKey + normalIndex)
                         : nullptr) {}

    const _102_normal_weapon::Values* pTableInfo() const { return _tableInfo; }
    int32_t GetKey() const override { return _tableInfo ? _tableInfo->_key : 0; }
    int32_t GetIndex() const override { return _tableInfo ? _tableInfo->_index - 1 : 0; }

private:
    const _102_normal_weapon::Values* _tableInfo;
};
