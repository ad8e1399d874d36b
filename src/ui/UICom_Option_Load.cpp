#include "ui/UICom_Option_Load.h"

#include <string>

#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/platform/Application.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Option.h"

using engine::SceneObject;

namespace tp = template_parts;
namespace tween = engine::tween;

void UICom_Option_Load::Build(SceneObject& root) {
    tp::Stretch(engine::RectTransform::Ensure(&root));
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    // Raised so the keyboard leaves the field in sight.
    auto* box = tp::Picture(&root, "Box", {0.15f, 0.15f, 0.2f, 1}, {620, 420}, {0, 180})->gameObject();
    tp::SetButtonText(tp::TextButton(box, "BtnClose", {260, 160}, {80, 80}), "X");
    auto* field = tp::Picture(box, "InputField", {1, 1, 1, 1}, {480, 80}, {0, 50});
    auto* input = field->gameObject()->AddComponent<engine::InputField>();
    input->SetTargetGraphic(field);
    input->SetTextComponent(tp::Label(field->gameObject(), "Text", {460, 70}, {}, 30));
    input->SetPlaceholder(tp::Label(field->gameObject(), "Placeholder", {460, 70}, {}, 30)->gameObject());
    tp::Label(box, "TextError", {560, 50}, {0, -30}, 24)->SetColor({1, 0.3f, 0.3f, 1});
    tp::SetButtonText(tp::TextButton(box, "BtnPaste", {-130, -130}, {220, 84}), "PASTE");
    tp::SetButtonText(tp::TextButton(box, "BtnLoad", {130, -130}, {220, 84}), "LOAD");
    root.AddComponent<UICom_Option_Load>();
}

void UICom_Option_Load::Awake() {
    SceneObject* root = gameObject();
    if (SceneObject* o = root->Find("Box/InputField")) _inputField = o->GetComponent<engine::InputField>();
    _rtTextError = engine::RectTransform::Of(root->Find("Box/TextError"));
    _textError = tp::FindComponent<engine::Text>(root, "Box/TextError");
    if (auto* input = _inputField.Get())
        input->onValueChanged().AddListener([this](const std::string&) { OnChangeCode(); });
    tp::BindClick(root->Find("Box/BtnPaste"), [this] { OnBtnPaste(); });
    tp::BindClick(root->Find("Box/BtnLoad"), [this] { OnBtnLoad(); });
    tp::BindClick(root->Find("Box/BtnClose"), [this] { OnBtnClose(); });
}

void UICom_Option_Load::Show() {
    gameObject()->SetActive(true);
    _code.clear();
    if (auto* rt = _rtTextError.Get()) {
        tween::Kill(rt->gameObject());
        rt->gameObject()->SetLocalScale({1, 1, 1});
    }
    if (auto* text = _textError.Get()) text->SetText("");
    if (auto* input = _inputField.Get()) {
        input->SetTextWithoutNotify("");
        input->ActivateInputField();
    }
}

void UICom_Option_Load::OnChangeCode() {
    if (auto* input = _inputField.Get()) _code = input->text();
}

void UICom_Option_Load::OnBtnPaste() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    if (auto* input = _inputField.Get()) input->SetText(engine::Clipboard::Text());
}

void UICom_Option_Load::OnBtnLoad() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    if (engine::text::Trim(_code).empty()) return;
    WebClient* web = WebClient::Instance();
    if (!web) {
        engine::log::Warning("UICom_Option_Load: no server client");
        return;
    }
    engine::Ref<UICom_Option_Load> self(this);
    web->AccountLoad(_code, [self](bool ok, const std::string& text) {
        if (!ok) {
            if (self) self->ShowErrorMsg(text);
            return;
        }
        // The account on this device is another one now: whatever the answer, start over.
        auto restart = [](bool) {
            UIPanel_Option::RestartAtTitle([] { GameData::Instance().DelSaveFile(); });
        };
        if (UIManager* ui = UIManager::Instance())
            ui->ShowMessageBox(TableManager::GetString(kTextLoaded), EMessageBoxType::OK, restart);
        else
            restart(true);
    });
}

void UICom_Option_Load::OnBtnClose() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    gameObject()->SetActive(false);
}

void UICom_Option_Load::ShowErrorMsg(const std::string& msg) {
    if (auto* rt = _rtTextError.Get()) {
        SceneObject* line = rt->gameObject();
        tween::Kill(line);
        line->SetLocalScale({0.5f, 0.5f, 1});
        tween::Scale(line, 1.0f, 0.3f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    }
    if (auto* text = _textError.Get()) text->SetText(msg);
}
