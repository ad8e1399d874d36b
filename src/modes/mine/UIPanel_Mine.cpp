#include "modes/mine/UIPanel_Mine.h"

#include <algorithm>

#include "battle/MonsterManager.h"
#include "battle/SortingLayers.h"
#include "battle/Status.h"
#include "core/BigIntegerUtils.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "core/TimeScaler.h"
#include "core/TimeUtils.h"
#include "engine/base/Format.h"
#include "engine/base/Num.h"
#include "engine/frame/Time.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/mine/MineData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/Table_Enums.h"
#include "tables/_101_global_value.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/EquipInfo.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UICom_WeaponSlot.h"

namespace tp = template_parts;
using engine::SceneObject;
using engine::Vec2;

namespace {

constexpr Vec2 kItemSize{340, 64};
constexpr float kItemGap = 68;

std::string Convert(int64_t v, bool plus = false) {
    return BigIntegerUtils::ConvertToUserAssetString(v, plus);
}

template <class... T>
std::string Fmt(std::string_view format, const T&... args) {
    auto text = engine::text::Format(format, args...);
    return text ? *text : std::string();
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text && text->text() != value) text->SetText(value);
}

void ClickSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

engine::Color Byte(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            1};
}

void Lobby(SceneObject& root) {
    tp::SetButtonText(tp::TextButton(&root, "BtnClose", {250, 560}, {120, 70}), "X");
    root.AddComponent<UIPanel_Mine>();
}

void Hud(SceneObject& root) {
    tp::Label(&root, "TextPlayingTime", {400, 40}, {0, 560}, 30);
    tp::Label(&root, "TextDamageCur", {400, 34}, {0, 520}, 26);
    tp::Label(&root, "TextDamageBest", {400, 34}, {0, 486}, 24);
    tp::Label(&root, "TextTeamAttPower", {400, 30}, {0, 452}, 22);
    UICom_HUD_HP::AddTo(&root, "HudHp", {0, 400})->SetActive(true);
    SceneObject* menus = tp::Rect(&root, "Menus", {0, 0})->gameObject();
    tp::SetButtonText(tp::TextButton(menus, "BtnOption", {-250, 560}, {90, 60}), "=");
    tp::SetButtonText(tp::TextButton(menus, "BtnExit", {250, 560}, {90, 60}), "X");
    SceneObject* rank = tp::Rect(&root, "WeaponRank", {kItemSize.x, kItemGap * 6}, {-170, 60})->gameObject();
    tp::Rect(rank, "Slots", {kItemSize.x, kItemGap * 6});
    rank->AddComponent<UICom_Mine_HUD_WeaponRank>();
    root.AddComponent<UIPanel_Mine_HUD>();
}

void Result(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {10, 10})->rectTransform());
    SceneObject* body = tp::Picture(&root, "Container", {0.12f, 0.12f, 0.16f, 1}, {560, 620})->gameObject();
    const char* lines[] = {"TextDamageBest",   "TextDamageCur", "TextDamageCur_2",
                           "TextDamageOneDay", "TextReward",    "TextRewardBonus"};
    float y = 220;
    for (const char* line : lines) {
        tp::Label(body, line, {480, 40}, {0, y}, 26);
        y -= 60;
    }
    tp::SetButtonText(tp::TextButton(body, "BtnClose", {0, -250}, {200, 70}), "OK");
    tp::SetButtonText(tp::TextButton(body, "BtnHelp", {230, 260}, {60, 60}), "?");
    root.AddComponent<UIPanel_Mine_Result>();
}

const bool kRegistered =
    (engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Mine), Lobby),
     engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Mine_HUD), Hud),
     engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Mine_Result), Result),
     true);

}  // namespace

// --- lobby stand-in

void UIPanel_Mine::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Mine;
    tp::BindClick(gameObject()->Find("BtnClose"), [this] { Close(); });
}

bool UIPanel_Mine::HideByBackButton() {
    Close();
    return true;
}

// --- ranking item

const std::array<engine::Color, 5> UICom_Mine_HUD_WeaponRank_Item::_indexColors = {
    Byte(238, 246, 97), Byte(255, 102, 97), Byte(93, 221, 255), Byte(143, 255, 166), Byte(175, 97, 223)};
const std::array<engine::Color, 4> UICom_Mine_HUD_WeaponRank_Item::_rankColors = {
    Byte(244, 199, 18), Byte(70, 199, 236), Byte(207, 155, 155), Byte(136, 136, 136)};

SceneObject* UICom_Mine_HUD_WeaponRank_Item::AddTo(SceneObject* parent, const std::string& name) {
    SceneObject* root = AddLayout(parent, name);
    root->AddComponent<UICom_Mine_HUD_WeaponRank_Item>();
    return root;
}

SceneObject* UICom_Mine_HUD_WeaponRank_Item::AddLayout(SceneObject* parent, const std::string& name) {
    SceneObject* root = tp::Picture(parent, name, {0, 0, 0, 0.5f}, kItemSize)->gameObject();
    SceneObject* icon = engine::resources::Instantiate(UICom_WeaponSlot::kTemplatePath, root);
    icon->SetName("Slot");
    engine::RectTransform::Ensure(icon)->SetAnchoredPosition({-140, 0});
    icon->SetLocalScale({0.4f, 0.4f, 1});
    tp::Label(root, "Rank", {50, 30}, {-150, 18}, 20);
    tp::Label(root, "Name", {230, 26}, {20, 20}, 18, engine::TextAnchor::MiddleLeft);
    tp::Label(root, "AttPower", {230, 22}, {20, 0}, 16, engine::TextAnchor::MiddleLeft);
    tp::Label(root, "Damage", {160, 22}, {-20, -20}, 16, engine::TextAnchor::MiddleLeft);
    tp::Label(root, "Percent", {70, 22}, {130, -20}, 16);
    tp::FillBar(tp::Rect(root, "Progress", {300, 6}, {10, -30})->gameObject(), {1, 0.8f, 0.2f, 1});
    tp::Picture(root, "Index", {1, 1, 1, 1}, {20, 20}, {-110, 20})->SetRaycastTarget(false);
    return root;
}

void UICom_Mine_HUD_WeaponRank_Item::Awake() {
    SceneObject* root = gameObject();
    _textRank = tp::FindComponent<engine::Text>(root, "Rank");
    _textName = tp::FindComponent<engine::Text>(root, "Name");
    _textAttPower = tp::FindComponent<engine::Text>(root, "AttPower");
    _textDamge = tp::FindComponent<engine::Text>(root, "Damage");
    _textDamgePercent = tp::FindComponent<engine::Text>(root, "Percent");
    _sliderDamageProgress = tp::FindComponent<engine::Slider>(root, "Progress");
    _gbjIndex = root->Find("Index");
    _slot = tp::FindComponent<UICom_WeaponSlot>(root, "Slot");
}

void UICom_Mine_HUD_WeaponRank_Item::Init(const std::shared_ptr<WeaponInfo>& weapon) {
    _weapon = weapon;
    if (!weapon) return;
    if (UICom_WeaponSlot* slot = _slot.Get()) slot->Init(weapon, false);
    SetText(_textRank, "");
    InitName();
    InitStatus();
    if (SceneObject* index = _gbjIndex.Get()) {
        index->SetActive(weapon->pIsEquip());
        const auto job = static_cast<int32_t>(weapon->GetJobType());
        if (auto* image = index->GetComponent<engine::Image>(); image && job >= 1 && job <= 5)
            image->SetColor(_indexColors[static_cast<size_t>(job - 1)]);
    }
    SetText(_textDamge, "");
    SetText(_textDamgePercent, "");
    if (_sliderDamageProgress) _sliderDamageProgress->SetValue(0);
    engine::routine::Stop(_countUp);
    _damage_2 = _damage_Total = 0;
    _damage_percent_1 = _damage_percent_2 = 0;
}

void UICom_Mine_HUD_WeaponRank_Item::InitName() {
    if (!_weapon) return;
    std::string name = _weapon->GetName();
    if (_weapon->GetWeaponType() != Table_Enums::EWeaponType::Normal)
        if (const auto* ego = dynamic_cast<const WeaponInfo_Ego*>(_weapon.get())) {
            const int32_t r = ego->GetReinforce();
            if (r == 20)
                name += " <color=#f5c813>[MM]</color>";
            else if (r > 10 && r < 20)
                name += " <color=#f5c813>[M+" + std::to_string(r - 10) + "]</color>";
            else if (r == 10)
                name += " [M]";
            else if (r > 0 && r < 10)
                name += " [+" + std::to_string(r) + "]";
        }
    SetText(_textName, name);
}

void UICom_Mine_HUD_WeaponRank_Item::InitStatus() {
    if (!_weapon) return;
    const int32_t index = _weapon->pEquipIndex();
    const auto& equips = GameData::Instance().pWeaponData().pEquips();
    const Status& s = index >= 0 && index < static_cast<int32_t>(equips.size())
                          ? equips[static_cast<size_t>(index)].pStatus()
                          : _weapon->pStatus();
    const double power = static_cast<double>(s.pAtt_Cal()) * _101_global_value::Value2(101030) +
                         static_cast<double>(s.pDef_Cal()) * _101_global_value::Value2(101031) +
                         static_cast<double>(s.pHpMax_Cal()) * _101_global_value::Value2(101032);
    SetText(_textAttPower,
            TableManager::GetString(kTextAttPower) + " " + Convert(engine::num::TruncToInt64(power)));
}

void UICom_Mine_HUD_WeaponRank_Item::SetRank(int32_t rank) {
    if (!_textRank) return;
    SetText(_textRank, std::to_string(rank + 1) + TableManager::GetString(kTextRankSuffix));
    _textRank->SetColor(_rankColors[static_cast<size_t>(std::clamp(rank, 0, 3))]);
}

void UICom_Mine_HUD_WeaponRank_Item::SetDamage(int64_t damage, int64_t damage_total) {
    _damage = damage;
    _damage_Total = damage_total;
    _damage_percent_1 =
        damage_total == 0 ? 0.0 : static_cast<double>(damage) / static_cast<double>(damage_total);
    engine::routine::Stop(_countUp);
    _countUp = engine::StartRoutine(this, CoUpdate(), {.name = "UICom_Mine_HUD_WeaponRank_Item.CoUpdate"});
}

void UICom_Mine_HUD_WeaponRank_Item::Draw() {
    SetText(_textDamge, TableManager::GetString(kTextDamage) + " " + Convert(_damage_2));
    SetText(_textDamgePercent, Fmt("{0:F1}%", _damage_percent_2 * 100.0));
    if (_sliderDamageProgress) _sliderDamageProgress->SetValue(static_cast<float>(_damage_percent_2));
}

engine::Routine UICom_Mine_HUD_WeaponRank_Item::CoUpdate() {
    if (_damage == _damage_2) co_return;
    const int64_t from = _damage_2, gap = _damage - from;
    const double shareFrom = _damage_percent_2, shareGap = _damage_percent_1 - shareFrom;
    double t = 0;
    while (t < kCountUpSeconds) {
        const double p = 2.0 * t;
        _damage_2 = from + engine::num::TruncToInt64(p * static_cast<double>(gap));
        _damage_percent_2 = shareFrom + shareGap * p;
        Draw();
        co_await engine::NextFrame();
        t += engine::Time::unscaledDeltaTime();
    }
    _damage_2 = _damage;
    _damage_percent_2 = _damage_percent_1;
    Draw();
}

// --- ranking

void UICom_Mine_HUD_WeaponRank::Awake() {
    _rtSlots = tp::FindComponent<engine::RectTransform>(gameObject(), "Slots");
    InitSlots();
}

void UICom_Mine_HUD_WeaponRank::InitSlots() {
    SceneObject* parent = _rtSlots ? _rtSlots->gameObject() : gameObject();
    for (size_t i = 0; i < WeaponData::kEquipCount; ++i) {
        SceneObject* item = UICom_Mine_HUD_WeaponRank_Item::AddTo(parent, "Item_" + std::to_string(i));
        _slots.emplace_back(item->GetComponent<UICom_Mine_HUD_WeaponRank_Item>());
    }
}

void UICom_Mine_HUD_WeaponRank::Refresh() {
    for (const auto& slot : _slots)
        if (auto* item = slot.Get()) item->pGbj()->SetActive(false);
    size_t next = 0;
    const auto& equips = GameData::Instance().pWeaponData().pEquips();
    for (const EquipInfo& equip : equips) {
        if (!equip.pWeapon() || next >= _slots.size()) continue;
        UICom_Mine_HUD_WeaponRank_Item* item = _slots[next++].Get();
        if (!item) continue;
        item->pGbj()->SetActive(true);
        // Shown in equip-slot order, top to bottom.
        if (auto* rt = engine::RectTransform::Ensure(item->pGbj()))
            rt->SetAnchoredPosition({0, kItemGap * 2.5f - kItemGap * static_cast<float>(next - 1)});
        item->Init(equip.pWeapon());
    }
    _playDamage = 0;
}

void UICom_Mine_HUD_WeaponRank::Update() {
    const MineData& mine = GameData::Instance().pMineData();
    if (mine.pPlayDamage() == _playDamage) return;
    _playDamage = mine.pPlayDamage();
    for (const auto& slot : _slots) {
        UICom_Mine_HUD_WeaponRank_Item* item = slot.Get();
        if (!item || !item->pGbj()->activeSelf()) continue;
        const int32_t index = item->pWeapon() ? item->pWeapon()->pEquipIndex() : 0;
        item->SetDamage(mine.GetWeaponDamage(index), _playDamage);
    }
    // Active items first, the larger damage first; ties keep no promised order.
    std::stable_sort(_slots.begin(), _slots.end(), [](const auto& a, const auto& b) {
        const auto* x = a.Get();
        const auto* y = b.Get();
        const bool xOn = x && x->pGbj()->activeSelf(), yOn = y && y->pGbj()->activeSelf();
        if (xOn != yOn) return xOn;
        return xOn && x->pDamage() > y->pDamage();
    });
    for (size_t i = 0; i < _slots.size(); ++i)
        if (auto* item = _slots[i].Get(); item && item->pGbj()->activeSelf())
            item->SetRank(static_cast<int32_t>(i));
}

// --- HUD

void UIPanel_Mine_HUD::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Mine_HUD;
    _isFade = false;
    _gameData = &GameData::Instance();
    _mineData = &_gameData->pMineData();
    SceneObject* root = gameObject();
    _textPlayingTime = tp::FindComponent<engine::Text>(root, "TextPlayingTime");
    _textDamageCur = tp::FindComponent<engine::Text>(root, "TextDamageCur");
    _textDamageBest = tp::FindComponent<engine::Text>(root, "TextDamageBest");
    _textTeamAttPower = tp::FindComponent<engine::Text>(root, "TextTeamAttPower");
    _hudHp = tp::FindComponent<UICom_Mine_HUD_HP>(root, "HudHp");
    _weaponRank = tp::FindComponent<UICom_Mine_HUD_WeaponRank>(root, "WeaponRank");
    _gbjMenus = root->Find("Menus");
    tp::BindClick(root->Find("Menus/BtnOption"), [this] { OnBtnOption(); });
    tp::BindClick(root->Find("Menus/BtnExit"), [this] { OnBtnExit(); });
}

bool UIPanel_Mine_HUD::Show() {
    if (!UIPanel_Base::Show()) return false;
    _remainTime = -1;
    _damageCur = -1;
    _damageBest = -1;
    SetText(_textTeamAttPower,
            TableManager::GetString(kTextTeamAttPower) + "   " + Convert(WeaponManager::GetTeamAttPower()));
    if (UICom_Mine_HUD_HP* hp = _hudHp.Get()) hp->Init();
    Refresh();
    if (UICom_Mine_HUD_WeaponRank* rank = _weaponRank.Get()) rank->Refresh();
    if (SceneObject* menus = _gbjMenus.Get()) menus->SetActive(true);
    return true;
}

void UIPanel_Mine_HUD::Update() {
    Refresh();
}

void UIPanel_Mine_HUD::Refresh() {
    const int32_t r = engine::num::TruncToInt32(_mineData->pPlayTime_Max() - _mineData->pPlayTime_Cur());
    if (r != _remainTime) {
        _remainTime = r;
        _sb = TableManager::GetString(kTextRemainTime) + "  " + TimeUtils::GetRemainTimeString_9(r);
        SetText(_textPlayingTime, _sb);
    }
    if (_mineData->pPlayDamage() != _damageCur) {
        _damageCur = _mineData->pPlayDamage();
        _sb = TableManager::GetString(kTextDamageCur) + " " + Convert(_damageCur);
        SetText(_textDamageCur, _sb);
    }
    if (_mineData->pBestDamage() != _damageBest) {
        _damageBest = _mineData->pBestDamage();
        SetText(_textDamageBest, TableManager::GetString(kTextDamageBest, Convert(_damageBest)));
    }
}

void UIPanel_Mine_HUD::OnBtnOption() {
    ClickSound();
    if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::Option);
}

void UIPanel_Mine_HUD::OnBtnExit() {
    ClickSound();
    if (TimeScaler* scaler = TimeScaler::Instance()) scaler->Pause(TimeScaler::EPauseOwnerType::MineExit);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    engine::Ref<UIPanel_Mine_HUD> self = this;
    ui->ShowMessageBox(TableManager::GetString(kTextExit), EMessageBoxType::ConfirmCancel,
                       [self](bool confirmed) {
                           if (TimeScaler* scaler = TimeScaler::Instance())
                               scaler->Resume(TimeScaler::EPauseOwnerType::MineExit);
                           if (!confirmed) return;
                           ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnMineExit());
                           if (UIPanel_Mine_HUD* hud = self.Get())
                               if (SceneObject* menus = hud->_gbjMenus.Get()) menus->SetActive(false);
                       });
}

// --- result

void UIPanel_Mine_Result::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Mine_Result;
    _isFade = false;
    _mineData = &GameData::Instance().pMineData();
    SceneObject* root = gameObject();
    _rtContainer = tp::FindComponent<engine::RectTransform>(root, "Container");
    _textDamageBest = tp::FindComponent<engine::Text>(root, "Container/TextDamageBest");
    _textDamageCur = tp::FindComponent<engine::Text>(root, "Container/TextDamageCur");
    _textDamageCur_2 = tp::FindComponent<engine::Text>(root, "Container/TextDamageCur_2");
    _textDamageOneDay = tp::FindComponent<engine::Text>(root, "Container/TextDamageOneDay");
    _textReward = tp::FindComponent<engine::Text>(root, "Container/TextReward");
    _textRewardBonus = tp::FindComponent<engine::Text>(root, "Container/TextRewardBonus");
    _btnClose = tp::FindComponent<engine::Selectable>(root, "Container/BtnClose");
    tp::BindClick(root->Find("Container/BtnClose"), [this] { OnBtnClose(true); });
    tp::BindClick(root->Find("Container/BtnHelp"), [this] { OnBtnHelp(); });
}

void UIPanel_Mine_Result::Init(int64_t beforeBestDamage, int64_t rewardObsidian, int64_t rewardObsidianBonus,
                               bool isAutoHide) {
    _isAutoHide = isAutoHide;
    if (engine::RectTransform* body = _rtContainer.Get()) {
        body->gameObject()->SetLocalScale({0, 0, 1});
        engine::tween::Scale(body->gameObject(), 1.0f, 0.5f)
            .SetEase(engine::tween::Ease::OutBack)
            .SetUpdate(true);
    }
    SetText(_textDamageBest, Convert(beforeBestDamage));
    const int64_t damage = _mineData->pPlayDamage();
    SetText(_textDamageCur, Convert(damage));
    const int64_t d = engine::num::SaturatingSub(damage, beforeBestDamage);
    SetText(_textDamageCur_2,
            d <= 0 ? std::string("(-)") : Fmt("<color=#00FF2AFF>({0})</color>", Convert(d, true)));
    SetText(_textDamageOneDay, Convert(_mineData->pDayDamage()));
    SetText(_textRewardBonus,
            rewardObsidianBonus <= 0 ? std::string() : Fmt("[{0}]", Convert(rewardObsidianBonus, true)));
    SetText(_textReward, Convert(rewardObsidian));
    if (engine::Selectable* close = _btnClose.Get()) close->SetInteractable(true);
}

void UIPanel_Mine_Result::OnBtnClose(bool isSound) {
    if (engine::Selectable* close = _btnClose.Get()) {
        if (!close->interactable()) return;
        close->SetInteractable(false);
    }
    if (isSound) ClickSound();
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnCloseMineResult());
    if (_isAutoHide) Hide(false);
}

bool UIPanel_Mine_Result::HideByBackButton() {
    OnBtnClose(false);
    return true;
}

void UIPanel_Mine_Result::OnBtnHelp() {
    // The reward table's popup comes with the mine's ranking screens.
    ClickSound();
}

// --- sorting

void SortingLayerController_Mine::Awake() {
    if (engine::Renderer* mine = _mine.Get()) {
        mine->SetSortingLayerID(SortingLayers::_mine);
        mine->SetSortingOrder(0);
    }
    if (engine::Renderer* cover = _cover.Get()) {
        cover->SetSortingLayerID(SortingLayers::_mine);
        cover->SetSortingOrder(1);
    }
}
