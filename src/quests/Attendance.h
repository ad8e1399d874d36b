#pragma once
// The attendance counters and the timer of their next refresh from the server.
#include <cstdint>

class Attendance {
public:
    int32_t _dayCount = 0, _dayReward = 0, _comboCount = 0, _comboReward = 0, _specialCount = 0,
            _specialReward = 0;
    double _remainTime = 0;
    bool _isRequestToServer = false;
    double _retryWait = 0;  // the wait after the last failed refresh; 0 after a success
};
