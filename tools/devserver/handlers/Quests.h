#pragma once
// The quest record of an account and the sync's quest part (Quests.cpp).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Accounts.h"

namespace devserver {

class WeaponModel;

// The account's quest record, its periods rolled on by the server's day clock.
nlohmann::json& QuestRecord(State& state, Account& account);

// What one new batch of a sync carries for the quests: its three pair lists and the work
// it reports, which bounds the progress it may add.
struct QuestBatch {
    Json daily, weekly, achievement;
    std::int64_t makes = 0, merges = 0, stages = 0, goldLevels = 0, soulLevels = 0, boxes = 0;
    Json hard = Json::array();  // the hard-mission pairs (Missions.cpp)
};

// The work of each progress kind the server saw, which bounds what progress may add.
struct QuestWork {
    // What the batches report.
    std::int64_t makes = 0, merges = 0, stages = 0, goldLevels = 0, soulLevels = 0, boxes = 0;
    // What the server counted itself since the last batch, each with what earlier batches
    // left unclaimed: `rebirths`, `serverMerges` (its merges, and the merges and ego merges
    // no compose claim took), `egoMerges` (new ego weapons) and `egoCarry` (older ones).
    std::int64_t rebirths = 0, egoMerges = 0, serverMerges = 0, egoCarry = 0;
    // None for kinds the server does not model.
    std::optional<std::int64_t> Of(std::int64_t type) const;
    std::int64_t EgoMergesToClaim() const;
    // Adds the work the batches report.
    void Add(const std::vector<QuestBatch>& batches);
    // Adds the server's own work since the record's last batch, and what that batch left
    // unclaimed; `seenRebirths` stands for a record that never saw a batch.
    void TakeServerWork(nlohmann::json& record, const WeaponModel& weapons, std::int64_t seenRebirths);
    // The client counts the server's own work when the answer comes, often in the batch
    // after one that went out meanwhile: what no report of its kind claimed (the most any
    // key of the kind reported) is kept in `record` for the next batch.
    void KeepUnclaimedServerWork(nlohmann::json& record,
                                 const std::map<std::int64_t, std::int64_t>& claimedByKind) const;
};

// Why the batches' quest pairs refuse the sync (a delta below 0); none when they pass.
std::optional<std::string> QuestDeltaRefusal(const std::vector<QuestBatch>& batches);

// Adds the accepted batches' deltas to the record, each bounded by the work the server saw,
// and writes the reply's reset announcements into `reply`. `weapons` is the account's
// weapon model as the batches left it (built once by the caller: it is costly).
void ApplyQuestBatches(State& state, Account& account, const WeaponModel& weapons,
                       const std::vector<QuestBatch>& batches, Json& reply);

// The server's own merges (Merge.cpp), which quest progress may count.
void NoteServerMerge(Account& account);

}  // namespace devserver
