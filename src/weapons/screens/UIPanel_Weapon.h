#pragma once
// The weapon list screen. A placeholder until the weapon screens are built: an empty
// list that can be scrolled back to its start.
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class ScrollRect;
}

class UIPanel_Weapon : public UIPanel_Base {
public:
    void MoveScrollToFirst();

    engine::Ref<engine::ScrollRect> _scrollRect;

protected:
    void Awake() override;
};
