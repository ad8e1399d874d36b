/*
 * Shows one taken reward in a small box that pops up, then runs a callback when the player closes
 * it. Init has to be called after each showing: it sets the icon, the count and the callback, and
 * restarts the opening animation. The close button and the back button end in the same method, so
 * the callback runs either way.
 */
#include "quests/UIPanel_Mission_Reward.h"

#include "core/BigIntegerUtils.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "quests/UIPanel_Mission.h"
#include "tables/TableManager.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"

using engine::SceneObject;
using EItemType = Table_Enums::EItemType;

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

constexpr int32_t kTextOk = 99101407;

// Awake finds these parts by name and path, so a renamed part has to be renamed there too.
void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {520, 420})->gameObject();
    tp::Picture(box, "RewardIcon", {1, 1, 1, 1}, {64, 64}, {0, 70});
    tp::Label(box, "RewardCount", {460, 50}, {0, -40}, 30);
    tp::TextButton(box, "BtnCancel", {0, -150}, {220, 80});
    root.AddComponent<UIPanel_Mission_Reward>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Mission_Reward), Template);

// The time-ticket kinds count seconds.
bool IsTimeTicket(EItemType type) {
    // A range test on the enum: it holds only while the time tickets stay next to each other in
    // EItemType, with these two at the ends.
    return type >= EItemType::Add_AutoMergeTime_Ticket && type <= EItemType::Add_AutoGoldUpTime_Ticket;
}

}  // namespace

void UIPanel_Mission_Reward::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Mission_Reward;
    _isFade = false;
    SceneObject* root = gameObject();
    _rtContainer = engine::RectTransform::Of(root->Find("Container"));
    _imgRewardIcon = tp::FindComponent<engine::Image>(root, "Container/RewardIcon");
    _textRewardCount = tp::FindComponent<engine::Text>(root, "Container/RewardCount");
    SceneObject* cancel = root->Find("Container/BtnCancel");
    tp::SetButtonText(cancel, TableManager::GetString(kTextOk));
    tp::BindClick(cancel, [this] { OnBtnCancel(); });
}

void UIPanel_Mission_Reward::Init(EItemType itemType, int64_t itemCount, std::function<void()> onClose) {
    _onClose = std::move(onClose);
    if (auto* box = _rtContainer.Get()) {
        // Stops a scaling left over from an earlier Init, which would otherwise go on writing over
        // the zero scale set next.
        tween::Kill(box->gameObject());
        box->gameObject()->SetLocalScale({0, 0, 1});
        // Grows from nothing to full size in half a second, going slightly past it before
        // settling.
        tween::Scale(box->gameObject(), 1.0f, 0.5f).SetEase(tween::Ease::OutBack).SetUpdate(true);
    }
    mission_ui::SetRewardIcon(_imgRewardIcon.Get(), itemType);
    if (auto* t = _textRewardCount.Get()) {
        if (IsTimeTicket(itemType)) {
            t->SetText(TimeUtils::GetRemainTimeString_11(itemCount));
        } else {
            // A single item shows no number: 1 gives an empty text and 2 is printed. Time tickets
            // skip this rule, so even one second is written out.
            t->SetText(itemCount < 2 ? std::string() : BigIntegerUtils::ConvertToUserAssetString(itemCount));
        }
    }
}

// Closes without the click sound but still runs the follow-up.
bool UIPanel_Mission_Reward::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}

// The follow-up is moved out of the member before it is called, so a second close, even one made
// from inside it, finds nothing to run. An empty callback is simply skipped.
void UIPanel_Mission_Reward::OnBtnCancel(bool isSound) {
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    // The follow-up may open other panels; it runs once.
    if (auto onClose = std::exchange(_onClose, nullptr)) onClose();
    // Hides after the follow-up, so the window behind is already refreshed when this box goes.
    Hide(false);
}
