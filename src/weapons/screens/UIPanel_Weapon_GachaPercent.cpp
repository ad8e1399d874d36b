/*
 * Shows the chance of each weapon for the item type of the chosen tab. Show, ShowOn and the tab
 * buttons all lead through OnTabBtn to Refresh, which hides the old rows, works out the odds and
 * adds one row per weapon. Normally a grade's weight is split evenly among its weapons; for one
 * item type a running event replaces this with shares that InitGodPercents_ForEvent writes into
 * the weapon table. That table is shared, so both its order and its _chance_god values stay
 * changed after the panel closes.
 */
#include "weapons/screens/UIPanel_Weapon_GachaPercent.h"

#include <algorithm>
#include <string>

#include "core/SoundManager.h"
#include "engine/base/Algo.h"
#include "engine/base/Format.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shop/ShopRecords.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "tables/_103_ego_weapon.h"
#include "ui/OddsRows.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"
#include "ui/UIManager.h"

using engine::SceneObject;
using engine::Vec2;
using Table_Enums::EItemType;
using Table_Enums::EWeaponType;
namespace tp = template_parts;

namespace {

constexpr engine::Color kBox{0.15f, 0.15f, 0.2f, 1};
using odds_rows::kRowHeight;
constexpr Vec2 kTab{160, 56};
// The first weight key of each tab's source; none for the fixed six-star ticket.
constexpr std::array<int32_t, UIPanel_Weapon_GachaPercent::kTabCount> kWeightBase{
    1010867, 1010877, 1010887, 1010897, 1010907, 1010927, 1010917, 0};
// A position in kTabSources, which kWeightBase follows in the same order. Refresh tests for this
// tab first, so its 0 in kWeightBase is never used as a key.
constexpr size_t kSixEgoTab = 7;
// 0.01 as the single-precision value the weights are scaled by.
constexpr double kHundredth = static_cast<double>(0.01f);

// Gives -1 for a type without a tab. OnTabBtn then marks no tab as selected, and the weight part
// of Refresh adds no rows.
int32_t TabOf(EItemType type) {
    const auto& s = UIPanel_Weapon_GachaPercent::kTabSources;
    const auto it = std::find(s.begin(), s.end(), type);
    return it == s.end() ? -1 : static_cast<int32_t>(it - s.begin());
}

// Accepts null and skips objects already in the wanted state.
void SetActive(SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

void Localised(engine::Text* text, int32_t key) {
    text->SetRaycastTarget(false);
    text->gameObject()->AddComponent<UICom_TextSupporter>(key);
}

// Grades 5 and 6 have their own colours and the rest share one. The results are dereferenced
// unchecked, so each literal has to stay a valid hex colour.
engine::Color GradeColor(int32_t grade) {
    if (grade == 5) return *engine::Color::FromHex("#FFEC18");
    if (grade == 6) return *engine::Color::FromHex("#FFA500");
    return *engine::Color::FromHex("#F5F4E9");
}

// Writes three decimals, so 12.5 becomes "12.500%"; a failed format gives an empty string.
template <class T>
std::string Percent(T value) {
    auto text = engine::text::Format("{0:F3}%", value);
    return text ? *text : std::string();
}

// The row list in book order, sorted in place as every later reader sees it.
void SortByBookOrder() {
    engine::algo::Sort(_103_ego_weapon::_list(),
                       [](const auto* a, const auto* b) { return a->_book_order < b->_book_order; });
}

using odds_rows::kRowPath;

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", kBox, {700, 1080})->gameObject();
    Localised(tp::Label(box, "Title", {600, 50}, {0, 505}, 32), UIPanel_Weapon_GachaPercent::kTextTitle);
    auto* tabs = tp::Rect(box, "Tabs", {680, 2 * kTab.y + 8}, {0, 415})->gameObject();
    for (int32_t i = 0; i < UIPanel_Weapon_GachaPercent::kTabCount; ++i) {
        // Four tabs to a line, 170 apart: tab 5 is in column 1 of the second line, at x = -255 +
        // 170 = -85 and y = -32.
        const Vec2 pos{-255 + 170 * static_cast<float>(i % 4), i < 4 ? 32.0f : -32.0f};
        const std::string title =
            TableManager::GetItemTypeTitle(UIPanel_Weapon_GachaPercent::kTabSources[i], 0);
        auto* button = tp::TextButton(tabs, "Tab_" + std::to_string(i), pos, kTab);
        auto* text = tp::FindComponent<engine::Text>(button, "Text");
        text->SetFontSize(18);
        tp::SetButtonText(button, title);
        // The marked look lies exactly over its button, and OnTabBtn keeps one of the two visible.
        auto* selected =
            tp::Picture(tabs, "Tab_" + std::to_string(i) + "_Selected", {0.95f, 0.75f, 0.25f, 1}, kTab, pos);
        auto* label = tp::Label(selected->gameObject(), "Text", kTab, {}, 18);
        label->SetColor({0.1f, 0.1f, 0.1f, 1});
        label->SetText(title);
        label->SetRaycastTarget(false);
    }
    // The per-grade area no tab fills, and the odds list.
    tp::Rect(box, "Detail_1", {640, 760}, {0, -40});
    auto* detail2 = tp::Rect(box, "Detail_2", {640, 760}, {0, -40})->gameObject();
    auto* content = tp::ScrollList(detail2, "List", "Rows", {0.08f, 0.08f, 0.1f, 1}, {640, 760});
    // One row is built ahead and kept off; Awake finds it by the name "Percent".
    if (SceneObject* row = engine::resources::Instantiate(kRowPath, content->gameObject())) {
        row->SetName("Percent");
        row->SetActive(false);
    }
    auto* close = tp::TextButton(box, "BtnClose", {0, -480}, {220, 70});
    Localised(tp::FindComponent<engine::Text>(close, "Text"), UIPanel_Weapon_GachaPercent::kTextClose);
    root.AddComponent<UIPanel_Weapon_GachaPercent>();
}

const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::Weapon_GachaPercent), Template);

}  // namespace

void UIPanel_Weapon_GachaPercent::Awake() {
    (void)kRegistered;
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Weapon_GachaPercent;
    SceneObject* root = gameObject();
    _detail_1 = root->Find("Container/Detail_1");
    _detail_2 = root->Find("Container/Detail_2");
    _rtPercentParent = engine::RectTransform::Of(root->Find("Container/Detail_2/List/Rows"));
    _gbjPercent = root->Find("Container/Detail_2/List/Rows/Percent");
    _rtItemParent = engine::RectTransform::Of(_detail_1.Get());
    // The prebuilt row becomes the first of the pool, so AddRow can take it like the others.
    if (_gbjPercent) _gbjPercents.push_back(_gbjPercent);
    for (int32_t i = 0; i < kTabCount; ++i) {
        _gbjTabBtns[i] = root->Find("Container/Tabs/Tab_" + std::to_string(i));
        _gbjTabBtns_Deactived[i] = root->Find("Container/Tabs/Tab_" + std::to_string(i) + "_Selected");
        tp::BindClick(_gbjTabBtns[i].Get(), [this, i] { OnTabBtn(kTabSources[i], true); });
    }
    tp::BindClick(root->Find("Container/BtnClose"), [this] { OnBtnCancel(true); });
}

// Returns null when there is no manager or the panel is not of this type. The requested tab is
// chosen after ShowPanel because Show selects the first tab.
UIPanel_Weapon_GachaPercent* UIPanel_Weapon_GachaPercent::ShowOn(EItemType itemType) {
    UIManager* ui = UIManager::Instance();
    auto* panel =
        ui ? dynamic_cast<UIPanel_Weapon_GachaPercent*>(ui->ShowPanel(EUIPanelType::Weapon_GachaPercent))
           : nullptr;
    if (panel) panel->OnTabBtn(itemType, false);
    return panel;
}

bool UIPanel_Weapon_GachaPercent::Show() {
    if (!UIPanel_Base::Show()) return false;
    OnTabBtn(kTabSources[0], false);
    return true;
}

void UIPanel_Weapon_GachaPercent::OnTabBtn(EItemType itemType, bool isSound) {
    if (isSound)
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    const int32_t tab = TabOf(itemType);
    for (int32_t i = 0; i < kTabCount; ++i) {
        // The chosen tab loses its button and gains its marked look; the others do the reverse.
        SetActive(_gbjTabBtns[i].Get(), i != tab);
        SetActive(_gbjTabBtns_Deactived[i].Get(), i == tab);
    }
    Refresh(itemType);
}

void UIPanel_Weapon_GachaPercent::Refresh(EItemType itemType) {
    SortByBookOrder();
    SetActive(_detail_1.Get(), false);
    SetActive(_detail_2.Get(), true);
    // The old rows have to be off before new ones are added, because AddRow counts the active rows
    // to place the next one.
    for (auto& row : _gbjPercents) SetActive(row.Get(), false);

    // The event odds apply only to this item type and only while such an event exists; otherwise
    // the type uses its weights like the others.
    if (itemType == EItemType::Weapon_Nor_10_God)
        if (const EventInfo* event = GameData::Instance().GetEvent(EEventType::WeaponChanceUp)) {
            // Has to run before the sum, which reads the shares it writes.
            InitGodPercents_ForEvent(*event);
            // Counts used rows of every category and grade. Rows the event does not set join in
            // with the share they already hold: a share of 300 in a sum of 1200 shows as 25.000%.
            int64_t sum = 0;
            for (const auto* row : _103_ego_weapon::_list())
                if (row->_use) sum += row->_chance_god;
            for (const auto* row : _103_ego_weapon::_list()) {
                if (!row->_use || row->_chance_god == 0) continue;
                // A sum of no shares shows every row at nothing rather than dividing by it.
                const float p =
                    sum == 0 ? 0.0f : static_cast<float>(row->_chance_god) / static_cast<float>(sum) * 100.0f;
                AddRow(TableManager::GetString(row->_name), Percent(p), row->_star_grade);
            }
            // Leaves here so that the weight odds are not listed below the event odds.
            return;
        }

    const int32_t tab = TabOf(itemType);
    if (tab < 0) return;
    // Indexed by star grade, with index 0 unused. The keys of a tab are consecutive: grade 3 of
    // the first tab reads 1010867 + 2 = 1010869. A weight is in hundredths of a percent, so the
    // 10000 of the six-star tab is the full 100%.
    std::array<int64_t, 7> weight{};
    for (int32_t s = 1; s <= 6; ++s)
        weight[s] = static_cast<size_t>(tab) == kSixEgoTab
                        ? (s == 6 ? 10000 : 0)
                        : _101_global_value::Value1(kWeightBase[tab] + s - 1);
    const EWeaponType category =
        itemType == EItemType::Random_super_ego_ticket ? EWeaponType::SuperEgo : EWeaponType::Ego;
    std::array<int32_t, 7> count{};
    // Uses the same conditions as the listing loop below, so a row listed there has been counted
    // and count[s] is at least 1 in the division.
    for (const auto* row : _103_ego_weapon::_list())
        if (row->_use && row->_categori == category && row->_star_grade >= 1 && row->_star_grade <= 6)
            ++count[row->_star_grade];
    for (const auto* row : _103_ego_weapon::_list()) {
        const int32_t s = row->_star_grade;
        if (!row->_use || s < 1 || s > 6 || weight[s] == 0 || row->_categori != category) continue;
        // A weight of 250 over 4 weapons gives 2.5 / 4 = 0.625%. Rounding to three decimals also
        // removes the small error of the single-precision 0.01.
        const double p = 1.0 / count[s] * (static_cast<double>(weight[s]) * kHundredth);
        AddRow(TableManager::GetString(row->_name), Percent(engine::num::RoundHalfEven(p * 1000.0) / 1000.0),
               s);
    }
}

// Splits the event's two totals among the used Ego weapons of grades 5 and 6. The results go into
// _chance_god as shares; Refresh turns them into percentages.
void UIPanel_Weapon_GachaPercent::InitGodPercents_ForEvent(const EventInfo& eventInfo) {
    SortByBookOrder();
    int64_t c5 = 0, c6 = 0;
    for (const auto* row : _103_ego_weapon::_list()) {
        if (!row->_use || row->_categori != EWeaponType::Ego) continue;
        // Each comparison adds 1 or 0, so these count the weapons of each grade.
        c5 += row->_star_grade == 5;
        c6 += row->_star_grade == 6;
    }
    // The division is on integers and drops the remainder before the float cast: 1000 among 3
    // gives 333.
    const auto share = [](int64_t total, int64_t divisor) {
        return static_cast<int32_t>(static_cast<float>(total / divisor));
    };
    // A grade without anything to share among lists none of its rows.
    const int64_t sixDivisor = c6 + eventInfo._param_2;
    const int32_t five = c5 != 0 ? share(eventInfo._param_3, c5) : 0;
    // The featured weapon counts as _param_2 + 1 parts and the others as one each. With 8 weapons,
    // _param_2 = 2 and a total of 1000, the divisor is 10 and one part is 100: the featured one
    // gets 300 and the other seven 100 each, 1000 in all.
    const int32_t six = sixDivisor != 0 ? share(eventInfo._param_4, sixDivisor) : 0;
    // Rows of other grades or categories keep the share they had.
    for (auto* row : _103_ego_weapon::_list()) {
        if (!row->_use || row->_categori != EWeaponType::Ego) continue;
        if (row->_star_grade == 5) row->_chance_god = five;
        if (row->_star_grade == 6)
            row->_chance_god =
                row->_key == eventInfo._param_1
                    ? static_cast<int32_t>(engine::num::SaturatingMul(int64_t{six}, eventInfo._param_2 + 1))
                    : six;
    }
}

void UIPanel_Weapon_GachaPercent::AddRow(const std::string& name, const std::string& percent,
                                         int32_t starGrade) {
    // With no row to be had, this weapon is left out and the rest of the list goes on.
    SceneObject* row = odds_rows::Take(_gbjPercents, kRowPath, _rtPercentParent.Get());
    if (!row) return;
    const engine::Color color = GradeColor(starGrade);
    if (auto* t = tp::FindComponent<engine::Text>(row, "Name")) {
        t->SetText(name);
        t->SetColor(color);
    }
    if (auto* t = tp::FindComponent<engine::Text>(row, "Percent")) {
        t->SetText(percent);
        t->SetColor(color);
    }
    // Rows one under another in the order they were shown.
    size_t shown = 0;
    // The new row is left out of the count, so shown is the number of rows above it.
    for (auto& ref : _gbjPercents)
        if (SceneObject* r = ref.Get(); r && r->activeSelf() && r != row) ++shown;
    // The centres lie 0.5, 1.5, 2.5 row heights down, and so on. The content grows to shown + 1
    // rows, so the list can scroll to the last one.
    tp::PlaceRow(row, {0, -kRowHeight / 2 - kRowHeight * static_cast<float>(shown)});
    if (auto* content = _rtPercentParent.Get())
        content->SetSizeDelta({content->sizeDelta().x, kRowHeight * static_cast<float>(shown + 1)});
}

// Gives the name and percent texts of the rows now on show, moving the strings out of the helper's
// result.
std::vector<UIPanel_Weapon_GachaPercent::Shown> UIPanel_Weapon_GachaPercent::ShownRows() const {
    std::vector<Shown> out;
    for (auto& row : odds_rows::Shown(_gbjPercents))
        out.push_back({std::move(row.name), std::move(row.percent)});
    return out;
}

void UIPanel_Weapon_GachaPercent::OnBtnCancel(bool isSound) {
    if (isSound)
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

// Goes through OnBtnCancel without the sound and returns true whatever Hide answers.
bool UIPanel_Weapon_GachaPercent::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}
