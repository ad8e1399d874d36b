#pragma once

class ScrollMsgLog {
public:
    virtual ~ScrollMsgLog() = default;
};
