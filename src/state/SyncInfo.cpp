/*
 * Converts a batch of progress deltas to and from JSON by walking one table, kFields. Each row
 * ties a pointer to a SyncInfo member to its save key and, if it is sent, its request key, and
 * std::visit picks number or list handling from the member's type. FromSaved, GetData,
 * GetRequestData and WideSaveKeys all follow the table, so one new row covers reading, saving and
 * sending. IsChanged names its members by hand and needs its own edit.
 */
#include "state/SyncInfo.h"

#include <string>
#include <type_traits>
#include <variant>

namespace {

using engine::json::OrderedJson;

template <class T>
OrderedJson List(const std::vector<T>& values) {
    // Starts as an array so that an empty vector is written as [] and not as null.
    OrderedJson out = OrderedJson::array();
    for (T v : values) out.push_back(v);
    return out;
}

// The saved value of a list: an array, or the JSON text of one.
engine::Result<OrderedJson> ListValue(const OrderedJson& value, std::string_view key) {
    using R = engine::Result<OrderedJson>;
    if (value.is_array()) return value;
    if (value.is_string()) {
        // Text that does not parse, or parses to something other than an array, ends in the same
        // error as a value of the wrong kind.
        auto parsed = engine::json::ParseOrdered(value.get_ref<const std::string&>());
        if (parsed.ok() && parsed->is_array()) return std::move(parsed).value();
    }
    return R::Fail("sync batch: \"" + std::string(key) + "\" must be a list");
}

template <class T>
engine::Status ReadList(const OrderedJson& saved, std::string_view key, std::vector<T>& out, bool required) {
    auto it = saved.find(key);
    if (it == saved.end()) {
        if (required) return engine::Status::Fail("sync batch: missing \"" + std::string(key) + "\"");
        // An absent optional list is success and leaves `out` as the caller set it.
        return engine::Ok{};
    }
    auto list = ListValue(*it, key);
    if (!list) return engine::Status::Fail(list.error());
    // Filled aside, so a bad element leaves `out` untouched; the error names its zero-based
    // position.
    std::vector<T> values;
    for (size_t i = 0; i < list->size(); ++i) {
        auto v = engine::json::As<T>((*list)[i], "\"" + std::string(key) + "\" element " + std::to_string(i));
        if (!v) return engine::Status::Fail("sync batch: " + v.error());
        values.push_back(*v);
    }
    out = std::move(values);
    return engine::Ok{};
}

// One member of a batch under its save key and its request key. The quest-period
// tokens are kept in the save only; the quest lists may be absent from older saves.
struct Field {
    // Renaming a key makes FromSaved refuse existing saves, unless the member is optional, in
    // which case its saved value is silently ignored.
    const char* saveKey;
    const char* wireKey;  // nullptr: not sent
    // Forgives absence only: a member that is present with the wrong kind still fails the batch.
    bool optionalInSave;
    // Pointers to members, not values, let one constant table serve every batch. The 32-bit and
    // 64-bit alternatives must stay distinct, as WideSaveKeys selects by them.
    std::variant<int64_t SyncInfo::*, int32_t SyncInfo::*, std::vector<int64_t> SyncInfo::*,
                 std::vector<int32_t> SyncInfo::*>
        member;
};

// Save order; the request keeps the same order without the tokens.
const Field kFields[] = {
    {"sync_id", "sync_id", false, &SyncInfo::_syncID},
    {"add_stage", "add_stage", false, &SyncInfo::_addStage},
    {"add_gold", "add_gold", false, &SyncInfo::_addGold},
    {"add_droped_gold", "add_droped_soul", false, &SyncInfo::_addDropedSoul},
    {"gold_level_up_infos", "gold_level_up_infos", false, &SyncInfo::_goldLevelUpInfos},
    {"soul_level_up_infos", "soul_level_up_infos", false, &SyncInfo::_soulLevelUpInfos},
    {"nor_weapon_changes", "nor_weapon_changes", false, &SyncInfo::_norWeaponChanges},
    {"tresure_box_count", "treasure_count", false, &SyncInfo::_tresureBoxCount},
    {"tresure_box_gem", "treasure_gem", false, &SyncInfo::_treasureBox_Gem},
    {"tresure_box_obsidian", "treasure_obsidian", false, &SyncInfo::_treasureBox_Obsidian},
    {"quest_date_daily_crypto", nullptr, true, &SyncInfo::_questDateDailyCrypto},
    {"quest_date_weekly_crypto", nullptr, true, &SyncInfo::_questDateWeeklyCrypto},
    {"quest_daily", "quest_daily", true, &SyncInfo::_questDaily},
    {"quest_weekly", "quest_weekly", true, &SyncInfo::_questWeekly},
    {"quest_achievement", "quest_achievement", true, &SyncInfo::_questAchievement},
    {"hard_mission", "hard_mission", true, &SyncInfo::_hardMission},
};

template <class T>
engine::Status ReadNumber(const OrderedJson& saved, std::string_view key, T& out, bool optional) {
    // `out` keeps its earlier value here, which for the tokens is the current period that
    // FromSaved put in.
    if (optional && !saved.contains(key)) return engine::Ok{};
    auto v = engine::json::Get<T>(saved, key);
    if (!v) return engine::Status::Fail("sync batch: " + v.error());
    out = *v;
    return engine::Ok{};
}

engine::Status ReadField(const OrderedJson& saved, const Field& f, SyncInfo& s) {
    return std::visit(
        [&](auto member) {
            auto& out = s.*member;
            // The branch is chosen at compile time because ReadList does not accept a plain
            // number. Note the flag: ReadNumber takes `optional`, ReadList takes `required`, hence
            // the negation.
            if constexpr (std::is_arithmetic_v<std::remove_reference_t<decltype(out)>>)
                return ReadNumber(saved, f.saveKey, out, f.optionalInSave);
            else
                return ReadList(saved, f.saveKey, out, !f.optionalInSave);
        },
        f.member);
}

OrderedJson FieldValue(const Field& f, const SyncInfo& s) {
    return std::visit(
        [&](auto member) {
            const auto& value = s.*member;
            // `value` is a const reference, and a reference type is never arithmetic; without
            // stripping it, numbers would fall into the list branch.
            if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(value)>>)
                return OrderedJson(value);
            else
                return List(value);
        },
        f.member);
}

}  // namespace

SyncInfo::SyncInfo(int64_t syncIndex, int32_t questDateDailyCrypto, int32_t questDateWeeklyCrypto)
    : _syncID(syncIndex),
      _questDateDailyCrypto(questDateDailyCrypto),
      _questDateWeeklyCrypto(questDateWeeklyCrypto) {}

engine::Result<SyncInfo> SyncInfo::FromSaved(const OrderedJson& saved, int32_t currentDailyCrypto,
                                             int32_t currentWeeklyCrypto) {
    using R = engine::Result<SyncInfo>;
    if (!saved.is_object()) return R::Fail("sync batch: must be a map");
    // The id 0 is only a placeholder, since "sync_id" is required and overwrites it. The tokens
    // stay as given if the save has none.
    SyncInfo s(0, currentDailyCrypto, currentWeeklyCrypto);
    // The first unreadable member refuses the batch, and the partly filled `s` is discarded.
    for (const Field& f : kFields)
        if (auto status = ReadField(saved, f, s); !status) return R::Fail(status.error());
    return s;
}

OrderedJson SyncInfo::GetData() const {
    OrderedJson d = OrderedJson::object();
    for (const Field& f : kFields) d[f.saveKey] = FieldValue(f, *this);
    return d;
}

OrderedJson SyncInfo::GetRequestData() const {
    OrderedJson d = OrderedJson::object();
    // Rows without a request key are skipped, which keeps the period tokens out. The key can
    // differ from the save: _addDropedSoul is saved as "add_droped_gold" but sent as
    // "add_droped_soul".
    for (const Field& f : kFields)
        if (f.wireKey) d[f.wireKey] = FieldValue(f, *this);
    return d;
}

const std::set<std::string, std::less<>>& SyncInfo::WideSaveKeys() {
    // Built on the first call and shared afterwards. "add_gold" enters because its member is
    // int64_t, while "add_stage" is int32_t and stays out.
    static const auto keys = [] {
        std::set<std::string, std::less<>> out;
        for (const Field& f : kFields)
            if (std::holds_alternative<int64_t SyncInfo::*>(f.member) ||
                std::holds_alternative<std::vector<int64_t> SyncInfo::*>(f.member))
                out.insert(f.saveKey);
        return out;
    }();
    return keys;
}

bool SyncInfo::IsChanged() const {
    // The sync id and period tokens do not count, so a freshly opened batch is unchanged. Gold of
    // +5 and then -5 sums to 0 and also reads as unchanged.
    return _addStage != 0 || _addGold != 0 || _addDropedSoul != 0 || !_goldLevelUpInfos.empty() ||
           !_soulLevelUpInfos.empty() || !_norWeaponChanges.empty() || _tresureBoxCount > 0 ||
           !_treasureBox_Gem.empty() || !_treasureBox_Obsidian.empty() || !_questDaily.empty() ||
           !_questWeekly.empty() || !_questAchievement.empty() || !_hardMission.empty();
}
