/*
 * Builds the panel's template in code and then keeps its texts current. The object names link the
 * two halves: Awake finds rows, labels and buttons by the same paths that the builder gave them.
 * Show refreshes once and Update repeats it each frame, so no change event is needed. Refresh
 * hands each row its amount and each rate line its percent, and both compare with the last written
 * value before they touch a text. A row index means the same currency in the template, in
 * kItemKeys and in ItemAmount.
 */
#include "ui/UIPanel_Assets.h"

#include <string>

#include "core/GlobalColors.h"
#include "core/SoundManager.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/EUIPanelType.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/model/WeaponManager.h"

using engine::SceneObject;
using engine::Vec2;

namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

// The first three strings take one number, the percent; the reduction string takes two, the
// current percent and the highest.
constexpr int32_t kTextGoldGetRate = 99102918;
constexpr int32_t kTextSoulGetRate = 99102917;
constexpr int32_t kTextSoulBonusRate = 99102934;
constexpr int32_t kTextGoldLvUpReduceRate = 99102935;
// `_value2` is the highest gold level-up cost reduction.
constexpr int32_t kGoldLvUpReduceMaxKey = 101432;
constexpr float kAmountFlashSeconds = 2.0f;

constexpr float kRowTop = 430;
// Rows are 52 high, so a step of 58 leaves 6 between them; row 12 lands at 430 - 58 * 12 = -266.
constexpr float kRowStep = 58;
constexpr float kRateTop = -330;
constexpr float kRateStep = 40;

// Must spell the names that BuildItem and Template use: row 3 is Container/Items/Item_3.
std::string ItemPath(size_t row) {
    return "Container/Items/Item_" + std::to_string(row);
}

// ---- template

void BuildItem(SceneObject* items, size_t row) {
    auto* item = tp::Picture(items, "Item_" + std::to_string(row), {0.2f, 0.2f, 0.26f, 1}, {600, 52},
                             {0, kRowTop - kRowStep * static_cast<float>(row)})
                     ->gameObject();
    tp::Label(item, "Title", {300, 46}, {-130, 0}, 26, engine::TextAnchor::MiddleLeft);
    // Clear of the help button at the row's end.
    tp::Label(item, "Amount", {240, 46}, {124, 0}, 26, engine::TextAnchor::MiddleRight)
        ->SetColor(GlobalColors::_default_asset_amount);
    tp::SetButtonText(tp::TextButton(item, "BtnHelp", {276, 0}, {44, 44}), "?");
    // Added after the children, whose names its Awake looks up.
    item->AddComponent<UIPanel_Assets_Item>();
}

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {660, 1120})->gameObject();
    auto* items = tp::Rect(box, "Items", {600, 760})->gameObject();
    // The same constant sizes _items and kItemKeys, so a new currency needs a key and an
    // ItemAmount case as well.
    for (size_t row = 0; row < UIPanel_Assets::kItemCount; ++row) BuildItem(items, row);
    const char* rates[] = {"TextGoldGetRate", "TextSoulGetRate", "TextSoulBonusRate",
                           "TextGoldLvUpReduceRate"};
    for (size_t i = 0; i < std::size(rates); ++i)
        tp::Label(box, rates[i], {600, 36}, {0, kRateTop - kRateStep * static_cast<float>(i)}, 24,
                  engine::TextAnchor::MiddleLeft);
    tp::SetButtonText(tp::TextButton(box, "BtnClose", {0, -510}, {220, 70}), "X");
    root.AddComponent<UIPanel_Assets>();
}

// Before the panel manager fills the remaining paths with placeholders.
const bool kRegistered = (UIPanel_Assets::RegisterTemplate(), true);

// Rates as whole percents, rounded in single precision as the rate lines show them.
int32_t Percent(float rate) {
    // A rate of 0.256 becomes 25.6 and shows as 26.
    return engine::num::RoundToInt32(rate * 100.0f);
}

}  // namespace

// ---- row

void UIPanel_Assets_Item::Awake() {
    SceneObject* root = gameObject();
    _text_title = tp::FindComponent<engine::Text>(root, "Title");
    _text_amount = tp::FindComponent<engine::Text>(root, "Amount");
    tp::BindClick(root->Find("BtnHelp"), [this] { OnBtnHelp(); });
}

// The pointer is kept, not a copy of the row, and OnBtnHelp reads it on a later click, so the
// table row must outlive this component.
void UIPanel_Assets_Item::Init(const _119_item::Values* row) {
    _item = row;
    if (auto* title = _text_title.Get()) title->SetText(row ? TableManager::GetString(row->_name) : "");
}

void UIPanel_Assets_Item::SetAmount(int64_t amount) {
    // _prev_amount starts at -1, so the first refresh writes even an amount of 0.
    if (amount == _prev_amount) return;
    _prev_amount = amount;
    engine::Text* text = _text_amount.Get();
    if (!text) return;
    // 1234567 is written with group separators, as 1,234,567; should formatting fail, the plain
    // digits are used.
    auto shown = engine::text::Format("{0:N0}", amount);
    text->SetText(shown ? *shown : std::to_string(amount));
    // An earlier flash is stopped first, or two tweens would drive the colour at once when the
    // amount changes again within two seconds.
    tween::Kill(static_cast<engine::Graphic*>(text));
    text->SetColor(engine::Color::white());
    tween::ColorTo(text, GlobalColors::_default_asset_amount, kAmountFlashSeconds).SetUpdate(true);
}

void UIPanel_Assets_Item::OnBtnHelp() {
    UIManager* manager = UIManager::Instance();
    if (!manager) return;
    // Init accepts a missing row, so the click has to cope with one: it logs and opens nothing.
    if (!_item) {
        engine::log::Warning("UIPanel_Assets_Item: no item row for the help text");
        return;
    }
    manager->ShowMessageBox(TableManager::GetString(_item->_ex), EMessageBoxType::OK, {}, std::nullopt,
                            std::nullopt, engine::TextAnchor::MiddleCenter, 1.0f,
                            UIPanel_MessageBox::MessageBoxPosition::Middle);
}

// ---- panel

void UIPanel_Assets::RegisterTemplate() {
    (void)kRegistered;
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::AllAsset), Template);
}

void UIPanel_Assets::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::AllAsset;
    // Without the fade, the base's Show sets full opacity at once.
    _isFade = false;
    _gamedata = &GameData::Instance();
    _abilityData = &_gamedata->pAbilityData();
    SceneObject* root = gameObject();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _textGoldGetRate = text("Container/TextGoldGetRate");
    _textSoulGetRate = text("Container/TextSoulGetRate");
    _textSoulBonusRate = text("Container/TextSoulBonusRate");
    _textGoldLvUpReduceRate = text("Container/TextGoldLvUpReduceRate");
    for (size_t row = 0; row < kItemCount; ++row) {
        _items[row] = tp::FindComponent<UIPanel_Assets_Item>(root, ItemPath(row));
        if (auto* item = _items[row].Get()) item->Init(_119_item::GetItem(kItemKeys[row]));
    }
    tp::BindClick(root->Find("Container/BtnClose"), [this] { OnBtnCancel(true); });
}

bool UIPanel_Assets::Show() {
    // Over the anvil beside it on the same canvas: its dim covers the screen it opens from.
    gameObject()->SetAsLastSibling();
    // The base returns false when the panel is already up; Update keeps the values current then,
    // and the caller still gets true.
    if (UIPanel_Base::Show()) Refresh();
    return true;
}

bool UIPanel_Assets::Hide(bool immediately) {
    return UIPanel_Base::Hide(immediately);
}

// True tells the caller that the key was used here; the base version would let it pass.
bool UIPanel_Assets::HideByBackButton() {
    Hide(false);
    return true;
}

void UIPanel_Assets::OnBtnCancel(bool isSound) {
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

void UIPanel_Assets::Update() {
    Refresh();
}

void UIPanel_Assets::Refresh() {
    // The cached percents start at -1, so a rate of 0 is written on the first pass; after that a
    // text changes only when its whole percent does.
    auto line = [](engine::Ref<engine::Text>& text, int32_t& last, int32_t percent, auto write) {
        if (percent == last) return;
        last = percent;
        if (auto* t = text.Get()) t->SetText(write(percent));
    };
    const AbilityData& ability = _abilityData ? *_abilityData : GameData::Instance().pAbilityData();
    // The weapon and ability shares are added before rounding: 0.104 + 0.104 shows 21, where
    // rounding each would give 10 + 10 = 20.
    line(_textGoldGetRate, _goldGetRate,
         Percent(WeaponManager::GetEquipGoldGetRate() + ability.GetGoldGetRate()),
         [](int32_t p) { return TableManager::GetString(kTextGoldGetRate, p); });
    line(_textSoulGetRate, _soulGetRate,
         Percent(WeaponManager::GetEquipSoulGetRate() + ability.GetSoulGetRate()),
         [](int32_t p) { return TableManager::GetString(kTextSoulGetRate, p); });
    line(_textSoulBonusRate, _soulBonusRate,
         Percent(WeaponManager::GetEquipSoulBonusRate() + ability.GetSoulBonusRate()),
         [](int32_t p) { return TableManager::GetString(kTextSoulBonusRate, p); });
    // This rate comes from the weapons alone, with no ability share.
    line(_textGoldLvUpReduceRate, _goldLvUpReduceRate, Percent(WeaponManager::GetGoldLvUpReduceRate()),
         [](int32_t p) {
             // Read only when the current percent changes; a missing row shows a highest of 0
             // percent.
             const auto* most = _101_global_value::GetItem(kGoldLvUpReduceMaxKey);
             return TableManager::GetString(kTextGoldLvUpReduceRate, p, most ? Percent(most->_value2) : 0);
         });
    for (size_t row = 0; row < kItemCount; ++row)
        if (auto* item = _items[row].Get()) item->SetAmount(ItemAmount(row));
}

// The cases follow kItemKeys by position, so moving a key means moving its case. Row 12, the last,
// falls to the default, as would any index past the end.
int64_t UIPanel_Assets::ItemAmount(size_t row) const {
    const GameData& data = _gamedata ? *_gamedata : GameData::Instance();
    switch (row) {
        case 0:
            return data.GetQuartz();
        case 1:
            return data.GetObsidian();
        case 2:
            return data.GetSoul();
        case 3:
            return data.GetGem();
        case 4:
            return data.GetGold();
        case 5:
            return data.GetWeaponStone_1();
        case 6:
            return data.GetWeaponStone_2();
        case 7:
            return data.GetHonorPoint();
        case 8:
            return data.GetRelicStone();
        case 9:
            return data.GetEgoPiece();
        case 10:
            return data.GetSoulStone_5Grade();
        case 11:
            return data.GetSoulStone_6Grade();
        default:
            return data.GetGodStone();
    }
}
