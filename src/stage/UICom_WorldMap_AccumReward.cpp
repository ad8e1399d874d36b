/*
 * Shows the next reward for accumulated stages on the world map, as a small tab that opens into a
 * card, and lets the player claim it. Refresh looks up the row for the next reward ID in GameData
 * and sets the card, the bar, the buttons and the marks from it; OnEnable, a changed stage total
 * and the answer to a claim all lead there. A claim goes to the server first, and CreditClaimed
 * then adds the reward locally and moves the ID on, so the Refresh after it shows the following
 * row.
 */
#include "stage/UICom_WorldMap_AccumReward.h"

#include <algorithm>
#include <string>

#include "core/BigIntegerUtils.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/TableEnumData.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_ItemTaken.h"

using engine::SceneObject;
using engine::Vec2;
using Table_Enums::EItemType;

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

constexpr int32_t kTextProgress = 99101685;
constexpr int32_t kTextItemTakenTitle = 99101691;
constexpr float kSlideSeconds = 0.3f;
constexpr float kPulseScale = 1.3f;
constexpr float kPulseSeconds = 0.25f;

// Both ends are included. The comparison uses the enum's numbers, so an item type inserted into a
// range changes which types it covers.
bool Between(EItemType t, EItemType low, EItemType high) {
    return static_cast<int32_t>(t) >= static_cast<int32_t>(low) &&
           static_cast<int32_t>(t) <= static_cast<int32_t>(high);
}

// ---- template: the tab on the left edge, the expanded card beside it.

engine::SceneObject* NewMark(SceneObject* parent, const std::string& name, Vec2 pos) {
    auto* mark = tp::Picture(parent, name, {1, 0.25f, 0.2f, 1}, {28, 28}, pos);
    // The mark covers part of a button and must let taps through to it.
    mark->SetRaycastTarget(false);
    return mark->gameObject();
}

// The names tell what a part does when tapped or opened: Hide is the tab seen while the card is
// closed, Show is the card itself. Awake looks the parts up by these paths, so both must change
// together.
void Template(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({460, 220});
    auto* hide = tp::Picture(&root, "Hide", {"Atlas/UI", "WorldMap_Icon_AccumReward"}, {90, 120}, {-185, 0});
    tp::AddButton(hide);
    NewMark(hide->gameObject(), "New", {35, 50});

    auto* show = tp::Picture(&root, "Show", {0.15f, 0.15f, 0.2f, 0.95f}, {440, 200}, {0, 0});
    SceneObject* card = show->gameObject();
    tp::Label(card, "Name", {300, 40}, {20, 70}, 26);
    tp::Picture(card, "Icon", {1, 1, 1, 1}, {64, 64}, {-160, 20});
    tp::Label(card, "Num", {120, 36}, {-160, -30}, 24);
    auto* bar = tp::Picture(card, "Progress", {0.05f, 0.05f, 0.05f, 1}, {260, 24}, {40, 20});
    bar->SetRaycastTarget(false);
    tp::FillBar(bar->gameObject(), {0.3f, 0.8f, 0.3f, 1});
    tp::Label(card, "ProgressText", {260, 30}, {40, -10}, 22);
    SceneObject* claim = tp::TextButton(card, "BtnReward", {40, -60}, {200, 64});
    NewMark(claim, "New", {90, 26});
    tp::Picture(card, "BtnReward_Disabled", {0.4f, 0.4f, 0.4f, 1}, {200, 64}, {40, -60});
    tp::AddButton(tp::Picture(card, "BtnHide", {0.3f, 0.3f, 0.4f, 1}, {48, 48}, {196, 76}));
    root.AddComponent<UICom_WorldMap_AccumReward>();
}

// Initialising this constant registers the template, so no explicit call is needed.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_WorldMap_AccumReward::kTemplatePath, Template);

}  // namespace

// Accepts the same types that Credit can pay; a type added to one has to be added to the other.
bool UICom_WorldMap_AccumReward::IsCreditable(EItemType type) {
    return type == EItemType::Soul || type == EItemType::Gold || GameData::IsTakeRewardType(type);
}

// Adds the amount to the local account. False means that nothing was added, because the type is
// neither soul, gold nor one TakeReward handles.
bool UICom_WorldMap_AccumReward::Credit(EItemType type, int64_t amount) {
    GameData& game = GameData::Instance();
    // Gold and banked soul are not items of the general reward routine.
    if (type == EItemType::Soul) {
        // The sum stops at the limit of the number type instead of wrapping round to a negative
        // balance.
        game.SetSoul(engine::num::SaturatingAdd(game.GetSoul(), amount));
        return true;
    }
    if (type == EItemType::Gold) {
        game.SetGold(engine::num::SaturatingAdd(game.GetGold(), amount));
        return true;
    }
    if (!GameData::IsTakeRewardType(type)) return false;
    game.TakeReward(type, amount);
    return true;
}

// Gives the share of the way from the previous row's condition to this one's. From 100 to 300, a
// total of 150 gives 50 / 200 = 0.25; a total below 100 would be negative and is clamped to 0.
float UICom_WorldMap_AccumReward::Progress(int64_t accum, int64_t previous, int64_t condition) {
    // Two rows with one condition leave no span: the bar is full once it is reached.
    if (condition <= previous) return accum >= condition ? 1.0f : 0.0f;
    const double part = static_cast<double>(accum - previous) / static_cast<double>(condition - previous);
    return static_cast<float>(std::clamp(part, 0.0, 1.0));
}

void UICom_WorldMap_AccumReward::Awake() {
    SceneObject* root = gameObject();
    _gameData = &GameData::Instance();
    _gbjHide = root->Find("Hide");
    _rtHide = engine::RectTransform::Of(_gbjHide.Get());
    _gbjShow = root->Find("Show");
    _rtShow = engine::RectTransform::Of(_gbjShow.Get());
    _textName = tp::FindComponent<engine::Text>(root, "Show/Name");
    _imgIcon = tp::FindComponent<engine::Image>(root, "Show/Icon");
    _textNum = tp::FindComponent<engine::Text>(root, "Show/Num");
    _sliderProgress = tp::FindComponent<engine::Slider>(root, "Show/Progress");
    _textProgress = tp::FindComponent<engine::Text>(root, "Show/ProgressText");
    _gbjBtnReward = root->Find("Show/BtnReward");
    _gbjBtnReward_Disabled = root->Find("Show/BtnReward_Disabled");
    // Both lists grow together, so an index means the same mark in each, as PlayNewIconAnim
    // expects.
    for (const char* path : {"Hide/New", "Show/BtnReward/New"})
        if (SceneObject* mark = root->Find(path)) {
            _gbjNews.emplace_back(mark);
            _rtNews.emplace_back(engine::RectTransform::Of(mark));
        }
    // The resting places are read before any slide has moved the parts; the slides start from and
    // end at these values.
    if (auto* rt = _rtHide.Get()) _posHide = rt->anchoredPosition();
    if (auto* rt = _rtShow.Get()) _posShow = rt->anchoredPosition();
    // A tap on the closed tab opens the card, hence OnBtnShow on the object called Hide.
    tp::BindClick(_gbjHide.Get(), [this] { OnBtnShow(); });
    tp::BindClick(root->Find("Show/BtnHide"), [this] { OnBtnHide(); });
    tp::BindClick(_gbjBtnReward.Get(), [this] { OnBtnReward(); });
}

void UICom_WorldMap_AccumReward::OnEnable() {
    // Remembering the total first keeps the next Update from refreshing a second time for the same
    // value.
    _stageAccum = _gameData->GetStageAccum();
    Refresh();
    // With no row left, Refresh has hidden both parts, and the lines below would bring the tab
    // back.
    if (!_tableInfo) return;
    if (auto* o = _gbjHide.Get()) o->SetActive(true);
    if (auto* o = _gbjShow.Get()) o->SetActive(false);
    // A slide may have been cut off when the map closed, so the tab is put back at its resting
    // place. The card needs no such reset, as OnBtnShow places it itself.
    if (auto* rt = _rtHide.Get()) {
        tween::Kill(rt->gameObject());
        rt->SetAnchoredPosition(_posHide);
    }
}

// Watches the stage total alone. A claim changes the reward ID and not the total, so the claim's
// answer calls Refresh itself.
void UICom_WorldMap_AccumReward::Update() {
    const int64_t accum = _gameData->GetStageAccum();
    if (accum == _stageAccum) return;
    _stageAccum = accum;
    Refresh();
}

void UICom_WorldMap_AccumReward::Refresh() {
    _tableInfo = _115_worldmap_stage_reward::GetItem(_gameData->pNextAccumStageRewardID());
    // No row for the next ID means there is nothing more to earn, and the whole widget disappears.
    if (!_tableInfo) {
        if (auto* o = _gbjHide.Get()) o->SetActive(false);
        if (auto* o = _gbjShow.Get()) o->SetActive(false);
        return;
    }
    const auto& row = *_tableInfo;
    if (auto* t = _textName.Get()) t->SetText(TableManager::GetString(row._name));
    SetIcon(row._reward_type);
    if (auto* t = _textNum.Get()) t->SetText("X" + BigIntegerUtils::ConvertToUserAssetString(row._value[0]));

    const int64_t accum = _gameData->GetStageAccum();
    const int64_t condition = row._condition_stage;
    // The bar starts at the condition of the row before; the first row has none and starts at 0.
    // The text shows the full total against the condition, so 150 / 300 may stand beside a bar
    // filled to a quarter.
    const auto* before = _115_worldmap_stage_reward::GetItem(row._key - 1);
    const int64_t previous = before ? before->_condition_stage : 0;
    if (auto* s = _sliderProgress.Get()) s->SetValueWithoutNotify(Progress(accum, previous, condition));
    if (auto* t = _textProgress.Get()) t->SetText(TableManager::GetString(kTextProgress, accum, condition));

    // Reaching the condition exactly is enough. The same result drives both buttons and the marks,
    // so they cannot disagree.
    const bool reached = accum >= condition;
    if (auto* o = _gbjBtnReward.Get()) o->SetActive(reached);
    if (auto* o = _gbjBtnReward_Disabled.Get()) o->SetActive(!reached);
    for (auto& mark : _gbjNews)
        if (auto* o = mark.Get()) o->SetActive(reached);
}

void UICom_WorldMap_AccumReward::SetIcon(EItemType type) {
    auto* icon = _imgIcon.Get();
    if (!icon) return;
    ResourceManager* resources = ResourceManager::Instance();
    if (Between(type, EItemType::Weapon_Nor_1, EItemType::Weapon_Nor_10)) {
        // Carries the distance from the first weapon type over to the weapon keys: Weapon_Nor_3 is
        // 2 past the first and becomes Normal_01 + 2. This needs both enums to run in the same
        // order without gaps.
        const auto key = static_cast<EWeaponKey>(
            static_cast<int32_t>(EWeaponKey::Normal_01) +
            (static_cast<int32_t>(type) - static_cast<int32_t>(EItemType::Weapon_Nor_1)));
        icon->SetSprite(resources ? resources->GetSprite_Weapon(TableEnumData::GetWeaponKey(key)) : nullptr);
        // The native size comes from the sprite, so it has to follow the assignment.
        icon->SetNativeSize();
        return;
    }
    icon->SetSprite(resources ? resources->GetSprite_ItemType(type) : nullptr);
    icon->SetNativeSize();
    // Zero marks a type in neither group below, for which no scale is set.
    float scale = 0;
    if (Between(type, EItemType::Obsidian, EItemType::WeaponStone_2) ||
        Between(type, EItemType::Ego_Piece, EItemType::HonorPoint) ||
        Between(type, EItemType::Relic_shard1, EItemType::Relic_shard6))
        scale = 2;
    else if (type == EItemType::Weapon_Nor_10_Shine ||
             Between(type, EItemType::Random_ego_ticket, EItemType::Add_AutoGoldUpTime_Ticket) ||
             type == EItemType::Weapon_Nor_10_God || type == EItemType::Random_new_weapon_ticket ||
             type == EItemType::Random_6ego_weapon_ticket)
        scale = 1;
    if (scale > 0) icon->gameObject()->SetLocalScale({scale, scale, scale});
}

// Swaps the tab for the card and slides the card out from the tab's x to its own, keeping its own
// y. With the template's places that is from -185 to 0.
void UICom_WorldMap_AccumReward::OnBtnShow() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    if (auto* o = _gbjHide.Get()) o->SetActive(false);
    if (auto* o = _gbjShow.Get()) o->SetActive(true);
    if (auto* rt = _rtHide.Get()) tween::Kill(rt->gameObject());
    if (auto* rt = _rtShow.Get()) {
        // A slide still running from an earlier tap would pull the card against the new one.
        tween::Kill(rt->gameObject());
        rt->SetAnchoredPosition({_posHide.x, _posShow.y});
        tween::AnchorPosX(rt, _posShow.x, kSlideSeconds).SetEase(tween::Ease::OutQuart).SetUpdate(true);
    }
}

// The mirror of OnBtnShow: the tab returns and slides from the card's x back to its own, from 0 to
// -185.
void UICom_WorldMap_AccumReward::OnBtnHide() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    if (auto* o = _gbjHide.Get()) o->SetActive(true);
    if (auto* o = _gbjShow.Get()) o->SetActive(false);
    if (auto* rt = _rtShow.Get()) tween::Kill(rt->gameObject());
    if (auto* rt = _rtHide.Get()) {
        tween::Kill(rt->gameObject());
        rt->SetAnchoredPosition({_posShow.x, _posHide.y});
        tween::AnchorPosX(rt, _posHide.x, kSlideSeconds).SetEase(tween::Ease::OutQuart).SetUpdate(true);
    }
}

void UICom_WorldMap_AccumReward::PlayNewIconAnim() {
    const size_t count = std::min(_gbjNews.size(), _rtNews.size());
    for (size_t i = 0; i < count; ++i) {
        SceneObject* mark = _gbjNews[i].Get();
        // activeSelf looks at the mark's own switch, which Refresh sets, and not at its parents,
        // so the mark on a closed card is pulsed too.
        if (!mark || !mark->activeSelf() || !_rtNews[i]) continue;
        // The old pulse is stopped and the scale reset first, because the yoyo returns to the size
        // it started from.
        tween::Kill(mark);
        mark->SetLocalScale({1, 1, 1});
        tween::Scale(mark, kPulseScale, kPulseSeconds)
            .SetEase(tween::Ease::OutQuad)
            .SetUpdate(true)
            .SetLoops(2, tween::LoopType::Yoyo);
    }
}

// Claims the next reward if its condition is met and no claim is under way. The row is looked up
// afresh here instead of using the one Refresh stored.
void UICom_WorldMap_AccumReward::OnBtnReward() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::QuestReward);
    const auto* row = _115_worldmap_stage_reward::GetItem(_gameData->pNextAccumStageRewardID());
    if (_isClaiming || !row || _gameData->GetStageAccum() < row->_condition_stage) return;
    // A row of a type the device cannot credit is claimed all the same (the server pays
    // it, the next login shows it), so the ladder goes on past it.
    WebClient* web = WebClient::Instance();
    if (!web) return;
    // Set before the call, so that the answer is sure to clear it, and a second tap meanwhile does
    // nothing.
    _isClaiming = true;
    web->TakeAccumStageReward([self = engine::Ref<UICom_WorldMap_AccumReward>(this)](bool ok) {
        // Credited even when the map closed while the claim was out: the server has paid.
        if (ok) CreditClaimed();
        if (auto* widget = self.Get()) {
            // Cleared after a failure as well, so the player can try again. Refresh comes after
            // the credit and therefore reads the ID already moved on.
            widget->_isClaiming = false;
            widget->Refresh();
        }
    });
}

// Works without the widget, which may be gone by now, and so takes GameData from its instance.
void UICom_WorldMap_AccumReward::CreditClaimed() {
    GameData& game = GameData::Instance();
    // Looked up again: the tables may have been read anew while the claim was out.
    const auto* row = _115_worldmap_stage_reward::GetItem(game.pNextAccumStageRewardID());
    // Credit does its work inside this condition: a creditable reward is added here, and the log
    // is written when it was refused.
    if (row && !Credit(row->_reward_type, row->_value[0]))
        engine::log::Error("_115_worldmap_stage_reward " + std::to_string(row->_key) + ": reward type " +
                           std::to_string(static_cast<int32_t>(row->_reward_type)) +
                           " is not credited on the device; the server has paid it");
    // Moves on even if the row was missing or not credited, because the server has accepted the
    // claim; ID 4 becomes 5 either way.
    game.pNextAccumStageRewardID(game.pNextAccumStageRewardID() + 1);
    if (UIManager* ui = UIManager::Instance())
        if (auto* popup = dynamic_cast<UIPanel_ItemTaken*>(ui->ShowPanel(EUIPanelType::ItemTaken))) {
            popup->Init(TableManager::GetString(kTextItemTakenTitle), "");
            if (row) popup->AddItem(row->_reward_type, row->_value[0]);
        }
}
