#pragma once
// The chat window (world and guild chat; the second one for the guild screens). A
// placeholder until the chat window is built: it shows and hides like any panel.
#include "ui/UIPanel_Base.h"

class UIPanel_Chat : public UIPanel_Base {
public:
    explicit UIPanel_Chat(EUIPanelType type) : _chatType(type) {}

protected:
    void Awake() override;

private:
    EUIPanelType _chatType;
};
