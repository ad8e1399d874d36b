#pragma once
// The pair the merge hints point at: the highest index that two board weapons share, the
// last board weapon of that index and the nearest one of the same index before it.
#include <memory>
#include <vector>

class WeaponInfo;

struct MergePair {
    std::shared_ptr<WeaponInfo> weapon_1;
    std::shared_ptr<WeaponInfo> weapon_2;
    explicit operator bool() const { return weapon_1 && weapon_2; }
    bool operator==(const MergePair&) const = default;
};

// One pass from the end of the board list with a bucket per index, so a full board costs
// no more than a glance at each weapon.
MergePair FindMergePair(const std::vector<std::shared_ptr<WeaponInfo>>& board);
