#pragma once
// The popup that tells a content is open and what its unlock paid: the content's name,
// its description and the gems. It pops in without a fade.
#include "engine/scene/Ref.h"
#include "tables/_135_contents_lock.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

class UIPanel_ContentUnlockReward : public UIPanel_Base {
public:
    // The caller shows the panel first.
    void Init(const _135_contents_lock::Values& tableInfo);
    void OnBtnCancel();
    bool HideByBackButton() override;

    engine::Ref<engine::RectTransform> _rtContainer;
    engine::Ref<engine::Animator> _effectAnim;
    engine::Ref<engine::Text> _textTitle;
    engine::Ref<engine::Text> _textDesc;
    engine::Ref<engine::Text> _textGemCount;
    engine::Ref<engine::SceneObject> _gbjBtnCancel;

protected:
    void Awake() override;
};
