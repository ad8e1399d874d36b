#pragma once
// The ego weapon collection screen. A stand-in until the collection is built: the entry
// state creates it ahead so that its first opening is quick; it shows nothing yet.
#include "ui/UIPanel_Base.h"

class UIPanel_Collection : public UIPanel_Base {
protected:
    void Awake() override;
};
