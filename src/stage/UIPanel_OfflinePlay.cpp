/*
 * Shows what the time away brought in as a staged entrance of title, rows, guide and button. The
 * template is built in code and registered at static initialisation; Awake resolves its parts by
 * path, and Init then fills the texts and restarts every animation from its starting pose. All the
 * tweens run on unscaled time, so the entrance plays even while game time is stopped. Init also
 * stores whether a new weapon is to be announced, which OnBtnClose reads when the panel is
 * dismissed.
 */
#include "stage/UIPanel_OfflinePlay.h"

#include <string>

#include "core/BigIntegerUtils.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Format.h"
#include "engine/base/Num.h"
#include "engine/base/Random.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/screens/UIPanel_NoticeNewWeapon.h"

using engine::SceneObject;
using engine::Vec2;

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

// A line of the panel: a faded group with its text, at `pos`.
engine::RectTransform* Line(SceneObject* parent, const std::string& name, Vec2 pos, int32_t fontSize) {
    // The group sits on the row and not on the text, so one fade covers whatever is added under
    // the row, such as the stage buff label.
    engine::RectTransform* rt = tp::Rect(parent, name, {560, 70}, pos);
    rt->gameObject()->AddComponent<engine::CanvasGroup>();
    tp::Label(rt->gameObject(), "Text", {560, 70}, {}, fontSize);
    return rt;
}

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {640, 820})->gameObject();
    Line(box, "Title", {0, 0}, 40)
        ->gameObject()
        ->Find("Text")
        ->GetComponent<engine::Text>()
        ->SetText(captions::Text(captions::kOfflineReward));
    // The title's own frame hangs at the top; it slides down into it.
    auto* titleFrame = tp::Rect(box, "TitleFrame", {560, 70}, {0, 330});
    // Inside the frame the title rests at y 0, which is 330 in the box. Init can thus slide it
    // from 150 to 0 without knowing the layout; in the box that is from 480 down to 330.
    box->Find("Title")->SetParent(titleFrame->gameObject(), false);
    auto* rows = tp::Rect(box, "Rows", {560, 400}, {0, 90});
    Line(rows->gameObject(), "PassedTime", {0, 130}, 30);
    Line(rows->gameObject(), "RewardGold", {0, 40}, 34);
    auto* stage = Line(rows->gameObject(), "PassedStage", {0, -50}, 30);
    tp::Label(stage->gameObject(), "StageBuff", {560, 40}, {0, -50}, 24);
    auto* guide = tp::Rect(box, "Guide", {640, 260}, {0, -200});
    tp::Picture(guide->gameObject(), "Npc", {0.8f, 0.7f, 0.4f, 1}, {160, 220}, {0, 0});
    // The balloon gets a frame for the same reason: its hop is written around 0 while the frame
    // holds its place beside the figure.
    auto* balloonFrame = tp::Rect(guide->gameObject(), "BalloonFrame", {380, 120}, {110, 60});
    auto* balloon = tp::Picture(balloonFrame->gameObject(), "Balloon", {1, 1, 1, 1}, {380, 120});
    balloon->gameObject()->AddComponent<engine::CanvasGroup>();
    tp::Label(balloon->gameObject(), "Text", {360, 110}, {}, 24)->SetColor({0, 0, 0, 1});
    auto* btn = tp::TextButton(box, "BtnClose", {0, -360}, {240, 80});
    tp::SetButtonText(btn, captions::kOk);
    btn->AddComponent<engine::CanvasGroup>();
    root.AddComponent<UIPanel_OfflinePlay>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::OfflinePlay), Template);

engine::Ref<engine::CanvasGroup> GroupAt(SceneObject* root, std::string_view path) {
    return tp::FindComponent<engine::CanvasGroup>(root, path);
}
engine::Ref<engine::RectTransform> RectAt(SceneObject* root, std::string_view path) {
    return engine::RectTransform::Of(root->Find(path));
}
engine::Ref<engine::Text> TextAt(SceneObject* root, std::string_view path) {
    return tp::FindComponent<engine::Text>(root, path);
}

// Alpha drops to 0 at once and not when the delay ends, so a late row stays invisible until its
// turn. Killing the earlier fade first keeps a second Init from leaving two tweens on one group.
void FadeIn(const engine::Ref<engine::CanvasGroup>& ref, float delay) {
    engine::CanvasGroup* group = ref.Get();
    if (!group) return;
    tween::Kill(group);  // a fade is keyed by its group, a slide by the object
    group->SetAlpha(0);
    tween::Fade(group, 1.0f, 0.2f).SetDelay(delay).SetUpdate(true);
}

// Moves only x and keeps the y given by the template. The start position is applied immediately,
// before the delay, and the kill is keyed by the object so that it does not stop the fade of the
// same row.
void SlideX(const engine::Ref<engine::RectTransform>& ref, float from, float to, float duration, float delay,
            tween::Ease ease) {
    engine::RectTransform* rt = ref.Get();
    if (!rt) return;
    tween::Kill(rt->gameObject());
    rt->SetAnchoredPosition({from, rt->anchoredPosition().y});
    tween::AnchorPosX(rt, to, duration).SetDelay(delay).SetEase(ease).SetUpdate(true);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

}  // namespace

// The paths mirror the names and nesting in Template; renaming an object there means changing it
// here too. The title is looked up under TitleFrame because the template has moved it there.
void UIPanel_OfflinePlay::Awake() {
    (void)kRegistered;
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::OfflinePlay;
    _isFade = true;
    SceneObject* root = gameObject();
    _csTitle = GroupAt(root, "Container/TitleFrame/Title");
    _csPassedTime = GroupAt(root, "Container/Rows/PassedTime");
    _csRewardGold = GroupAt(root, "Container/Rows/RewardGold");
    _csPassedStage = GroupAt(root, "Container/Rows/PassedStage");
    _csBalloon = GroupAt(root, "Container/Guide/BalloonFrame/Balloon");
    _csBtn = GroupAt(root, "Container/BtnClose");
    _rtTitle = RectAt(root, "Container/TitleFrame/Title");
    _rtPassedTime = RectAt(root, "Container/Rows/PassedTime");
    _rtRewardGold = RectAt(root, "Container/Rows/RewardGold");
    _rtPassedStage = RectAt(root, "Container/Rows/PassedStage");
    _rtBalloon = RectAt(root, "Container/Guide/BalloonFrame/Balloon");
    _rtNpc = RectAt(root, "Container/Guide/Npc");
    _textPassedTime = TextAt(root, "Container/Rows/PassedTime/Text");
    _textRewardGold = TextAt(root, "Container/Rows/RewardGold/Text");
    _textPassedStage = TextAt(root, "Container/Rows/PassedStage/Text");
    _textStageBuff = TextAt(root, "Container/Rows/PassedStage/StageBuff");
    _textBalloon = TextAt(root, "Container/Guide/BalloonFrame/Balloon/Text");
    tp::BindClick(root->Find("Container/BtnClose"), [this] { OnBtnClose(); });
}

bool UIPanel_OfflinePlay::Show() {
    return UIPanel_Base::Show();
}

// Needs Awake to have run, since it writes through the references found there; a text, group or
// rect that is missing is skipped without stopping the rest.
void UIPanel_OfflinePlay::Init(double passedTime, int32_t stage_1, int32_t stage_2, int64_t addGold,
                               bool isShowNoticeNewWeapon) {
    _isShowNoticeNewWeapon = isShowNoticeNewWeapon;
    // Fractions of a second are cut off, so 59.9 counts as 59.
    SetText(_textPassedTime, TimeUtils::GetRemainTimeString_10(engine::num::TruncToInt64(passedTime)));
    SetText(_textRewardGold, BigIntegerUtils::ConvertToUserAssetString(addGold, false));
    // Format can come back without a value, in which case the line is left empty.
    const auto stages = engine::text::Format("Stage {0} → {1}", stage_1, stage_2);
    SetText(_textPassedStage, stages ? *stages : std::string());
    const float rate = GameData::Instance().pAbilityData().GetOfflineStageRate();
    // The rate is a fraction shown as a whole percentage. Rounding matters because a float of 0.29
    // times 100 comes out just under 29, and truncation would show 28.
    SetText(_textStageBuff, TableManager::GetString(kTextStageBuff, engine::num::RoundToInt32(
                                                                        static_cast<double>(rate) * 100.0)));

    // The rows follow one another 0.3 s apart; balloon and button start together at 1.2 s and are
    // fully visible at 1.4 s.
    FadeIn(_csTitle, 0.0f);
    FadeIn(_csPassedTime, 0.3f);
    FadeIn(_csRewardGold, 0.6f);
    FadeIn(_csPassedStage, 0.9f);
    FadeIn(_csBalloon, 1.2f);
    FadeIn(_csBtn, 1.2f);

    if (engine::RectTransform* title = _rtTitle.Get()) {
        tween::Kill(title->gameObject());
        title->SetAnchoredPosition({title->anchoredPosition().x, 150});
        tween::AnchorPosY(title, 0, 0.5f).SetEase(tween::Ease::OutExpo).SetUpdate(true);
    }
    // Each row's slide shares the delay of its fade above, so change the two together. The figure
    // has no fade: it waits at x 360 until 0.5 s and reaches -49 at 0.8 s.
    SlideX(_rtPassedTime, -150, 0, 0.5f, 0.3f, tween::Ease::OutExpo);
    SlideX(_rtRewardGold, -150, 0, 0.5f, 0.6f, tween::Ease::OutExpo);
    SlideX(_rtPassedStage, -150, 0, 0.5f, 0.9f, tween::Ease::OutExpo);
    SlideX(_rtNpc, 360, -49, 0.3f, 0.5f, tween::Ease::OutSine);
    if (engine::RectTransform* balloon = _rtBalloon.Get()) {
        tween::Kill(balloon->gameObject());
        balloon->SetAnchoredPosition({0, 0});
        // Two yoyo loops make a single hop: up to 20 in 0.15 s, then back to 0, ending 1.5 s after
        // Init.
        tween::AnchorPosY(balloon, 20, 0.15f)
            .SetDelay(1.2f)
            .SetEase(tween::Ease::OutCubic)
            .SetLoops(2, tween::LoopType::Yoyo)
            .SetUpdate(true);
    }
    const int32_t line = engine::random::Range(0, kBalloonCount);
    // The balloon texts are read from consecutive ids, so a draw of 2 gives the third one.
    SetText(_textBalloon, TableManager::GetString(kTextBalloonFirst + line));
}

// Closes the panel first, then opens the new weapon notice if Init asked for it. The notice is
// skipped while the attendance panel is showing.
void UIPanel_OfflinePlay::OnBtnClose() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
    if (!_isShowNoticeNewWeapon) return;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (UIPanel_Base* attendance = ui->FindPanel(EUIPanelType::Attendance);
        attendance && attendance->IsShow())
        return;
    // The cast yields null if the panel is absent or of another type, and then nothing more is
    // shown.
    if (auto* notice = dynamic_cast<UIPanel_NoticeNewWeapon*>(ui->GetPanel(EUIPanelType::NoticeNewWeapon)))
        notice->Show(0.0f);
}
