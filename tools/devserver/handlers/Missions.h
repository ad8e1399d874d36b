#pragma once
// The sync's part of the missions (Missions.cpp) and the counts other handlers give it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Quests.h"

namespace devserver {

// Why the batches' hard-mission pairs refuse the sync; none when they pass.
std::optional<std::string> HardMissionRefusal(Account& account, const std::vector<QuestBatch>& batches);
// Adds the accepted batches' hard-mission deltas, each bounded by the work the server saw.
void ApplyHardMissionBatches(Account& account, const WeaponModel& weapons,
                             const std::vector<QuestBatch>& batches);
// The server's own merges, and the rare relics a box drew, which hard progress may count.
void NoteMissionServerMerge(Account& account);
void NoteRareRelicsDrawn(Account& account, std::int64_t count);

}  // namespace devserver
