/*
 * Builds the main screen's merge board, count and power line and row of switches, and keeps them
 * up to date. Awake collects the parts and hands the board its own pieces, and most board calls
 * are simply passed on to _merge. While shown, the panel listens for unlocks and chat messages;
 * Show reads the locks afresh, because unlocks that happen while it is hidden are not heard.
 * LateTick, called from outside, drives the board and the power text.
 */
#include "ui/UIPanel_Main.h"

#include "core/BigIntegerUtils.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/media/Animator.h"
#include "engine/resources/Template.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "guild/UIPanel_Chat.h"
#include "progression/UICom_Main_AutoSkills.h"
#include "quests/ContentsLockData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_Event.h"
#include "ui/UIManager.h"
#include "weapons/board/MergeBeam.h"
#include "weapons/board/UICom_Main_Merge.h"
#include "weapons/board/UICom_Main_WeaponHaveCount.h"

using engine::SceneObject;
using engine::Vec2;
using ObserverSystem::EType;
using ELockType = ContentsLockData::ELockType;

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

// Under the lane, from the top: the formation bar (its own panel), the count and power
// line, the row of switches with the anvil at its right end, the board down to the advert
// strip over the bottom menu. The row stays above the board's lower part, where the bottom
// toasts show and take touches.
constexpr Vec2 kBoardSize = {680, 360};
// The board reaches from -480 to -120. The switches, 64 high around -65, end at -97, and the line
// above them, 34 high around -1, ends at -18, so none of the three overlap.
constexpr Vec2 kBoardPos = {0, -300};
constexpr float kLineY = -1;
constexpr float kButtonY = -65;
// The switches are placed 110 apart, which leaves gaps of 10. The last one, at 135, ends at 185,
// and the board's right edge is at 340, so the rest of the row is free for the anvil.
constexpr Vec2 kButtonSize = {100, 64};

// The name has to begin with a three-letter prefix, because the icon's name is taken from the
// fourth letter on.
SceneObject* Button(SceneObject* parent, const char* name, float x) {
    // The switch's icon by its name: "BtnSort" shows "Main_Icon_Sort".
    const std::string icon = std::string("Main_Icon_") + (name + 3);
    return tp::AddButton(tp::Picture(parent, name, {"Atlas/UI", icon}, kButtonSize, {x, kButtonY}))
        ->gameObject();
}

// Nothing reaches the screen's corners: touches there go to the world.
void Template(SceneObject& root) {
    // The board takes the presses itself and finds the weapon under the finger.
    auto* board = tp::Picture(&root, "Merge", {0.2f, 0.25f, 0.2f, 0.6f}, kBoardSize, kBoardPos);
    SceneObject* b = board->gameObject();
    tp::Stretch(tp::Rect(b, "Slots", {0, 0}));
    // New weapons come out at the merge area's top-right corner, under the anvil.
    tp::Rect(b, "GeneratePosition", {10, 10}, {kBoardSize.x / 2 - 70, kBoardSize.y / 2 - 30});
    auto* sortEffect = tp::Picture(b, "SortEffect", {1, 1, 1, 0.25f}, kBoardSize);
    // It covers the whole board, so it has to let presses through to the board beneath.
    sortEffect->SetRaycastTarget(false);
    // Its animation lasts the 1.2 s the effect stays up.
    sortEffect->gameObject()->AddComponent<engine::Animator>()->AddState(
        UICom_Main_Merge::kSortEffectState,
        std::make_shared<engine::AnimationClip>(1.2f, false, std::vector<engine::AnimationEvent>{}));
    sortEffect->gameObject()->SetActive(false);
    b->AddComponent<MergeBeam>();
    b->AddComponent<UICom_Event>();
    b->AddComponent<UICom_Main_Merge>();

    // The count and its pips on the left half of the line above the board, the power on the right.
    auto* count = tp::Rect(&root, "WeaponHaveCount", {340, 34}, {-170, kLineY})->gameObject();
    // Fully transparent: the picture is there to give the button an area to press.
    tp::AddButton(tp::Picture(count, "Count", {1, 1, 1, 0}, {110, 34}, {-105, 0}));
    tp::Label(count->Find("Count"), "Text", {110, 34}, {}, 24);
    auto* pips = tp::Rect(count, "Pips", {200, 30}, {55, 0})->gameObject();
    engine::resources::Instantiate(UICom_Main_WeaponHaveCount::kPipTemplatePath, pips)->SetName("Source");
    auto* detail = tp::Picture(count, "Detail", {0.1f, 0.1f, 0.15f, 0.9f}, {360, 80}, {20, -64});
    detail->SetRaycastTarget(false);
    count->AddComponent<UICom_Main_WeaponHaveCount>();

    auto* effect = tp::Picture(&root, "TeamAttPowerEffect", {1, 0.9f, 0.4f, 0.5f}, {340, 34}, {170, kLineY});
    // The highlight lies over the same area as the power text and is not meant to take touches.
    effect->SetRaycastTarget(false);
    effect->gameObject()->SetActive(false);
    tp::Label(&root, "TextTeamAttPower", {340, 34}, {170, kLineY}, 26);

    UICom_Main_AutoSkills::AddLooks(Button(&root, "BtnAuto", -305));
    UICom_Main_AutoSkills::AddLooks(Button(&root, "BtnSpeed2X", -195));
    Button(&root, "BtnSort", -85);
    Button(&root, "BtnLowPower", 25);
    Button(&root, "BtnChat", 135);
    // Added once all the parts are in place, since Awake finds them by path.
    root.AddComponent<UIPanel_Main>();
    root.AddComponent<UICom_Main_AutoSkills>();
}

// The initializer does the registering, so it happens at start-up without a call from elsewhere.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Main), Template);

void SetActive(const engine::Ref<SceneObject>& o, bool active) {
    if (auto* p = o.Get()) p->SetActive(active);
}

// The reference is taken by value, so the routine holds its own across the wait, and it is checked
// again before the effect is switched off. The wait runs in real time, so a changed time scale
// does not stretch or shorten the second.
engine::Routine Highlight(engine::Ref<SceneObject> effect) {
    SetActive(effect, true);
    co_await engine::WaitForSecondsRealtime(1.0);
    SetActive(effect, false);
}

}  // namespace

void UIPanel_Main::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Main;
    _isFade = false;
    SceneObject* root = gameObject();
    if (SceneObject* o = root->Find("Merge")) {
        _merge = o->GetComponent<UICom_Main_Merge>();
        if (auto* merge = _merge.Get()) {
            // The board's own references are filled from here, so its methods depend on this
            // panel's Awake having run.
            merge->_slotContainer = o->Find("Slots");
            merge->_rtGeneratePosition = engine::RectTransform::Of(o->Find("GeneratePosition"));
            merge->_gbjSortEffect = o->Find("SortEffect");
            if (SceneObject* effect = merge->_gbjSortEffect.Get())
                merge->_animSortEffect = effect->GetComponent<engine::Animator>();
        }
    }
    if (SceneObject* o = root->Find("WeaponHaveCount"))
        _weaponHaveCount = o->GetComponent<UICom_Main_WeaponHaveCount>();
    _textTeamAttPower = tp::FindComponent<engine::Text>(root, "TextTeamAttPower");
    _gbjTeamAttPowerEffect = root->Find("TeamAttPowerEffect");
    _gbjBtnAuto = root->Find("BtnAuto");
    _gbjBtnSpeed2X = root->Find("BtnSpeed2X");
    _gbjBtnSort = root->Find("BtnSort");
    _gbjBtnChat = root->Find("BtnChat");
    _gbjBtnLowPower = root->Find("BtnLowPower");
    tp::BindClick(_gbjBtnLowPower.Get(), [this] { OnBtnLowPower(); });
    tp::BindClick(_gbjBtnChat.Get(), [this] { OnBtnShowChat(); });
    tp::BindClick(_gbjBtnSort.Get(), [this] {
        if (auto* merge = _merge.Get()) merge->OnBtnSortPosition();
    });
    if (UIManager* ui = UIManager::Instance()) ui->GetPanel(EUIPanelType::Chat_2);
}

// Covers a panel destroyed while still shown, when Hide has not run; otherwise the observer system
// would keep a pointer to a dead object.
void UIPanel_Main::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
}

bool UIPanel_Main::Show() {
    if (!UIPanel_Base::Show()) return false;
    // Registered only after the base has agreed to show, and taken back in Hide, so the panel
    // listens just while it is up.
    ObserverSystem::Handler::RegListner(this, EType::OnUnlockContents);
    ObserverSystem::Handler::RegListner(this, EType::OnChatMessage);
    const ContentsLockData& locks = GameData::Instance().pContentsLockData();
    SetActive(_gbjBtnAuto, !locks.IsLock(ELockType::_merge_autoMerge));
    SetActive(_gbjBtnSpeed2X, !locks.IsLock(ELockType::_merge_createSpeed));
    // The chat button has no lock of its own here; it opens together with sorting.
    const bool sortOpen = !locks.IsLock(ELockType::_merge_weaponSort);
    SetActive(_gbjBtnSort, sortOpen);
    SetActive(_gbjBtnChat, sortOpen);
    // The anvil and the quartz labels are shown and hidden by the game states, not here.
    if (auto* count = _weaponHaveCount.Get()) count->Show();
    // A highlight cut off by an earlier hiding may have been left on.
    SetActive(_gbjTeamAttPowerEffect, false);
    if (!_isChatTaken) {
        // Set before the lookup, so this is tried once only, whether or not the chat panel is
        // found. OnBtnShowChat later uses the object kept here.
        _isChatTaken = true;
        if (UIManager* ui = UIManager::Instance())
            if (auto* chat = dynamic_cast<UIPanel_Chat*>(ui->GetPanel(EUIPanelType::Chat))) {
                _gbjPanelChat = chat->gameObject();
                chat->Hide(false);
            }
    }
    return true;
}

bool UIPanel_Main::Hide(bool immediately) {
    // If the base refuses to hide, the panel is still up, so it goes on listening.
    if (!UIPanel_Base::Hide(immediately)) return false;
    ObserverSystem::Handler::RemoveListner(this);
    if (auto* count = _weaponHaveCount.Get()) count->Hide();
    return true;
}

void UIPanel_Main::OnEvent(const ObserverSystem::Msg::Base& msg) {
    switch (msg._type) {
        case EType::OnChatMessage: {
            SceneObject* chat = _gbjBtnChat.Get();
            // A hop takes its landing place from the button's current position. Starting one in
            // the middle of another would land it off its place, so messages that come during a
            // hop are skipped.
            if (!chat || tween::IsTweening(chat)) return;
            // The target is the button's own position, so it hops on the spot.
            tween::LocalJump(chat, chat->localPosition(), 5.0f, 1, 0.5f);
            return;
        }
        case EType::OnUnlockContents: {
            const auto* unlock = msg.As<ObserverSystem::Msg::OnUnlockContents>();
            if (!unlock) return;
            // Follows the same pairing of locks and buttons as Show, so a new lock has to be added
            // in both. An unlock only ever switches buttons on.
            switch (unlock->_lockType) {
                case ELockType::_merge_weaponSort:
                    SetActive(_gbjBtnSort, true);
                    SetActive(_gbjBtnChat, true);
                    break;
                case ELockType::_merge_createSpeed:
                    SetActive(_gbjBtnSpeed2X, true);
                    break;
                case ELockType::_merge_autoMerge:
                    SetActive(_gbjBtnAuto, true);
                    break;
                default:
                    break;
            }
            return;
        }
        default:
            return;
    }
}

// This and the board calls below do nothing when the board is missing.
void UIPanel_Main::Init() {
    if (auto* merge = _merge.Get()) merge->Init();
}

void UIPanel_Main::InitMergeArea() {
    if (auto* merge = _merge.Get()) merge->InitMergeArea();
}

void UIPanel_Main::ShowMergeBeam(bool isShow) {
    if (auto* merge = _merge.Get()) merge->ShowMergeBeam(isShow);
}

bool UIPanel_Main::IsDragingInMerge() const {
    const auto* merge = _merge.Get();
    // Without a board nothing can be dragged, so the answer is false.
    return merge && merge->IsDraging();
}

void UIPanel_Main::SetIsAbleToEquip(bool isAble) {
    if (auto* merge = _merge.Get()) merge->pIsAbleToEquip(isAble);
}

// Does not look at the sort lock, so the caller decides. The next Show sets the button from the
// lock again.
void UIPanel_Main::ShowSortBtn(bool isShow) {
    SetActive(_gbjBtnSort, isShow);
}

void UIPanel_Main::LateTick() {
    // The board goes first, so the power below is read after whatever this step changed.
    if (auto* merge = _merge.Get()) merge->LateTick();
    Update_TeamAttPower();
}

void UIPanel_Main::Update_TeamAttPower() {
    const int64_t power = GameData::Instance().GetTeamStatPower();
    // Called on every tick, so the text is rebuilt only when the number has changed.
    if (power == _teamAttPower) return;
    _teamAttPower = power;
    // The string is a member that is cleared and filled again, so its storage can be reused.
    _sb.clear();
    _sb += TableManager::GetString(kTextTeamAttPower);
    _sb += "   ";
    _sb += BigIntegerUtils::ConvertToUserAssetString(power, false);
    if (auto* text = _textTeamAttPower.Get()) text->SetText(_sb);
}

void UIPanel_Main::ShowTeamAttPownEffect() {
    StartRoutine(Highlight(_gbjTeamAttPowerEffect), {.name = "TeamAttPowerEffect"});
}

void UIPanel_Main::OnBtnLowPower() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    // Only announces the press; what low power mode does is up to the listeners.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnLowpower());
}

void UIPanel_Main::OnBtnShowChat() {
    // Opens nothing until the first Show has found the chat panel and kept its object.
    if (auto* o = _gbjPanelChat.Get())
        if (auto* chat = o->GetComponent<UIPanel_Chat>()) chat->Show();
}
