/*
 * Shows the chances of the two draws as a scrolling list under two tabs. Awake collects the parts
 * of the registered template by name and puts its one hidden row into a pool. Each showing starts
 * on tab 0; OnTabBtn swaps the tab pictures and calls Refresh, which sorts the ability table,
 * hides the pooled rows and takes one for each ability that the chosen draw can give. ShownRows
 * reads the texts and colours back from that pool.
 */
#include "relics/UIPanel_WeaponAbility_CachaPercent.h"

#include <algorithm>

#include "engine/base/Algo.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "relics/AbilityScreenParts.h"
#include "tables/TableManager.h"
#include "tables/_139_ability.h"
#include "ui/EUIPanelType.h"
#include "ui/OddsRows.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"

using engine::SceneObject;
namespace tp = template_parts;
namespace as = ability_screens;

namespace {

using odds_rows::kRowHeight;
constexpr engine::Color kGrade3{1, 0.92156863f, 0.015686275f, 1};
constexpr int32_t kTextTitle = 99105204;
constexpr int32_t kTextClose = 99105208;
constexpr int32_t kTextTabs[2] = {99103167, 99103299};
using odds_rows::kRowPath;

// Turns off raycasts so the label does not catch taps meant for the button under it, and hands the
// text key to the supporter component.
void Localised(engine::Text* text, int32_t key) {
    text->SetRaycastTarget(false);
    text->gameObject()->AddComponent<UICom_TextSupporter>(key);
}

void Template(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Container", {0.15f, 0.15f, 0.2f, 1}, {700, 1080})->gameObject();
    Localised(tp::Label(box, "Title", {600, 50}, {0, 505}, 32), kTextTitle);
    for (int32_t i = 0; i < UIPanel_WeaponAbility_CachaPercent::kTabCount; ++i) {
        // Tab 0 sits at x = -160 and tab 1 at 160. The button and its selected picture share one
        // position because OnTabBtn shows just one of the two.
        const engine::Vec2 pos{-160 + 320 * static_cast<float>(i), 430};
        auto* button = tp::TextButton(box, "Tab_" + std::to_string(i), pos, {300, 60});
        Localised(tp::FindComponent<engine::Text>(button, "Text"), kTextTabs[i]);
        auto* selected = tp::Picture(box, "Tab_" + std::to_string(i) + "_Selected", {0.95f, 0.75f, 0.25f, 1},
                                     {300, 60}, pos);
        auto* label = tp::Label(selected->gameObject(), "Text", {300, 60}, {}, 24);
        label->SetColor({0.1f, 0.1f, 0.1f, 1});
        Localised(label, kTextTabs[i]);
    }
    auto* content = tp::ScrollList(box, "List", "Rows", {0.08f, 0.08f, 0.1f, 1}, {640, 800}, {0, -30});
    if (SceneObject* row = engine::resources::Instantiate(kRowPath, content->gameObject())) {
        row->SetName("Percent");
        row->SetActive(false);
    }
    auto* close = tp::TextButton(box, "BtnClose", {0, -480}, {220, 70});
    Localised(tp::FindComponent<engine::Text>(close, "Text"), kTextClose);
    root.AddComponent<UIPanel_WeaponAbility_CachaPercent>();
}

const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::WeaponAbility_GachaPercent), Template);

}  // namespace

void UIPanel_WeaponAbility_CachaPercent::Awake() {
    (void)kRegistered;
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::WeaponAbility_GachaPercent;
    _isFade = false;
    SceneObject* root = gameObject();
    _rtPercentParent = engine::RectTransform::Of(root->Find("Container/List/Rows"));
    _gbjPercent = root->Find("Container/List/Rows/Percent");
    // The template's own row becomes the first pool entry, so it is reused instead of staying
    // hidden beside the others.
    if (_gbjPercent) _gbjPercents.push_back(_gbjPercent);
    for (int32_t i = 0; i < kTabCount; ++i) {
        _gbjTabBtns[i] = root->Find("Container/Tab_" + std::to_string(i));
        _gbjTabBtns_Deactived[i] = root->Find("Container/Tab_" + std::to_string(i) + "_Selected");
        tp::BindClick(_gbjTabBtns[i].Get(), [this, i] { OnTabBtn(i, true); });
    }
    tp::BindClick(root->Find("Container/BtnClose"), [this] { OnBtnCancel(); });
}

bool UIPanel_WeaponAbility_CachaPercent::Show() {
    if (!UIPanel_Base::Show()) return false;
    // Opens on the normal draw without the click, since no one tapped a tab.
    OnTabBtn(0, false);
    return true;
}

void UIPanel_WeaponAbility_CachaPercent::OnTabBtn(int32_t index, bool isSound) {
    if (isSound) as::Click();
    // The chosen tab hides its button and shows the selected picture, so it can't be tapped again;
    // the other tab does the reverse.
    for (int32_t i = 0; i < kTabCount; ++i) {
        as::SetActive(_gbjTabBtns[i], i != index);
        as::SetActive(_gbjTabBtns_Deactived[i], i == index);
    }
    Refresh(index);
}

void UIPanel_WeaponAbility_CachaPercent::Refresh(int32_t index) {
    _tab = index;
    auto& rows = _139_ability::_list();
    // Sorts through a reference, so the table's own list takes on this order. It must come before
    // the total, which is read from the last row.
    engine::algo::Sort(rows, [](const auto* a, const auto* b) { return a->_order < b->_order; });
    // Hides the whole pool first, so rows left from a longer list don't stay visible under a
    // shorter one.
    for (auto& ref : _gbjPercents) as::SetActive(ref, false);
    const bool magic = index == 1;
    const int32_t total = rows.empty() ? 0
                          : magic      ? rows.back()->_chance_magic_total
                                       : rows.back()->_chance_normal_total;
    size_t shown = 0;
    for (const auto* row : rows) {
        const int32_t chance = magic ? row->_chance_magic : row->_chance_normal;
        // Skipped rows don't raise the count, so the visible ones close up without gaps.
        if (!row->_use || chance == 0) continue;
        SceneObject* view = odds_rows::Take(_gbjPercents, kRowPath, _rtPercentParent.Get());
        if (!view) return;
        // The colour is set on every row, white included, because a reused row may still be yellow
        // from the last list.
        const engine::Color color = row->_grade == 3 ? kGrade3 : engine::Color::white();
        // A total of nothing shows every row at nothing rather than dividing by it.
        const float p = total == 0 ? 0.0f : static_cast<float>(chance) / static_cast<float>(total) * 100.0f;
        if (auto* t = tp::FindComponent<engine::Text>(view, "Name")) {
            t->SetText(TableManager::GetString(kTextRow, row->_grade, TableManager::GetString(row->_name)));
            t->SetColor(color);
        }
        if (auto* t = tp::FindComponent<engine::Text>(view, "Percent")) {
            // Three decimals: a chance of 25 in a total of 2000 gives 1.25 and is shown as 1.250%.
            t->SetText(as::Fmt("{0:F3}%", p));
            t->SetColor(color);
        }
        tp::PlaceRow(view, {0, -kRowHeight * static_cast<float>(shown)});
        ++shown;
    }
    // Fits the scroll height to the rows placed; with none it becomes 0.
    if (auto* content = _rtPercentParent.Get())
        content->SetSizeDelta({content->sizeDelta().x, kRowHeight * static_cast<float>(shown)});
}

std::vector<UIPanel_WeaponAbility_CachaPercent::Shown> UIPanel_WeaponAbility_CachaPercent::ShownRows() const {
    std::vector<Shown> out;
    // The colour comparison is exact and works because Refresh sets this same constant. The
    // strings can be moved out, as the list looped over is a temporary.
    for (auto& row : odds_rows::Shown(_gbjPercents))
        out.push_back({std::move(row.name), std::move(row.percent), row.color == kGrade3});
    return out;
}

void UIPanel_WeaponAbility_CachaPercent::OnBtnCancel() {
    as::Click();
    Hide(false);
}

bool UIPanel_WeaponAbility_CachaPercent::HideByBackButton() {
    Hide(false);
    return true;
}
