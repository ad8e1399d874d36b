/*
 * Holds two flags for each content-lock row, locked and reward taken, and answers from them. Read
 * only turns a reply into a record; Apply then rebuilds both maps from the table and lays the
 * record over them, so it also drops whatever Unlock or OnTakeReward had set before.
 */
#include "quests/ContentsLockData.h"

#include "core/Handler.h"
#include "core/Msg.h"
#include "net/ReplyReader.h"
#include "state/GameData.h"
#include "tables/_101_global_value.h"
#include "tables/_135_contents_lock.h"

namespace {
constexpr int32_t kOpenByLevelKey = 101687;
}

void ContentsLockData::Init() {
    _dicLock.clear();
    _dicLockReward.clear();
    for (const auto* row : _135_contents_lock::_list()) {
        _dicLock[static_cast<ELockType>(row->_key)] = true;
        _dicLockReward[static_cast<ELockType>(row->_key)] = false;
    }
}

ContentsLockData::Record ContentsLockData::Read(const ReplyReader& reply) {
    auto flags = [&](const char* list, const char* flag) {
        return reply.Items(list, [flag](const ReplyReader& i) {
            return Record::Flag{i.Get<int32_t>("contents_id", 0), i.Flag(flag, false)};
        });
    };
    return {flags("contents_lock", "is_lock"), flags("contents_lock_reward", "is_take")};
}

void ContentsLockData::Apply(const Record& r) {
    Init();
    // Looked up with find, so an id the table lacks adds no entry.
    for (const auto& f : r.locks)
        if (auto it = _dicLock.find(static_cast<ELockType>(f.contentsId)); it != _dicLock.end())
            it->second = f.on;
    for (const auto& f : r.rewards)
        if (auto it = _dicLockReward.find(static_cast<ELockType>(f.contentsId)); it != _dicLockReward.end())
            it->second = f.on;
}

bool ContentsLockData::IsLock(ELockType key) const {
    // Without the global row, or below its level, the stored flag decides.
    if (key == ELockType::_world_infinity || key == ELockType::_world_arena)
        if (const auto* row = _101_global_value::GetItem(kOpenByLevelKey);
            row && static_cast<int64_t>(GameData::Instance().GetAccountLevel()) >= row->_value1)
            return false;
    auto it = _dicLock.find(key);
    return it != _dicLock.end() && it->second;
}

void ContentsLockData::Unlock(ELockType key) {
    // The flag is cleared before the broadcast, so a listener that calls IsLock already finds the
    // content open.
    _dicLock[key] = false;
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnUnlockContents(key));
}
