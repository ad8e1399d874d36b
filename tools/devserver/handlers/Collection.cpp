// The ego collection's reward on the weapon model (WeaponModel.h), sent by the client
// without a flush:
//   "/take_collection_reward" {"job_type" 2..5}: the job's `_131_book` row (Knight 2,
//     Wizard 3, Cleric 4, Tank 1). At collection level c the account must have owned at
//     least `_start_condition` + c × `_condition_ratio` ego weapon keys of the job (its
//     collection, whose `_103_ego_weapon` rows have that `_job`); then "gem" gains
//     `_reward` + c × `_reward_ratio` and the level becomes c + 1. The reply is the status
//     alone: the client reckons the gems from its own row.
// Refusals: -1 a field missing or wrong, -4 too few weapons owned for the next reward.
#include <array>
#include <limits>

#include "TableSources.h"
#include "WeaponModel.h"
#include "WeaponRequest.h"

namespace devserver {

namespace {

constexpr std::int64_t kBadField = -1;
constexpr std::int64_t kRule = -4;
constexpr std::int64_t kKnight = 2;
constexpr std::int64_t kTank = 5;
// The book row of Knight, Wizard, Cleric and Tank.
constexpr std::array<std::int64_t, 4> kBookKeys{2, 3, 4, 1};

const nlohmann::json* BookRow(std::int64_t key) {
    for (const auto& row : tables::Rows("_131_book"))
        if (tables::Int(row, "_key") == key) return &row;
    return nullptr;
}

std::int64_t JobOf(std::int32_t egoKey) {
    for (const auto& row : tables::Rows("_103_ego_weapon"))
        if (tables::Int(row, "_key") == egoKey) return tables::Int(row, "_job").value_or(0);
    return 0;
}

Reply TakeCollectionReward(Call& call, Account& a) {
    const auto job = RequestInt(call.request, "job_type");
    if (!job) return ModelAnswer(WeaponModel::Refusal{kBadField, "needs \"job_type\""});
    return OnWeaponModel(call, a, [&](WeaponModel& m) { return m.TakeCollectionReward(*job); });
}

Registration takeCollectionReward{"/take_collection_reward", &Authed<&TakeCollectionReward>};

}  // namespace

std::optional<WeaponModel::Refusal> WeaponModel::TakeCollectionReward(std::int64_t jobType) {
    if (jobType < kKnight || jobType > kTank)
        return Refusal{kBadField, "job_type " + std::to_string(jobType) + " is not Knight..Tank"};
    const auto index = static_cast<std::size_t>(jobType - kKnight);
    const nlohmann::json* row = BookRow(kBookKeys[index]);
    if (!row) return Refusal{kRule, "no collection book row for the job"};
    const std::int64_t level = _collectionLevel[index];
    if (level >= std::numeric_limits<std::int32_t>::max())
        return Refusal{kRule, "the collection is at its top"};
    const std::int64_t need = tables::Int(*row, "_start_condition").value_or(0) +
                              level * tables::Int(*row, "_condition_ratio").value_or(0);
    std::int64_t owned = 0;
    for (std::int32_t key : _collection)
        if (JobOf(key) == jobType) ++owned;
    if (owned < need)
        return Refusal{kRule, "owns " + std::to_string(owned) + " of the " + std::to_string(need) +
                                  " weapons the next reward needs"};
    const std::int64_t gems =
        tables::Int(*row, "_reward").value_or(0) + level * tables::Int(*row, "_reward_ratio").value_or(0);
    std::int64_t& held = _currencies["gem"];
    held = gems > 0 && held > std::numeric_limits<std::int64_t>::max() - gems
               ? std::numeric_limits<std::int64_t>::max()
               : held + gems;
    _collectionLevel[index] = static_cast<std::int32_t>(level + 1);
    return std::nullopt;
}

}  // namespace devserver
