#include "ui/UIPanel_AskReview.h"

#include <string>

#include "core/BuildSettings.h"
#include "core/SoundManager.h"
#include "core/TimeScaler.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "state/GameData.h"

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
    auto* o = Piece(parent, name, {220, 80}, pos, {1, 1, 1, 1});
    o->AddComponent<engine::Button>()->SetTargetGraphic(o->GetComponent<engine::Image>());
    auto* text = engine::SceneObject::Create("Text", o)->AddComponent<engine::Text>();
    text->rectTransform()->SetSizeDelta({220, 80});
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
    auto* box = Piece(&root, "Container", {620, 480}, {0, 0}, {0.15f, 0.15f, 0.2f, 1});
    auto* msg = engine::SceneObject::Create("Msg", box)->AddComponent<engine::Text>();
    msg->rectTransform()->SetSizeDelta({580, 280});
    msg->rectTransform()->SetAnchoredPosition({0, 70});
    msg->SetFontSize(30);
    msg->SetAlignment(engine::TextAnchor::MiddleCenter);
    msg->SetText("Enjoying the game?\nPlease rate it in the store.");
    Button(box, "BtnReview", {130, -160}, "Review");
    Button(box, "BtnCancel", {-130, -160}, "Later");
    root.AddComponent<UIPanel_AskReview>();
}

void Bind(engine::SceneObject* root, const char* path, std::function<void()> fn) {
    if (auto* o = root->Find(path))
        if (auto* b = o->GetComponent<engine::Button>()) b->onClick().AddListener(std::move(fn));
}

const bool kRegistered = (UIPanel_AskReview::RegisterTemplate(), true);

}  // namespace

void UIPanel_AskReview::RegisterTemplate() {
    (void)kRegistered;
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::AskReview), Build);
}

void UIPanel_AskReview::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::AskReview;
    _isFade = false;
    if (!_rtContainer) _rtContainer = engine::RectTransform::Of(gameObject()->Find("Container"));
    Bind(gameObject(), "Container/BtnReview", [this] { OnBtnReview(); });
    Bind(gameObject(), "Container/BtnCancel", [this] { OnBtnCancel(true); });
}

bool UIPanel_AskReview::Show() {
    if (!UIPanel_Base::Show()) return false;
    if (auto* container = _rtContainer.Get()) {
        auto* body = container->gameObject();
        engine::tween::Kill(body);
        body->SetLocalScale({0, 0, 1});
        engine::tween::Scale(body, 1.0f, 0.5f).SetEase(engine::tween::Ease::OutBack).SetUpdate(true);
    }
    return true;
}

bool UIPanel_AskReview::Hide(bool immediately) {
    const bool hidden = UIPanel_Base::Hide(immediately);
    if (hidden)
        if (TimeScaler* scaler = TimeScaler::Instance())
            scaler->Resume(TimeScaler::EPauseOwnerType::AskRebirth);
    return hidden;
}

bool UIPanel_AskReview::HideByBackButton() {
    Hide(false);
    return true;
}

void UIPanel_AskReview::OnBtnCancel(bool isSound) {
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

void UIPanel_AskReview::OnBtnReview() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    if (WebClient* client = WebClient::Instance())
        client->WriteReview(nullptr);
    else
        engine::log::Warning("UIPanel_AskReview: no server client to report the review to");
    GameData::Instance().pIsReview(true);
    if (auto url = BuildSettings::Text(kStoreUrlSetting); url && !url->empty())
        engine::Application::OpenURL(*url);
    else
        engine::log::Warning(std::string("UIPanel_AskReview: no store page in setting ") + kStoreUrlSetting);
    Hide(false);
}
