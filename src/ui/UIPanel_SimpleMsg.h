#pragma once
// Toasts: a short text that pops up, rises and fades at the top, middle or bottom of
// the screen, about 4 s in all. One at a time; a new toast replaces the old at once.
// The panel stays active for the whole run; only its items come and go.
#include <array>
#include <string>

#include "engine/base/Math.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}

struct UIPanel_SimpleMsg_Item {
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    engine::Ref<engine::CanvasGroup> _cg;
    engine::Ref<engine::Text> _text;
};

class UIPanel_SimpleMsg : public UIPanel_Base {
public:
    enum class ShowPosition : int32_t { Top = 0, Middle = 1, Bottom = 2 };

    // Only refreshes the size and resets the position; false.
    bool Show() override;
    // Does nothing; false.
    bool Hide(bool immediately = false) override;
    // (0, 0, 0, 0) as the colour means white.
    void Show(const std::string& msg, ShowPosition pos, engine::Color text_color = {0, 0, 0, 0});

    std::array<UIPanel_SimpleMsg_Item, 3> _items;

protected:
    void Awake() override;
};
