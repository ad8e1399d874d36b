/*
 * Builds the pairing screen from two registered templates and plays its rows in one at a time.
 * Awake finds the parts by the names Screen gave them. A Show method then sets the buttons and
 * hands a coroutine to Restart, which ends the one before. That coroutine clears the list, sets
 * the title, and alternates PlaceRow with FollowStep. Three fields tie the steps together: _rows
 * gives the next row its place, _animation_duration sets the pace, and _my_game, once set, stops
 * the list from scrolling.
 */
#include "pvp/UIPanel_PVP_KnockoutStage_Round.h"

#include <algorithm>
#include <string>

#include "core/SoundManager.h"
#include "engine/base/Format.h"
#include "engine/media/ParticleSystem.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "pvp/KnockoutRecords.h"
#include "pvp/LeagueScreenParts.h"
#include "pvp/UICom_PVP_KnockoutStage_RoundItem.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Shared.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UICom_Event.h"

namespace tp = template_parts;
namespace tween = engine::tween;
namespace ko = knockout_ui;
using engine::SceneObject;
using league_ui::SetActive;

namespace {

// Height and gap make a pitch of 98 per row, used for both the row's place and the height of the
// content.
constexpr float kRowHeight = 90.0f;
constexpr float kRowGap = 8.0f;
constexpr engine::Color kNameColour{1, 1, 1, 1};
constexpr engine::Color kOwnColour{1, 0.92f, 0.016f, 1};

// The graphics refuse raycasts so that a tap on a row is not caught here and can reach the touch
// surface behind the list. Win and Lose lie on the same spot, so a row should show one of them at
// most.
void Row(SceneObject& root) {
    auto* rt = engine::RectTransform::Ensure(&root);
    rt->SetSizeDelta({620, kRowHeight});
    tp::Picture(&root, "Back", {0.12f, 0.13f, 0.2f, 1}, {620, kRowHeight})->SetRaycastTarget(false);
    tp::Picture(&root, "Highlight", {0.3f, 0.24f, 0.05f, 1}, {620, kRowHeight})->SetRaycastTarget(false);
    tp::Label(&root, "Round", {200, 22}, {0, 30}, 16)->SetRaycastTarget(false);
    tp::Label(&root, "OddName", {200, 36}, {-150, -8}, 20)->SetRaycastTarget(false);
    tp::Label(&root, "EvenName", {200, 36}, {150, -8}, 20)->SetRaycastTarget(false);
    tp::Picture(&root, "OddTier", {1, 1, 1, 1}, {52, 52}, {-285, -8})->SetRaycastTarget(false);
    tp::Picture(&root, "EvenTier", {1, 1, 1, 1}, {52, 52}, {285, -8})->SetRaycastTarget(false);
    tp::Picture(&root, "Win", {0.2f, 0.75f, 0.3f, 1}, {36, 36}, {0, -8})->SetRaycastTarget(false);
    tp::Picture(&root, "Lose", {0.8f, 0.2f, 0.2f, 1}, {36, 36}, {0, -8})->SetRaycastTarget(false);
    root.AddComponent<UICom_PVP_KnockoutStage_RoundItem>();
}

// The component goes on last, when the children that Awake looks up by name are already in place.
// Renaming a part here means changing its path in Awake too.
void Screen(SceneObject& root) {
    // The whole screen takes a tap (it quickens the rows) without being a button of its
    // own; the buttons lie on top of it.
    auto* touch = tp::Picture(&root, "Touch", {0.04f, 0.05f, 0.09f, 0.97f}, {720, 1280});
    tp::Stretch(touch->rectTransform());
    touch->gameObject()->AddComponent<UICom_Event>();
    SceneObject* t = touch->gameObject();
    auto* effect = tp::Picture(t, "Effect", {0.9f, 0.75f, 0.2f, 0.35f}, {520, 160});
    effect->SetRaycastTarget(false);
    tp::AtTop(effect, {0, -105});
    // A single burst on unscaled time that does not start by itself: CoNextGameShowAnimation
    // activates the object and calls Play.
    engine::ParticleSystem::Settings s;
    s.duration = 1.0f;
    s.loop = false;
    s.useUnscaledTime = true;
    s.playOnAwake = false;
    effect->gameObject()->AddComponent<engine::ParticleSystem>(s);
    auto* win = tp::Picture(t, "WinImages", {0.55f, 0.42f, 0.08f, 1}, {560, 60});
    win->SetRaycastTarget(false);
    tp::AtTop(win, {0, -190});
    auto* title = tp::Label(t, "Title", {600, 70}, {}, 40);
    title->SetRaycastTarget(false);
    tp::AtTop(title, {0, -105});
    auto* content = tp::ScrollList(t, "List", "Content", {0.08f, 0.09f, 0.14f, 1}, {640, 860}, {0, -10});
    // This instance stays in the list as a hidden child. PlaceRow makes its rows from the template
    // path and not from this object, while Clear and Rows step over it.
    SceneObject* row = engine::resources::Instantiate(UIPanel_PVP_KnockoutStage_Round::kRowTemplatePath,
                                                      content->gameObject());
    if (row) row->SetName("TemplateRow");
    // Both buttons take the same place and run the same handler, so the Show methods must keep
    // exactly one of them active.
    SceneObject* confirm = tp::TextButton(t, "BtnConfirm", {0, -540}, {260, 90});
    tp::SetButtonText(confirm, captions::kOk);
    SceneObject* congratulation = tp::TextButton(t, "BtnCongratulation", {0, -540}, {260, 90});
    tp::SetButtonText(congratulation, captions::kOk);
    root.AddComponent<UIPanel_PVP_KnockoutStage_Round>();
}

// The constants exist for the side effect of their initialisers, which register the builders at
// start-up. The row path must be registered by the time Screen runs, since Screen instantiates a
// row.
const bool kRowRegistered =
    engine::resources::RegisterTemplate(UIPanel_PVP_KnockoutStage_Round::kRowTemplatePath, Row);
const bool kRegistered = engine::resources::RegisterTemplate(
    ui_panel_type::TemplatePath(EUIPanelType::PVP_KnockoutStage_Round), Screen);

std::string RowName(const KnockoutStagePlayer& p) {
    return ko::Fmt("[Lv {0}] {1}", p.entry_level, p.entry_name);
}

}  // namespace

void UIPanel_PVP_KnockoutStage_Round::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = EUIPanelType::PVP_KnockoutStage_Round;
    SceneObject* t = gameObject()->Find("Touch");
    _scrollrect = tp::FindComponent<engine::ScrollRect>(t, "List");
    _content = engine::RectTransform::Of(t->Find("List/Content"));
    _template_row = t->Find("List/Content/TemplateRow");
    _text_title = tp::FindComponent<engine::Text>(t, "Title");
    _rt_title = engine::RectTransform::Of(t->Find("Title"));
    _go_effect = t->Find("Effect");
    _go_win_images = t->Find("WinImages");
    _go_btn_confirm = t->Find("BtnConfirm");
    _go_btn_congratulation = t->Find("BtnCongratulation");
    _spr_tier = ko::TierSprites();
    // These start hidden; the Show methods and the opening animation bring back what they need.
    SetActive(_go_effect, false);
    SetActive(_template_row, false);
    SetActive(_go_win_images, false);
    if (auto* relay = t->GetComponent<UICom_Event>())
        relay->onPointerClick = [this](SceneObject*, engine::PointerEventData&) { OnClick_Touch(); };
    tp::BindClick(_go_btn_confirm.Get(), [this] { OnClick_Confirm(); });
    tp::BindClick(_go_btn_congratulation.Get(), [this] { OnClick_Confirm(); });
}

int32_t UIPanel_PVP_KnockoutStage_Round::GetStageTier(int64_t stage_best) {
    return ko::GetStageTier(stage_best);
}

// A tier outside the loaded sprites gives null, which PlaceRow takes as a reason to hide the icon.
std::shared_ptr<const engine::Sprite> UIPanel_PVP_KnockoutStage_Round::GetTierIcon(int32_t v) const {
    if (v < 0 || static_cast<size_t>(v) >= _spr_tier.size()) return nullptr;
    return _spr_tier[static_cast<size_t>(v)];
}

bool UIPanel_PVP_KnockoutStage_Round::HideByBackButton() {
    // Taken and ignored: the hub beneath would otherwise leave the mode.
    return IsShow();
}

// Confirm is active from the start, so the player can leave before the last row has been placed.
void UIPanel_PVP_KnockoutStage_Round::ShowNextGame(bool is_opening) {
    SetActive(_go_btn_confirm, true);
    SetActive(_go_btn_congratulation, false);
    SetActive(_go_win_images, false);
    SetActive(_go_effect, false);
    Restart(CoNextGameShowAnimation(is_opening), "UIPanel_PVP_KnockoutStage_Round.CoNextGameShowAnimation");
}

void UIPanel_PVP_KnockoutStage_Round::ShowVictoryResult() {
    SetActive(_go_btn_confirm, false);
    SetActive(_go_btn_congratulation, true);
    SetActive(_go_win_images, true);
    // The music stops before the coroutine starts, so the win sound played in CoPath is not laid
    // over it.
    if (auto* bgm = GameBGMManager::Instance()) bgm->Stop();
    SetActive(_go_effect, false);
    Restart(CoVictoryResultShowAnimation(), "UIPanel_PVP_KnockoutStage_Round.CoVictoryResultShowAnimation");
}

void UIPanel_PVP_KnockoutStage_Round::ShowFinishResult() {
    SetActive(_go_btn_confirm, true);
    SetActive(_go_btn_congratulation, false);
    SetActive(_go_win_images, false);
    if (auto* bgm = GameBGMManager::Instance()) bgm->Stop();
    SetActive(_go_effect, false);
    Restart(CoFinishResultShowAnimation(), "UIPanel_PVP_KnockoutStage_Round.CoFinishResultShowAnimation");
}

// The old coroutine has to stop first: two running at once would both add rows to the same list
// and advance the same _rows.
void UIPanel_PVP_KnockoutStage_Round::Restart(engine::Routine routine, const char* name) {
    engine::routine::Stop(_routine);
    _routine = engine::StartRoutine(this, std::move(routine), {.name = name});
}

// Shortens the step that FollowStep reads for each row, from 0.25 to 0.05 seconds, so 32 rows take
// about 1.6 seconds and not 8. It lasts until Clear restores the normal step for the next showing.
void UIPanel_PVP_KnockoutStage_Round::OnClick_Touch() {
    _animation_duration = kStepAfterTouch;
}

void UIPanel_PVP_KnockoutStage_Round::OnClick_Confirm() {
    league_ui::Sound();
    Hide(false);
    // Cleared before it runs: the action may show this screen again and set a new one.
    std::function<void()> action = std::move(eventConfirm);
    // A moved-from std::function may still hold something, so it is emptied explicitly; a second
    // click then finds no action to run.
    eventConfirm = nullptr;
    if (action) action();
}

std::vector<UICom_PVP_KnockoutStage_RoundItem*> UIPanel_PVP_KnockoutStage_Round::Rows() const {
    std::vector<UICom_PVP_KnockoutStage_RoundItem*> out;
    auto* content = _content.Get();
    if (!content) return out;
    SceneObject* c = content->gameObject();
    for (size_t i = 0; i < c->childCount(); ++i) {
        SceneObject* child = c->GetChild(i);
        // A child already marked for destruction may still hang in the hierarchy and must not be
        // counted as a shown row.
        if (child == _template_row.Get() || child->destroyPending()) continue;
        if (auto* row = child->GetComponent<UICom_PVP_KnockoutStage_RoundItem>()) out.push_back(row);
    }
    return out;
}

// Resets the state the row steps share, so it has to run before the first PlaceRow of a showing.
// The pace and the counter are reset even if the content object is gone.
void UIPanel_PVP_KnockoutStage_Round::Clear() {
    _animation_duration = kStep;
    _rows = 0;
    _my_game = nullptr;
    auto* content = _content.Get();
    if (!content) return;
    SceneObject* c = content->gameObject();
    // Collected first and destroyed afterwards, because destroying a child at once would shift the
    // indices of the loop above.
    std::vector<SceneObject*> rows;
    for (size_t i = 0; i < c->childCount(); ++i)
        if (c->GetChild(i) != _template_row.Get()) rows.push_back(c->GetChild(i));
    for (SceneObject* row : rows) engine::DestroyImmediate(row);
    // The width is kept and the height drops to nothing; PlaceRow grows it again. Moving the
    // content back to its origin undoes the scrolling of the last showing.
    content->SetSizeDelta({content->sizeDelta().x, 0});
    content->SetAnchoredPosition({0, 0});
}

void UIPanel_PVP_KnockoutStage_Round::SetTitle(int32_t key) {
    if (auto* t = _text_title.Get()) t->SetText(TableManager::GetString(key));
}

// Adds one pairing below the rows already there. Either side may be null and then shows an empty
// name and no icon. The result is null if the content is gone or the instance lacks its component;
// _rows is not advanced then, so no gap is left in the list.
UICom_PVP_KnockoutStage_RoundItem* UIPanel_PVP_KnockoutStage_Round::PlaceRow(
    const KnockoutStagePlayer* odd, const KnockoutStagePlayer* even) {
    auto* content = _content.Get();
    if (!content) return nullptr;
    SceneObject* made = engine::resources::Instantiate(kRowTemplatePath, content->gameObject());
    auto* row = made ? made->GetComponent<UICom_PVP_KnockoutStage_RoundItem>() : nullptr;
    if (!row) {
        if (made) engine::DestroyImmediate(made);
        return nullptr;
    }
    made->SetActive(true);
    // Rows hang downwards from the top: the first lies at 0, the second at -98, the third at -196.
    tp::PlaceRow(made, {0, -static_cast<float>(_rows) * (kRowHeight + kRowGap)});
    ++_rows;
    // The content must grow with the rows for the scroll range to cover them; three rows make it
    // 294 high, with a gap after the last.
    content->SetSizeDelta({content->sizeDelta().x, static_cast<float>(_rows) * (kRowHeight + kRowGap)});
    tween::Scale(made, engine::Vec3{1, 1, 1}, UICom_PVP_KnockoutStage_RoundItem::kOpenSeconds)
        .SetUpdate(true);

    const int32_t me = GameData::Instance().GetPlayerID();
    auto side = [this](const KnockoutStagePlayer* p, const engine::Ref<engine::Text>& name,
                       const engine::Ref<engine::Image>& tier) {
        if (auto* t = name.Get()) {
            t->SetText(p ? RowName(*p) : std::string());
            t->SetColor(kNameColour);
        }
        if (auto* img = tier.Get()) {
            // The tier is looked up from ten times the entry level, so level 25 is measured
            // against the tier thresholds as 250.
            auto icon = p ? GetTierIcon(GetStageTier(static_cast<int64_t>(p->entry_level) * 10)) : nullptr;
            img->gameObject()->SetActive(icon != nullptr);
            if (icon) {
                img->SetSprite(icon);
                // Has to follow SetSprite, as the size is taken from the sprite now set.
                img->SetNativeSize();
            }
        }
    };
    side(odd, row->_text_odd_name, row->_img_odd_tier);
    side(even, row->_text_even_name, row->_img_even_tier);
    engine::Text* own = nullptr;
    if (odd && odd->entry_id == me)
        own = row->_text_odd_name.Get();
    else if (even && even->entry_id == me)
        own = row->_text_even_name.Get();
    // The name was just set to white, so the tween fades it from there to the highlight colour.
    // Storing the row in _my_game is what tells FollowStep to leave the scroll position alone from
    // this row on.
    if ((odd && odd->entry_id == me) || (even && even->entry_id == me)) {
        if (own) tween::ColorTo(own, kOwnColour, 0.5f).SetUpdate(true);
        SetActive(row->_go_highlight, true);
        _my_game = engine::RectTransform::Of(made);
    }
    return row;
}

// Waits one step, then starts a scroll to the lower end that lasts half a step, 0.125 seconds at
// the normal pace. The scroll is not awaited, so the next row may be placed while it still runs.
// PlaceRow sets _my_game before this runs, so the player's own row no longer triggers a scroll.
engine::Routine UIPanel_PVP_KnockoutStage_Round::FollowStep() {
    co_await engine::WaitForSecondsRealtime(_animation_duration);
    // The list follows the new rows until the player's own match is placed.
    if (!_my_game.Get())
        if (auto* scroll = _scrollrect.Get()) {
            // The tween can outlive the scroll view, so its callbacks go through this reference
            // and check it on each use.
            engine::Ref<engine::ScrollRect> ref(scroll);
            tween::To<float>([ref] { return ref ? ref->verticalNormalizedPosition() : 0.0f; },
                             [ref](float v) {
                                 if (auto* s = ref.Get()) s->SetVerticalNormalizedPosition(v);
                             },
                             0.0f, _animation_duration * 0.5f)
                .SetEase(tween::Ease::Linear)
                .SetUpdate(true)
                .SetTarget(scroll, [ref] { return ref.Get() != nullptr; });
        }
}

engine::Routine UIPanel_PVP_KnockoutStage_Round::CoNextGameShowAnimation(bool is_opening) {
    Clear();
    GameData& game = GameData::Instance();
    const int32_t stage = game._knockout_stage_info.current_stage;
    std::vector<const KnockoutStagePlayer*> entries;
    // A stage that is not a known round gives -1: the title is left alone and the list stays
    // empty.
    if (const int32_t index = ko::RoundIndex(stage); index >= 0) {
        SetTitle(ko::RoundTitleKey(index));
        // A position of 0 means the player has no place in this round.
        for (const auto& p : game._knockout_stage_players)
            if (ko::History(p, stage) > 0) entries.push_back(&p);
        // Sorting by position brings opponents together: positions 1 and 2 form the first row, 3
        // and 4 the second.
        std::stable_sort(entries.begin(), entries.end(), [stage](const auto* a, const auto* b) {
            return ko::History(*a, stage) < ko::History(*b, stage);
        });
    }
    // The opening text replaces the round title set above and stays for this showing.
    if (is_opening) {
        if (auto* effect = _go_effect.Get()) {
            effect->SetActive(true);
            if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) particles->Play();
        }
        SetTitle(kTextOpening);
        if (auto* rt = _rt_title.Get()) {
            SceneObject* o = rt->gameObject();
            // A title sequence left from an earlier opening would go on moving the same object, so
            // it is ended before scale and position are reset.
            tween::Kill(o);
            o->SetLocalScale({0, 0, 0});
            rt->SetAnchoredPosition({0, kTitleStartY});
            tween::NewSequence()
                .Append(tween::Scale(o, 1.0f, 0.6f).SetEase(tween::Ease::OutBack))
                .AppendInterval(1.0f)
                .Append(tween::AnchorPosY(rt, kTitleEndY, 1.0f).SetEase(tween::Ease::InOutQuad))
                .SetUpdate(true)
                .SetTarget(o);
        }
        // The title pops in for 0.6 seconds, holds for 1 and rises for 1. The rows start at 1.3,
        // while it still holds, and so 0.3 seconds before it begins to rise.
        co_await engine::WaitForSecondsRealtime(1.3);
    }
    // The bracket is read once: a reply arriving meanwhile replaces the list under us.
    std::vector<KnockoutStagePlayer> rows;
    for (const auto* p : entries) rows.push_back(*p);
    _my_game = nullptr;
    // Takes two neighbours at a time; a last entry without a partner gets no row.
    for (size_t i = 0; i + 1 < rows.size(); i += 2) {
        PlaceRow(&rows[i], &rows[i + 1]);
        co_await FollowStep();
    }
}

engine::Routine UIPanel_PVP_KnockoutStage_Round::CoVictoryResultShowAnimation() {
    co_await CoPath(true);
}

engine::Routine UIPanel_PVP_KnockoutStage_Round::CoFinishResultShowAnimation() {
    co_await CoPath(false);
}

// Shows the player's own matches, one row for each round in which they hold a position. If the
// player is not in the bracket, the title appears without rows.
engine::Routine UIPanel_PVP_KnockoutStage_Round::CoPath(bool isVictory) {
    Clear();
    if (isVictory)
        SoundManager::Instance()->PlaySFX(SoundManager::ESFX::PVP_KnockoutStageWin, 1.0f, 1.0f, 1.0f);
    SetTitle(isVictory ? kTextVictory : kTextFinish);
    GameData& game = GameData::Instance();
    // A copy, because the pairs below point into it and are used across the waits between rows.
    const std::vector<KnockoutStagePlayer> bracket = game._knockout_stage_players_latest;
    const KnockoutStagePlayer* me = ko::Find(bracket, game.GetPlayerID());
    // Pairs in bracket order; a competitor missing from the list leaves its slot empty.
    std::vector<std::pair<const KnockoutStagePlayer*, const KnockoutStagePlayer*>> pairs;
    if (me)
        for (int32_t round : ko::kRounds) {
            const int32_t p = ko::History(*me, round);
            if (p == 0) continue;
            // Opponents hold an odd position and the even one after it: 5 meets 6, and 6 meets 5.
            const int32_t c = p % 2 != 0 ? p + 1 : p - 1;
            const KnockoutStagePlayer* competitor = nullptr;
            for (const auto& e : bracket)
                if (&e != me && ko::History(e, round) == c) competitor = &e;
            // The lower, odd position goes first, so the sides match those of the full round list.
            if (p < c)
                pairs.emplace_back(me, competitor);
            else
                pairs.emplace_back(competitor, me);
        }
    _my_game = nullptr;
    for (size_t i = 0; i < pairs.size(); ++i) {
        UICom_PVP_KnockoutStage_RoundItem* row = PlaceRow(pairs[i].first, pairs[i].second);
        if (row) {
            if (auto* label = row->_text_round.Get()) {
                label->gameObject()->SetActive(true);
                // The row number serves as the round index, which relies on the player having a
                // position in every round from the first one up to the last one played.
                label->SetText(TableManager::GetString(ko::RoundTitleKey(static_cast<int32_t>(i))));
            }
            // After a finish the last match is the lost one: of three rows, the first two show a
            // win and the third a loss. After a victory no row is marked lost.
            const bool lost = !isVictory && i + 1 == pairs.size();
            SetActive(row->_go_win, !lost);
            SetActive(row->_go_lose, lost);
        }
        co_await FollowStep();
    }
}
