/*
 * Takes a transfer code typed or pasted by the player and asks the server to switch this device to
 * that account. The change callback copies the field's text into _code, and the load button sends
 * _code. A refusal shows its message in the popup, while a success ends in a restart at the title.
 */
#include "ui/UICom_Option_Load.h"

#include <string>

#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Option.h"

using engine::SceneObject;

namespace tp = template_parts;

void UICom_Option_Load::Build(SceneObject& root) {
    SceneObject* box = BuildEntry(root);
    tp::SetButtonText(tp::TextButton(box, "BtnPaste", {-130, -130}, {220, 84}), captions::kPasteCaps);
    tp::SetButtonText(tp::TextButton(box, "BtnLoad", {130, -130}, {220, 84}), captions::kLoadCaps);
    // Added last, so the buttons that Awake looks up by path already exist. Renaming a piece here
    // means changing its path there.
    root.AddComponent<UICom_Option_Load>();
}

void UICom_Option_Load::Awake() {
    BindEntry([this] { OnChangeCode(); });
    tp::BindClick(gameObject()->Find("Box/BtnPaste"), [this] { OnBtnPaste(); });
    tp::BindClick(gameObject()->Find("Box/BtnLoad"), [this] { OnBtnLoad(); });
}

void UICom_Option_Load::Show() {
    ShowEntry();
    // Drops the code of an earlier visit, so the load button does nothing until a new one is
    // entered.
    _code.clear();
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
    // The answer can come after the popup is gone. Only the error message needs the popup, so a
    // success carries on without it.
    web->AccountLoad(_code, [self](bool ok, const std::string& text) {
        if (!ok) {
            if (self) self->ShowErrorMsg(text);
            return;
        }
        // The account on this device is another one now: whatever the answer, start over,
        // without leaving the chat room first.
        auto restart = [](bool) {
            // The deletion is handed to the restart, so the save file stays while the message box
            // is open.
            UIPanel_Option::RestartAtTitle([] { GameData::Instance().DelSaveFile(); }, false);
        };
        // Without a UI manager nobody can confirm, so the restart follows at once.
        if (UIManager* ui = UIManager::Instance())
            ui->ShowMessageBox(TableManager::GetString(kTextLoaded), EMessageBoxType::OK, restart);
        else
            restart(true);
    });
}
