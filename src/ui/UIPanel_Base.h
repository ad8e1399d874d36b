#pragma once
// The base of every screen and popup. A panel is created inactive and invisible by
// UIManager::GetPanel; showing fades it in over 0.25 s of real time, hiding lets an
// active UIContainer animate the content out first and then fades the panel out.
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "ui/EUIPanelType.h"

namespace engine {
class CanvasGroup;
class CanvasScaler;
class RectTransform;
}  // namespace engine

class UIContainer;

class UIPanel_Base : public engine::Component {
public:
    EUIPanelType pType() const { return _uipanel_type; }
    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }
    bool IsShow() const { return _isShow; }
    bool pIsFade() const { return _isFade; }
    void pIsFade(bool fade) { _isFade = fade; }
    engine::CanvasGroup* pCanvasGroup() const { return _canvasGroup.Get(); }
    engine::CanvasScaler* pScaler() const { return _scaler.Get(); }

    // Takes the manager's panel size, hanging from the bottom centre of the canvas.
    virtual void RefreshSize();
    // False, changing nothing, when already shown; a show during a container's hide
    // cancels that hide instead, and the panel stays up.
    virtual bool Show();
    // The common button sound, then Hide(false).
    virtual void Close();
    virtual bool Hide(bool immediately = false);
    // False: the back key passes this panel.
    virtual bool HideByBackButton();

    bool HideProcess();
    // Brings a running opacity fade to its end.
    void CancelFade();

    // Deactivates at once and clears the shown flag, without fade or container.
    void ForceHide();
    // A container is animating the content out; the panel hides when it ends.
    bool HidePending() const;

protected:
    // The creation hook. Derived panels call it first, then set their type.
    void Awake() override;

    EUIPanelType _uipanel_type = EUIPanelType::None;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    bool _isShow = false;
    bool _isFade = true;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::CanvasScaler> _scaler;

private:
    void CancelContainerHide(bool reappear);

    engine::tween::Tween _fadeTween;
    engine::Ref<UIContainer> _hidingContainer;
};

// The bare panel of a type that has a panel path but no screen: the two weapon-ability
// types (information and level-up) that nothing in the game opens. It gives them the base
// behaviour only, so asking the panel manager for one still yields a working panel.
class UIPanel_Placeholder : public UIPanel_Base {
public:
    explicit UIPanel_Placeholder(EUIPanelType type) : _placeholderType(type) {}

protected:
    void Awake() override {
        UIPanel_Base::Awake();
        _uipanel_type = _placeholderType;
    }

private:
    EUIPanelType _placeholderType;
};
