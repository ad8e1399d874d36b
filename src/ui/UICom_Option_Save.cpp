/*
 * Shows the stored transfer code, fetches a new one from the server on request and copies the
 * shown one to the clipboard. Build makes the pieces, Awake finds them again by path and wires the
 * buttons, and Show fills the label from GameData without asking the server. GameData keeps the
 * code between visits; the label is only its view.
 */
#include "ui/UICom_Option_Save.h"

#include <string>

#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;

namespace tp = template_parts;

void UICom_Option_Save::Build(SceneObject& root) {
    tp::Stretch(engine::RectTransform::Ensure(&root));
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Box", {0.15f, 0.15f, 0.2f, 1}, {620, 420})->gameObject();
    tp::SetButtonText(tp::TextButton(box, "BtnClose", {260, 160}, {80, 80}), "X");
    // Picture and Label take the size before the position, while TextButton takes the position
    // first. The 460 x 70 label shares its position with this 480 x 80 back, which leaves a margin
    // around the code.
    tp::Picture(box, "CodeBack", {1, 1, 1, 1}, {480, 80}, {0, 50});
    tp::Label(box, "TextCode", {460, 70}, {0, 50}, 30)->SetColor({0, 0, 0, 1});
    tp::SetButtonText(tp::TextButton(box, "BtnTake", {-130, -110}, {220, 84}), captions::kCodeCaps);
    tp::SetButtonText(tp::TextButton(box, "BtnCodeCopy", {130, -110}, {220, 84}), captions::kCopyCaps);
    root.AddComponent<UICom_Option_Save>();
}

void UICom_Option_Save::Awake() {
    SceneObject* root = gameObject();
    _textCode = tp::FindComponent<engine::Text>(root, "Box/TextCode");
    tp::BindClick(root->Find("Box/BtnTake"), [this] { OnBtnTake(); });
    tp::BindClick(root->Find("Box/BtnCodeCopy"), [this] { OnBtnCodeCopy(); });
    tp::BindClick(root->Find("Box/BtnClose"), [this] { OnBtnClose(); });
}

void UICom_Option_Save::Show() {
    gameObject()->SetActive(true);
    if (auto* text = _textCode.Get()) text->SetText(GameData::Instance().GetSaveCode());
}

void UICom_Option_Save::OnBtnTake() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    WebClient* web = WebClient::Instance();
    if (!web) {
        engine::log::Warning("UICom_Option_Save: no server client");
        return;
    }
    engine::Ref<UICom_Option_Save> self(this);
    // The new code is stored even when the popup is gone by the time of the answer, so the next
    // Show finds it. Only the label update depends on the popup.
    web->AccountSave([self](bool ok, const std::string& code) {
        if (!ok) return;  // the request showed its error code; the old code stays
        GameData::Instance().SetSaveCode(code);
        if (self)
            if (auto* text = self->_textCode.Get()) text->SetText(code);
    });
}

void UICom_Option_Save::OnBtnCodeCopy() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    // Copies what the label shows, not what GameData holds, so the player gets exactly the code on
    // the screen.
    const auto* text = _textCode.Get();
    const std::string code = text ? text->text() : std::string();
    UIManager* ui = UIManager::Instance();
    // Nothing to copy: the clipboard keeps its content, and the message needs a UI manager to
    // appear.
    if (code.empty()) {
        if (ui)
            ui->ShowSimpleErrorMsg(TableManager::GetString(kTextNothingToCopy),
                                   UIPanel_SimpleMsg::ShowPosition::Middle);
        return;
    }
    engine::Clipboard::SetText(code);
    if (ui)
        ui->ShowSimpleErrorMsg(TableManager::GetString(kTextCopied), UIPanel_SimpleMsg::ShowPosition::Middle);
}

void UICom_Option_Save::OnBtnClose() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    gameObject()->SetActive(false);
}
