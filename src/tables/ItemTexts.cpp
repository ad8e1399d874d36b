/*
 * Turns item kinds and stat options into display text by finding a text key and passing it to
 * TableManager::GetString. Item lookups read a name or description key from a table row; option
 * lookups take a key from TextOf, scale the values and let Fill put them into the format. No text
 * is cached here, so each call reads the tables and strings again. A kind without a row or text
 * key gives an empty string. The TableManager members at the end only forward to the functions in
 * namespace tables.
 */
#include "tables/ItemTexts.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_119_item.h"
#include "tables/_137_Skins.h"
#include "tables/_139_ability.h"

namespace tables {

using Table_Enums::EItemType;
using Table_Enums::EOptionType;

namespace {

// A row's key is this base plus the kind's number: kind 57 has key 119057.
constexpr int32_t kItemKeyBase = 119000;

std::string NameOfItemRow(int32_t kind) {
    const auto* row = _119_item::GetItem(kItemKeyBase + kind);
    return row ? TableManager::GetString(row->_name) : std::string();
}

// Option kind → (text key, global value row of its second argument or 0, two values).
struct OptionText {
    // 0 marks a kind without a text, for which GetOptionTypeText returns an empty string.
    int32_t textKey = 0;
    int32_t globalRow = 0;
    bool twoValues = false;
};

// Decides both the text and the shape of its arguments, so a format and its entry here must agree
// on how many values are filled in. A kind not listed falls to the default and shows nothing.
OptionText TextOf(EOptionType type) {
    switch (type) {
        case EOptionType::Hp:
            return {99102914};
        case EOptionType::Ac:
            return {99102915};
        case EOptionType::AttSpeed:
            return {99102916};
        case EOptionType::MoveSpeed:
            return {99102922};
        case EOptionType::CriDam:
            return {99102921};
        case EOptionType::Att:
            return {99102919};
        case EOptionType::Damage:
            return {99102920};
        case EOptionType::MonDamage:
            return {99102930};
        case EOptionType::BossAtt:
            return {99102924};
        case EOptionType::GoldGet:
            return {99102918};
        case EOptionType::SoulGet:
            return {99102917};
        case EOptionType::SoulBonus:
            return {99102934};
        case EOptionType::GoldUpCut:
            return {99102935, 101432};
        case EOptionType::CriRes:
            return {99102925, 101140};
        case EOptionType::DamRes:
            return {99102926, 101139};
        case EOptionType::DefCut:
            return {99102927, 101138};
        case EOptionType::Cri:
            return {99102928, 101137};
        case EOptionType::Mp:
            return {99102929};
        case EOptionType::CoolTimeCut:
            return {99103170};
        case EOptionType::SkillDamage:
            return {99102923};
        case EOptionType::LvAtt:
            return {99103131, 0, true};
        case EOptionType::LvHp:
            return {99103130, 0, true};
        case EOptionType::LvAc:
            return {99103129, 0, true};
        default:
            return {};
    }
}

// A format the formatter refuses is logged and shown as it stands, as GetString does.
template <class... T>
std::string Fill(const std::string& format, T... args) {
    // An empty format skips the formatter, so it logs no warning here.
    if (format.empty()) return format;
    // The arguments become one array of Arg, so the pack must hold at least one.
    const engine::text::Arg list[] = {engine::text::Arg(args)...};
    auto text = engine::text::FormatArgs(format, std::span<const engine::text::Arg>(list));
    if (text.ok()) return std::move(text).value();
    engine::log::Warning("option text: " + text.error());
    return format;
}

}  // namespace

int32_t OptionPercent(float value) {
    // 0.125 becomes 12.5 and then 12, while 0.375 becomes 37.5 and then 38.
    const float percent = value * 100.0f;
    return engine::num::RoundToInt32(percent);
}

std::string GetItemTypeTitle(EItemType itemType, int32_t itemCount) {
    int32_t name = 0;
    // Kept apart from name, so a found row whose text key is 0 still goes to GetString, while no
    // row gives an empty string.
    bool found = false;
    if (itemType == EItemType::Skin_Item) {
        if (const auto* row = _137_Skins::GetItem(itemCount)) name = row->_name, found = true;
    } else if (itemType == EItemType::Ability_Item) {
        if (const auto* row = _139_ability::GetItem(itemCount)) name = row->_name, found = true;
    } else if (itemType == EItemType::Weapon_Ego) {
        if (const auto* row = _103_ego_weapon::GetItem(itemCount)) name = row->_name, found = true;
    } else {
        // By kind, not by key: the first row of the kind (the shipped table has one).
        for (const auto* row : _119_item::_list())
            if (row->_type == itemType) {
                name = row->_name;
                found = true;
                break;
            }
    }
    return found ? TableManager::GetString(name) : std::string();
}

std::string GetItemTypeName(EItemType itemType) {
    const int32_t kind = static_cast<int32_t>(itemType);
    // Checked before the key is built, so kind 0 or 58 gives an empty name even if the item table
    // has a row for it.
    if (kind < 1 || kind > 57) return {};
    return NameOfItemRow(kind);
}

std::string GetItemTypeDesc(EItemType itemType) {
    const int32_t kind = static_cast<int32_t>(itemType);
    // Kinds 63 and 64 get a description here although GetItemTypeName gives them no name; 58 to 62
    // get neither.
    if (!((kind >= 1 && kind <= 57) || kind == 63 || kind == 64)) return {};
    const auto* row = _119_item::GetItem(kItemKeyBase + kind);
    return row ? TableManager::GetString(row->_ex) : std::string();
}

std::string GetOptionTypeText(EOptionType mainopt_type, std::span<const float> values) {
    const OptionText text = TextOf(mainopt_type);
    if (text.textKey == 0) return {};
    const std::string format = TableManager::GetString(text.textKey);
    // A list shorter than the kind needs reads its missing values as 0.
    const float first = values.size() > 0 ? values[0] : 0.0f;
    const float second = values.size() > 1 ? values[1] : 0.0f;
    // Mp is a plain amount, not a fraction: 25.0 fills in 25, where the percent path would give
    // 2500.
    if (mainopt_type == EOptionType::Mp) return Fill(format, engine::num::RoundToInt32(first));
    if (text.twoValues) return Fill(format, OptionPercent(first), OptionPercent(second));
    if (text.globalRow != 0) {
        const auto* row = _101_global_value::GetItem(text.globalRow);
        // The row's _value2 is scaled like the option's own value: 0.25 with a row holding 0.5
        // fills in 25 and 50. Without the row the text still appears, with 0 as its second
        // argument.
        const int32_t global = row ? OptionPercent(row->_value2) : 0;
        return Fill(format, OptionPercent(first), global);
    }
    return Fill(format, OptionPercent(first));
}

}  // namespace tables

std::string TableManager::GetItemTypeTitle(Table_Enums::EItemType itemType, int32_t itemCount) {
    return tables::GetItemTypeTitle(itemType, itemCount);
}
std::string TableManager::GetItemTypeName(Table_Enums::EItemType itemType) {
    return tables::GetItemTypeName(itemType);
}
std::string TableManager::GetItemTypeDesc(Table_Enums::EItemType itemType) {
    return tables::GetItemTypeDesc(itemType);
}
std::string TableManager::GetOptionTypeText(Table_Enums::EOptionType mainopt_type,
                                            std::span<const float> values) {
    return tables::GetOptionTypeText(mainopt_type, values);
}
