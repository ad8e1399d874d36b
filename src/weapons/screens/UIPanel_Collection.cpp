/*
 * Builds the collection screen in code and switches it between an ego weapon page and a relic
 * page. The template creates both pages, their scroll views and the tabs under fixed names, and
 * Awake finds them by those names and binds the clicks. SelectTab is the one place that changes
 * pages: Show, on opening, and both tab buttons go through it. The tab it records outlives a hide,
 * which is how the next Show knows where to start. The pages do their own filling when they are
 * shown.
 */
#include "weapons/screens/UIPanel_Collection.h"

#include <string>

#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "relics/screens/UICom_Collection_Relic.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_TextSupporter.h"
#include "weapons/screens/UICom_Collection_Ego.h"

using engine::SceneObject;
using engine::Vec2;
namespace tp = template_parts;

namespace {

constexpr engine::Color kBox{0.15f, 0.15f, 0.2f, 1};
constexpr engine::Color kSelected{0.95f, 0.75f, 0.25f, 1};
constexpr engine::Color kList{0.08f, 0.08f, 0.1f, 1};
constexpr engine::Color kMark{0.9f, 0.15f, 0.15f, 1};
constexpr float kPageWidth = 660;

// Gives a text its table key through a UICom_TextSupporter, and turns its raycast off so it does
// not catch the taps meant for the button it lies on.
void Localised(engine::Text* text, int32_t key) {
    text->SetRaycastTarget(false);
    text->gameObject()->AddComponent<UICom_TextSupporter>(key);
}

// A tab: its button, and in the same place the selected form, which takes no touches.
void Tab(SceneObject* parent, const std::string& name, Vec2 pos, Vec2 size, int32_t textKey) {
    auto* button = tp::TextButton(parent, name, pos, size);
    if (textKey) Localised(tp::FindComponent<engine::Text>(button, "Text"), textKey);
    // Named after its button with "_Selected" added, and made after it at the same place, so
    // switching between the two objects changes the look without moving anything.
    auto* selected = tp::Picture(parent, name + "_Selected", kSelected, size, pos);
    auto* label = tp::Label(selected->gameObject(), "Text", size, {}, 24);
    label->SetColor({0.1f, 0.1f, 0.1f, 1});
    // A key of 0 leaves the label without a text supporter.
    if (textKey)
        Localised(label, textKey);
    else
        label->SetRaycastTarget(false);
}

// A scrolling view of `size` at `pos` with a top-hung content and markers on its edges.
SceneObject* ScrollView(SceneObject* parent, Vec2 size, Vec2 pos) {
    auto* view = tp::Picture(parent, "Scroll", kList, size, pos);
    auto* content = tp::Rect(view->gameObject(), "Content", {size.x, 20});
    // Anchor and pivot are both at the top centre, so the content stays fixed to the view's upper
    // edge and grows downwards when its height is changed from the starting 20.
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    // The markers are children of the view and not of the content, so they stay on the edges while
    // the content scrolls: y 1 is the top edge, y 0 the bottom.
    for (auto [name, y] : {std::pair{"Top", 1.0f}, std::pair{"Bottom", 0.0f}}) {
        auto* marker = tp::Rect(view->gameObject(), name, {0, 0});
        marker->SetAnchors({0.5f, y}, {0.5f, y});
        marker->SetAnchoredPosition({0, 0});
    }
    view->gameObject()->AddComponent<engine::Mask>();
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    return view->gameObject();
}

void RewardBar(SceneObject* page) {
    auto* bar =
        tp::Picture(page, "Reward", {0.12f, 0.2f, 0.26f, 1}, {kPageWidth, 200}, {0, -190})->gameObject();
    tp::Label(bar, "StatTitle", {400, 40}, {-110, 70}, 26, engine::TextAnchor::MiddleLeft)
        ->SetRaycastTarget(false);
    tp::Label(bar, "StatDesc", {400, 36}, {-110, 30}, 22, engine::TextAnchor::MiddleLeft)
        ->SetRaycastTarget(false);
    tp::Label(bar, "RewardDesc", {400, 36}, {-110, -12}, 22, engine::TextAnchor::MiddleLeft)
        ->SetRaycastTarget(false);
    auto* progress =
        tp::Picture(bar, "Progress", {0.05f, 0.05f, 0.06f, 1}, {400, 34}, {-110, -60})->gameObject();
    // The fill is made before the text so that the text lies over it.
    tp::FillBar(progress, {0.2f, 0.6f, 0.3f, 1});
    tp::Label(progress, "Text", {400, 34}, {}, 22)->SetRaycastTarget(false);
    // Two objects in one place for the two states of the claim button. Only "BtnReward" is a real
    // button; the disabled one is a grey picture with the same texts.
    for (const char* name : {"BtnReward", "BtnReward_Disabled"}) {
        const bool lit = std::string(name) == "BtnReward";
        SceneObject* button =
            lit ? tp::TextButton(bar, name, {210, -10}, {200, 130})
                : tp::Picture(bar, name, {0.4f, 0.4f, 0.42f, 1}, {200, 130}, {210, -10})->gameObject();
        // TextButton has already made a "Text" child, so the lit button reuses it while the
        // picture needs a new one. Both then get the same size and position, leaving the lower
        // half for "Count".
        auto* text = lit ? tp::FindComponent<engine::Text>(button, "Text")
                         : tp::Label(button, "Text", {200, 60}, {}, 26);
        engine::RectTransform::Of(text->gameObject())->SetSizeDelta({200, 60});
        engine::RectTransform::Of(text->gameObject())->SetAnchoredPosition({0, 30});
        Localised(text, UICom_Collection_Ego_Reward::kTextClaim);
        tp::Label(button, "Count", {200, 50}, {0, -30}, 24)->SetRaycastTarget(false);
    }
    bar->AddComponent<UICom_Collection_Ego_Reward>();
}

void EgoPage(SceneObject* container) {
    auto* page = tp::Rect(container, "Ego", {kPageWidth, 640}, {0, -60})->gameObject();
    auto* tabs = tp::Rect(page, "Tabs", {kPageWidth, 64}, {0, 285})->gameObject();
    // Indexed by tab number below, so it needs at least kTabCount entries.
    const int32_t texts[] = {UICom_Collection_Ego::kTextAll, 99101429, 99101430, 99101431, 99101432};
    for (int32_t i = 0; i < UICom_Collection_Ego::kTabCount; ++i) {
        // Tabs are 124 wide and 132 apart, which leaves a gap of 8: tab 0 is at -264, tab 2 at 0
        // and tab 4 at 264.
        const Vec2 pos{-264 + 132 * static_cast<float>(i), 0};
        Tab(tabs, "Tab_" + std::to_string(i), pos, {124, 60}, texts[i]);
        // The first tab gets no "New_0" mark. The others carry theirs in the upper right corner,
        // 52 right of and 22 above the tab's centre.
        if (i > 0)
            tp::Picture(tabs, "New_" + std::to_string(i), kMark, {18, 18}, pos + Vec2{52, 22})
                ->SetRaycastTarget(false);
    }
    tp::Label(page, "Total", {kPageWidth, 40}, {0, 232}, 26)->SetRaycastTarget(false);
    // Fits between its neighbours: 300 high around 62 it spans -88 to 212, just under the total
    // line, whose lower edge is 212, and just above the reward bar, which starts at -90.
    ScrollView(page, {kPageWidth, 300}, {0, 62});
    RewardBar(page);
    page->AddComponent<UICom_Collection_Ego>();
}

void RelicPage(SceneObject* container) {
    // Takes the same place and size as the ego page, since only one of the two is meant to be seen
    // at a time. With no tabs or reward bar, its list can be 620 high.
    auto* page = tp::Rect(container, "Relic", {kPageWidth, 640}, {0, -60})->gameObject();
    ScrollView(page, {kPageWidth, 620}, {0, 0});
    page->AddComponent<UICom_Collection_Relic>();
}

void Template(SceneObject& root) {
    // Below the HUD's buttons, whose collection button closes it again.
    auto* box = tp::Picture(&root, "Container", kBox, {700, 900}, {0, -190})->gameObject();
    Localised(tp::Label(box, "Title", {600, 44}, {0, 422}, 30), UIPanel_Collection::kTextTitle);
    Tab(box, "TabEgo", {-165, 366}, {320, 56}, UIPanel_Collection::kTextEgo);
    Tab(box, "TabRelic", {165, 366}, {320, 56}, UIPanel_Collection::kTextRelic);
    EgoPage(box);
    RelicPage(box);
    auto* close = tp::TextButton(box, "BtnClose", {0, -410}, {220, 64});
    Localised(tp::FindComponent<engine::Text>(close, "Text"), UIPanel_Collection::kTextClose);
    // Added last, once every object that Awake looks up exists.
    root.AddComponent<UIPanel_Collection>();
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Collection), Template);

// Skips a reference that is gone and an object already in the wanted state, so repeated calls do
// not switch it again.
void SetActive(const engine::Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.Get(); p && p->activeSelf() != on) p->SetActive(on);
}

}  // namespace

void UIPanel_Collection::Awake() {
    (void)kRegistered;
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::Collection;
    SceneObject* root = gameObject();
    _gbjTabEgo = root->Find("Container/TabEgo");
    _gbjTabEgo_Selected = root->Find("Container/TabEgo_Selected");
    _gbjTabRelic = root->Find("Container/TabRelic");
    _gbjTabRelic_Selected = root->Find("Container/TabRelic_Selected");
    _collection_Ego = tp::FindComponent<UICom_Collection_Ego>(root, "Container/Ego");
    _collection_Relic = tp::FindComponent<UICom_Collection_Relic>(root, "Container/Relic");
    tp::BindClick(_gbjTabEgo.Get(), [this] { OnTabBtnEgo(); });
    tp::BindClick(_gbjTabRelic.Get(), [this] { OnTabBtnRelic(); });
    tp::BindClick(root->Find("Container/BtnClose"), [this] { OnBtnCancel(true); });
}

bool UIPanel_Collection::Show() {
    // If the base class refuses to show the panel, the order, the tabs and the pages are left as
    // they were.
    if (!UIPanel_Base::Show()) return false;
    // Made ahead at the game's entry: in front of the board's panels made since.
    gameObject()->SetAsLastSibling();
    // Runs on every opening, even when the tab has not changed, so the page's own Show is called
    // each time.
    SelectTab(_last_type);
    return true;
}

// Does not return early when the tab is already selected; the page is simply shown again.
void UIPanel_Collection::SelectTab(ETabType tabType) {
    _last_type = tabType;
    const bool ego = tabType == ETabType::Ego;
    // Each tab shows exactly one of its two forms. For Ego, the ego button gives way to its
    // selected form while the relic tab keeps its button, ready to be tapped.
    SetActive(_gbjTabEgo, !ego);
    SetActive(_gbjTabEgo_Selected, ego);
    SetActive(_gbjTabRelic, ego);
    SetActive(_gbjTabRelic_Selected, !ego);
    // The page being left is hidden before the other is shown, so the two are not both up in the
    // same place.
    if (ego) {
        if (auto* relic = _collection_Relic.Get()) relic->Hide();
        if (auto* page = _collection_Ego.Get()) page->Show();
    } else {
        if (auto* page = _collection_Ego.Get()) page->Hide();
        if (auto* relic = _collection_Relic.Get()) relic->Show();
    }
}

void UIPanel_Collection::OnTabBtnEgo() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    SelectTab(ETabType::Ego);
}

void UIPanel_Collection::OnTabBtnRelic() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    SelectTab(ETabType::Relic);
}

// The close button passes true and clicks; the back button passes false and closes silently.
void UIPanel_Collection::OnBtnCancel(bool isSound) {
    if (isSound)
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide(false);
}

bool UIPanel_Collection::HideByBackButton() {
    OnBtnCancel(false);
    return true;
}
