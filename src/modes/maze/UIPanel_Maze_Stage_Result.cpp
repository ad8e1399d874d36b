/*
 * Builds the maze stage result screen in code and fills it when a stage ends. Static registration
 * gives the template registry one builder for the panel and one for a reward view; each Awake then
 * finds the built children by name, so a renamed child must change in both places. Init shows one
 * result: it hides the old reward views, restarts the entrance tweens, writes the texts and, on a
 * win, fills the reward views the stage calls for. The views stay in _rewards for later calls.
 * Closing changes no maze data here; it disables the button and broadcasts a message.
 */
#include "modes/maze/UIPanel_Maze_Stage_Result.h"

#include <cmath>
#include <string>
#include <string_view>

#include "core/BigIntegerUtils.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_120_relic.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;
using engine::SceneObject;
using engine::Vec2;
using EItemType = Table_Enums::EItemType;

namespace {

constexpr const char* kAtlas = "Atlas/UI";
constexpr const char* kRewardPath = "UIs/Game/Maze/Item_Maze_Stage_Result_Reward";
constexpr Vec2 kRewardSize{110, 110};
// Distance between the centres of neighbouring rewards: the 110-wide view plus a gap of 14.
constexpr float kRewardStep = 124;

// A format that fails gives an empty string, so the result can go straight to SetText.
template <class... T>
std::string Fmt(std::string_view format, const T&... args) {
    auto text = engine::text::Format(format, args...);
    return text ? *text : std::string();
}

// Skips a text that was not found and one that already shows the value.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text && text->text() != value) text->SetText(value);
}

std::string Convert(int64_t v, bool plus = false) {
    return BigIntegerUtils::ConvertToUserAssetString(v, plus);
}

// The component goes on last, when the children its Awake looks up are in place.
void RewardTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta(kRewardSize);
    tp::Picture(&root, "Back", {0.3f, 0.3f, 0.36f, 1}, kRewardSize)->SetRaycastTarget(false);
    tp::Picture(&root, "Icon", {1, 1, 1, 1}, {72, 72})->SetRaycastTarget(false);
    tp::Label(&root, "Count", {100, 28}, {0, -40}, 20);
    tp::Picture(&root, "Grade", {1, 1, 1, 1}, {32, 32}, {-38, 38})->SetRaycastTarget(false);
    root.AddComponent<UICom_Maze_Stage_Result_Reward>();
}

// The CanvasGroup sits on the root and so fades dim and body together, while the texts, rewards
// and button hang under Container, which Init scales without shrinking the dim.
void ResultTemplate(SceneObject& root) {
    root.AddComponent<engine::CanvasGroup>();
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {10, 10})->rectTransform());
    SceneObject* body = tp::Picture(&root, "Container", {0.12f, 0.12f, 0.16f, 1}, {600, 760})->gameObject();
    // Success and Fail share one spot; Init shows one and hides the other.
    auto* success = tp::Label(body, "Success", {500, 60}, {0, 320}, 44);
    success->SetText(captions::Text(captions::kClearCaps));
    success->SetColor({0, 1, 0.16470589f, 1});
    auto* fail = tp::Label(body, "Fail", {500, 60}, {0, 320}, 44);
    fail->SetText(captions::Text(captions::kFailCaps));
    fail->SetColor({1, 0.35f, 0.3f, 1});
    tp::Label(body, "RemainTime", {520, 36}, {0, 250}, 24);
    tp::Label(body, "ClearTime", {520, 36}, {0, 206}, 24);
    tp::Label(body, "GetMazePoint", {300, 36}, {0, 140}, 26);
    tp::Label(body, "RemainTimeBonus", {300, 36}, {0, 96}, 26);
    tp::Label(body, "TotalMazePoint", {260, 44}, {-40, 40}, 32);
    tp::Label(body, "TotalMazePointBonus", {160, 36}, {180, 40}, 24);
    auto* rewards = tp::Rect(body, "Rewards", {4 * kRewardStep, kRewardSize.y}, {0, -110});
    // With the pivot on the left edge, x = -2 * 124 = -248 places that edge, so the 496-wide row
    // runs from -248 to 248 around its anchor and has room for four rewards.
    rewards->SetPivot({0, 0.5f});
    rewards->SetAnchoredPosition({-2 * kRewardStep, -110});
    tp::SetButtonText(tp::TextButton(body, "BtnClose", {0, -300}, {220, 80}), captions::kOk);
    root.AddComponent<UIPanel_Maze_Stage_Result>();
}

// The comma expression runs both registrations during static initialisation; the bool merely gives
// them a variable to hang on.
const bool kRegistered = (engine::resources::RegisterTemplate(
                              ui_panel_type::TemplatePath(EUIPanelType::Maze_Stage_Result), ResultTemplate),
                          engine::resources::RegisterTemplate(kRewardPath, RewardTemplate), true);

}  // namespace

// --- reward

void UICom_Maze_Stage_Result_Reward::Awake() {
    SceneObject* root = gameObject();
    _imgBack = tp::FindComponent<engine::Image>(root, "Back");
    _imgIcon = tp::FindComponent<engine::Image>(root, "Icon");
    _textCount = tp::FindComponent<engine::Text>(root, "Count");
    _gbjGrade = root->Find("Grade");
    _imgGrade = tp::FindComponent<engine::Image>(root, "Grade");
    static constexpr const char* kNames[8] = {
        "",
        "Maze_Result_Relic_Off",
        "Maze_Result_WeaponStone",
        "Maze_Result_WeaponStone_Off",
        "Maze_Result_RelicStone",
        "Maze_Result_RelicStone_Off",
        "Maze_Result_WeaponStone_2",
        "Maze_Result_WeaponStone_2_Off",
    };
    // Slot 0 stays empty. From 2 up, an even slot holds the earned look and the odd slot after it
    // the unearned one. Refresh picks by number, so kNames cannot be reordered alone.
    for (size_t i = 1; i < _sprites.size(); ++i) _sprites[i] = tp::LoadSprite({kAtlas, kNames[i]});
    _sprBackDefault = tp::LoadSprite({kAtlas, "Maze_Result_Back"});
}

engine::RectTransform* UICom_Maze_Stage_Result_Reward::pRT() const {
    return gameObject()->GetComponent<engine::RectTransform>();
}

// For a relic, parameter is its key in _120_relic; for other types it is the amount, so 5 prints
// as X5. Views are reused, so both paths set the count and show or hide the grade badge; otherwise
// a stone could keep the badge of an earlier relic.
void UICom_Maze_Stage_Result_Reward::Refresh(bool isSuccess, EItemType itemType, int32_t parameter,
                                             Table_Enums::EOption_Grade optionGrade) {
    engine::Image* back = _imgBack.Get();
    engine::Image* icon = _imgIcon.Get();
    ResourceManager* resources = ResourceManager::Instance();
    if (itemType == EItemType::Relic) {
        if (back && resources) back->SetSprite(resources->GetSprite_RelicBox(false, optionGrade));
        if (icon) {
            // An unearned relic gets the shared sprite in slot 1 instead of its own picture, as
            // does an earned one when there is no resource manager.
            icon->SetSprite(isSuccess && resources ? resources->GetSprite_Relic(parameter) : _sprites[1]);
            icon->SetNativeSize();
        }
        SetText(_textCount, "");
        // The badge takes its grade from the table row, while the box above uses the grade passed
        // in. Without a row the badge is hidden and the key logged.
        if (const auto* row = _120_relic::GetItem(parameter)) {
            if (SceneObject* grade = _gbjGrade.Get()) grade->SetActive(true);
            if (engine::Image* badge = _imgGrade.Get(); badge && resources)
                badge->SetSprite(resources->GetSprite_Grade(row->_grade));
        } else {
            if (SceneObject* grade = _gbjGrade.Get()) grade->SetActive(false);
            engine::log::Info("_120_relic not found(key = " + std::to_string(parameter) + ")");
        }
        return;
    }
    if (back) back->SetSprite(_sprBackDefault);
    std::optional<size_t> slot;
    switch (itemType) {
        case EItemType::RelicStone:
            slot = isSuccess ? 4 : 5;
            break;
        case EItemType::WeaponStone_1:
            slot = isSuccess ? 2 : 3;
            break;
        case EItemType::WeaponStone_2:
            slot = isSuccess ? 6 : 7;
            break;
        default:
            break;
    }
    if (icon) {
        if (slot) icon->SetSprite(_sprites[*slot]);
        icon->SetNativeSize();
    }
    SetText(_textCount, "X" + std::to_string(parameter));
    if (SceneObject* grade = _gbjGrade.Get()) grade->SetActive(false);
}

// --- panel

void UIPanel_Maze_Stage_Result::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Maze_Stage_Result;
    _isFade = false;
    // Init reads the play time through this pointer, so Awake must have run before Init.
    _mazeData = &GameData::Instance().pMazeData();
    SceneObject* root = gameObject();
    _rtContainer = tp::FindComponent<engine::RectTransform>(root, "Container");
    _gbjSuccess = root->Find("Container/Success");
    _gbjFail = root->Find("Container/Fail");
    _textClearTime = tp::FindComponent<engine::Text>(root, "Container/ClearTime");
    _textGetMazePoint = tp::FindComponent<engine::Text>(root, "Container/GetMazePoint");
    _textRemainTime = tp::FindComponent<engine::Text>(root, "Container/RemainTime");
    _textRemainTimeBonus = tp::FindComponent<engine::Text>(root, "Container/RemainTimeBonus");
    _textTotalMazePoint = tp::FindComponent<engine::Text>(root, "Container/TotalMazePoint");
    _textTotalMazePointBonus = tp::FindComponent<engine::Text>(root, "Container/TotalMazePointBonus");
    _rtRewardContainer = tp::FindComponent<engine::RectTransform>(root, "Container/Rewards");
    _btnClose = tp::FindComponent<engine::Selectable>(root, "Container/BtnClose");
    tp::BindClick(root->Find("Container/BtnClose"), [this] { OnBtnClose(true); });
    _rewards.clear();
    // One hidden view is made ahead; a stage that is not a boss stage shows at most one reward, so
    // Init can fill it without creating another.
    if (UICom_Maze_Stage_Result_Reward* first = CreateItem()) first->gameObject()->SetActive(false);
}

// Returns null, adding nothing, when the row or the template is not there. The count before the
// new view is added gives its name and place: the first is centred at 124 * 0.5 = 62, the second
// at 186, so emplace_back has to come after the positioning.
UICom_Maze_Stage_Result_Reward* UIPanel_Maze_Stage_Result::CreateItem() {
    if (!_rtRewardContainer) return nullptr;
    SceneObject* o = engine::resources::Instantiate(kRewardPath, _rtRewardContainer->gameObject());
    if (!o) return nullptr;
    o->SetName("Reward_" + std::to_string(_rewards.size()));
    o->SetActive(true);
    auto* rt = engine::RectTransform::Ensure(o);
    // Anchoring to the left middle makes x count from the row's left edge.
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->SetAnchoredPosition({kRewardStep * (static_cast<float>(_rewards.size()) + 0.5f), 0});
    o->SetLocalScale({1, 1, 1});
    auto* item = o->GetComponent<UICom_Maze_Stage_Result_Reward>();
    _rewards.emplace_back(item);
    return item;
}

// May be called again on the same panel, so it resets what an earlier result left behind. A null
// mazeItem still gives a result, but without rewards. On a loss the three point amounts are
// ignored and zeros are written.
void UIPanel_Maze_Stage_Result::Init(const std::shared_ptr<MazeData::ItemInfo>& mazeItem, bool isSuccess,
                                     int32_t remainTime, int64_t base, int64_t bonus, int64_t bonus2) {
    _isSuccess = isSuccess;
    _mazeStage = mazeItem ? mazeItem->_stage : nullptr;
    for (const auto& item : _rewards)
        if (item) item->gameObject()->SetActive(false);
    // The limit loses its fraction, and the subtraction runs in 64 bits and is clamped before
    // narrowing, so it cannot overflow. A limit of 90.5 with 30 left gives 90 - 30 = 60 used.
    const auto limit = static_cast<int64_t>(std::trunc(_mazeData->pPlayTime_Max()));
    const auto used = static_cast<int32_t>(std::clamp<int64_t>(limit - remainTime, -2147483647, 2147483647));
    engine::CanvasGroup* group = pCanvasGroup();
    if (group) {
        // Tweens from an earlier result are stopped first, or they could go on writing alpha and
        // scale over the values set here.
        engine::tween::Kill(group);
        group->SetAlpha(0);
    }
    SceneObject* body = _rtContainer ? _rtContainer->gameObject() : nullptr;
    if (body) engine::tween::Kill(body);
    if (isSuccess) {
        if (group) engine::tween::Fade(group, 1.0f, 0.25f).SetUpdate(true);
        if (body) {
            body->SetLocalScale({0, 0, 1});
            engine::tween::Scale(body, 1.0f, 0.5f).SetEase(engine::tween::Ease::OutBack).SetUpdate(true);
        }
        if (SceneObject* o = _gbjSuccess.Get()) o->SetActive(true);
        if (SceneObject* o = _gbjFail.Get()) o->SetActive(false);
        SetText(_textRemainTime,
                TableManager::GetString(kTextRemainSuccess, TimeUtils::GetRemainTimeString_9(remainTime)));
        SetText(_textClearTime,
                TableManager::GetString(kTextUsedSuccess, TimeUtils::GetRemainTimeString_9(used)));
        if (engine::Text* total = _textTotalMazePoint.Get()) total->SetColor({0, 1, 0.16470589f, 1});
        SetText(_textGetMazePoint, Convert(base));
        SetText(_textRemainTimeBonus, Convert(bonus));
        SetText(_textTotalMazePoint, Convert(base + bonus));
        // The second bonus stays out of the total: base 100, bonus 20 and bonus2 5 give a total of
        // 120, with the 5 in brackets beside it. Zero or less empties the label.
        SetText(_textTotalMazePointBonus, bonus2 <= 0 ? std::string() : Fmt("[{0}]", Convert(bonus2, true)));
        // A boss stage shows its whole reward list, any other stage just the entry at
        // _rewardIndex.
        const bool boss = _mazeStage && _mazeStage->_tableInfo && _mazeStage->_tableInfo->_boss != 0;
        size_t shown = 0;
        for (size_t i = 0; _mazeStage && i < _mazeStage->_rewards.size(); ++i) {
            if (!boss && static_cast<int32_t>(i) != _mazeStage->_rewardIndex) continue;
            const auto& reward = _mazeStage->_rewards[i];
            if (reward._itemType == 0) continue;
            // i walks the stage's rewards and shown walks the views, so skipped rewards leave no
            // gap: with _rewardIndex 2, that reward lands in view 0. CreateItem adds a view when
            // the existing ones run out.
            UICom_Maze_Stage_Result_Reward* item =
                _rewards.size() > shown ? _rewards[shown].Get() : CreateItem();
            ++shown;
            if (!item) continue;
            item->gameObject()->SetActive(true);
            item->Refresh(isSuccess, static_cast<EItemType>(reward._itemType), reward._parameter,
                          static_cast<Table_Enums::EOption_Grade>(reward._optionGrade));
        }
    } else {
        if (group) engine::tween::Fade(group, 1.0f, 1.0f).SetUpdate(true);
        // The kill above may have stopped a success animation partway, so full size is set
        // outright.
        if (body) body->SetLocalScale({1, 1, 1});
        if (SceneObject* o = _gbjSuccess.Get()) o->SetActive(false);
        if (SceneObject* o = _gbjFail.Get()) o->SetActive(true);
        SetText(_textRemainTime, TableManager::GetString(kTextRemainFail));
        SetText(_textClearTime,
                TableManager::GetString(kTextUsedFail, TimeUtils::GetRemainTimeString_9(used)));
        if (engine::Text* total = _textTotalMazePoint.Get())
            total->SetColor({0.92156863f, 0.87058824f, 0.7607843f, 1});
        SetText(_textGetMazePoint, "0");
        SetText(_textRemainTimeBonus, "0");
        SetText(_textTotalMazePoint, "0");
        SetText(_textTotalMazePointBonus, "");
    }
    // OnBtnClose left the button disabled if this panel was closed before.
    if (engine::Selectable* close = _btnClose.Get()) close->SetInteractable(true);
}

void UIPanel_Maze_Stage_Result::OnBtnClose(bool isSound) {
    if (isSound)
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    // Disabled before the broadcast, so a second click cannot send the message again while the
    // panel is still up.
    if (engine::Selectable* close = _btnClose.Get()) close->SetInteractable(false);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnCloseMazeResult());
}

// Takes the close button's path without the click sound, and reports true although the panel is
// not hidden here.
bool UIPanel_Maze_Stage_Result::HideByBackButton() {
    OnBtnClose(false);
    return true;
}
