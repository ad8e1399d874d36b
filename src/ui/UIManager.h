/*
 * Declares the singleton through which other code reaches panels and popups. Create must run
 * first: it builds the objects that Awake binds to the references below. Most registry calls
 * create a missing panel on the way, while FindPanel, IsTop and HideAllPanel work only with what
 * exists. The accessors return null once their object is gone, so callers have to check them.
 */
#pragma once
// The root of the screen UI of a scene: three stacked canvases (1 lowest) and the UI
// camera, the registry of panels by type (created on first use, kept for the run),
// the back-key walk, pointer queries, the tap effect and the common popups.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "core/ResourceManageHelper.h"
#include "core/Singleton.h"
#include "engine/base/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "ui/EUIPanelType.h"
#include "ui/UIPanel_MessageBox.h"
#include "ui/UIPanel_PriceBox.h"
#include "ui/UIPanel_SimpleMsg.h"
#include "ui/UITouchInput.h"

namespace engine {
class Camera;
class ParticleSystem;
class RectTransform;
}  // namespace engine

class UIPanel_Base;
class UIPanel_FadeInOut;
class UIPanel_PVP_Gate;

class UIManager : public Singleton<UIManager>, public ObserverSystem::Listener {
public:
    // Builds the manager's object with its camera, canvases, scalers and drag effect
    // (under `parent`, or as a root) and starts it.
    static UIManager* Create(engine::SceneObject* parent = nullptr);

    static constexpr const char* kTouchEffectPath = "Effects/Touch/TouchEffect";
    // Size of the pool, and so the limit on tap effects playing at once.
    static constexpr int32_t kTouchEffectCount = 10;

    // --- registry
    UIPanel_Base* GetPanel(EUIPanelType panelType);
    // Null when the panel cannot be made.
    UIPanel_Base* ShowPanel(EUIPanelType panelType);
    // `immediately` is handed on to the panel's own Hide. The panel is returned although it is
    // being hidden.
    UIPanel_Base* HidePanel(EUIPanelType panelType, bool immediately = false);
    bool IsShowPanel(EUIPanelType panelType);
    bool IsTop(EUIPanelType panelType) const;
    void DestroyPanel(EUIPanelType panelType);
    // The letter box stays in either case. Without use_hide_process the panels are hidden by
    // ForceHide and not by their usual Hide.
    void HideAllPanel(bool include_hud = false, bool use_hide_process = true);
    // Works out the panel size again and has the living panels refresh theirs. The manager does
    // not call it by itself.
    void RefreshPanelSizes();
    void SetCanvasGroupAlpha(EUIPanelType type, float alpha);
    // True when a panel took the key, so the caller should not act on it again.
    bool HideByBackButton();
    // The registered panel, without creating one.
    UIPanel_Base* FindPanel(EUIPanelType panelType) const;

    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRTCanvas_1() const { return _rtCanvas_1.Get(); }
    engine::RectTransform* pRTCanvas_2() const { return _rtCanvas_2.Get(); }
    engine::RectTransform* pRTCanvas_3() const { return _rtCanvas_3.Get(); }
    engine::Camera* pUICamera() const { return _uiCamera.Get(); }
    // The scaler of the lowest canvas; all three are given the same match value.
    engine::CanvasScaler* pCanvasScaler() const { return _canvasScaler_1.Get(); }
    // The size worked out for panels. It differs from pCanvasSize on wider screens, where it is
    // fixed, and can on very tall ones.
    engine::Vec2 pPanelSize() const { return _panelSize; }
    engine::Vec2 pCanvasSize() const;

    // --- pointer
    // The shared list, refilled by every call; copy what you keep.
    const std::vector<engine::RaycastResult>& Raycast();
    bool IsOverUI() const;

    // --- common popups
    int32_t ShowMessageBox(
        const std::string& msg, EMessageBoxType type = EMessageBoxType::OK,
        std::function<void(bool)> resultAction = {}, std::optional<std::string> ok_message = std::nullopt,
        std::optional<std::string> cancel_message = std::nullopt,
        engine::TextAnchor textAnchor = engine::TextAnchor::MiddleCenter, float lineSpacing = 1.0f,
        UIPanel_MessageBox::MessageBoxPosition position = UIPanel_MessageBox::MessageBoxPosition::Middle);
    void RemoveMessageBox(int32_t uid);
    // onResult may be empty. It is called with false at once when the box cannot be made.
    void ShowPriceBox(const std::string& msg, const std::string& priceTitle, EAssetType priceType,
                      int64_t price, UIPanel_PriceBox::PriceBoxPosition position,
                      std::function<void(bool)> onResult);
    void ShowPriceBox(const std::string& msg, const std::string& priceTitle, Table_Enums::EItemType priceType,
                      int64_t price, UIPanel_PriceBox::PriceBoxPosition position,
                      std::function<void(bool)> onResult);
    void ShowSimpleErrorMsg(const std::string& msg,
                            UIPanel_SimpleMsg::ShowPosition pos = UIPanel_SimpleMsg::ShowPosition::Middle,
                            engine::Color color_text = {0, 0, 0, 0});
    // showIcon and delay count only when `show` is true.
    void ShowWait(bool show, bool showIcon, float delay = 0);
    // Shows the item information box filled from the record.
    void ShowItemInformBox(const InGameUtil::ItemInformStr& _inform);
    void FadeOut(float duration = 1.0f, bool isLockClick = false);
    void FadeIn(float duration = 1.0f, bool isLockClick = false);
    void PVPGateClose(float duration = 1.0f);
    void PVPGateOpen(float duration = 1.0f);

    // --- touch effects
    void HandleFingerTap(const UIFinger& finger);
    // Down starts the trail and its routine and up stops both. Unlike the tap, these two are not
    // registered in OnEnable.
    void HandleFingerDown(const UIFinger& finger);
    void HandleFingerUp(const UIFinger& finger);
    // The pooled tap effects, oldest first.
    const std::deque<engine::Ref<engine::ParticleSystem>>& TouchEffects() const {
        return _touch_effect_queue;
    }
    engine::ParticleSystem* DragEffect() const { return _drag_effect.Get(); }

    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::RectTransform* CanvasOf(int32_t layer) const;
    engine::Canvas* RaycasterOf(int32_t layer) const;
    void ComputePanelSize();
    engine::Routine FollowFinger();

    engine::Ref<engine::SceneObject> _gbj;
    // Numbered like the layers; empty when Awake did not find the canvas.
    engine::Ref<engine::RectTransform> _rtCanvas_1, _rtCanvas_2, _rtCanvas_3;
    engine::Ref<engine::Camera> _uiCamera;
    engine::Ref<engine::CanvasScaler> _canvasScaler_1, _canvasScaler_2, _canvasScaler_3;
    // Written only by ComputePanelSize.
    engine::Vec2 _panelSize;
    // At most one panel per type. An entry can outlive its panel, so check the Ref.
    std::map<EUIPanelType, engine::Ref<UIPanel_Base>> _panels;
    // Filled by the first ShowMessageBox, whereas the three references below are set once in
    // Awake.
    engine::Ref<UIPanel_MessageBox> _messageBox;
    engine::Ref<UIPanel_SimpleMsg> _simpleMsg;
    engine::Ref<UIPanel_FadeInOut> _fadeInOut;
    engine::Ref<UIPanel_PVP_Gate> _panel_pvp_gate;
    // The Canvas components themselves, on which the raycasts are made.
    engine::Ref<engine::Canvas> _graphicRaycaster_1, _graphicRaycaster_2, _graphicRaycaster_3;
    std::vector<engine::RaycastResult> _raycastResults;
    // The front is played next and then goes to the back.
    std::deque<engine::Ref<engine::ParticleSystem>> _touch_effect_queue;
    engine::Ref<engine::ParticleSystem> _drag_effect;
    // Set from finger down to finger up; FollowFinger uses its index to ask for the position.
    std::optional<UIFinger> _down_finger;
    engine::RoutineHandle _dragRoutine;
    // 0 while no tap listener is registered.
    int32_t _tapListener = 0;
};
