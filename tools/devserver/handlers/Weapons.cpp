// The weapons: "/get_weapon" sends the account's weapon model (WeaponModel.h): the
// normal weapons as a count per normal index, the ego weapons with their slots and
// abilities, and the normal weapons in slots. A success carries no "status": the
// client reads one as a failure. An account without any weapon gets a full maker, as
// the client gives itself at this download.
//
// Control actions (POST /__control, with device_id or player_id); a refusal is HTTP
// 400 with the reason and leaves the account unchanged:
//   grant_normal_weapon  index=0..11 [count=N (1)] [slot=0..5 (count 1)]
//   grant_ego_weapon     key=K [gold_level] [soul_level] [reinforce] [skill_level]
//                        [ability_1] [ability_2] [slot=-1..5 (-1, the board)] [locked=0|1]
//                        -> {"status": 1, "id": new id}
//   grant_ability        key=K [level=1..1011051's value (1)] [exp=N (0)]: an ability the
//                        account holds, or its level and exp set
//   clear_weapons        [collection=0|1 (0)] [board=0|1 (0)] every weapon leaves the
//                        account; the collection stays unless `collection` is 1; with
//                        `board` 1 only the board's normal weapons leave
//   set_currency         currency=an "asset" key of the player download, value=N
//   set_stage            [cur] [best] [accum]
//   set_weapon_slots     [lock_1=0|1] ... [lock_5=0|1]
//   set_weapon_maker     [stock=N] [timer=seconds]
//   set_boosts           [auto_merge_time] [make_speed_up_time] [remain_auto_gold_lv_up_time]
//                        [remain_auto_tresure_get_time] [remain_game_speed_up_time] (seconds)
//                        [game_speed_up_expiry] (Unix seconds of the maker's clock)
#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <utility>

#include "ControlTarget.h"
#include "WeaponModel.h"

namespace devserver {

namespace {

using engine::net::FormFields;

Reply GetWeapon(Call& call, Account& a) {
    WeaponModel model = WeaponModel::Of(call.state, a);
    // The client fills the maker of an account without weapons at this download.
    model.FillMakerIfNoWeapons();
    model.Store(a);
    return Reply::Ok(model.GetWeaponReply());
}

// A whole decimal integer; none when absent. `bad` names the field when it is not one.
std::optional<std::int64_t> Integer(const FormFields& form, const char* name, std::string& bad) {
    const std::string* text = engine::net::FindField(form, name);
    if (!text) return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (text->empty() || ec != std::errc() || end != text->data() + text->size()) {
        if (bad.empty()) bad = name;
        return std::nullopt;
    }
    return value;
}

std::optional<double> Seconds(const FormFields& form, const char* name, std::string& bad) {
    const std::string* text = engine::net::FindField(form, name);
    if (!text) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (text->empty() || ec != std::errc() || end != text->data() + text->size()) {
        if (bad.empty()) bad = name;
        return std::nullopt;
    }
    return value;
}

// An int32 field, or the fallback when absent; `bad` names it when it is neither.
std::int32_t Int32(const FormFields& form, const char* name, std::int32_t fallback, std::string& bad) {
    auto value = Integer(form, name, bad);
    if (!value) return fallback;
    if (*value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max()) {
        if (bad.empty()) bad = name;
        return fallback;
    }
    return static_cast<std::int32_t>(*value);
}

Reply Refuse(const std::string& action, const std::string& why) {
    return Reply::Error(400, action + ": " + why);
}

Reply BadField(const std::string& action, const std::string& field) {
    return Refuse(action, "\"" + field + "\" must be a whole number within its range");
}

// Runs `change` on the target account's model and stores it only when the change
// succeeds; its reply is the action's.
Reply OnModel(State& state, const FormFields& form,
              const std::function<std::optional<Reply>(WeaponModel&)>& change) {
    std::optional<Reply> refused;
    Account* a = ControlTarget(state, form, refused);
    if (!a) return std::move(*refused);
    WeaponModel model = WeaponModel::Of(state, *a);
    if (auto reply = change(model)) return std::move(*reply);
    model.Store(*a);
    return StatusReply(1);
}

Reply GrantNormal(State& state, const FormFields& form) {
    const std::string action = "grant_normal_weapon";
    return OnModel(state, form, [&](WeaponModel& m) -> std::optional<Reply> {
        std::string bad;
        const auto index = Integer(form, "index", bad);
        const std::int32_t count = Int32(form, "count", 1, bad);
        const auto slot = Integer(form, "slot", bad);
        if (!bad.empty()) return BadField(action, bad);
        if (!index) return Refuse(action, "needs \"index\" (0 to 11)");
        if (*index < 0 || *index >= WeaponModel::kNormalCount) return Refuse(action, "index must be 0 to 11");
        if (slot && (*slot < 0 || *slot >= WeaponModel::kSlotCount))
            return Refuse(action, "slot must be 0 to 5");
        std::optional<std::int32_t> at;
        if (slot) at = static_cast<std::int32_t>(*slot);
        if (auto st = m.GrantNormal(static_cast<std::int32_t>(*index), count, at); !st)
            return Refuse(action, st.error());
        return std::nullopt;
    });
}

Reply GrantEgo(State& state, const FormFields& form) {
    const std::string action = "grant_ego_weapon";
    std::int64_t id = 0;
    Reply reply = OnModel(state, form, [&](WeaponModel& m) -> std::optional<Reply> {
        std::string bad;
        EgoGrant g;
        const auto key = Integer(form, "key", bad);
        g.goldLevel = Int32(form, "gold_level", 0, bad);
        g.soulLevel = Int32(form, "soul_level", 0, bad);
        g.reinforce = Int32(form, "reinforce", 0, bad);
        g.skillLevel = Int32(form, "skill_level", 0, bad);
        g.abilities = {Int32(form, "ability_1", 0, bad), Int32(form, "ability_2", 0, bad)};
        g.slot = Int32(form, "slot", -1, bad);
        if (!bad.empty()) return BadField(action, bad);
        if (!key) return Refuse(action, "needs \"key\" (a _103_ego_weapon key)");
        if (*key < 0 || *key > std::numeric_limits<std::int32_t>::max())
            return Refuse(action, "no ego weapon " + std::to_string(*key));
        g.key = static_cast<std::int32_t>(*key);
        if (engine::net::FindField(form, "locked")) {
            auto locked = ControlFlag(form, "locked");
            if (!locked) return Refuse(action, "\"locked\" must be 0 or 1");
            g.locked = *locked;
        }
        auto granted = m.GrantEgo(g);
        if (!granted) return Refuse(action, granted.error());
        id = *granted;
        return std::nullopt;
    });
    if (reply.body.value("status", 0) != 1) return reply;
    reply.body["id"] = id;
    return reply;
}

Reply GrantAbility(State& state, const FormFields& form) {
    const std::string action = "grant_ability";
    return OnModel(state, form, [&](WeaponModel& m) -> std::optional<Reply> {
        std::string bad;
        const auto key = Integer(form, "key", bad);
        const std::int32_t level = Int32(form, "level", 1, bad);
        const std::int32_t exp = Int32(form, "exp", 0, bad);
        if (!bad.empty()) return BadField(action, bad);
        if (!key || *key < 0 || *key > std::numeric_limits<std::int32_t>::max())
            return Refuse(action, "needs \"key\" (a _139_ability key)");
        if (auto st = m.GrantAbility(static_cast<std::int32_t>(*key), level, exp); !st)
            return Refuse(action, st.error());
        return std::nullopt;
    });
}

Reply ClearWeapons(State& state, const FormFields& form) {
    const std::string action = "clear_weapons";
    bool withCollection = false;
    bool boardOnly = false;
    for (auto [name, flag] : {std::pair{"collection", &withCollection}, std::pair{"board", &boardOnly}}) {
        if (!engine::net::FindField(form, name)) continue;
        auto value = ControlFlag(form, name);
        if (!value) return Refuse(action, "\"" + std::string(name) + "\" must be 0 or 1");
        *flag = *value;
    }
    if (withCollection && boardOnly) return Refuse(action, "\"board\" keeps the collection");
    return OnModel(state, form, [&](WeaponModel& m) -> std::optional<Reply> {
        if (boardOnly)
            m.ClearBoard();
        else
            m.ClearWeapons(withCollection);
        return std::nullopt;
    });
}

Reply SetCurrency(State& state, const FormFields& form) {
    const std::string action = "set_currency";
    return OnModel(state, form, [&](WeaponModel& m) -> std::optional<Reply> {
        std::string bad;
        const std::string* name = engine::net::FindField(form, "currency");
        const auto value = Integer(form, "value", bad);
        if (!bad.empty()) return BadField(action, bad);
        if (!name || !value) return Refuse(action, "needs \"currency\" and \"value\"");
        if (auto st = m.SetCurrency(*name, *value); !st) return Refuse(action, st.error());
        return std::nullopt;
    });
}

Reply SetStage(State& state, const FormFields& form) {
    const std::string action = "set_stage";
    return OnModel(state, form, [&](WeaponModel& m) -> std::optional<Reply> {
        std::string bad;
        const auto cur = Integer(form, "cur", bad);
        const auto best = Integer(form, "best", bad);
        const auto accum = Integer(form, "accum", bad);
        if (!bad.empty()) return BadField(action, bad);
        if (!cur && !best && !accum) return Refuse(action, "needs \"cur\", \"best\" or \"accum\"");
        const Json now = m.StageObject();
        const std::int64_t c = cur.value_or(now["stage_current"].get<std::int64_t>());
        const std::int64_t b = best.value_or(std::max(now["stage_best"].get<std::int64_t>(), c));
        const std::int64_t s = accum.value_or(std::max(now["stage_accum"].get<std::int64_t>(), b));
        if (auto st = m.SetStage(c, b, s); !st) return Refuse(action, st.error());
        return std::nullopt;
    });
}

Reply SetSlots(State& state, const FormFields& form) {
    const std::string action = "set_weapon_slots";
    return OnModel(state, form, [&](WeaponModel& m) -> std::optional<Reply> {
        if (engine::net::FindField(form, "lock_0")) return Refuse(action, "slot 0 is always open");
        bool any = false;
        for (int i = 1; i < WeaponModel::kSlotCount; ++i) {
            const std::string name = "lock_" + std::to_string(i);
            if (!engine::net::FindField(form, name)) continue;
            auto locked = ControlFlag(form, name.c_str());
            if (!locked) return Refuse(action, "\"" + name + "\" must be 0 or 1");
            if (auto st = m.SetSlotLock(i, *locked); !st) return Refuse(action, st.error());
            any = true;
        }
        if (!any) return Refuse(action, "needs lock_1 to lock_5");
        return std::nullopt;
    });
}

Reply SetMaker(State& state, const FormFields& form) {
    const std::string action = "set_weapon_maker";
    return OnModel(state, form, [&](WeaponModel& m) -> std::optional<Reply> {
        std::string bad;
        const auto stock = Integer(form, "stock", bad);
        const auto timer = Seconds(form, "timer", bad);
        if (!bad.empty()) return Refuse(action, "\"" + bad + "\" must be a number");
        if (!stock && !timer) return Refuse(action, "needs \"stock\" or \"timer\"");
        if (auto st = m.SetMaker(stock, timer); !st) return Refuse(action, st.error());
        return std::nullopt;
    });
}

Reply SetBoosts(State& state, const FormFields& form) {
    const std::string action = "set_boosts";
    return OnModel(state, form, [&](WeaponModel& m) -> std::optional<Reply> {
        bool any = false;
        for (const auto& name : WeaponModel::BoostNames()) {
            std::string bad;
            const auto seconds = Seconds(form, name.c_str(), bad);
            if (!bad.empty()) return Refuse(action, "\"" + bad + "\" must be a number");
            if (!seconds) continue;
            if (auto st = m.SetBoost(name, *seconds); !st) return Refuse(action, st.error());
            any = true;
        }
        std::string bad;
        if (const auto until = Seconds(form, "game_speed_up_expiry", bad)) {
            if (auto st = m.SetGameSpeedUpExpiry(*until); !st) return Refuse(action, st.error());
            any = true;
        }
        if (!bad.empty()) return Refuse(action, "\"" + bad + "\" must be a number");
        if (!any) return Refuse(action, "needs one of the boost times");
        return std::nullopt;
    });
}

Registration getWeapon{"/get_weapon", &Authed<&GetWeapon>};
ControlAction grantNormal{"grant_normal_weapon", &GrantNormal};
ControlAction grantAbility{"grant_ability", &GrantAbility};
ControlAction grantEgo{"grant_ego_weapon", &GrantEgo};
ControlAction clearWeapons{"clear_weapons", &ClearWeapons};
ControlAction setCurrency{"set_currency", &SetCurrency};
ControlAction setStage{"set_stage", &SetStage};
ControlAction setSlots{"set_weapon_slots", &SetSlots};
ControlAction setMaker{"set_weapon_maker", &SetMaker};
ControlAction setBoosts{"set_boosts", &SetBoosts};

}  // namespace

}  // namespace devserver
