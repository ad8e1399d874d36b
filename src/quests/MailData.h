#pragma once
// The mailbox and its refresh timer.
#include <functional>

class MailData {
public:
    static constexpr double kRefreshSeconds = 600.0;
    void Init() {
        _mailCount = 0;
        _refreshTime = kRefreshSeconds;
    }
    // At 0 or less the mailbox is asked for again.
    void Tick_Slow(double unscaleDeltaTime);

    int32_t _mailCount = 0;
    double _refreshTime = kRefreshSeconds;
};
