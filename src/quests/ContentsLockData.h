#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "core/ELockType.h"

class ReplyReader;

// Which contents are still locked and which unlock rewards were taken.
class ContentsLockData {
public:
    // The lockable contents and buttons (core/ELockType.h: the bus carries them too).
    using ELockType = contents_lock::ELockType;

    // A lock flag (locked) and a reward flag (not taken) for every content-lock row.
    void Init();
    struct Record {
        struct Flag {
            int32_t contentsId = 0;
            bool on = false;
        };
        std::vector<Flag> locks, rewards;
    };
    // The player download's "contents_lock" {"contents_id", "is_lock"} and
    // "contents_lock_reward" {"contents_id", "is_take"}.
    static Record Read(const ReplyReader& reply);
    // Init, then the flags of the content ids already known.
    void Apply(const Record& r);
    // A content without an entry is unlocked. The arena and the infinity mode also open
    // by account level (global value 101687), whatever the flag says.
    bool IsLock(ELockType key) const;
    bool IsTaken(ELockType key) const {
        auto it = _dicLockReward.find(key);
        return it != _dicLockReward.end() && it->second;
    }
    // Marks the content open and announces it (Msg::OnUnlockContents), also when it was open.
    void Unlock(ELockType key);
    void OnTakeReward(ELockType key) { _dicLockReward[key] = true; }

    std::map<ELockType, bool> _dicLock;        // true: locked
    std::map<ELockType, bool> _dicLockReward;  // true: the unlock reward was taken
};
