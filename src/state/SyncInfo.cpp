#include "state/SyncInfo.h"

#include <string>

namespace {

using engine::json::OrderedJson;

template <class T>
OrderedJson List(const std::vector<T>& values) {
    OrderedJson out = OrderedJson::array();
    for (T v : values) out.push_back(v);
    return out;
}

// The saved value of a list: an array, or the JSON text of one.
engine::Result<OrderedJson> ListValue(const OrderedJson& value, std::string_view key) {
    using R = engine::Result<OrderedJson>;
    if (value.is_array()) return value;
    if (value.is_string()) {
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
        return engine::Ok{};
    }
    auto list = ListValue(*it, key);
    if (!list) return engine::Status::Fail(list.error());
    std::vector<T> values;
    for (size_t i = 0; i < list->size(); ++i) {
        auto v = engine::json::As<T>((*list)[i], "\"" + std::string(key) + "\" element " + std::to_string(i));
        if (!v) return engine::Status::Fail("sync batch: " + v.error());
        values.push_back(*v);
    }
    out = std::move(values);
    return engine::Ok{};
}

template <class T>
engine::Status ReadNumber(const OrderedJson& saved, std::string_view key, T& out) {
    auto v = engine::json::Get<T>(saved, key);
    if (!v) return engine::Status::Fail("sync batch: " + v.error());
    out = *v;
    return engine::Ok{};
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
    SyncInfo s(0, currentDailyCrypto, currentWeeklyCrypto);
    for (auto status : {
             ReadNumber(saved, "sync_id", s._syncID),
             ReadNumber(saved, "add_stage", s._addStage),
             ReadNumber(saved, "add_gold", s._addGold),
             ReadNumber(saved, "add_droped_gold", s._addDropedSoul),
             ReadList(saved, "gold_level_up_infos", s._goldLevelUpInfos, true),
             ReadList(saved, "soul_level_up_infos", s._soulLevelUpInfos, true),
             ReadList(saved, "nor_weapon_changes", s._norWeaponChanges, true),
             ReadNumber(saved, "tresure_box_count", s._tresureBoxCount),
             ReadList(saved, "tresure_box_gem", s._treasureBox_Gem, true),
             ReadList(saved, "tresure_box_obsidian", s._treasureBox_Obsidian, true),
             ReadList(saved, "quest_daily", s._questDaily, false),
             ReadList(saved, "quest_weekly", s._questWeekly, false),
             ReadList(saved, "quest_achievement", s._questAchievement, false),
             ReadList(saved, "hard_mission", s._hardMission, false),
         }) {
        if (!status) return R::Fail(status.error());
    }
    if (saved.contains("quest_date_daily_crypto")) {
        if (auto st = ReadNumber(saved, "quest_date_daily_crypto", s._questDateDailyCrypto); !st)
            return R::Fail(st.error());
    }
    if (saved.contains("quest_date_weekly_crypto")) {
        if (auto st = ReadNumber(saved, "quest_date_weekly_crypto", s._questDateWeeklyCrypto); !st)
            return R::Fail(st.error());
    }
    return s;
}

OrderedJson SyncInfo::GetData() const {
    OrderedJson d = OrderedJson::object();
    d["sync_id"] = _syncID;
    d["add_stage"] = _addStage;
    d["add_gold"] = _addGold;
    d["add_droped_gold"] = _addDropedSoul;
    d["gold_level_up_infos"] = List(_goldLevelUpInfos);
    d["soul_level_up_infos"] = List(_soulLevelUpInfos);
    d["nor_weapon_changes"] = List(_norWeaponChanges);
    d["tresure_box_count"] = _tresureBoxCount;
    d["tresure_box_gem"] = List(_treasureBox_Gem);
    d["tresure_box_obsidian"] = List(_treasureBox_Obsidian);
    d["quest_date_daily_crypto"] = _questDateDailyCrypto;
    d["quest_date_weekly_crypto"] = _questDateWeeklyCrypto;
    d["quest_daily"] = List(_questDaily);
    d["quest_weekly"] = List(_questWeekly);
    d["quest_achievement"] = List(_questAchievement);
    d["hard_mission"] = List(_hardMission);
    return d;
}

OrderedJson SyncInfo::GetRequestData() const {
    OrderedJson d = OrderedJson::object();
    d["sync_id"] = _syncID;
    d["add_stage"] = _addStage;
    d["add_gold"] = _addGold;
    d["add_droped_soul"] = _addDropedSoul;
    d["gold_level_up_infos"] = List(_goldLevelUpInfos);
    d["soul_level_up_infos"] = List(_soulLevelUpInfos);
    d["nor_weapon_changes"] = List(_norWeaponChanges);
    d["treasure_count"] = _tresureBoxCount;
    d["treasure_gem"] = List(_treasureBox_Gem);
    d["treasure_obsidian"] = List(_treasureBox_Obsidian);
    d["quest_daily"] = List(_questDaily);
    d["quest_weekly"] = List(_questWeekly);
    d["quest_achievement"] = List(_questAchievement);
    d["hard_mission"] = List(_hardMission);
    return d;
}

bool SyncInfo::IsChanged() const {
    return _addStage != 0 || _addGold != 0 || _addDropedSoul != 0 || !_goldLevelUpInfos.empty() ||
           !_soulLevelUpInfos.empty() || !_norWeaponChanges.empty() || _tresureBoxCount > 0 ||
           !_treasureBox_Gem.empty() || !_treasureBox_Obsidian.empty() || !_questDaily.empty() ||
           !_questWeekly.empty() || !_questAchievement.empty() || !_hardMission.empty();
}
