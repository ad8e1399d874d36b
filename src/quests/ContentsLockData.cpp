#include "quests/ContentsLockData.h"

#include "net/ReplyReader.h"
#include "tables/_135_contents_lock.h"

void ContentsLockData::Init() {
    _isLock.clear();
    _isTaken.clear();
    for (const auto* row : _135_contents_lock::_list()) {
        _isLock[row->_key] = true;
        _isTaken[row->_key] = false;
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
