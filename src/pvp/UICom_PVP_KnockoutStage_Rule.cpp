/*
 * Builds the rule tab's three pages and switches between them. Build lays out named children and
 * then adds the component, whose Awake finds the same children by path, so a renamed child has to
 * change in both places. Awake also fills and measures the battle text, which Build leaves empty.
 * A button click goes through ShowPage, which hides all the pages and bars before showing one
 * pair.
 */
#include "pvp/UICom_PVP_KnockoutStage_Rule.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pvp/LeagueScreenParts.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Shared.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;
using engine::SceneObject;
using league_ui::SetActive;
using league_ui::Sound;

namespace {

constexpr engine::Vec2 kPageSize{660, 640};

// The bar is named "On" under its button, which is how Awake reaches it, for example as
// "BtnGame/On".
SceneObject* PageButton(SceneObject* tab, const std::string& name, float x, const std::string& caption) {
    SceneObject* b = tp::TextButton(tab, name, {x, 340}, {200, 60});
    tp::SetButtonText(b, caption);
    // The pressed look: a bar under the caption.
    tp::Picture(b, "On", {0.95f, 0.7f, 0.2f, 1}, {200, 8}, {0, -26})->SetRaycastTarget(false);
    return b;
}

// The label is 620 by 600, the page less 20 on each side. There is no scrolling here, so the
// caption has to fit that box.
void FixedPage(SceneObject* tab, const std::string& name, const std::string& text) {
    auto* page = tp::Rect(tab, name, kPageSize, {0, -20});
    SceneObject* p = page->gameObject();
    tp::Picture(p, "Back", {0.08f, 0.09f, 0.13f, 1}, kPageSize)->SetRaycastTarget(false);
    auto* label =
        tp::Label(p, "Text", {kPageSize.x - 40, kPageSize.y - 40}, {}, 22, engine::TextAnchor::UpperLeft);
    label->SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
    label->SetText(text);
}

}  // namespace

void UICom_PVP_KnockoutStage_Rule::Build(SceneObject* tab) {
    if (!tab) return;
    tab->SetActive(false);
    PageButton(tab, "BtnGame", -220, captions::Text(captions::kGame));
    PageButton(tab, "BtnBattle", 0, captions::Text(captions::kBattle));
    PageButton(tab, "BtnBonus", 220, captions::Text(captions::kBonus));
    FixedPage(tab, "GamePage", captions::Text(captions::kKnockoutGameRule));
    auto* battle = tp::Rect(tab, "BattlePage", kPageSize, {0, -20});
    auto* body = tp::ScrollList(battle->gameObject(), "Scroll", "Body", {0.08f, 0.09f, 0.13f, 1}, kPageSize);
    // The height is 0 for now because it depends on the battle text, which Awake sets and
    // measures.
    auto* text =
        tp::Label(body->gameObject(), "Text", {kPageSize.x - 40, 0}, {}, 22, engine::TextAnchor::UpperLeft);
    text->SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
    text->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
    tp::AtTop(text->gameObject(), {0, -kBattleBodyMargin / 2});
    // With the pivot on the top edge, the label grows downward when Awake gives it its height, and
    // its top stays in place.
    text->rectTransform()->SetPivot({0.5f, 1});
    FixedPage(tab, "BonusPage", captions::Text(captions::kKnockoutBonusRule));
    tab->AddComponent<UICom_PVP_KnockoutStage_Rule>();
}

void UICom_PVP_KnockoutStage_Rule::Awake() {
    SceneObject* root = gameObject();
    _go_game = root->Find("GamePage");
    _go_battle = root->Find("BattlePage");
    _go_bonus = root->Find("BonusPage");
    _go_game_on = root->Find("BtnGame/On");
    _go_battle_on = root->Find("BtnBattle/On");
    _go_bonus_on = root->Find("BtnBonus/On");
    _text_Go_Battle = tp::FindComponent<engine::Text>(root, "BattlePage/Scroll/Body/Text");
    _rect_Go_Battle = engine::RectTransform::Of(root->Find("BattlePage/Scroll/Body"));
    HideMenuAndItems();
    SetActive(_go_game, true);
    SetActive(_go_game_on, true);
    if (auto* t = _text_Go_Battle.Get()) {
        t->SetText(knockout_ui::Fmt("\n{0}\n{1}", TableManager::GetString(kTextBattle1),
                                    TableManager::GetString(kTextBattle2)));
        // The height is measured after SetText because it follows from the wrapped text. A text
        // 900 high gives a body of 920: the label starts 10 below the body's top, which leaves 10
        // under it.
        const float height = t->preferredHeight();
        t->rectTransform()->SetSizeDelta({t->rectTransform()->sizeDelta().x, height});
        if (auto* body = _rect_Go_Battle.Get()) {
            body->SetSizeDelta({body->sizeDelta().x, height + kBattleBodyMargin});
            body->SetAnchoredPosition({0, 0});
        }
    }
    tp::BindClick(root->Find("BtnGame"), [this] { OnClick_Show_GameInfo(); });
    tp::BindClick(root->Find("BtnBattle"), [this] { OnClick_Show_BattleInfo(); });
    tp::BindClick(root->Find("BtnBonus"), [this] { OnClick_Show_BonusInfo(); });
}

// Clears pages and bars together, so a caller only has to turn on the pair it wants and two pages
// cannot stay up at once.
void UICom_PVP_KnockoutStage_Rule::HideMenuAndItems() {
    for (auto* o : {&_go_game, &_go_battle, &_go_bonus, &_go_game_on, &_go_battle_on, &_go_bonus_on})
        SetActive(*o, false);
}

void UICom_PVP_KnockoutStage_Rule::ShowPage(const engine::Ref<SceneObject>& page,
                                            const engine::Ref<SceneObject>& on) {
    Sound();
    HideMenuAndItems();
    SetActive(page, true);
    SetActive(on, true);
}

void UICom_PVP_KnockoutStage_Rule::OnClick_Show_GameInfo() {
    ShowPage(_go_game, _go_game_on);
}

void UICom_PVP_KnockoutStage_Rule::OnClick_Show_BattleInfo() {
    ShowPage(_go_battle, _go_battle_on);
    // The battle page opens at its top again, wherever it was scrolled to before.
    if (auto* body = _rect_Go_Battle.Get()) body->SetAnchoredPosition({0, 0});
}

void UICom_PVP_KnockoutStage_Rule::OnClick_Show_BonusInfo() {
    ShowPage(_go_bonus, _go_bonus_on);
}
