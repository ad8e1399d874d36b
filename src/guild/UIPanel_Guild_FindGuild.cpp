/*
 * Asks for a search word and passes it to the callback set through InIt, then closes. Typing runs
 * the field through a filter into _findstring, and confirming reads that string, not the field. A
 * blank word shows an error line and leaves the panel open. Each showing starts with an empty word
 * and no error.
 */
#include "guild/UIPanel_Guild_FindGuild.h"

#include "core/SoundManager.h"
#include "engine/base/Text.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "guild/GuildTyping.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;
using engine::SceneObject;

namespace {

constexpr int32_t kErrorEmpty = 99101548;

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {620, 460}, {0, 180})->gameObject();
    tp::Label(box, "Title", {560, 60}, {0, 180}, 34)->SetText(captions::Text(captions::kSearchGuilds));
    guild_typing::Field(box, {0, 60});
    tp::Label(box, "TextError", {560, 50}, {0, -30}, 24)->SetColor({1, 0.3f, 0.3f, 1});
    tp::SetButtonText(tp::TextButton(box, "BtnCancel", {-130, -150}, {220, 84}), captions::kCancel);
    tp::SetButtonText(tp::TextButton(box, "BtnConfirm", {130, -150}, {220, 84}), captions::kSearch);
    root.AddComponent<UIPanel_Guild_FindGuild>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Guild_FindGuild), Template);

}  // namespace

void UIPanel_Guild_FindGuild::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Guild_FindGuild;
    _isFade = false;
    SceneObject* root = gameObject();
    _inputField = tp::FindComponent<engine::InputField>(root, "Container/InputField");
    _rtTextError = engine::RectTransform::Of(root->Find("Container/TextError"));
    _textError = tp::FindComponent<engine::Text>(root, "Container/TextError");
    // Remembers the label's colour from the template before any error line is shown; ShowErrorMsg
    // passes this one on, not the colour the label has at that moment.
    if (auto* error = _textError.Get()) _textErrorColor = error->color();
    if (auto* input = _inputField.Get())
        input->onValueChanged().AddListener([this](const std::string&) { OnChangeFindString(); });
    tp::BindClick(root->Find("Container/BtnConfirm"), [this] { OnBtnConfirm(); });
    tp::BindClick(root->Find("Container/BtnCancel"), [this] { OnBtnClose(true); });
}

bool UIPanel_Guild_FindGuild::Show() {
    if (!UIPanel_Base::Show()) return false;
    // Cleared by hand, because the field is emptied below without a change notice and
    // OnChangeFindString therefore does not run.
    _findstring.clear();
    if (auto* input = _inputField.Get()) {
        input->SetTextWithoutNotify("");
        input->ActivateInputField();
    }
    // Stopped before the text is emptied, so an error line from the last showing does not carry on
    // into this one.
    guild_typing::StopErrorLine(_rtTextError.Get(), _textError.Get());
    if (auto* error = _textError.Get()) error->SetText("");
    return true;
}

bool UIPanel_Guild_FindGuild::HideByBackButton() {
    OnBtnClose(false);
    return true;
}

void UIPanel_Guild_FindGuild::OnBtnClose(bool isSound) {
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(true);
}

void UIPanel_Guild_FindGuild::OnChangeFindString() {
    // The filter gets the field itself, while the word kept for the search is the filter's result.
    if (auto* input = _inputField.Get()) _findstring = guild_typing::FilterInput(*input);
}

void UIPanel_Guild_FindGuild::OnBtnConfirm() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    // Trimming serves only this test. A word with spaces around it passes, and the callback
    // receives _findstring just as it is.
    if (engine::text::Trim(_findstring).empty()) {
        ShowErrorMsg(TableManager::GetString(kErrorEmpty));
        return;
    }
    // Calls a copy, so the callback may set a new one through InIt without destroying the function
    // that is running. It runs while the panel is still open, and with no callback set the panel
    // just closes.
    if (auto callback = _onBtnconform) callback(_findstring);
    Hide(true);
}

void UIPanel_Guild_FindGuild::ShowErrorMsg(const std::string& msg) {
    guild_typing::ShowErrorLine(_rtTextError.Get(), _textError.Get(), _textErrorColor, msg);
}
