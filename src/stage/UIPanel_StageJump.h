#pragma once
// The banner of a stage jump: the number of stages skipped fades in after 1 s, stays 1 s
// and fades out, all on real time; the panel then hides.
#include <cstdint>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

class UIPanel_StageJump : public UIPanel_Base {
public:
    // Call after UIManager::ShowPanel; a new Init starts the banner over.
    void Init(int32_t addStage);

    engine::Ref<engine::CanvasGroup> _cg;
    engine::Ref<engine::RectTransform> _rtContainer;
    engine::Ref<engine::Text> _text;

protected:
    void Awake() override;

private:
    engine::Routine CoUpdate();
};
