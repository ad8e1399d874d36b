#include "engine/ui/UIGlow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/frame/Frame.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

std::vector<UIGlow*>& Live() {
    static std::vector<UIGlow*> glows;
    return glows;
}

}  // namespace

// Records at the end of each frame, beside the backend's drawing, what every glow showed.
struct UIGlowRecorder {
    static void Record() {
        for (UIGlow* g : Live()) {
            g->_drawnFactor = g->visibleFactor();
            if (g->_drawnFactor > 0) ++g->_litFrames;
        }
    }
};

UIGlow::UIGlow() {
    frame::RegisterSystem("ui.glow", frame::Phase::EndOfFrame, [] { UIGlowRecorder::Record(); });
    Live().push_back(this);
}

UIGlow::~UIGlow() {
    std::erase(Live(), this);
}

// Glows are few and the window asks for every UI object each frame: the list is quicker
// than the object's components.
UIGlow* UIGlow::Of(const SceneObject* o) {
    if (!o) return nullptr;
    for (UIGlow* g : Live())
        if (g->gameObject() == o) return g;
    return nullptr;
}

void UIGlow::SetFactor(float factor) {
    _factor = std::isnan(factor) ? 0.0f : std::clamp(factor, 0.0f, 1.0f);
}

void UIGlow::SetSpread(float pixels) {
    _spread = std::isfinite(pixels) ? std::max(0.0f, pixels) : 0.0f;
}

float UIGlow::visibleFactor() const {
    return isActiveAndEnabled() ? _factor : 0.0f;
}

}  // namespace engine
