#pragma once
// The owned normal-weapon count of the main screen. A placeholder until the merge board
// is built: Show writes the number of weapons on the board once; following the weapon
// events comes with the board.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

class UICom_Main_WeaponHaveCount : public engine::Component {
public:
    void Show();
    void Hide() { _isShown = false; }
    bool pIsShown() const { return _isShown; }

    engine::Ref<engine::Text> _textCount;

private:
    bool _isShown = false;
};
