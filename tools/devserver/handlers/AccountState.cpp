// A read-only look at an account, for harnesses that compare what the server keeps
// with what a client shows (POST /__control, device_id or player_id):
//   account_state  -> {"status": 1, "next_sync_id", "rebirth_count", "asset": {...},
//                      "stage": {...}, "weapon_slot": {...}, "normal_weapons": {...},
//                      "ego_weapons": {"array": [...]}, "weapon_equip": {...},
//                      "relic": {"relic_slot_max", "relics": [...], "collection_relic": [...]},
//                      "skin": {"myskins": [...], "skin_info": {...}, "myskinformation": {...}},
//                      "shop_functionality_level": [...],
//                      "ability": [{data_key, level, exp}],
//                      "exhibition": [...], "exhibition_slot": [...],
//                      "lab_level_gem": [...], "lab_level_obsidian": [...], "lab_shop_item": {...},
//                      "sync_info": {...},
//                      "missions": {"guide": {...}, "hard": {...}} (as the missions keep them),
//                      "quests": {"dailys", "weeklys", "achievements"} (as the quests keep
//                      them: a period that ended stays until a request starts it over),
//                      "attendance": {the six counters}, "event_seven" and "event_newuser":
//                      {"day_count", "day_reward"},
//                      "boosts": {the five "player_etc" times, "game_speed_up_expiry"}}
// The parts are those of the player, weapon and relic downloads, so a reader needs no other
// shapes. It changes nothing, not even the maker's clock.
#include "ControlTarget.h"
#include "FeatureRecords.h"
#include "WeaponModel.h"

namespace devserver {

namespace {

Reply AccountState(State& state, const engine::net::FormFields& form) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    const WeaponModel model = WeaponModel::Of(state, *a);
    Json body = model.GetWeaponReply();
    body["status"] = 1;
    body["next_sync_id"] = a->nextSyncId;
    body["rebirth_count"] = model.rebirthCount();
    body["asset"] = model.Asset();
    body["stage"] = model.StageObject();
    body["weapon_slot"] = model.WeaponSlots();
    body["relic"] = RelicState(*a);
    body["skin"] = SkinState(*a);
    body["shop_functionality_level"] = ShopFunctionalityLevels(*a);
    body["ability"] = model.AbilityCollection();
    body.update(ExhibitionState(*a));
    body["lab_level_gem"] = LabLevels(*a, "gem");
    body["lab_level_obsidian"] = LabLevels(*a, "obsidian");
    body["lab_shop_item"] = LabShopItem(*a);
    body["sync_info"] = model.SyncInfo();
    // Read where it lies: looking a record up makes an empty one.
    Json missions = {{"guide", Json::object()}, {"hard", Json::object()}};
    if (const auto it = a->features.find("missions"); it != a->features.end() && it->is_object())
        for (const char* part : {"guide", "hard"})
            if (const auto p = it->find(part); p != it->end() && p->is_object()) missions[part] = *p;
    body["missions"] = std::move(missions);
    const auto stored = [a](const char* name) {
        const auto it = a->features.find(name);
        return it != a->features.end() && it->is_object() ? *it : nlohmann::json::object();
    };
    const nlohmann::json quest = stored("quest");
    Json quests = Json::object();
    for (const char* group : {"dailys", "weeklys", "achievements"})
        quests[group] =
            quest.contains(group) && quest[group].is_array() ? quest[group] : nlohmann::json::array();
    body["quests"] = std::move(quests);
    body["attendance"] = stored("attendance");
    for (const char* name : {"event_seven", "event_newuser"}) {
        const nlohmann::json e = stored(name);
        body[name] = {{"day_count", e.value("day_count", 0)}, {"day_reward", e.value("day_reward", 0)}};
    }
    Json boosts = Json::object();
    model.AddBoosts(boosts);
    boosts["game_speed_up_expiry"] = model.GameSpeedUpExpiry();
    body["boosts"] = std::move(boosts);
    return Reply::Ok(std::move(body));
}

ControlAction accountState{"account_state", &AccountState};

}  // namespace

}  // namespace devserver
