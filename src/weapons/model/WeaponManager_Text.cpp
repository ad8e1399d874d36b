// The descriptions of an ego weapon's active skill and passives: string-table texts
// whose placeholders take numbers of the skill's level row and of the hero's block.
#include <cmath>

#include "battle/Status.h"
#include "core/Utils.h"
#include "engine/base/Num.h"
#include "engine/base/Text.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"

namespace {

// One buffer serves both description methods. Each clears it first and returns a copy, so a
// returned text is unaffected by later calls, but two descriptions must not be built at the same
// time.
std::string& Builder() {
    static std::string sb;
    return sb;
}

// The position is tested first because compare throws when it lies past the end of the string.
bool At(const std::string& text, size_t pos, std::string_view what) {
    return pos <= text.size() && text.compare(pos, what.size(), what) == 0 &&
           pos + what.size() <= text.size();
}

// The stat times the value, rounded half to even; held within 64 bits for huge stats.
int64_t RoundedProduct(int64_t stat, float value) {
    // Halves go to the even neighbour: stat 5 times 0.5 is 2.5 and gives 2, while stat 7 times 0.5
    // is 3.5 and gives 4.
    return engine::num::TruncToInt64(engine::num::RoundHalfEven(static_cast<double>(stat) * value));
}

// The search goes on behind the inserted text, so a replacement that contained the placeholder
// could not loop forever.
void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
}

void RemoveAll(std::string& text, std::string_view what, size_t from) {
    for (size_t pos = text.find(what, from); pos != std::string::npos; pos = text.find(what, pos))
        text.erase(pos, what.size());
}

// Inserts the value at byte `pos`, with the decimals and percent read (and the "(Fd)"
// removed) from the text that follows.
void InsertFormatted(std::string& text, size_t pos, double value) {
    int32_t decimals = 0;
    // Only "(F0)" to "(F3)" are read as a format; any other text in brackets stays in the
    // description.
    if (pos + 4 <= text.size() && text[pos] == '(' && text[pos + 1] == 'F' && text[pos + 2] >= '0' &&
        text[pos + 2] <= '3' && text[pos + 3] == ')') {
        decimals = text[pos + 2] - '0';
        text.erase(pos, 4);
    }
    // Tested after the format is erased, so that "(F1)%" is seen as a percentage. The value 0.1234
    // then becomes 123.4, rounds to 123 and is inserted as 12.3, in front of the percent sign that
    // stays in the text.
    if (pos < text.size() && text[pos] == '%') {
        const double scale = std::pow(10.0, decimals);
        value = engine::num::RoundHalfEven(value * 100.0 * scale) / scale;
    }
    // The position is a byte offset, while StringInsert gets the length of the preceding text as
    // engine::text::Length counts it.
    const auto units = static_cast<int32_t>(engine::text::Length(std::string_view(text).substr(0, pos)));
    Utils::StringInsert(text, units, value, decimals, false);
}

// The first occurrence formatted, every other one removed.
void FillFirst(std::string& text, std::string_view placeholder, double value) {
    const size_t pos = text.find(placeholder);
    if (pos == std::string::npos) return;
    text.erase(pos, placeholder.size());
    // Starting at pos is enough, since find gave the first occurrence. Repeats go before the
    // number is inserted, while pos still marks the gap.
    RemoveAll(text, placeholder, pos);
    InsertFormatted(text, pos, value);
}

}  // namespace

std::string WeaponManager::GetActiveDesc(const WeaponInfo* weapon, const _106_skill::Values* skill,
                                         const _107_skill_level::Values* level) {
    if (!weapon || !skill || !level) return {};
    // An equipped weapon is described with the stats of its slot; if the slot cannot be found, its
    // own status is used.
    const Status* block = &weapon->pStatus();
    if (weapon->pIsEquip())
        if (EquipInfo* slot = GameData::Instance().pWeaponData().GetEquip(weapon->pEquipIndex()))
            block = &slot->pStatus();
    const int64_t attack = block->pAtt_Cal();
    const int64_t defence = block->pDef_Cal();

    std::string& sb = Builder();
    sb.clear();
    sb += TableManager::GetString(skill->_ex);
    ReplaceAll(sb, "#tc", std::to_string(level->_target_count));
    ReplaceAll(sb, "#hc", std::to_string(level->_hit_count));
    // The longer placeholder must go first. If "#ap" were replaced before it, "#ap2" would turn
    // into the attack number followed by a stray 2. The same holds for "#v2" and "#v" below.
    ReplaceAll(sb, "#ap2", std::to_string(RoundedProduct(defence, level->_value_2)));
    ReplaceAll(sb, "#ap", std::to_string(RoundedProduct(attack, level->_value)));
    FillFirst(sb, "#v2", level->_value_2);
    FillFirst(sb, "#v", level->_value);
    for (size_t i = 0; i < level->_buff_params.size(); ++i) {
        const std::string placeholder = "#bp_" + std::to_string(i);
        const float param = level->_buff_params[i];
        // Here each occurrence is filled, not just the first, up to ten per parameter.
        for (int32_t n = 0; n < 10; ++n) {
            const size_t pos = sb.find(placeholder);
            if (pos == std::string::npos) break;
            sb.erase(pos, placeholder.size());
            std::string number;
            // "*ac" is tested before "*a", which is its prefix. With defence 200 and a parameter
            // of 0.3, "#bp_0*ac" becomes 60; "*a" scales attack instead, and without a suffix the
            // bare parameter is formatted.
            if (At(sb, pos, "*ac")) {
                sb.erase(pos, 3);
                number = std::to_string(RoundedProduct(defence, param));
            } else if (At(sb, pos, "*a")) {
                sb.erase(pos, 2);
                number = std::to_string(RoundedProduct(attack, param));
            } else {
                InsertFormatted(sb, pos, param);
                continue;
            }
            sb.insert(pos, number);
        }
    }
    return sb;
}

std::string WeaponManager::GetPassiveDesc(const _111_passive_skill::Values* passive) {
    if (!passive) return {};
    std::string& sb = Builder();
    sb.clear();
    sb += TableManager::GetString(passive->_ex);
    // The closing bracket belongs to the placeholder, so index 1 cannot match the start of index
    // 10.
    for (size_t i = 0; i < passive->_buff_params.size(); ++i)
        FillFirst(sb, "#111_buff_params[" + std::to_string(i) + "]", passive->_buff_params[i]);
    return sb;
}

// Gold wins when both flags are set, and with neither set the answer is false. A level equal to
// the condition already activates the passive. The type check must come before the cast to
// WeaponInfo_Ego.
bool WeaponManager::IsActivePassive(const WeaponInfo* weapon, bool gold, bool soul, int32_t k) {
    const auto& conditions = pLevelCondition();
    if (!weapon || k < 0 || k >= static_cast<int32_t>(conditions.size())) return false;
    const auto type = weapon->GetWeaponType();
    if (type != Table_Enums::EWeaponType::Ego && type != Table_Enums::EWeaponType::SuperEgo) return false;
    const auto* ego = static_cast<const WeaponInfo_Ego*>(weapon);
    const int32_t condition = conditions[static_cast<size_t>(k)];
    if (gold) return ego->GetLevelGold() >= condition;
    if (soul) return ego->GetLevelSoul() >= condition;
    return false;
}

// An index outside the condition list gives 0 instead of failing.
int32_t WeaponManager::GetPassiveActiveLevel(int32_t k) {
    const auto& conditions = pLevelCondition();
    return k >= 0 && k < static_cast<int32_t>(conditions.size()) ? conditions[static_cast<size_t>(k)] : 0;
}
