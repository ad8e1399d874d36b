/*
 * Shows the league rules on three pages, of which ShowPage leaves one active. Panel builds the
 * pages and buttons, and Awake ties them to the fields and handlers. Init returns to the first
 * page and writes all the texts at once, so the page buttons only switch what is visible and never
 * load anything.
 */
#include "pvp/UIPanel_PVP_RuleInfo.h"

#include <string>

#include "core/SoundManager.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "pvp/LeagueScreenParts.h"
#include "pvp/PVPData.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;
using engine::SceneObject;
using league_ui::SetActive;
using league_ui::SetText;
using league_ui::Short;
using league_ui::Sound;
using league_ui::WholeSeconds;

namespace {

// These make the child names "Btn..." and "Page...". Awake spells the same names out as literals,
// so a change here has to be made there too.
constexpr const char* kPages[3] = {"League", "Battle", "Rating"};
constexpr int32_t kPageCaptions[3] = {captions::kLeague, captions::kBattle, captions::kRating};

void Panel(SceneObject& root) {
    tp::Cover(tp::Picture(&root, "Dim", {0, 0, 0, 0.6f}, {720, 1280})->rectTransform());
    tp::Picture(&root, "Back", {0.12f, 0.13f, 0.19f, 1}, {660, 1100});
    for (int32_t i = 0; i < 3; ++i) {
        const float x = -200.0f + 200.0f * static_cast<float>(i);
        tp::SetButtonText(tp::TextButton(&root, std::string("Btn") + kPages[i], {x, 480}, {180, 70}),
                          kPageCaptions[i]);
        // All three pages lie in the same place, so they would overlap without ShowPage.
        auto* page = tp::Rect(&root, std::string("Page") + kPages[i], {600, 860}, {0, 0});
        auto* text = tp::Label(page->gameObject(), "Desc", {580, 840}, {}, 22, engine::TextAnchor::UpperLeft);
        (void)text;
    }
    tp::SetButtonText(tp::TextButton(&root, "BtnClose", {0, -490}, {200, 70}), captions::kOk);
    root.AddComponent<UIPanel_PVP_RuleInfo>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::PVP_RuleInfo), Panel);

// Adds no separator: spaces or line breaks between the parts have to come from the texts
// themselves. An empty list gives an empty string.
std::string Joined(std::initializer_list<int32_t> keys) {
    std::string text;
    for (int32_t key : keys) text += TableManager::GetString(key);
    return text;
}

}  // namespace

void UIPanel_PVP_RuleInfo::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::PVP_RuleInfo;
    _isFade = false;
    SceneObject* root = gameObject();
    _gbjLeague = root->Find("PageLeague");
    _gbjBattle = root->Find("PageBattle");
    _gbjRating = root->Find("PageRating");
    _textLeagueDesc = tp::FindComponent<engine::Text>(root, "PageLeague/Desc");
    _textBattleDesc = tp::FindComponent<engine::Text>(root, "PageBattle/Desc");
    _textRatingDesc = tp::FindComponent<engine::Text>(root, "PageRating/Desc");
    tp::BindClick(root->Find("BtnLeague"), [this] { OnBtnLeague(); });
    tp::BindClick(root->Find("BtnBattle"), [this] { OnBtnBattle(); });
    tp::BindClick(root->Find("BtnRating"), [this] { OnBtnRating(); });
    tp::BindClick(root->Find("BtnClose"), [this] { OnBtnCancel(true); });
}

// Sets every page on each call, so it needs no memory of the page shown before. A number outside 0
// to 2 would hide all three.
void UIPanel_PVP_RuleInfo::ShowPage(int32_t page) {
    if (auto* o = _gbjLeague.Get()) o->SetActive(page == 0);
    if (auto* o = _gbjBattle.Get()) o->SetActive(page == 1);
    if (auto* o = _gbjRating.Get()) o->SetActive(page == 2);
}

void UIPanel_PVP_RuleInfo::Init(EPVPType pvpType) {
    // Comes before the type check, so the panel starts on the league page for any type, even when
    // its texts are left alone.
    ShowPage(0);
    if (pvpType != EPVPType::NormalLeague) return;
    int64_t gem[3] = {}, honor[3] = {};
    // Tier t is the one being entered and starts at 1, as nobody is promoted into tier 0; its
    // amounts go to index t - 1.
    for (int32_t t = 1; t <= 3; ++t) PVPData::GetNorPromotionReward(t, gem[t - 1], honor[t - 1]);
    // Joined before formatting, because one call supplies the values for all three parts. They go
    // in as gem and honor pairs, tier 1 first, so the gem amount for tier 2 is the third value.
    const std::string league = Joined({kTextLeague[0], kTextLeague[1], kTextLeague[2]});
    auto formatted = engine::text::Format(league, gem[0], honor[0], gem[1], honor[1], gem[2], honor[2]);
    if (!formatted.ok()) engine::log::Error("the league rules cannot be formatted: " + formatted.error());
    // If the text and the values do not fit, the error is logged and the raw text is shown, so the
    // page is still readable.
    if (auto* t = _textLeagueDesc.Get()) t->SetText(formatted.ok() ? *formatted : league);
    if (auto* t = _textBattleDesc.Get()) t->SetText(Joined({kTextBattle[0], kTextBattle[1]}));
    if (auto* t = _textRatingDesc.Get()) t->SetText(TableManager::GetString(kTextRating));
}

void UIPanel_PVP_RuleInfo::OnBtnLeague() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    ShowPage(0);
}
void UIPanel_PVP_RuleInfo::OnBtnBattle() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    ShowPage(1);
}
void UIPanel_PVP_RuleInfo::OnBtnRating() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    ShowPage(2);
}

// Only hides the panel; the next Init puts it back on the first page.
void UIPanel_PVP_RuleInfo::OnBtnCancel(bool isSound) {
    if (isSound) SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

bool UIPanel_PVP_RuleInfo::HideByBackButton() {
    Hide(false);
    return true;
}
