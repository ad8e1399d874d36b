#include "quests/ContentsLockData.h"

#include "tables/_135_contents_lock.h"

void ContentsLockData::Init() {
    _isLock.clear();
    _isTaken.clear();
    for (const auto* row : _135_contents_lock::_list()) {
        _isLock[row->_key] = true;
        _isTaken[row->_key] = false;
    }
}
