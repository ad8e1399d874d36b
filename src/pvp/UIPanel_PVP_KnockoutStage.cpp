/*
 * Builds the knockout hub and switches between its views. Each switch first calls HideAllPanel and
 * then turns one view on. Refresh chooses between the start view and the current stage by the game
 * state in GameData, and also claims last week's rewards, which a routine then shows one popup
 * after another. The tab buttons toggle their tab, and closing a tab leads back through Refresh to
 * the main view. Leaving the hub is only broadcast; OnBtnCancel hides nothing itself.
 */
#include "pvp/UIPanel_PVP_KnockoutStage.h"

#include <string>

#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "pvp/KnockoutRecords.h"
#include "pvp/LeagueScreenParts.h"
#include "pvp/UICom_PVP_KnockoutStage_CurrentStage.h"
#include "pvp/UICom_PVP_KnockoutStage_EachInfo.h"
#include "pvp/UICom_PVP_KnockoutStage_MakeStage.h"
#include "pvp/UICom_PVP_KnockoutStage_Overview.h"
#include "pvp/UICom_PVP_KnockoutStage_Rank.h"
#include "pvp/UICom_PVP_KnockoutStage_Reward.h"
#include "pvp/UICom_PVP_KnockoutStage_Rule.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Round.h"
#include "pvp/UIPanel_PVP_KnockoutStage_SeasonResult.h"
#include "state/GameData.h"
#include "state/GameOption.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

namespace tp = template_parts;
using engine::SceneObject;
using league_ui::SetActive;
using league_ui::Sound;

namespace {

SceneObject* Button(SceneObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                    const std::string& caption) {
    SceneObject* b = tp::TextButton(parent, name, pos, size);
    tp::SetButtonText(b, caption);
    return b;
}

// Builds one player's half of the view. The names are put together from the side and the row, as
// in "TextMyName" or "TextEnemyRelic", and the six lines run from y 420 down to 420 - 5 * 38 =
// 230.
void Card(SceneObject* view, const std::string& side, float x) {
    const char* rows[] = {"Name", "Rank", "Rating", "Record", "Soul", "Relic"};
    float y = 420;
    for (const char* row : rows) {
        tp::Label(view, "Text" + side + row, {330, 34}, {x, y}, 20);
        y -= 38;
    }
    // Layout 1: one row of six; layout 2: two rows of three.
    auto* one = tp::Rect(view, "Gbj" + side + "WeaponSlotParent_1", {330, 56}, {x, 160});
    auto* two = tp::Rect(view, "Gbj" + side + "WeaponSlotParent_2", {330, 112}, {x, 160});
    for (int32_t i = 0; i < UICom_PVP_KnockoutStage_CurrentStage::kSlotCount; ++i) {
        // Six slots at a pitch of 55 run from -137.5 to 137.5, centred on the parent.
        tp::Rect(one->gameObject(), "Slot" + std::to_string(i), {50, 50},
                 {-137.5f + 55.0f * static_cast<float>(i), 0});
        // Column is i % 3 and the upper row holds 0 to 2: slot 4 lands at x = -55 + 55 = 0, y =
        // -28.
        tp::Rect(two->gameObject(), "Slot" + std::to_string(i), {50, 50},
                 {-55.0f + 55.0f * static_cast<float>(i % 3), i < 3 ? 28.0f : -28.0f});
    }
}

void MakeStage(SceneObject* parent) {
    auto* view = tp::Rect(parent, "MakeStage", {700, 1000});
    SceneObject* v = view->gameObject();
    tp::Label(v, "TextRemainBuying", {500, 40}, {0, 300}, 24);
    tp::Label(v, "TextTicket", {500, 40}, {0, 240}, 26);
    tp::Label(v, "TextPoint", {500, 40}, {0, 180}, 24);
    Button(v, "BtnBuyTicket", {0, 60}, {280, 80}, captions::Text(captions::kBuyTicket));
    Button(v, "BtnMake", {0, -100}, {320, 100}, captions::Text(captions::kStart));
    Button(v, "BtnShop", {0, -230}, {240, 80}, captions::Text(captions::kShop));
    auto* popup = tp::Rect(v, "BuyPopup", {720, 1280});
    tp::Cover(popup);
    SceneObject* p = popup->gameObject();
    tp::Cover(tp::Picture(p, "Dim", {0, 0, 0, 0.6f}, {720, 1280})->rectTransform());
    tp::Picture(p, "Box", {0.15f, 0.16f, 0.22f, 1}, {480, 320});
    tp::Label(p, "TextPrice", {400, 60}, {0, 60}, 30);
    Button(p, "BtnConfirm", {-110, -80}, {180, 80}, captions::Text(captions::kOk));
    Button(p, "BtnCancel", {110, -80}, {180, 80}, captions::Text(captions::kCancel));
    // Comes last, when all the children it works with exist.
    v->AddComponent<UICom_PVP_KnockoutStage_MakeStage>();
}

void CurrentStage(SceneObject* parent) {
    auto* view = tp::Rect(parent, "CurrentStage", {700, 1000});
    SceneObject* v = view->gameObject();
    Card(v, "My", -178);
    Card(v, "Enemy", 178);
    tp::Label(v, "TextVs", {60, 40}, {0, 420}, 26)->SetText("VS");
    for (int32_t i = 0; i < 6; ++i) {
        // Six cells at a pitch of 105 run from -262.5 to 262.5.
        auto* cell = tp::Rect(v, "Round" + std::to_string(i), {100, 70},
                              {-262.5f + 105.0f * static_cast<float>(i), 50});
        SceneObject* c = cell->gameObject();
        tp::Picture(c, "Back", {0.13f, 0.14f, 0.2f, 1}, {100, 70})->SetRaycastTarget(false);
        tp::Picture(c, "Highlight", {0.32f, 0.26f, 0.06f, 1}, {100, 70})->SetRaycastTarget(false);
        tp::Label(c, "Points", {90, 40}, {}, 22)->SetRaycastTarget(false);
        c->AddComponent<UICom_PVP_KnockoutStage_EachInfo>();
    }
    tp::Label(v, "TextCurrentPoint", {400, 44}, {0, -40}, 28);
    Button(v, "BtnBattle", {0, -160}, {300, 100}, captions::Text(captions::kBattle));
    // The caption stays empty because the TextPrice label below carries this button's text.
    // BtnBattle spans x -150 to 150 on the same height and overlaps both this button and
    // BtnFinish, so it cannot be shown together with them.
    SceneObject* retry = Button(v, "BtnRetry", {-150, -160}, {260, 100}, "");
    tp::Label(retry, "TextPrice", {240, 40}, {0, 0}, 24)->SetColor({0.12f, 0.12f, 0.15f, 1});
    Button(v, "BtnFinish", {150, -160}, {260, 100}, captions::Text(captions::kFinish));
    Button(v, "BtnShop", {0, -290}, {240, 80}, captions::Text(captions::kShop));
    v->AddComponent<UICom_PVP_KnockoutStage_CurrentStage>();
}

// A tab of the hub, filled by its own screen; until then it only closes.
void Tab(SceneObject* parent, const std::string& name, const std::string& title) {
    auto* tab = tp::Rect(parent, name, {700, 1000});
    SceneObject* t = tab->gameObject();
    tp::Picture(t, "Back", {0.1f, 0.11f, 0.17f, 1}, {700, 1000})->SetRaycastTarget(false);
    tp::Label(t, "Title", {500, 50}, {0, 420}, 30)->SetText(title);
    // Awake binds this button through the tab's path, such as "RankTab/BtnClose", so the name must
    // be the same in each tab.
    Button(t, "BtnClose", {0, -420}, {220, 80}, captions::Text(captions::kClose));
}

void Hub(SceneObject& root) {
    auto* back = tp::Picture(&root, "Back", {0.06f, 0.07f, 0.11f, 0.94f}, {720, 1280});
    back->SetRaycastTarget(false);
    tp::Cover(back->rectTransform());
    auto* content = tp::ScrollList(&root, "Scroll", "Content", {0, 0, 0, 0}, {720, 1080}, {0, 80});
    content->SetSizeDelta({720, 1080});
    auto* holder = tp::Rect(content->gameObject(), "Views", {720, 1080});
    tp::AtTop(holder, {0, -540});
    SceneObject* h = holder->gameObject();
    MakeStage(h);
    CurrentStage(h);
    UICom_PVP_KnockoutStage_Overview::Build(h);
    Tab(h, "RankTab", captions::Text(captions::kRanking));
    Tab(h, "RewardTab", captions::Text(captions::kRewards));
    Tab(h, "RuleTab", captions::Text(captions::kRules));
    // These fill the tabs made above and find them by name, so they have to follow the Tab calls.
    UICom_PVP_KnockoutStage_Rank::Build(h->Find("RankTab"));
    UICom_PVP_KnockoutStage_Reward::Build(h->Find("RewardTab"));
    UICom_PVP_KnockoutStage_Rule::Build(h->Find("RuleTab"));
    // Names and captions are paired by index, and the buttons sit 140 apart from x -280 to 280. A
    // further button needs an entry in both arrays, a higher loop bound and a binding in Awake.
    const char* names[] = {"BtnOverview", "BtnRank", "BtnReward", "BtnRules", "BtnExit"};
    const int32_t keys[] = {captions::kBracket, captions::kRanking, captions::kRewards, captions::kRules,
                            captions::kExit};
    for (int32_t i = 0; i < 5; ++i)
        Button(&root, names[i], {-280.0f + 140.0f * static_cast<float>(i), -560}, {130, 70},
               captions::Text(keys[i]));
    root.AddComponent<UIPanel_PVP_KnockoutStage>();
}

// Static initialisation registers Hub, so the panel type's template path leads to it.
const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::PVP_Knockout_stage), Hub);

}  // namespace

// Collects the views and wires the buttons. The paths repeat the names given in Hub and its
// helpers, so renaming an object there means changing it here as well.
void UIPanel_PVP_KnockoutStage::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::PVP_Knockout_stage;
    _isFade = false;
    SceneObject* root = gameObject();
    SceneObject* views = root->Find("Scroll/Content/Views");
    _scroll = tp::FindComponent<engine::ScrollRect>(root, "Scroll");
    _go_overview = views->Find("Overview");
    _overview = tp::FindComponent<UICom_PVP_KnockoutStage_Overview>(views, "Overview");
    _go_rank = views->Find("RankTab");
    _go_reward = views->Find("RewardTab");
    _go_rules = views->Find("RuleTab");
    _makeStage = tp::FindComponent<UICom_PVP_KnockoutStage_MakeStage>(views, "MakeStage");
    _currentStage = tp::FindComponent<UICom_PVP_KnockoutStage_CurrentStage>(views, "CurrentStage");
    // A normalised y of 1 is the top of the list.
    if (auto* s = _scroll.Get()) s->SetNormalizedPosition({0, 1});
    // The views were built switched on; none may stay visible until Refresh has picked one.
    HideAllPanel();
    if (auto* make = _makeStage.Get()) {
        engine::Ref<UIPanel_PVP_KnockoutStage> self(this);
        // A newly made game first resets the overview, so that it keeps nothing of the previous
        // one, and then opens the current stage. The hub may be gone when the event fires, hence
        // the Ref.
        make->_eventMakeStageSuccess = [self] {
            auto* hub = self.Get();
            if (!hub) return;
            if (auto* overview = hub->_overview.Get()) overview->ResetAll();
            hub->ShowCurrentStage();
        };
    }
    tp::BindClick(root->Find("BtnOverview"), [this] { OnClick_Show_Overview(); });
    tp::BindClick(root->Find("BtnRank"), [this] { OnClick_ShowRank(); });
    tp::BindClick(root->Find("BtnReward"), [this] { OnClick_ShowReward(); });
    tp::BindClick(root->Find("BtnRules"), [this] { OnClick_ShowRules(); });
    tp::BindClick(root->Find("BtnExit"), [this] { OnBtnCancel(true); });
    tp::BindClick(views->Find("Overview/BtnClose"), [this] { OnClick_Hide_Overview(); });
    tp::BindClick(views->Find("RankTab/BtnClose"), [this] { OnClick_HideRank(); });
    tp::BindClick(views->Find("RewardTab/BtnClose"), [this] { OnClick_HideReward(); });
    tp::BindClick(views->Find("RuleTab/BtnClose"), [this] { OnClick_HideRules(); });
}

bool UIPanel_PVP_KnockoutStage::Show() {
    // GameData always holds a record (an empty one before the first reply).
    const bool shown = UIPanel_Base::Show();
    // Runs on each Show whatever the base class returned, so each opening also sends a reward
    // claim.
    Refresh();
    return shown;
}

// A hub that is not shown returns false and broadcasts nothing.
bool UIPanel_PVP_KnockoutStage::HideByBackButton() {
    if (!IsShow()) return false;
    OnBtnCancel(false);
    return true;
}

// Picks the main view at once from the data at hand, then asks the server for weekly rewards.
// Closing a tab comes through here as well, so the claim is sent again each time; replies that
// failed or hold no rewards are dropped in ShowWeeklyRewards.
void UIPanel_PVP_KnockoutStage::Refresh() {
    // State 0 leads to the start view, any other value to the current stage.
    if (GameData::Instance()._knockout_stage_info.game_state != 0)
        ShowCurrentStage();
    else
        ShowMakeGame();
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // The reply may arrive after the hub is destroyed, so the callback checks a Ref instead of
    // using this.
    engine::Ref<UIPanel_PVP_KnockoutStage> self(this);
    client->KnockoutStage_Claim_Reward(
        [self](bool ok, std::optional<std::vector<KnockoutStageRankLastWeek>> rewards) {
            if (auto* hub = self.Get()) hub->ShowWeeklyRewards(ok, rewards);
        });
}

void UIPanel_PVP_KnockoutStage::ShowMakeGame() {
    HideAllPanel();
    if (auto* make = _makeStage.Get()) {
        make->gameObject()->SetActive(true);
        make->Refresh();
    }
}

// Shows the current stage, directly or after the round popup. While the popup is waiting for its
// confirmation, all the hub's views stay hidden.
void UIPanel_PVP_KnockoutStage::ShowCurrentStage() {
    HideAllPanel();
    // Captures nothing and takes the view as a Ref, so the popup can keep a copy and call it later
    // without the hub.
    auto showView = [](const engine::Ref<UICom_PVP_KnockoutStage_CurrentStage>& ref) {
        if (auto* view = ref.Get()) {
            view->gameObject()->SetActive(true);
            view->Refresh();
        }
    };
    if (!GameOption::_knockoutstage_show_win_effect) {
        showView(_currentStage);
        return;
    }
    // Cleared before the popup is opened, so the effect is tried once; if the popup cannot be
    // shown, the view appears without it.
    GameOption::_knockoutstage_show_win_effect = false;
    UIManager* ui = UIManager::Instance();
    auto* round = ui ? dynamic_cast<UIPanel_PVP_KnockoutStage_Round*>(
                           ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_Round))
                     : nullptr;
    if (!round) {
        showView(_currentStage);
        return;
    }
    round->ShowNextGame(false);
    engine::Ref<UICom_PVP_KnockoutStage_CurrentStage> view = _currentStage;
    // Without this callback nothing would bring the view back after HideAllPanel above.
    round->eventConfirm = [view, showView] { showView(view); };
}

// Goes on only with a successful reply that holds at least one record.
void UIPanel_PVP_KnockoutStage::ShowWeeklyRewards(
    bool ret, const std::optional<std::vector<KnockoutStageRankLastWeek>>& rewards) {
    if (!ret || !rewards || rewards->empty()) return;
    if (WebClient* client = WebClient::Instance()) client->GetMail(nullptr);
    // The routine takes the list by value. It outlives this call, and a reference to the reply's
    // data would dangle after its first wait.
    engine::StartRoutine(this, CoShowWeeklyRewards(*rewards),
                         {.name = "UIPanel_PVP_KnockoutStage.CoShowWeeklyRewards"});
}

// Shows the records in order, one popup each: three records mean three popups, the next one
// opening when the last is closed.
engine::Routine UIPanel_PVP_KnockoutStage::CoShowWeeklyRewards(
    std::vector<KnockoutStageRankLastWeek> rewards) {
    for (size_t i = 0; i < rewards.size(); ++i) {
        // Fetched anew on each pass, as a wait of any length lies between two passes and the
        // manager may have gone.
        UIManager* ui = UIManager::Instance();
        if (!ui) co_return;
        auto* popup = dynamic_cast<UIPanel_PVP_KnockoutStage_SeasonResult*>(
            ui->ShowPanel(EUIPanelType::PVP_KnockoutStage_SeasonResult));
        if (!popup) co_return;
        popup->Show_Season(rewards[i]);
        // All records use the same panel type, so without the wait each would overwrite the one
        // before. If the manager disappears the condition turns false, the wait ends and the next
        // pass leaves the routine.
        co_await engine::WaitWhile([] {
            UIManager* m = UIManager::Instance();
            return m && m->IsShowPanel(EUIPanelType::PVP_KnockoutStage_SeasonResult);
        });
    }
}

// The common first step of each switch of view; missing views are skipped.
void UIPanel_PVP_KnockoutStage::HideAllPanel() {
    for (auto* o : {_go_rank.Get(), _go_reward.Get(), _go_rules.Get(), _go_overview.Get()})
        if (o) o->SetActive(false);
    if (auto* v = _makeStage.Get()) v->gameObject()->SetActive(false);
    if (auto* v = _currentStage.Get()) v->gameObject()->SetActive(false);
}

// Lists the object names of the views that are switched on, in a fixed order from the start view
// to the rules. It reads each view's own switch only, so a view can be listed while the hub itself
// is hidden.
std::vector<std::string> UIPanel_PVP_KnockoutStage::ShownViews() const {
    std::vector<std::string> out;
    const SceneObject* views[] = {_makeStage ? _makeStage->gameObject() : nullptr,
                                  _currentStage ? _currentStage->gameObject() : nullptr,
                                  _go_overview.Get(),
                                  _go_rank.Get(),
                                  _go_reward.Get(),
                                  _go_rules.Get()};
    for (const SceneObject* v : views)
        if (v && v->activeSelf()) out.push_back(v->name());
    return out;
}

// Opens a closed tab, and returns from an open one to the main view, so a second press on the same
// button undoes the first.
void UIPanel_PVP_KnockoutStage::ToggleTab(const engine::Ref<engine::SceneObject>& tab) {
    Sound();
    // Read before HideAllPanel, after which it would be false in every case.
    const bool wasShown = tab && tab->activeSelf();
    HideAllPanel();
    if (wasShown) {
        Refresh();
        return;
    }
    if (auto* t = tab.Get()) t->SetActive(true);
}

// Without any players there is no bracket to draw: the press only makes its sound and the present
// view stays.
void UIPanel_PVP_KnockoutStage::OnClick_Show_Overview() {
    if (GameData::Instance()._knockout_stage_players.empty()) {
        Sound();
        return;
    }
    // Kept from before ToggleTab, which changes it. The overview is refreshed only when this press
    // opened it, not when it closed it.
    const bool wasShown = _go_overview && _go_overview->activeSelf();
    ToggleTab(_go_overview);
    if (auto* overview = _overview.Get(); overview && !wasShown) overview->Refresh(false);
}

void UIPanel_PVP_KnockoutStage::OnClick_ShowRank() {
    ToggleTab(_go_rank);
}

void UIPanel_PVP_KnockoutStage::OnClick_ShowReward() {
    ToggleTab(_go_reward);
}

void UIPanel_PVP_KnockoutStage::OnClick_ShowRules() {
    ToggleTab(_go_rules);
}

// Returns from any tab to the main view. The close buttons of the other three tabs forward here,
// so a change to this method affects all four.
void UIPanel_PVP_KnockoutStage::OnClick_Hide_Overview() {
    Sound();
    HideAllPanel();
    Refresh();
}

void UIPanel_PVP_KnockoutStage::OnClick_HideRank() {
    OnClick_Hide_Overview();
}

void UIPanel_PVP_KnockoutStage::OnClick_HideReward() {
    OnClick_Hide_Overview();
}

void UIPanel_PVP_KnockoutStage::OnClick_HideRules() {
    OnClick_Hide_Overview();
}

// The close button passes true for the click sound, the back button false. The hub stays up until
// a listener to the broadcast acts.
void UIPanel_PVP_KnockoutStage::OnBtnCancel(bool isSound) {
    if (isSound) Sound();
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnBtnPVPExit());
}
