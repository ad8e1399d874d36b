/*
 * Builds the tree of UI objects and then runs it: Create lays out the camera, canvases and drag
 * effect, and Awake finds them again by name, works out the panel size and makes the first panels.
 * Panels come from GetPanel, which keeps one per type in _panels; showing, hiding and the popups
 * go through it or use references it returned earlier. Objects are held as engine::Ref and checked
 * on use, since they can be destroyed from outside. Tap effects take turns from a queue, while a
 * routine moves the drag effect along with the finger.
 */
#include "ui/UIManager.h"

#include <algorithm>

#include "core/ScriptExtensions.h"
#include "engine/base/Log.h"
#include "engine/media/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/resources/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "pvp/UIPanel_PVP_Gate.h"
#include "ui/UIPanelTemplates.h"
#include "ui/UIPanel_Base.h"
#include "ui/UIPanel_FadeInOut.h"
#include "ui/UIPanel_ItemInformBox.h"
#include "ui/UIPanel_Wait.h"

using engine::SceneObject;
using engine::Vec2;

namespace {

constexpr int32_t kUILayer = 5;
// Shared by the canvases and OnCameraPlane, so that touch effects land on the plane the canvases
// are placed on. Change it in one place only.
constexpr float kPlaneDistance = 100.0f;
// Width over height, 0.5625. A screen with a larger ratio counts as wider in ComputePanelSize.
constexpr float kReferenceRatio = 720.0f / 1280.0f;
// Narrower than 9:19 counts as a very tall screen.
constexpr float kTallRatio = 0.47368422f;
// Height over width, the inverse of kTallRatio (19 / 9). It is the least shape a very tall panel
// may have.
constexpr float kTallMinShape = 2.1111112f;

// Create names the canvases from this list and Awake looks them up by it. Index 0 belongs to layer
// 1.
const char* const kCanvasNames[3] = {"Canvas_1", "Canvas_2", "Canvas_3"};

// Instantiates the template at `path` under `parent` with its local transform reset.
SceneObject* LoadGbj(const std::string& path, SceneObject* parent) {
    // Checked before instantiating, so an empty or unregistered path is logged and gives null.
    // Callers must handle that null.
    if (path.empty() || !engine::resources::HasTemplate(path)) {
        engine::log::Error("gameObj: " + path);
        return nullptr;
    }
    SceneObject* o = engine::resources::Instantiate(path, parent);
    if (!o) {
        engine::log::Error("gameObj: " + path);
        return nullptr;
    }
    o->SetLocalPosition({0, 0, 0});
    o->SetLocalRotation({});
    o->SetLocalScale({1, 1, 1});
    return o;
}

}  // namespace

UIManager* UIManager::Create(SceneObject* parent) {
    auto* root = SceneObject::Create("UIManager", parent);
    auto* cameraObject = SceneObject::Create("UICamera", root);
    cameraObject->SetLayer(kUILayer);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(6.4f);
    camera->SetDepth(10);
    for (int32_t i = 0; i < 3; ++i) {
        auto* o = SceneObject::Create(kCanvasNames[i], root);
        o->SetLayer(kUILayer);
        auto* canvas = o->AddComponent<engine::Canvas>();
        canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(camera);
        canvas->SetPlaneDistance(kPlaneDistance);
        // Orders 1, 2 and 3 put Canvas_3 in front, which is why the back key and the raycasts walk
        // the layers from 3 down to 1.
        canvas->SetSortingOrder(i + 1);
        auto* scaler = o->AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
        // Only a starting value: ComputePanelSize sets it to 0 or 1 from the shape of the screen.
        scaler->SetMatchWidthOrHeight(0);
    }
    auto* drag = SceneObject::Create("DragEffect", root);
    engine::ParticleSystem::Settings trail;
    trail.loop = true;
    trail.duration = 1.0f;
    trail.startLifetime = 0.3f;
    // Unscaled time keeps the trail running while game time is slowed or stopped.
    trail.useUnscaledTime = true;
    trail.playOnAwake = false;
    drag->AddComponent<engine::ParticleSystem>(trail);
    // Added last, because Awake searches the children made above by name.
    return root->AddComponent<UIManager>();
}

// The order of the steps matters. Templates must be registered before the first panel is made, the
// canvases found before GetPanel needs a parent, and the reference resolution set before
// ComputePanelSize reads the canvas size.
void UIManager::Awake() {
    Singleton<UIManager>::Awake();
    _gbj = gameObject();
    ui_templates::RegisterPanelTemplates();

    auto* root = gameObject();
    if (auto* o = root->Find("UICamera")) _uiCamera = o->GetComponent<engine::Camera>();
    engine::Ref<engine::RectTransform>* rts[3] = {&_rtCanvas_1, &_rtCanvas_2, &_rtCanvas_3};
    engine::Ref<engine::CanvasScaler>* scalers[3] = {&_canvasScaler_1, &_canvasScaler_2, &_canvasScaler_3};
    engine::Ref<engine::Canvas>* raycasters[3] = {&_graphicRaycaster_1, &_graphicRaycaster_2,
                                                  &_graphicRaycaster_3};
    for (int32_t i = 0; i < 3; ++i) {
        SceneObject* o = root->Find(kCanvasNames[i]);
        if (!o) {
            engine::log::Error(std::string("UIManager : missing ") + kCanvasNames[i]);
            // The references of a missing canvas stay empty. GetPanel then hangs that layer's
            // panels under the manager's own object.
            continue;
        }
        *rts[i] = engine::RectTransform::Ensure(o);
        *scalers[i] = o->GetComponent<engine::CanvasScaler>();
        *raycasters[i] = o->GetComponent<engine::Canvas>();
        if (auto* scaler = scalers[i]->Get()) scaler->SetReferenceResolution({720, 1280});
    }
    if (auto* o = root->Find("DragEffect")) _drag_effect = o->GetComponent<engine::ParticleSystem>();

    ComputePanelSize();
    ShowPanel(EUIPanelType::LetterBox);

    // GetPanel makes these three panels now, so the fade, gate and message calls need only the
    // kept reference. If a panel cannot be made or has another class, its reference stays empty
    // and those calls do nothing.
    _fadeInOut = dynamic_cast<UIPanel_FadeInOut*>(GetPanel(EUIPanelType::FadeInOut));
    if (auto* p = _fadeInOut.Get()) p->gameObject()->SetActive(false);
    _panel_pvp_gate = dynamic_cast<UIPanel_PVP_Gate*>(GetPanel(EUIPanelType::PVP_Gate));
    if (auto* p = _panel_pvp_gate.Get()) p->gameObject()->SetActive(false);
    _simpleMsg = dynamic_cast<UIPanel_SimpleMsg*>(GetPanel(EUIPanelType::SimpleMsg));
    // Activated here without Show, because ShowSimpleErrorMsg works on the kept reference and does
    // not activate the object itself.
    if (auto* p = _simpleMsg.Get()) p->gameObject()->SetActive(true);

    for (int32_t i = 0; i < kTouchEffectCount; ++i) {
        SceneObject* o = LoadGbj(kTouchEffectPath, root);
        // Stops at the first failure, so a missing template is logged once and not for each of the
        // ten effects. The pool is then smaller or empty.
        if (!o) break;
        if (auto* effect = o->GetComponentInChildren<engine::ParticleSystem>(true))
            _touch_effect_queue.emplace_back(effect);
    }
}

// The listener holds a bare `this`, so it must not outlive the enabled manager. OnDisable removes
// it by the handle kept here.
void UIManager::OnEnable() {
    _tapListener =
        UITouchInput::Add(UITouchInput::EGesture::Tap, [this](const UIFinger& f) { HandleFingerTap(f); });
}

void UIManager::OnDisable() {
    UITouchInput::Remove(_tapListener);
    _tapListener = 0;
}

void UIManager::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
    Singleton<UIManager>::OnDestroy();
}

// Required by Listener; the manager reacts to no message.
void UIManager::OnEvent(const ObserverSystem::Msg::Base&) {}

// ---- sizes

engine::Vec2 UIManager::pCanvasSize() const {
    // Measured on the lowest canvas. The size is zero when that canvas was not found or is gone.
    auto* rt = _rtCanvas_1.Get();
    return rt ? rt->rect().size() : Vec2{};
}

// Sets how the scalers match the screen and works out _panelSize from its shape. 1536x2048 has a
// ratio of 0.75, which is wider than 0.5625, so the match is 1 and the size is fixed at 720x1280.
// 1080x1920 is exactly 0.5625 and not wider, so the match is 0 and the size is that of the canvas.
void UIManager::ComputePanelSize() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // The test of h guards the division; a zero height counts as not wider.
    const bool wider = h > 0 && kReferenceRatio < w / h;
    for (auto* scaler : {_canvasScaler_1.Get(), _canvasScaler_2.Get(), _canvasScaler_3.Get()})
        if (scaler) scaler->SetMatchWidthOrHeight(wider ? 1.0f : 0.0f);
    if (wider) {
        _panelSize = {720, 1280};
        return;
    }
    // The match may just have changed, so the layout is brought up to date before the canvas size
    // is read. Otherwise the size could still belong to the old match.
    if (auto* canvas = _graphicRaycaster_1.Get()) canvas->UpdateLayout();
    _panelSize = pCanvasSize();
    // Very tall screens give up a twentieth of their height, but the shape stays at 19:9 or
    // taller. With a panel width of 720, 1080x2520 gives (2520 - 126) / 1080 = 2.217 and a height
    // of 1596. 1080x2300 gives only 2.023, so the floor applies and the height is 1520.
    if (h > 0 && w > 0 && w / h < kTallRatio)
        _panelSize.y = _panelSize.x * std::max(kTallMinShape, (h + h / -20.0f) / w);
}

void UIManager::RefreshPanelSizes() {
    ComputePanelSize();
    // Walks a copy, so the loop holds even if a panel's RefreshSize makes or destroys panels.
    auto snapshot = _panels;
    for (auto& [type, panel] : snapshot)
        if (auto* p = panel.Get()) p->RefreshSize();
}

// ---- registry

engine::RectTransform* UIManager::CanvasOf(int32_t layer) const {
    // Any number other than 1 or 2 gets the top canvas.
    switch (layer) {
        case 1:
            return _rtCanvas_1.Get();
        case 2:
            return _rtCanvas_2.Get();
        default:
            return _rtCanvas_3.Get();
    }
}

// Must keep the same mapping as CanvasOf, so that both mean the same canvas by a layer.
engine::Canvas* UIManager::RaycasterOf(int32_t layer) const {
    switch (layer) {
        case 1:
            return _graphicRaycaster_1.Get();
        case 2:
            return _graphicRaycaster_2.Get();
        default:
            return _graphicRaycaster_3.Get();
    }
}

// Null both for a type not made yet and for a panel destroyed from outside. The stale entry stays
// in the map until GetPanel drops it.
UIPanel_Base* UIManager::FindPanel(EUIPanelType panelType) const {
    auto it = _panels.find(panelType);
    return it == _panels.end() ? nullptr : it->second.Get();
}

// Returns the panel of the type and makes it when there is none. A new panel is registered, sorted
// among its siblings and left inactive, so making it does not show it. When the template or its
// panel component is missing the result is null and nothing is registered, so the next call tries
// again.
UIPanel_Base* UIManager::GetPanel(EUIPanelType panelType) {
    if (auto it = _panels.find(panelType); it != _panels.end()) {
        if (UIPanel_Base* p = it->second.Get()) return p;
        _panels.erase(it);  // destroyed from outside: made again below
    }
    const std::string path = ui_panel_type::TemplatePath(panelType);
    engine::RectTransform* canvas = CanvasOf(ui_panel_type::CanvasLayer(panelType));
    SceneObject* parent = canvas ? canvas->gameObject() : gameObject();
    SceneObject* o = LoadGbj(path, parent);
    UIPanel_Base* panel = o ? o->GetComponent<UIPanel_Base>() : nullptr;
    if (!panel) {
        engine::log::Error("UIManager.GetPanel : Cannot find panel " + path);
        // An instance without a panel component is of no use and would otherwise stay under the
        // canvas.
        if (o) engine::DestroyImmediate(o);
        return nullptr;
    }
    ScriptExtensions::ChangeLayersRecursively(o, parent->layer());
    _panels[panelType] = panel;
    // Keeps the panels of a canvas in ascending type order, the order IsTop judges by. With types
    // 2, 5 and 9 present, a new 7 stops at 9 and takes its index. With no higher type the new
    // panel keeps the place it was created at. Children without a panel component are passed over.
    for (size_t i = 0; i < parent->childCount(); ++i) {
        SceneObject* child = parent->GetChild(i);
        if (child == o) continue;
        auto* other = child->GetComponent<UIPanel_Base>();
        if (!other) continue;
        if (static_cast<int32_t>(other->pType()) > static_cast<int32_t>(panelType)) {
            o->SetSiblingIndex(i);
            break;
        }
    }
    o->SetActive(false);
    return panel;
}

UIPanel_Base* UIManager::ShowPanel(EUIPanelType panelType) {
    UIPanel_Base* panel = GetPanel(panelType);
    if (panel) panel->Show();
    return panel;
}

// Goes through GetPanel, so hiding a type that was not made yet creates its panel first.
UIPanel_Base* UIManager::HidePanel(EUIPanelType panelType, bool immediately) {
    UIPanel_Base* panel = GetPanel(panelType);
    if (panel) panel->Hide(immediately);
    return panel;
}

// May create the panel too; a fresh one is inactive, so the answer is then false. It reads the
// object's own active flag, while IsTop asks the panel's IsShow.
bool UIManager::IsShowPanel(EUIPanelType panelType) {
    UIPanel_Base* panel = GetPanel(panelType);
    return panel && panel->gameObject()->activeSelf();
}

// True when no panel of a higher type is shown, overlays not counted. The asked panel itself need
// not be shown or even exist, and FindPanel keeps the question from creating anything.
bool UIManager::IsTop(EUIPanelType panelType) const {
    const auto last = static_cast<int32_t>(EUIPanelType::LetterBox);
    for (int32_t v = static_cast<int32_t>(panelType) + 1; v <= last; ++v) {
        const auto type = static_cast<EUIPanelType>(v);
        if (ui_panel_type::IsOverlay(type)) continue;
        if (UIPanel_Base* p = FindPanel(type); p && p->IsShow()) return false;
    }
    return true;
}

void UIManager::DestroyPanel(EUIPanelType panelType) {
    UIPanel_Base* panel = GetPanel(panelType);
    if (!panel) return;
    // Unregistered before the object goes, so the next GetPanel builds a new panel and does not
    // return the one being destroyed.
    _panels.erase(panelType);
    // ShowMessageBox tries this second reference before the registry, so it has to be emptied as
    // well.
    if (_messageBox.Get() == panel) _messageBox.Reset();
    SceneObject* o = panel->gameObject();
    // Takes the panel off the screen at once, whenever the destruction itself is carried out.
    o->SetActive(false);
    engine::Destroy(o);
}

void UIManager::HideAllPanel(bool include_hud, bool use_hide_process) {
    // Hiding runs panel code that may change _panels or destroy other panels. The references are
    // therefore gathered first, and each is checked again before use.
    std::vector<engine::Ref<UIPanel_Base>> snapshot;
    for (auto& [type, panel] : _panels)
        if (type != EUIPanelType::LetterBox && (include_hud || type != EUIPanelType::HUD))
            snapshot.push_back(panel);
    for (auto& ref : snapshot) {
        UIPanel_Base* p = ref.Get();
        if (!p) continue;
        if (use_hide_process)
            p->Hide(false);
        else
            p->ForceHide();  // the shown flag goes too, or the panel could never be shown again
    }
}

// Creates the panel if needed; one without a canvas group is left as it is.
void UIManager::SetCanvasGroupAlpha(EUIPanelType type, float alpha) {
    if (UIPanel_Base* p = GetPanel(type))
        if (auto* group = p->pCanvasGroup()) group->SetAlpha(alpha);
}

// Offers the back key to the active panels, top canvas first and last sibling first within each,
// until one takes it. False means that no panel did.
bool UIManager::HideByBackButton() {
    for (int32_t layer = 3; layer >= 1; --layer) {
        engine::RectTransform* canvas = CanvasOf(layer);
        if (!canvas) continue;
        SceneObject* c = canvas->gameObject();
        // A panel may destroy or move its siblings while it handles the key, so the walk runs over
        // references gathered beforehand.
        std::vector<engine::Ref<SceneObject>> children;
        for (size_t i = c->childCount(); i-- > 0;) children.emplace_back(c->GetChild(i));
        for (auto& ref : children) {
            SceneObject* child = ref.Get();
            if (!child || !child->activeSelf() || child->destroyPending()) continue;
            auto* panel = child->GetComponent<UIPanel_Base>();
            if (panel && panel->HideByBackButton()) return true;
        }
    }
    return false;
}

// ---- pointer

const std::vector<engine::RaycastResult>& UIManager::Raycast() {
    // Cleared once here and then handed to each canvas in turn, starting with the top one.
    _raycastResults.clear();
    const Vec2 at = engine::ui::EventSystem::PointerPosition();
    for (int32_t layer = 3; layer >= 1; --layer)
        if (auto* canvas = RaycasterOf(layer)) canvas->Raycast(at, _raycastResults);
    return _raycastResults;
}

bool UIManager::IsOverUI() const {
    // A list of its own, so a caller still reading the result of Raycast does not lose it.
    std::vector<engine::RaycastResult> hits;
    const Vec2 at = engine::ui::EventSystem::PointerPosition();
    for (int32_t layer = 3; layer >= 1; --layer) {
        auto* canvas = RaycasterOf(layer);
        if (!canvas) continue;
        hits.clear();
        canvas->Raycast(at, hits);
        if (!hits.empty()) return true;
    }
    return false;
}

// ---- common popups

int32_t UIManager::ShowMessageBox(const std::string& msg, EMessageBoxType type,
                                  std::function<void(bool)> resultAction,
                                  std::optional<std::string> ok_message,
                                  std::optional<std::string> cancel_message, engine::TextAnchor textAnchor,
                                  float lineSpacing, UIPanel_MessageBox::MessageBoxPosition position) {
    // Closes an open wait panel, so it does not stay up while the box asks for an answer.
    ShowWait(false, false);
    // Looked up on first use, and again once the box has been destroyed and the kept reference is
    // empty.
    if (!_messageBox) _messageBox = dynamic_cast<UIPanel_MessageBox*>(GetPanel(EUIPanelType::MessageBox));
    UIPanel_MessageBox* box = _messageBox.Get();
    // On failure the caller gets 0 and resultAction is not called, unlike the price box, which
    // answers false.
    if (!box) {
        engine::log::Error("UIManager.ShowMessageBox : no message box for \"" + msg + "\"");
        return 0;
    }
    return box->PushMessage(type, msg, std::move(resultAction), std::move(ok_message),
                            std::move(cancel_message), textAnchor, lineSpacing, position);
}

void UIManager::RemoveMessageBox(int32_t uid) {
    // Uses only the kept reference, so removing a message does not create a box.
    if (auto* box = _messageBox.Get()) box->RemoveMessage(uid);
}

namespace {
// The price box, shown; none (and the request answered as cancelled) when it cannot be made.
UIPanel_PriceBox* OpenPriceBox(UIManager& manager, std::function<void(bool)>& onResult) {
    auto* box = dynamic_cast<UIPanel_PriceBox*>(manager.ShowPanel(EUIPanelType::PriceBox));
    if (!box) {
        engine::log::Error("UIManager.ShowPriceBox : no price box");
        // onResult comes in by reference so that it can still be called here; on success the
        // caller moves it into Init.
        if (onResult) onResult(false);
    }
    return box;
}
}  // namespace

void UIManager::ShowPriceBox(const std::string& msg, const std::string& priceTitle, EAssetType priceType,
                             int64_t price, UIPanel_PriceBox::PriceBoxPosition position,
                             std::function<void(bool)> onResult) {
    // The box is already shown when Init fills it. Without a box the request has been answered,
    // and nothing is left to do.
    if (auto* box = OpenPriceBox(*this, onResult))
        box->Init(msg, priceTitle, priceType, price, position, std::move(onResult));
}

void UIManager::ShowPriceBox(const std::string& msg, const std::string& priceTitle,
                             Table_Enums::EItemType priceType, int64_t price,
                             UIPanel_PriceBox::PriceBoxPosition position,
                             std::function<void(bool)> onResult) {
    if (auto* box = OpenPriceBox(*this, onResult))
        box->Init(msg, priceTitle, priceType, price, position, std::move(onResult));
}

void UIManager::ShowSimpleErrorMsg(const std::string& msg, UIPanel_SimpleMsg::ShowPosition pos,
                                   engine::Color color_text) {
    // The panel comes from Awake and is not made again: once it is destroyed, messages are dropped
    // silently.
    if (auto* toast = _simpleMsg.Get()) toast->Show(msg, pos, color_text);
}

// Shows or hides the wait panel. A delay above 0 also hides it again after that time, while 0
// leaves it up until a call with show false.
void UIManager::ShowWait(bool show, bool showIcon, float delay) {
    UIPanel_Base* panel = GetPanel(EUIPanelType::Wait);
    if (!panel) return;
    if (!show) {
        if (panel->IsShow()) panel->Hide(false);
        return;
    }
    if (!panel->IsShow()) panel->Show();
    // Outside the test above, so a later call can add the icon to a wait that is already shown.
    if (showIcon)
        if (auto* wait = dynamic_cast<UIPanel_Wait*>(panel)) wait->ShowIcon();
    // Unscaled time lets the wait close even while the game is paused. The Ref tells the callback
    // whether the panel still exists, and a panel already hidden is left alone.
    if (delay > 0)
        engine::tween::DelayedCall(
            delay,
            [ref = engine::Ref<UIPanel_Base>(panel)] {
                if (auto* p = ref.Get(); p && p->IsShow()) p->Hide(false);
            },
            /*unscaled=*/true);
}

void UIManager::ShowItemInformBox(const InGameUtil::ItemInformStr& _inform) {
    auto* box = dynamic_cast<UIPanel_ItemInformBox*>(ShowPanel(EUIPanelType::ItemInformBox));
    if (!box) {
        engine::log::Error("UIManager.ShowItemInformBox : no item information box");
        return;
    }
    box->InIt(_inform, false);
}

void UIManager::FadeOut(float duration, bool isLockClick) {
    if (auto* fade = _fadeInOut.Get()) fade->DoFadeOut(duration, isLockClick);
}

void UIManager::FadeIn(float duration, bool isLockClick) {
    if (auto* fade = _fadeInOut.Get()) fade->DoFadeIn(duration, isLockClick);
}

void UIManager::PVPGateClose(float duration) {
    if (auto* gate = _panel_pvp_gate.Get()) {
        // Awake left the gate inactive, so it is switched on before its movement starts.
        gate->gameObject()->SetActive(true);
        gate->CloseGate(duration);
    }
}

void UIManager::PVPGateOpen(float duration) {
    if (auto* gate = _panel_pvp_gate.Get()) {
        gate->gameObject()->SetActive(true);
        gate->OpenGate(duration);
    }
}

// ---- touch effects

namespace {
// Puts a screen point on the plane of the canvases. Without a camera the screen coordinates are
// used as they are, with z 0.
engine::Vec3 OnCameraPlane(engine::Camera* camera, Vec2 screen) {
    if (!camera) return {screen.x, screen.y, 0};
    return camera->ScreenToWorldPoint({screen.x, screen.y, kPlaneDistance});
}
}  // namespace

void UIManager::HandleFingerTap(const UIFinger& finger) {
    // Plays the effect at the front and puts it back at the end. With ten effects the eleventh tap
    // uses the first again, even if it is still playing. An empty pool shows nothing.
    while (!_touch_effect_queue.empty()) {
        engine::Ref<engine::ParticleSystem> effect = _touch_effect_queue.front();
        _touch_effect_queue.pop_front();
        engine::ParticleSystem* e = effect.Get();
        if (!e) continue;  // destroyed with its object: the pool shrinks
        e->gameObject()->SetAsLastSibling();
        e->gameObject()->SetPosition(OnCameraPlane(_uiCamera.Get(), finger.screenPosition));
        e->Play();
        _touch_effect_queue.push_back(effect);
        return;
    }
}

void UIManager::HandleFingerDown(const UIFinger& finger) {
    _down_finger = finger;
    auto* drag = _drag_effect.Get();
    if (!drag) return;
    // Moved before Play, so the trail starts at the finger and not where the last drag ended.
    drag->gameObject()->SetPosition(OnCameraPlane(_uiCamera.Get(), finger.screenPosition));
    drag->Play();
    // Only one follower may run; a new touch ends the previous routine before starting its own.
    engine::routine::Stop(_dragRoutine);
    _dragRoutine = StartRoutine(FollowFinger(), {.name = "drag_effect"});
}

void UIManager::HandleFingerUp(const UIFinger&) {
    _down_finger.reset();
    if (auto* drag = _drag_effect.Get()) drag->Stop();
    engine::routine::Stop(_dragRoutine);
}

// Has no end of its own: HandleFingerUp or the next HandleFingerDown stops it through
// _dragRoutine. The effect is fetched anew in each pass, since it may be destroyed between frames.
engine::Routine UIManager::FollowFinger() {
    for (;;) {
        auto* drag = _drag_effect.Get();
        if (_down_finger && drag) {
            const Vec2 at = engine::ui::EventSystem::PointerPosition(_down_finger->index);
            drag->gameObject()->SetPosition(OnCameraPlane(_uiCamera.Get(), at));
        }
        // Reached in each pass, also when there is nothing to move; without it the loop would
        // never give the frame back.
        co_await engine::NextFrame();
    }
}
