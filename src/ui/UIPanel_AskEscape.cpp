#include "ui/UIPanel_AskEscape.h"

#include <string>

#include "core/SoundManager.h"
#include "engine/platform/Application.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIContainer.h"

namespace {

engine::SceneObject* Piece(engine::SceneObject* parent, const char* name, engine::Vec2 size, engine::Vec2 pos,
                           engine::Color color) {
    auto* o = engine::SceneObject::Create(name, parent);
    auto* image = o->AddComponent<engine::Image>();
    image->SetColor(color);
    image->rectTransform()->SetSizeDelta(size);
    image->rectTransform()->SetAnchoredPosition(pos);
    return o;
}

engine::SceneObject* Button(engine::SceneObject* parent, const char* name, engine::Vec2 pos,
                            const char* label) {
    auto* o = Piece(parent, name, {200, 80}, pos, {1, 1, 1, 1});
    o->AddComponent<engine::Button>()->SetTargetGraphic(o->GetComponent<engine::Image>());
    auto* text = engine::SceneObject::Create("Text", o)->AddComponent<engine::Text>();
    text->rectTransform()->SetSizeDelta({200, 80});
    text->SetFontSize(28);
    text->SetText(label);
    return o;
}

void Build(engine::SceneObject& root) {
    auto* dim = Piece(&root, "Dim", {100, 100}, {0, 0}, {0, 0, 0, 0.5f});
    auto* dimRect = engine::RectTransform::Of(dim);
    dimRect->SetAnchors({0, 0}, {1, 1});
    dimRect->SetOffsetMin({-4000, -4000});
    dimRect->SetOffsetMax({4000, 4000});
    auto* box = Piece(&root, "Container", {600, 360}, {0, 0}, {0.15f, 0.15f, 0.2f, 1});
    box->AddComponent<UIContainer>();
    auto* msg = engine::SceneObject::Create("Msg", box)->AddComponent<engine::Text>();
    msg->rectTransform()->SetSizeDelta({560, 200});
    msg->rectTransform()->SetAnchoredPosition({0, 50});
    msg->SetFontSize(30);
    msg->SetAlignment(engine::TextAnchor::MiddleCenter);
    msg->SetText("Quit the game?");
    Button(box, "BtnConfirm", {120, -120}, "Quit");
    Button(box, "BtnCancel", {-120, -120}, "Cancel");
    root.AddComponent<UIPanel_AskEscape>();
}

void Bind(engine::SceneObject* root, const char* path, std::function<void()> fn) {
    if (auto* o = root->Find(path))
        if (auto* b = o->GetComponent<engine::Button>()) b->onClick().AddListener(std::move(fn));
}

const bool kRegistered = (UIPanel_AskEscape::RegisterTemplate(), true);

}  // namespace

void UIPanel_AskEscape::RegisterTemplate() {
    (void)kRegistered;
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::AskEscape), Build);
}

void UIPanel_AskEscape::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::AskEscape;
    Bind(gameObject(), "Container/BtnConfirm", [this] { OnBtnConfirm(); });
    Bind(gameObject(), "Container/BtnCancel", [this] { OnBtnCancel(); });
}

bool UIPanel_AskEscape::HideByBackButton() {
    Hide(false);
    return true;
}

void UIPanel_AskEscape::OnBtnConfirm() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    engine::Application::RequestQuit();
}

void UIPanel_AskEscape::OnBtnCancel() {
    Close();
}
