#pragma once
// The mission-complete notice. A stand-in until the mission screens are built: it is
// shown when a guide mission is done and counts its showings; its art comes later.
#include <cstdint>

#include "ui/UIPanel_Base.h"

class UIPanel_Mission_Complete : public UIPanel_Base {
public:
    bool Show() override;
    int32_t pShowCount() const { return _showCount; }

protected:
    void Awake() override;

private:
    int32_t _showCount = 0;
};
