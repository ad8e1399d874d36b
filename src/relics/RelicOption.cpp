/*
 * Builds a relic option from a table row, from given parameters or from saved JSON, and turns its
 * effect on and off for the equip slots. The slot decides the reach: kAllSlots covers every equip
 * index, another valid slot just its own. Apply acts on the whole reach at once, while OnEquip and
 * OnUnequip follow a single index as its weapon changes. A null row leaves the option
 * uninitialised apart from its slot.
 */
#include "relics/RelicOption.h"

#include "tables/TableManager.h"
#include "weapons/model/WeaponData.h"

RelicOption::RelicOption(int32_t slot, const _122_relic_option::Values* row) : _slot(slot) {
    if (!row) return;
    _option.Init(row->_option, std::span<const float>(row->_option_params));
    _desc = TableManager::GetString(row->_ex);
    _overlapType = row->_type;
}

RelicOption::RelicOption(int32_t slot, const _123_relic_set_option::Values* row) : _slot(slot) {
    if (!row) return;
    _option.Init(row->_option, std::span<const float>(row->_option_params));
    _desc = TableManager::GetString(row->_ex);
}

RelicOption::RelicOption(int32_t slot, Table_Enums::EOptionType optionType, float parameter, std::string desc)
    : _slot(slot), _desc(std::move(desc)) {
    // Init makes room for three parameters, which has to happen before the first one can be
    // written.
    _option.Init(optionType, 3);
    _option.pParams()[0] = parameter;
}

RelicOption::RelicOption(int32_t slot, Table_Enums::EOptionType optionType, std::span<const float> parameters,
                         std::string desc)
    : _slot(slot), _desc(std::move(desc)) {
    _option.Init(optionType, parameters);
}

RelicOption::RelicOption(const engine::json::Json& data) {
    // A value of another kind reads as its default.
    const auto number = [&data](const char* key, int32_t absent) {
        auto it = data.find(key);
        auto v = it == data.end() ? engine::Result<int32_t>::Fail("") : engine::json::As<int32_t>(*it);
        return v ? *v : absent;
    };
    const auto text = [&data](const char* key) {
        auto it = data.find(key);
        return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    _slot = number("SlotType", 0);
    _desc = text("Desc");
    _overlapType = number("OverlapType", -1);
    std::vector<float> params;
    // Params is a JSON array stored as text, so it is parsed a second time. Entries that are not
    // numbers are dropped and later ones move up: [1.5, "x", 2] gives 1.5 and 2. Unreadable text
    // gives no parameters.
    if (auto list = engine::json::Parse(text("Params")); list && list->is_array())
        for (const auto& v : *list)
            if (v.is_number()) params.push_back(v.get<float>());
    _option.Init(static_cast<Table_Enums::EOptionType>(number("OptionType", 0)), params);
}

engine::json::Json RelicOption::GetData() const {
    engine::json::Json data = engine::json::Json::object();
    data["SlotType"] = _slot;
    data["OptionType"] = static_cast<int32_t>(_option.GetOptionType());
    data["Desc"] = _desc;
    data["OverlapType"] = _overlapType;
    // Written as text, not as a nested array, because the JSON constructor reads this field as a
    // string.
    data["Params"] = engine::json::Json(_option.GetParams_2()).dump();
    return data;
}

void RelicOption::Apply(bool isCancel) {
    if (_slot == kAllSlots) {
        for (int32_t i = 0; i < WeaponData::kEquipCount; ++i) _option.ApplyToStatus(i, isCancel);
    } else if (_slot >= 0 && _slot < WeaponData::kEquipCount) {
        _option.ApplyToStatus(_slot, isCancel);
    }
}

void RelicOption::OnEquip(int32_t equipIndex) {
    if (ActsOn(equipIndex)) _option.ApplyToStatus(equipIndex, false);
}

void RelicOption::OnUnequip(int32_t equipIndex) {
    if (ActsOn(equipIndex)) _option.ApplyToStatus(equipIndex, true);
}
