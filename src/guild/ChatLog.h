#pragma once

class ChatLog {
public:
    virtual ~ChatLog() = default;
};
