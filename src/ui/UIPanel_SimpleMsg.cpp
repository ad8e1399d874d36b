/*
 * Plays a toast on one of three items by chaining tweens: pop in and rise, then fade while sinking
 * a little, then switch the item off. The overload with a message does all of this; the plain Show
 * and Hide leave the panel's visibility alone. Each new toast first stops all three items.
 */
#include "ui/UIPanel_SimpleMsg.h"

#include "core/SoundManager.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tween = engine::tween;

namespace {
// In the order of the ShowPosition values, which index _items.
constexpr const char* kItemNames[3] = {"Top", "Middle", "Bottom"};

// Two kills are needed: scale and movement run on the object, the fade on its canvas group.
void StopItem(const UIPanel_SimpleMsg_Item& item) {
    if (auto* gbj = item._gbj.Get()) {
        gbj->SetActive(false);
        tween::Kill(gbj);
    }
    if (auto* cg = item._cg.Get()) tween::Kill(cg);
}
}  // namespace

void UIPanel_SimpleMsg::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::SimpleMsg;
    // The panel itself stays opaque; each item fades through its own canvas group.
    if (auto* group = pCanvasGroup()) group->SetAlpha(1);
    for (size_t i = 0; i < _items.size(); ++i) {
        auto& item = _items[i];
        if (!item._gbj) item._gbj = gameObject()->Find(kItemNames[i]);
        auto* gbj = item._gbj.Get();
        if (!gbj) continue;
        if (!item._rt) item._rt = engine::RectTransform::Ensure(gbj);
        if (!item._cg) {
            auto* cg = gbj->GetComponent<engine::CanvasGroup>();
            item._cg = cg ? cg : gbj->AddComponent<engine::CanvasGroup>();
        }
        if (!item._text) item._text = gbj->GetComponentInChildren<engine::Text>(true);
        gbj->SetActive(false);
    }
}

bool UIPanel_SimpleMsg::Show() {
    RefreshSize();
    if (auto* rt = pRT()) rt->SetAnchoredPosition({0, 0});
    return false;
}

bool UIPanel_SimpleMsg::Hide(bool) {
    return false;
}

void UIPanel_SimpleMsg::Show(const std::string& msg, ShowPosition pos, engine::Color text_color) {
    if (auto* rt = pRT()) rt->SetAnchoredPosition({0, 0});
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::SimpleMsg);
    for (const auto& item : _items) StopItem(item);

    const auto index = static_cast<size_t>(pos);
    // Checked after the items are stopped, so a position out of range still clears the running
    // toast.
    if (index >= _items.size()) return;
    const auto& item = _items[index];
    auto* gbj = item._gbj.Get();
    if (!gbj) return;
    gbj->SetActive(true);
    if (auto* text = item._text.Get()) {
        text->SetText(msg);
        const bool none = text_color.r == 0 && text_color.g == 0 && text_color.b == 0 && text_color.a == 0;
        text->SetColor(none ? engine::Color::white() : text_color);
    }
    if (auto* cg = item._cg.Get()) {
        cg->SetAlpha(0);
        tween::Fade(cg, 1.0f, 0.3f).SetUpdate(true);
    }
    gbj->SetLocalScale({0, 0, 0});
    tween::Scale(gbj, 1.0f, 0.3f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    if (auto* rt = item._rt.Get()) rt->SetAnchoredPosition({0, 0});
    // The rise takes 2 s, the fade with the drift from 50 to 47 another 2 s. The item's references
    // are captured by value and checked again, as the object may be gone by then.
    tween::LocalMoveY(gbj, 50.0f, 2.0f).SetEase(tween::Ease::OutExpo).SetUpdate(true).OnComplete([item] {
        auto* o = item._gbj.Get();
        if (!o) return;
        if (auto* cg = item._cg.Get()) tween::Fade(cg, 0.0f, 2.0f).SetUpdate(true);
        tween::LocalMoveY(o, 47.0f, 2.0f).SetUpdate(true).OnComplete([gbj = item._gbj] {
            if (gbj) gbj->SetActive(false);
        });
    });
}
