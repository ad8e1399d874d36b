/*
 * Collects a name and two switches for a new guild, asks the player to agree to the price, and
 * passes the order to GuildManager. Show resets the form each time, the input listener keeps
 * _guildname filtered while the player types, and the first confirm button checks that name before
 * it opens the price popup. The second one sends the request. SetToggle draws both switches from
 * _isprivate and _isautojoin, so a method that changes a flag must call it afterwards.
 */
#include "guild/UIPanel_Guild_MakeGuild.h"

#include "core/BigIntegerUtils.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "guild/GuildManager.h"
#include "guild/GuildTyping.h"
#include "guild/GuildWindowParts.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;
using engine::SceneObject;

namespace {

// Key of the creation price in the global value table.
constexpr int32_t kPriceKey = 1011113;

// A switch: a box with its check mark "Check", and its caption beside it.
void Switch(SceneObject* parent, const std::string& name, engine::Vec2 pos, const std::string& caption) {
    // The whole 260 by 70 area is the button. The box and its mark do not catch taps, so a tap on
    // them reaches the button, and SetToggle shows or hides "Check" alone.
    auto* button = tp::TextButton(parent, name, pos, {260, 70}, engine::TextAnchor::MiddleRight);
    tp::SetButtonText(button, caption);
    tp::Picture(button, "Box", {0.2f, 0.2f, 0.25f, 1}, {44, 44}, {-100, 0})->SetRaycastTarget(false);
    tp::Picture(button, "Check", {0.3f, 0.85f, 0.4f, 1}, {30, 30}, {-100, 0})->SetRaycastTarget(false);
}

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {620, 640}, {0, 120})->gameObject();
    tp::Label(box, "Title", {560, 60}, {0, 270}, 34)->SetText(captions::Text(captions::kFoundAGuild));
    guild_typing::Field(box, {0, 160});
    tp::Label(box, "TextError", {560, 50}, {0, 80}, 24)->SetColor({1, 0.3f, 0.3f, 1});
    Switch(box, "BtnPrivate", {-140, 0}, captions::Text(captions::kPrivate));
    Switch(box, "BtnAutoJoin", {140, 0}, captions::Text(captions::kAutoJoin));
    // Lies on the same spot as the automatic joining switch and has no handler; SetToggle shows
    // one of the two.
    auto* greyed = tp::Picture(box, "BtnAutoJoin_Deactive", {0.4f, 0.4f, 0.42f, 1}, {260, 70}, {140, 0});
    tp::Label(greyed->gameObject(), "Text", {180, 70}, {30, 0}, 28)->SetColor({0.1f, 0.1f, 0.12f, 1});
    tp::FindComponent<engine::Text>(greyed->gameObject(), "Text")
        ->SetText(captions::Text(captions::kAutoJoin));
    tp::Label(box, "Price", {300, 50}, {0, -110}, 28);
    tp::SetButtonText(tp::TextButton(box, "BtnCancel", {-130, -220}, {220, 84}), captions::kCancel);
    tp::SetButtonText(tp::TextButton(box, "BtnConfirm", {130, -220}, {220, 84}), captions::kFound);

    auto* popup = tp::Rect(&root, "PricePopUp", {0, 0})->gameObject();
    tp::Cover(tp::Picture(popup, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* pbox = tp::Picture(popup, "Box", {0.18f, 0.18f, 0.24f, 1}, {540, 340}, {0, 60})->gameObject();
    tp::Label(pbox, "Desc", {480, 60}, {0, 100}, 28)->SetText(captions::Text(captions::kAskFoundGuild));
    tp::Picture(pbox, "Gem", {"Atlas/UI", "Goods_Gem"}, {44, 44}, {-70, 20});
    tp::Label(pbox, "Price", {160, 50}, {30, 20}, 30, engine::TextAnchor::MiddleLeft);
    tp::SetButtonText(tp::TextButton(pbox, "BtnCancel", {-125, -100}, {210, 84}), captions::kCancel);
    tp::SetButtonText(tp::TextButton(pbox, "BtnConfirm", {125, -100}, {210, 84}), captions::kOk);
    // The popup starts hidden and is opened by OnBtnConfirm once the name is accepted.
    popup->SetActive(false);
    root.AddComponent<UIPanel_Guild_MakeGuild>();
}

// Runs during static initialisation and makes the window available under the path of its type.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Guild_MakeGuild), Template);

using guild_ui::PlayBtnCommon;
using guild_ui::SetActive;

}  // namespace

void UIPanel_Guild_MakeGuild::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Guild_MakeGuild;
    _isFade = false;
    SceneObject* root = gameObject();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _inputField = tp::FindComponent<engine::InputField>(root, "Container/InputField");
    _rtTextError = engine::RectTransform::Of(root->Find("Container/TextError"));
    _textError = text("Container/TextError");
    // Keeps the colour the template gave the line, because ShowErrorMsg hands it on with each
    // message.
    if (auto* error = _textError.Get()) _textErrorColor = error->color();
    _gbjToggleIsPrivate = root->Find("Container/BtnPrivate/Check");
    _gbjToggleAutoJoin = root->Find("Container/BtnAutoJoin/Check");
    _gbjAutoJoinBtn_Active = root->Find("Container/BtnAutoJoin");
    _gbjAutoJoinBtn_Deactive = root->Find("Container/BtnAutoJoin_Deactive");
    _textPrice = text("Container/Price");
    _gbjBuyTicketPopUp = root->Find("PricePopUp");
    _textPricePopUp = text("PricePopUp/Box/Price");
    // Runs on each change of the text, so _guildname is up to date when a button is pressed.
    if (auto* input = _inputField.Get())
        input->onValueChanged().AddListener([this](const std::string&) { OnChangeName(); });
    tp::BindClick(root->Find("Container/BtnPrivate"), [this] { OnBtnToggleIsPrivate(); });
    tp::BindClick(root->Find("Container/BtnAutoJoin"), [this] { OnBtnToggleIsAutoJoin(); });
    tp::BindClick(root->Find("Container/BtnConfirm"), [this] { OnBtnConfirm(); });
    tp::BindClick(root->Find("Container/BtnCancel"), [this] { OnBtnClose(true); });
    tp::BindClick(root->Find("PricePopUp/Box/BtnConfirm"), [this] { OnBtnConfirmBuy_Confirm(); });
    tp::BindClick(root->Find("PricePopUp/Box/BtnCancel"), [this] { OnBtnConfirmBuy_Cancel(); });
}

bool UIPanel_Guild_MakeGuild::Show() {
    if (!UIPanel_Base::Show()) return false;
    // The name is cleared by hand because the field below is emptied without notifying, so
    // OnChangeName does not run for it.
    _guildname.clear();
    if (auto* input = _inputField.Get()) {
        input->SetTextWithoutNotify("");
        input->ActivateInputField();
    }
    // Stops an error message still being shown from the last time before its text is cleared.
    guild_typing::StopErrorLine(_rtTextError.Get(), _textError.Get());
    if (auto* error = _textError.Get()) error->SetText("");
    // A new form starts as a public guild with automatic joining on.
    _isprivate = false;
    _isautojoin = true;
    SetToggle();
    SetActive(_gbjBuyTicketPopUp, false);
    // Read at each Show and written to both the form and the popup, so the two prices agree.
    const std::string price = BigIntegerUtils::ConvertToUserAssetString(_101_global_value::Value1(kPriceKey));
    for (auto* t : {_textPrice.Get(), _textPricePopUp.Get()})
        if (t) t->SetText(price);
    return true;
}

// The first press closes an open price popup and keeps the form with its entries; without a popup
// it closes the window.
bool UIPanel_Guild_MakeGuild::HideByBackButton() {
    if (auto* popup = _gbjBuyTicketPopUp.Get(); popup && popup->activeSelf())
        popup->SetActive(false);
    else
        Hide(true);
    return true;
}

void UIPanel_Guild_MakeGuild::OnBtnClose(bool isSound) {
    if (isSound) PlayBtnCommon();
    Hide(true);
}

// For a private guild the automatic joining switch gives way to its greyed copy. With _isprivate
// true and _isautojoin false, the private mark is on, the other mark off and the greyed face
// shown.
void UIPanel_Guild_MakeGuild::SetToggle() {
    SetActive(_gbjToggleIsPrivate, _isprivate);
    SetActive(_gbjToggleAutoJoin, _isautojoin);
    SetActive(_gbjAutoJoinBtn_Active, !_isprivate);
    SetActive(_gbjAutoJoinBtn_Deactive, _isprivate);
}

void UIPanel_Guild_MakeGuild::OnBtnToggleIsPrivate() {
    PlayBtnCommon();
    _isprivate = !_isprivate;
    // A private guild takes nobody on its own.
    if (_isprivate) _isautojoin = false;
    SetToggle();
}

// Reached while the guild is public, because SetToggle hides this button for a private one. That
// keeps private and automatic joining from being on together.
void UIPanel_Guild_MakeGuild::OnBtnToggleIsAutoJoin() {
    PlayBtnCommon();
    _isautojoin = !_isautojoin;
    SetToggle();
}

void UIPanel_Guild_MakeGuild::OnChangeName() {
    // Keeps the filtered result, and it is this value that is checked and sent.
    if (auto* input = _inputField.Get()) _guildname = guild_typing::FilterInput(*input);
}

void UIPanel_Guild_MakeGuild::OnBtnConfirm() {
    PlayBtnCommon();
    // Zero means the name is accepted. Any other value is itself the string key of the message, so
    // it goes straight to GetString.
    if (const int32_t error = guild_typing::NameError(_guildname); error != 0) {
        ShowErrorMsg(TableManager::GetString(error));
        return;
    }
    SetActive(_gbjBuyTicketPopUp, true);
}

// Sends the name as OnBtnConfirm accepted it, together with the two switches.
void UIPanel_Guild_MakeGuild::OnBtnConfirmBuy_Confirm() {
    PlayBtnCommon();
    // The popup stays: the controller's answer closes the window.
    GuildManager::Guild_Create(_isprivate, _isautojoin, _guildname);
}

// Returns to the form with the name and switches unchanged.
void UIPanel_Guild_MakeGuild::OnBtnConfirmBuy_Cancel() {
    PlayBtnCommon();
    SetActive(_gbjBuyTicketPopUp, false);
}

// Passes the template's colour along with the message, so the line does not depend on whatever
// colour it has at the moment.
void UIPanel_Guild_MakeGuild::ShowErrorMsg(const std::string& msg) {
    guild_typing::ShowErrorLine(_rtTextError.Get(), _textError.Get(), _textErrorColor, msg);
}
