#include "skins/SkinOption.h"

#include "weapons/model/WeaponData.h"

void SkinOption::OnSkinEquip(int32_t tableKey, int32_t level) {
    OnSkinEquip(_137_Skins::GetItem(tableKey, true), level);
}

void SkinOption::OnSkinEquip(const _137_Skins::Values* tableInfo, int32_t level) {
    if (!tableInfo) return;
    // Withdrawn before the new values are written, so a level change leaves the block as
    // if only the new level had ever been applied.
    Apply(true);
    Release();
    const auto options = tables::SkinOptionsAt(*tableInfo, level);
    // The extra options keep their places: a skin without a first extra never moves its
    // second one into it.
    _options[0].Init(options[0].type, 3);
    _options[0].pParams()[0] = options[0].value;
    if (level >= 5 && tableInfo->_EXopt1_type != Table_Enums::EOptionType::None) {
        _options[1].Init(tableInfo->_EXopt1_type, 3);
        _options[1].pParams()[0] = tableInfo->_EXopt1_base;
    }
    if (level >= 10 && tableInfo->_EXopt2_type != Table_Enums::EOptionType::None) {
        _options[2].Init(tableInfo->_EXopt2_type, 3);
        _options[2].pParams()[0] = tableInfo->_EXopt2_base;
    }
    Apply(false);
}

void SkinOption::OnSkinUnequip() {
    Apply(true);
    Release();
}

void SkinOption::Release() {
    for (auto& option : _options) option.Release();
}

void SkinOption::Apply(bool isCancel) {
    if (_campType != ECampType::Player || _equipIndex < 0 || _equipIndex >= WeaponData::kEquipCount) return;
    for (auto& option : _options) option.ApplyToStatus(_equipIndex, isCancel);
}

void SkinOption::Apply(Status* status) {
    if (!status) return;
    for (auto& option : _options) option.ApplyToStatus(*status, false);
}
