// The two stage reward ladders, judged on the account's own stage figures:
//   "/take_accum_stage_reward": pays the _115_worldmap_stage_reward row of the account's
//     next accumulated-stage reward id once the accumulated stage reaches its
//     _condition_stage: the amount (_value[0]) into the currency of its _reward_type, or
//     that many normal weapons onto the board; then the id moves on. {"status": 1}.
//   "/take_best_stage_reward": pays the _113_account_lever row of the next best-stage
//     reward id once the account level (best stage / global value 101076 + 1) reaches it
//     and while it is at most global value 101680: its gems, obsidian and normal weapon;
//     then the id moves on. {"status": 1, "add_nor_index" (-1: none), "add_gem", "add_obsidian"}.
// Refusals leave the account as it was: -1 every reward taken, -2 the condition is not
// met, -3 a reward this server cannot pay, -4 the board has no room for the weapons.
// The account's record "stage_rewards" keeps {"next_accum": id, "next_best": id}; both
// start at 1 and "/get_player" sends them.
#include <limits>
#include <string>

#include "FeatureRecords.h"
#include "Grants.h"
#include "State.h"
#include "TableSources.h"
#include "WeaponModel.h"

namespace devserver {

namespace {

constexpr std::int64_t kAllTaken = -1;
constexpr std::int64_t kNotReached = -2;
constexpr std::int64_t kCannotPay = -3;
constexpr std::int64_t kBoardFull = -4;
constexpr std::int64_t kStagesPerLevelKey = 101076;
constexpr std::int64_t kLastBestRewardKey = 101680;

nlohmann::json& RecordOf(Account& a) {
    nlohmann::json& r = FeatureRecord(a, "stage_rewards");
    if (!r.contains("next_accum")) r["next_accum"] = 1;
    if (!r.contains("next_best")) r["next_best"] = 1;
    return r;
}

using tables::RowWhere;

// Adds to a currency of the model; false when it would not fit.
bool Pay(WeaponModel& model, const char* currency, std::int64_t amount) {
    const std::int64_t now = model.Currency(currency).value_or(0);
    if (amount < 0 || amount > std::numeric_limits<std::int64_t>::max() - now) return false;
    return static_cast<bool>(model.SetCurrency(currency, now + amount));
}

Reply TakeAccum(Call& call, Account& a) {
    nlohmann::json& record = RecordOf(a);
    const std::int64_t id = record["next_accum"].get<std::int64_t>();
    const nlohmann::json* row = RowWhere("_115_worldmap_stage_reward", "_key", id);
    if (!row) return StatusReply(kAllTaken);
    WeaponModel model = WeaponModel::Of(call.state, a);
    if (model.stageAccum() < tables::Int(*row, "_condition_stage").value_or(0))
        return StatusReply(kNotReached);
    const std::int64_t type = tables::Int(*row, "_reward_type").value_or(0);
    const auto values = row->find("_value");
    const std::int64_t amount =
        values != row->end() && values->is_array() && !values->empty() && (*values)[0].is_number_integer()
            ? (*values)[0].get<std::int64_t>()
            : 0;
    if (amount < 1) return StatusReply(kCannotPay);
    if (const char* currency = CurrencyOfType(type)) {
        if (!Pay(model, currency, amount)) return StatusReply(kCannotPay);
    } else if (const std::int32_t index = NormalIndexOfType(type); index >= 0) {
        if (amount > WeaponModel::kBoardMax ||
            !model.GrantNormal(index, static_cast<std::int32_t>(amount), std::nullopt))
            return StatusReply(kBoardFull);
    } else {
        return StatusReply(kCannotPay);
    }
    model.Store(a);
    record["next_accum"] = id + 1;
    return StatusReply(1);
}

Reply TakeBest(Call& call, Account& a) {
    nlohmann::json& record = RecordOf(a);
    const std::int64_t id = record["next_best"].get<std::int64_t>();
    const nlohmann::json* row = RowWhere("_113_account_lever", "_key", id);
    if (!row || id > tables::GlobalValue1(kLastBestRewardKey).value_or(0)) return StatusReply(kAllTaken);
    WeaponModel model = WeaponModel::Of(call.state, a);
    const std::int64_t perLevel = tables::GlobalValue1(kStagesPerLevelKey).value_or(0);
    const std::int64_t level = (perLevel > 0 ? model.stageBest() / perLevel : 0) + 1;
    if (level < id) return StatusReply(kNotReached);
    const std::int64_t gem = tables::Int(*row, "_gem").value_or(0);
    const std::int64_t obsidian = tables::Int(*row, "_obsidian").value_or(0);
    std::int32_t norIndex = -1;
    if (const std::int64_t weapon = tables::Int(*row, "_weapon").value_or(0); weapon != 0) {
        const nlohmann::json* normal = RowWhere("_102_normal_weapon", "_key", weapon);
        const std::int64_t index = normal ? tables::Int(*normal, "_index").value_or(0) - 1 : -1;
        if (index < 0 || index >= WeaponModel::kNormalCount) return StatusReply(kCannotPay);
        norIndex = static_cast<std::int32_t>(index);
        if (!model.GrantNormal(norIndex, 1, std::nullopt)) return StatusReply(kBoardFull);
    }
    if (!Pay(model, "gem", gem) || !Pay(model, "obsidian", obsidian)) return StatusReply(kCannotPay);
    model.Store(a);
    record["next_best"] = id + 1;
    Json body = Json::object();
    body["status"] = 1;
    body["add_nor_index"] = norIndex;
    body["add_gem"] = gem;
    body["add_obsidian"] = obsidian;
    return Reply::Ok(std::move(body));
}

Registration takeAccum{"/take_accum_stage_reward", &Authed<&TakeAccum>};
Registration takeBest{"/take_best_stage_reward", &Authed<&TakeBest>};

}  // namespace

void AddStageRewardIds(Account& account, Json& stage) {
    nlohmann::json& record = RecordOf(account);
    stage["next_best_stage_reward_id"] = record["next_best"].get<std::int64_t>();
    stage["next_accum_stage_reward_id"] = record["next_accum"].get<std::int64_t>();
}

}  // namespace devserver
