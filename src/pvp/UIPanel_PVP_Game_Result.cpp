/*
 * Builds and runs the result window of a normal league match. Awake caches the objects that Result
 * built, and Init restarts the entrance animation and fills the texts from its arguments and from
 * the league and currency data in GameData. The close button and the back button both end in
 * OnBtnCancel, which broadcasts the closing first and then starts CoHide to fade the panel out and
 * hide it. Init and CoHide animate the same canvas group, so each kills the running fade before
 * starting its own.
 */
#include "pvp/UIPanel_PVP_Game_Result.h"

#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ScriptExtensions.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pvp/LeagueScreenParts.h"
#include "pvp/PVPData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "weapons/screens/UICom_WeaponSlot.h"

namespace tp = template_parts;
namespace tween = engine::tween;
using engine::SceneObject;
using league_ui::SetActive;
using league_ui::SetText;
using league_ui::Short;

namespace {

void Result(SceneObject& root) {
    auto* dim = tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {720, 1280});
    tp::Cover(dim->rectTransform());
    auto* container = tp::Rect(&root, "Container", {620, 760});
    SceneObject* c = container->gameObject();
    tp::Picture(c, "Back", {0.1f, 0.11f, 0.16f, 1}, {620, 760})->SetRaycastTarget(false);
    // Win and Lose lie on the same spot; Init switches on exactly one of them.
    auto* win = tp::Picture(c, "Win", {0.55f, 0.42f, 0.05f, 1}, {400, 90}, {0, 310});
    win->SetRaycastTarget(false);
    tp::Label(win->gameObject(), "Text", {380, 80}, {}, 48)->SetText(captions::Text(captions::kWinCaps));
    auto* lose = tp::Picture(c, "Lose", {0.3f, 0.3f, 0.34f, 1}, {400, 90}, {0, 310});
    lose->SetRaycastTarget(false);
    tp::Label(lose->gameObject(), "Text", {380, 80}, {}, 48)->SetText(captions::Text(captions::kLoseCaps));
    tp::Label(c, "TextLeagueName", {560, 44}, {0, 220}, 30);
    tp::Label(c, "TextRank", {560, 36}, {0, 170}, 24);
    tp::Label(c, "TextRating", {560, 36}, {0, 125}, 24);
    tp::Label(c, "TextRewardHonor", {260, 36}, {-140, 60}, 24);
    tp::Label(c, "TextRewardHonorAdd", {260, 30}, {-140, 25}, 20)->SetColor({0.56f, 1, 0.65f, 1});
    tp::Label(c, "TextRewardGem", {260, 36}, {140, 60}, 24);
    tp::Label(c, "TextRewardGemAdd", {260, 30}, {140, 25}, 20)->SetColor({0.56f, 1, 0.65f, 1});
    auto* mvp = tp::Rect(c, "WeaponSlot", {110, 110}, {0, -90});
    if (SceneObject* icon =
            engine::resources::Instantiate(UICom_WeaponSlot::kTemplatePath, mvp->gameObject())) {
        // Awake looks for "WeaponSlot/Icon", so the instance has to carry this name.
        icon->SetName("Icon");
        ScriptExtensions::ResetTransformUnder(icon, mvp->gameObject());
        if (auto* rt = engine::RectTransform::Of(icon)) rt->SetSizeDelta({110, 110});
    }
    tp::Label(c, "TextMVPDamage", {560, 36}, {0, -180}, 24);
    tp::SetButtonText(tp::TextButton(c, "BtnClose", {0, -300}, {240, 80}), captions::kOk);
    root.AddComponent<UIPanel_PVP_Game_Result>();
}

// Registering happens at static initialisation, before a panel can be asked for by its type.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::PVP_Game_Result), Result);

}  // namespace

void UIPanel_PVP_Game_Result::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::PVP_Game_Result;
    _isFade = false;
    _gameData = &GameData::Instance();
    _pvpData = &_gameData->pPVPData();
    SceneObject* root = gameObject();
    SceneObject* c = root->Find("Container");
    // Paths are relative to Container, not to the panel's root.
    auto text = [c](std::string_view path) { return tp::FindComponent<engine::Text>(c, path); };
    _rtContainer = engine::RectTransform::Of(c);
    _gbjWin = c->Find("Win");
    _gbjLose = c->Find("Lose");
    _textLegueName = text("TextLeagueName");
    _textRank = text("TextRank");
    _textRating = text("TextRating");
    _textRewardHonor = text("TextRewardHonor");
    _textRewardHonorAdd = text("TextRewardHonorAdd");
    _textRewardGem = text("TextRewardGem");
    _textRewardGemAdd = text("TextRewardGemAdd");
    _weaponSlot = tp::FindComponent<UICom_WeaponSlot>(c, "WeaponSlot/Icon");
    _textMVPDamage = text("TextMVPDamage");
    tp::BindClick(c->Find("BtnClose"), [this] { OnBtnCancel(true); });
}

bool UIPanel_PVP_Game_Result::Show() {
    return UIPanel_Base::Show();
}

bool UIPanel_PVP_Game_Result::Hide(bool immediately) {
    return UIPanel_Base::Hide(immediately);
}

// Takes the button's path without the click sound, so the closing broadcast goes out here too.
bool UIPanel_PVP_Game_Result::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}

// The two outcomes enter differently. A win fades in over 0.25 s while the frame grows from
// nothing in 0.5 s, overshooting a little; a loss keeps the frame at full size and fades in over 1
// s.
void UIPanel_PVP_Game_Result::Init(bool isWin, int32_t addRating, int64_t addHonor, int64_t addGem,
                                   const std::shared_ptr<WeaponInfo>& weapon, int64_t bestDamage) {
    engine::CanvasGroup* group = pCanvasGroup();
    SceneObject* frame = _rtContainer.Get() ? _rtContainer->gameObject() : nullptr;
    if (group) {
        // A fade still running from an earlier showing would go on writing the alpha against the
        // new one.
        tween::Kill(group);
        group->SetAlpha(0);
    }
    if (frame) tween::Kill(frame);
    if (isWin) {
        if (group) tween::Fade(group, 1.0f, 0.25f).SetUpdate(true);
        if (frame) {
            frame->SetLocalScale({0, 0, 1});
            tween::Scale(frame, 1.0f, 0.5f).SetEase(tween::Ease::OutBack).SetUpdate(true);
        }
    } else {
        // A win's scale tween killed halfway would leave the frame small, so the full size is set
        // again.
        if (frame) frame->SetLocalScale({1, 1, 1});
        if (group) tween::Fade(group, 1.0f, 1.0f).SetUpdate(true);
    }
    SetActive(_gbjWin, isWin);
    SetActive(_gbjLose, !isWin);

    const PVPData::NorInfo& nor = _pvpData->pNorInfo();
    // The league names have consecutive text ids: tier 2 reads 99101989 + 2 = 99101991. A tier
    // outside 0 to 3 leaves the label as it is, instead of reading an unrelated text.
    const int32_t tier = nor.pTier();
    if (tier >= 0 && tier <= 3) SetText(_textLegueName, TableManager::GetString(kTextLeague + tier));
    SetText(_textRank, TableManager::GetString(kTextRank, nor.pRankMy(),
                                               PVPData::Percentile(nor.pRankMy(), nor.pRankLast())));
    SetText(_textRating, TableManager::GetString(kTextRating, nor.pRating(), addRating));
    // The totals are whatever GameData holds at this moment; Init does not add addHonor or addGem
    // to them.
    SetText(_textRewardHonor, Short(_gameData->GetHonorPoint()));
    SetText(_textRewardGem, Short(_gameData->GetGem()));
    SetText(_textRewardHonorAdd, "+" + Short(addHonor));
    SetText(_textRewardGemAdd, "+" + Short(addGem));
    // A null weapon skips both lines even on a win, so the slot is only ever given a real one.
    if (isWin && weapon) {
        if (auto* slot = _weaponSlot.Get()) slot->Init(weapon, false);
        SetText(_textMVPDamage, TableManager::GetString(kTextDamage) + Short(bestDamage));
    }
}

// Listeners hear of the closing before the fade starts, while the panel is still on screen.
void UIPanel_PVP_Game_Result::OnBtnCancel(bool isSound) {
    if (isSound) league_ui::Sound();
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnClosePVPResult());
    engine::StartRoutine(this, CoHide(), {.name = "UIPanel_PVP_Game_Result.CoHide"});
}

// Fades the panel out and hides it when the fade has ended; both steps take kHideSeconds and must
// stay equal.
engine::Routine UIPanel_PVP_Game_Result::CoHide() {
    if (engine::CanvasGroup* group = pCanvasGroup()) {
        tween::Kill(group);
        // Closing during the entrance would otherwise start the fade from a partial alpha.
        group->SetAlpha(1);
        tween::Fade(group, 0.0f, kHideSeconds).SetUpdate(true);
    }
    // Real time, to match the fade. A scaled wait at half speed would last 1 s instead of 0.5 s
    // and keep the invisible panel up for the rest.
    co_await engine::WaitForSecondsRealtime(kHideSeconds);
    Hide(false);
}
