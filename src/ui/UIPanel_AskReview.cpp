/*
 * Builds and runs the box that asks the player for a review. Show pops the container up with a
 * scale tween, and both buttons and the back key end in Hide, which also resumes the time scaler.
 * Accepting reports the review, marks it in GameData and opens the store page, in that order; a
 * missing client or address is logged and does not stop the remaining steps.
 */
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
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;

namespace {

void Build(engine::SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.5f}, {100, 100})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {620, 480})->gameObject();
    tp::Label(box, "Msg", {580, 280}, {0, 70}, 30)->SetText(captions::Text(captions::kAskReview));
    // The captions keep the text's own alignment.
    tp::SetButtonText(tp::TextButton(box, "BtnReview", {130, -160}, {220, 80}, std::nullopt),
                      captions::kReview);
    tp::SetButtonText(tp::TextButton(box, "BtnCancel", {-130, -160}, {220, 80}, std::nullopt),
                      captions::kLater);
    root.AddComponent<UIPanel_AskReview>();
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
    // A container that is already set is kept.
    if (!_rtContainer) _rtContainer = engine::RectTransform::Of(gameObject()->Find("Container"));
    tp::BindClick(gameObject()->Find("Container/BtnReview"), [this] { OnBtnReview(); });
    tp::BindClick(gameObject()->Find("Container/BtnCancel"), [this] { OnBtnCancel(true); });
}

bool UIPanel_AskReview::Show() {
    if (!UIPanel_Base::Show()) return false;
    if (auto* container = _rtContainer.Get()) {
        auto* body = container->gameObject();
        // A panel shown again within the half second would otherwise have two tweens driving the
        // same scale.
        engine::tween::Kill(body);
        body->SetLocalScale({0, 0, 1});
        // SetUpdate(true) runs the tween on unscaled time, so the box still opens while the game
        // is paused. OutBack overshoots full size a little before settling.
        engine::tween::Scale(body, 1.0f, 0.5f).SetEase(engine::tween::Ease::OutBack).SetUpdate(true);
    }
    return true;
}

bool UIPanel_AskReview::Hide(bool immediately) {
    const bool hidden = UIPanel_Base::Hide(immediately);
    // Time resumes only once the base class reports the panel hidden; a refused Hide leaves the
    // pause alone.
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
    // Set without waiting for the server's answer, and also when there was no client to report to.
    GameData::Instance().pIsReview(true);
    // An absent setting and an empty one both end in the warning.
    if (auto url = BuildSettings::Text(kStoreUrlSetting); url && !url->empty())
        engine::Application::OpenURL(*url);
    else
        engine::log::Warning(std::string("UIPanel_AskReview: no store page in setting ") + kStoreUrlSetting);
    Hide(false);
}
