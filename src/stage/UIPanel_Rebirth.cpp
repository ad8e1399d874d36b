/*
 * Builds the rebirth panel's widgets in code and runs the panel from preview to server reply.
 * Template creates the children by name, Awake looks the same names up and binds the buttons, and
 * Show pauses the game, fills the soul lines and starts the count-up. Either rebirth button checks
 * the stage, asks for confirmation and ends in SendRebirth, which recomputes the preview and sends
 * the values RefreshSoul left in the members. Pause and Resume are paired through Show and Hide,
 * so closing has to go through Hide.
 */
#include "stage/UIPanel_Rebirth.h"

#include <string>

#include "core/BigIntegerUtils.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "core/TimeScaler.h"
#include "engine/base/Format.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "stage/StageRewards.h"
#include "stage/UIPanel_DropItemCollector.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponManager.h"

using engine::SceneObject;
using engine::Vec2;

namespace tp = template_parts;
namespace rewards = stage_rewards;

namespace {

constexpr Vec2 kButtonSize = {240, 90};

// A title on the left and its soul on the right, one row of the preview.
void Row(SceneObject* box, const std::string& name, float y) {
    // The suffixes matter: "Soul_Passive" becomes Soul_Passive_Title and Soul_Passive_Value, two
    // of the paths Awake searches for.
    tp::Label(box, name + "_Title", {320, 50}, {-130, y}, 28, engine::TextAnchor::MiddleLeft);
    tp::Label(box, name + "_Value", {240, 50}, {170, y}, 28, engine::TextAnchor::MiddleRight);
}

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {640, 760})->gameObject();
    tp::Label(box, "Title", {560, 60}, {0, 320}, 36)->SetText(captions::Text(captions::kRebirthCaps));
    tp::Label(box, "Soul_Stage", {560, 60}, {0, 230}, 34);
    Row(box, "Soul_Passive", 150);
    Row(box, "Soul_Ability", 90);
    Row(box, "Soul_MagnetBuff", 30);
    tp::Label(box, "Soul_Total", {560, 70}, {0, -60}, 44);
    tp::SetButtonText(tp::TextButton(box, "Btn1X", {-140, -230}, kButtonSize), "1X");
    auto* double2 = tp::TextButton(box, "Btn2X", {140, -230}, kButtonSize);
    tp::SetButtonText(double2, "2X");
    auto* gem = tp::Picture(double2, "Gem", {1, 1, 1, 1}, {36, 36}, {-50, -30});
    gem->SetSprite(tp::LoadSprite({"Atlas/UI", "Goods_Gem"}));
    tp::Label(double2, "GemFor2X", {120, 36}, {20, -30}, 24)->SetColor({0.12f, 0.12f, 0.15f, 1});
    tp::SetButtonText(tp::TextButton(box, "BtnHelp", {270, 320}, {60, 60}), "?");
    tp::SetButtonText(tp::TextButton(box, "BtnCancel", {0, -330}, {200, 70}), captions::kClose);
    // Built active and as large as Container; Show switches it off at each opening.
    auto* help = tp::Picture(&root, "Help", {0, 0, 0, 0.85f}, {640, 760});
    tp::Label(help->gameObject(), "Text", {560, 600}, {0, 40}, 26)
        ->SetText(captions::Text(captions::kRebirthHelp));
    tp::SetButtonText(tp::TextButton(help->gameObject(), "BtnClose", {0, -320}, {200, 70}), captions::kOk);
    // Added after the children, because Awake resolves their paths and binds their clicks.
    root.AddComponent<UIPanel_Rebirth>();
}

// Initialising this constant is what registers Template under the panel's path; the bool itself
// decides nothing.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Rebirth), Template);

TimeScaler* Scaler() {
    return TimeScaler::Instance();
}

void PlayButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

// Without a UIManager the message is dropped and the caller carries on.
void Toast(const std::string& text) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(text, UIPanel_SimpleMsg::ShowPosition::Middle);
}

// Grouped digits such as 1,234,567; if formatting fails the plain number is shown, so the label is
// not left blank.
std::string Digits(int64_t value) {
    auto text = engine::text::Format("{0:N0}", value);
    return text ? *text : std::to_string(value);
}

// A label Awake did not find is skipped, so one missing child does not stop the other lines from
// being filled.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

}  // namespace

void UIPanel_Rebirth::Awake() {
    (void)kRegistered;
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Rebirth;
    _isFade = false;
    _gameData = &GameData::Instance();
    SceneObject* root = gameObject();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _textSoul_Stage = text("Container/Soul_Stage");
    _textSoul_Passive_Title = text("Container/Soul_Passive_Title");
    _textSoul_Passive_Value = text("Container/Soul_Passive_Value");
    _textSoul_Ability_Title = text("Container/Soul_Ability_Title");
    _textSoul_Ability_Value = text("Container/Soul_Ability_Value");
    _textSoul_MagnetBuff_Title = text("Container/Soul_MagnetBuff_Title");
    _textSoul_MagnetBuff_Value = text("Container/Soul_MagnetBuff_Value");
    _textSoul_Total = text("Container/Soul_Total");
    _textGemFor2X = text("Container/Btn2X/GemFor2X");
    _gbjHelp = root->Find("Help");
    tp::BindClick(root->Find("Container/Btn1X"), [this] { OnBtnRebirth_1X(); });
    tp::BindClick(root->Find("Container/Btn2X"), [this] { OnBtnRebirth_2X(); });
    tp::BindClick(root->Find("Container/BtnHelp"), [this] { OnBtnHelp(); });
    tp::BindClick(root->Find("Container/BtnCancel"), [this] { OnBtnCancel(true); });
    tp::BindClick(root->Find("Help/BtnClose"), [this] { OnBtnCloseHelp(); });
}

bool UIPanel_Rebirth::Show() {
    if (!UIPanel_Base::Show()) return false;
    // Paused only once the base has really shown the panel: a refused Show must not leave a pause
    // that no Hide would lift.
    if (TimeScaler* scaler = Scaler()) scaler->Pause(TimeScaler::EPauseOwnerType::AskRebirth);
    _isRequesting = false;
    RefreshSoul();
    StartCounter();
    SetText(_textGemFor2X,
            std::to_string(rewards::DoubleRebirthPrice(_gameData ? _gameData->GetStageCur() : 0)));
    if (SceneObject* help = _gbjHelp.Get()) help->SetActive(false);
    return true;
}

// Also the source of what SendRebirth sends: rates and total stay in the members, so the request
// carries the figures on screen.
bool UIPanel_Rebirth::RefreshSoul() {
    GameData& game = *_gameData;
    const int64_t dropped = game.GetDropedSoul();
    const rewards::RebirthSoul soul =
        rewards::ComputeRebirthSoul(dropped, WeaponManager::GetEquipSoulBonusRate(),
                                    game.pAbilityData().GetSoulBonusRate(), game.GetTotalSoul());
    SetText(_textSoul_Stage, BigIntegerUtils::ConvertToUserAssetString(dropped, false));
    // The rate is a fraction and the title wants a whole percentage: 0.25 becomes 25. Rounding
    // keeps a float slightly under 0.25 from showing as 24.
    _passiveRate = soul.passiveRate;
    SetText(_textSoul_Passive_Title,
            TableManager::GetString(kTextPassiveTitle,
                                    engine::num::RoundToInt32(static_cast<double>(_passiveRate) * 100.0)));
    SetText(_textSoul_Passive_Value, BigIntegerUtils::ConvertToUserAssetString(soul.passive, true));
    _abilityRate = soul.abilityRate;
    SetText(_textSoul_Ability_Title,
            TableManager::GetString(kTextAbilityTitle,
                                    engine::num::RoundToInt32(static_cast<double>(_abilityRate) * 100.0)));
    SetText(_textSoul_Ability_Value, BigIntegerUtils::ConvertToUserAssetString(soul.ability, true));
    // Unlike the two rates above, this is kept in whole percent and cut, not rounded: 15.7 becomes
    // 15, and SendRebirth later turns that into 0.15.
    _magnetBuffRate = engine::num::TruncToInt64(soul.tierPercent);
    SetText(_textSoul_MagnetBuff_Title, TableManager::GetString(kTextTierTitle, _magnetBuffRate));
    SetText(_textSoul_MagnetBuff_Value, BigIntegerUtils::ConvertToUserAssetString(soul.tier, true));
    // Compared before the member is overwritten; SendRebirth restarts the count-up only when this
    // is true.
    const bool changed = soul.total != _soulTotal;
    _soulTotal = soul.total;
    return changed;
}

void UIPanel_Rebirth::StartCounter() {
    // The running count is stopped first, otherwise two routines would write different numbers to
    // the same label.
    engine::routine::Stop(_counter);
    _counter = StartRoutine(CoUpdateTotalSoul(), {.name = "UIPanel_Rebirth.CoUpdateTotalSoul"});
}

// Counts up in steps that grow with the number shown. For a total of 25 it shows 0 to 10 by ones,
// jumps to 20 because the unit is now 10, then falls back to ones since 30 would pass the total.
// The first wait uses real time because the game is paused.
engine::Routine UIPanel_Rebirth::CoUpdateTotalSoul() {
    SetText(_textSoul_Total, "0");
    co_await engine::WaitForSecondsRealtime(1.0);
    int64_t unit = 1;
    int64_t shown = 0;
    while (shown < _soulTotal) {
        SetText(_textSoul_Total, Digits(shown));
        if (unit <= shown / 10) unit *= 10;
        // The unit shrinks only once per step, so the sum may still pass the total: at 300 of 305
        // the unit drops from 100 to 10 and shown becomes 310. The loop then ends before 310 is
        // displayed.
        if (shown + unit > _soulTotal || shown + unit < shown) unit = unit / 10 > 1 ? unit / 10 : 1;
        shown += unit;
        co_await engine::WaitFrames(2);
    }
    // Writes the exact total, which the loop itself never displays; a total of 0 comes straight
    // here.
    SetText(_textSoul_Total, Digits(_soulTotal));
}

bool UIPanel_Rebirth::Hide(bool immediately) {
    const bool hidden = UIPanel_Base::Hide(immediately);
    // Resumes only when the base reports that it hid the panel, mirroring the condition for the
    // pause in Show.
    if (hidden)
        if (TimeScaler* scaler = Scaler()) scaler->Resume(TimeScaler::EPauseOwnerType::AskRebirth);
    return hidden;
}

// Returns true whatever Hide answered.
bool UIPanel_Rebirth::HideByBackButton() {
    Hide(false);
    return true;
}

void UIPanel_Rebirth::OnBtnCancel(bool isSound) {
    if (isSound) PlayButtonSound();
    Hide(false);
}

void UIPanel_Rebirth::OnBtnHelp() {
    PlayButtonSound();
    if (SceneObject* help = _gbjHelp.Get()) help->SetActive(true);
}

void UIPanel_Rebirth::OnBtnCloseHelp() {
    PlayButtonSound();
    if (SceneObject* help = _gbjHelp.Get()) help->SetActive(false);
}

// Tells the player as well as testing. The lowest stage itself is allowed: with a limit of 50,
// stage 50 passes and 49 gets the toast.
bool UIPanel_Rebirth::IsStageTooLow() const {
    const int64_t lowest = rewards::G(kLowestStageKey);
    if (_gameData->GetStageCur() >= lowest) return false;
    Toast(TableManager::GetString(kTextStageTooLow, lowest));
    return true;
}

void UIPanel_Rebirth::OnBtnRebirth_1X() {
    PlayButtonSound();
    if (_isRequesting || IsStageTooLow()) return;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The answer comes later, when the panel may be gone, so the callback holds a Ref and checks
    // it instead of capturing this.
    ui->ShowMessageBox(
        TableManager::GetString(kTextAsk1X), EMessageBoxType::ConfirmCancel,
        [self = engine::Ref<UIPanel_Rebirth>(this)](bool confirmed) {
            if (UIPanel_Rebirth* panel = self.Get(); panel && confirmed) panel->SendRebirth(false, 0);
        },
        std::nullopt, std::nullopt, engine::TextAnchor::MiddleCenter, 1.0f,
        UIPanel_MessageBox::MessageBoxPosition::Bottom);
}

void UIPanel_Rebirth::OnBtnRebirth_2X() {
    PlayButtonSound();
    if (_isRequesting || IsStageTooLow()) return;
    // 64-bit and bounded: a price that wrapped below 0 would pass the gem test for free.
    const int64_t price = rewards::DoubleRebirthPrice(_gameData->GetStageCur());
    // Having exactly the price is enough.
    if (_gameData->GetGem() < price) {
        Toast(TableManager::GetString(kTextNoGem));
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The price is captured with the question, so the amount the player agreed to is the one later
    // broadcast, even if the stage has moved on meanwhile.
    ui->ShowPriceBox(TableManager::GetString(kTextAsk2X), TableManager::GetString(kTextPrice2X),
                     EAssetType::Gem, price, UIPanel_PriceBox::PriceBoxPosition::Bottom,
                     [self = engine::Ref<UIPanel_Rebirth>(this), price](bool confirmed) {
                         if (UIPanel_Rebirth* panel = self.Get(); panel && confirmed)
                             panel->SendRebirth(true, price);
                     });
}

void UIPanel_Rebirth::SettlePending() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The cast yields null when the collector panel was not found or is of another type; there is
    // then nothing to settle.
    if (auto* drops =
            dynamic_cast<UIPanel_DropItemCollector*>(ui->FindPanel(EUIPanelType::DropItemCollector)))
        drops->ClearDropItems();
}

void UIPanel_Rebirth::SendRebirth(bool isDouble, int64_t price) {
    // Tested again although the buttons did so: between the click and the confirmation a request
    // may have started or the panel may have closed.
    if (_isRequesting || !IsShow()) return;
    WebClient* client = WebClient::Instance();
    if (!client) return;
    SettlePending();
    // What was credited just now belongs to this rebirth: the total shown follows it.
    if (RefreshSoul()) StartCounter();
    // Set before the call, so that a reply arriving within it could clear the flag without being
    // overwritten afterwards.
    _isRequesting = true;
    const float magnet = static_cast<float>(_magnetBuffRate) * 0.01f;
    client->Rebirth(isDouble ? 1 : 0, _soulTotal, _passiveRate, _abilityRate, magnet,
                    [self = engine::Ref<UIPanel_Rebirth>(this), price](bool ok, int64_t addSoul) {
                        UIPanel_Rebirth* panel = self.Get();
                        // Cleared on failure too, which leaves the panel open and the buttons
                        // usable for another try.
                        if (panel) panel->_isRequesting = false;
                        if (!ok) return;
                        // Sent even if the panel no longer exists, because the rebirth has
                        // succeeded and listeners need the price and the added soul. The price is
                        // 0 for the normal rebirth.
                        ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::DoRebirth(price, addSoul));
                        if (panel) panel->Hide(false);
                    });
}
