/*
 * Scans the board backwards once, keeping for each weapon index the position still waiting for a
 * partner.
 */
#include "tutorial/MergePairSearch.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "weapons/model/WeaponInfo.h"

MergePair FindMergePair(const std::vector<std::shared_ptr<WeaponInfo>>& board) {
    // Indexes stay small; a rare large or negative one goes to the map.
    constexpr int32_t kBuckets = 256;
    int32_t bucket[kBuckets];
    std::fill(std::begin(bucket), std::end(bucket), -1);
    std::unordered_map<int32_t, int32_t> rare;
    MergePair found;
    int32_t best = 0;
    for (int32_t i = static_cast<int32_t>(board.size()) - 1; i >= 0; --i) {
        const WeaponInfo* w = board[static_cast<size_t>(i)].get();
        if (w == nullptr) continue;
        const int32_t index = w->GetIndex();
        // Only a higher index may replace a found pair, so the pair nearest the end stays. Indexes
        // {2, 5, 2, 5, 2} first pair positions 4 and 2, then 3 and 1 replace them.
        if (found && best >= index) continue;
        int32_t& later =
            index >= 0 && index < kBuckets ? bucket[index] : rare.try_emplace(index, -1).first->second;
        if (later < 0) {
            later = i;
            continue;
        }
        found = {board[static_cast<size_t>(later)], board[static_cast<size_t>(i)]};
        best = index;
    }
    return found;
}
