/*
 * Draws a ranking list and the player's own line above it, from data held in GameData. Build
 * assembles the tab while it is hidden, Awake collects its pieces by name, and OnEnable calls
 * Refresh, which either asks the server for the list or re-ranks the held one. Both ways lead
 * through UpdateRanker, which writes the current total score into the shared list and sorts it,
 * and then to SetRankerItems, which rebuilds the rows. The rows come from a template registered
 * here under the path that RankItem declares.
 */
#include "pvp/UICom_PVP_KnockoutStage_Rank.h"

#include <algorithm>
#include <string>

#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "guild/GuildData.h"
#include "net/WebClient.h"
#include "pvp/KnockoutRecords.h"
#include "pvp/LeagueScreenParts.h"
#include "pvp/UIPanel_PVP_KnockoutStage_Shared.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;
using engine::SceneObject;
using league_ui::SetActive;
using league_ui::SetText;

namespace {

constexpr engine::Vec2 kRowSize{640, 70};
constexpr float kRowGap = 6.0f;

// The child names are the contract with RankItem::Awake, which looks them up by the same strings;
// renaming one here leaves that reference empty there. The component goes on last, when the
// children it looks for exist.
void RowTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta(kRowSize);
    root.AddComponent<engine::Image>()->SetColor({0.2f, 0.22f, 0.28f, 1});
    const engine::Color medals[3] = {{0.95f, 0.8f, 0.2f, 1}, {0.8f, 0.82f, 0.86f, 1}, {0.8f, 0.5f, 0.25f, 1}};
    const char* names[3] = {"GoldMedal", "SilverMedal", "BronzeMedal"};
    for (int i = 0; i < 3; ++i)
        tp::Picture(&root, names[i], medals[i], {20, 20}, {-300, 0})->SetRaycastTarget(false);
    tp::Label(&root, "Rank", {60, 40}, {-255, 0}, 24);
    tp::Label(&root, "Guild", {150, 40}, {-140, 0}, 18);
    tp::Label(&root, "Name", {240, 40}, {60, 0}, 20);
    tp::Label(&root, "Score", {120, 40}, {250, 0}, 22);
    root.AddComponent<UICom_PVP_KnockoutStage_RankItem>();
}

// The initialiser exists for its side effect: it registers the template while statics are set up,
// ahead of the Instantiate calls in Build and SetRankerItems.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_PVP_KnockoutStage_RankItem::kTemplatePath, RowTemplate);

std::string Thousands(int64_t v) {
    return knockout_ui::Fmt("{0:N0}", v);
}

}  // namespace

// --- row

void UICom_PVP_KnockoutStage_RankItem::Awake() {
    SceneObject* root = gameObject();
    _img = root->GetComponent<engine::Image>();
    _text_rank = tp::FindComponent<engine::Text>(root, "Rank");
    _text_guild = tp::FindComponent<engine::Text>(root, "Guild");
    _text_name = tp::FindComponent<engine::Text>(root, "Name");
    _text_score = tp::FindComponent<engine::Text>(root, "Score");
    _go_gold_medal = root->Find("GoldMedal");
    _go_silver_medal = root->Find("SilverMedal");
    _go_bronze_medal = root->Find("BronzeMedal");
}

// The medals are switched both on and off, so a row may be filled again with another rank; from
// rank 4 down none is shown.
void UICom_PVP_KnockoutStage_RankItem::Init(const KnockoutStageRank& rank) {
    SetActive(_go_gold_medal, rank.rank == 1);
    SetActive(_go_silver_medal, rank.rank == 2);
    SetActive(_go_bronze_medal, rank.rank == 3);
    SetText(_text_rank, std::to_string(rank.rank));
    SetText(_text_guild, rank.guild_name);
    SetText(_text_name, knockout_ui::Fmt("[Lv {0}] {1}", rank.player_level, rank.player_name));
    SetText(_text_score, Thousands(rank.score));
    if (auto* img = _img.Get()) img->SetEnabled(true);
    for (auto* t : {_text_rank.Get(), _text_guild.Get(), _text_name.Get(), _text_score.Get()})
        if (t) t->SetEnabled(true);
}

// --- tab

void UICom_PVP_KnockoutStage_Rank::Build(SceneObject* tab) {
    if (!tab) return;
    // Built hidden: the tab's set-up runs when the hub shows it, not while it is made.
    tab->SetActive(false);
    auto* mine = tp::Rect(tab, "MyLine", {660, 50}, {0, 345});
    SceneObject* m = mine->gameObject();
    tp::Picture(m, "Back", {0.28f, 0.24f, 0.12f, 1}, {660, 50})->SetRaycastTarget(false);
    tp::Label(m, "MyRank", {200, 40}, {-220, 0}, 20);
    tp::Label(m, "MyGuild", {140, 40}, {-50, 0}, 18);
    tp::Label(m, "MyNick", {170, 40}, {110, 0}, 20);
    tp::Label(m, "MyTotalScore", {120, 40}, {265, 0}, 22);
    tp::ScrollList(tab, "Scroll", "Content", {0.08f, 0.09f, 0.13f, 1}, {660, 640}, {0, -10});
    SceneObject* row = engine::resources::Instantiate(UICom_PVP_KnockoutStage_RankItem::kTemplatePath, tab);
    if (row) row->SetName("RowTemplate");
    // Added after all the pieces, because Awake finds them by name and path.
    tab->AddComponent<UICom_PVP_KnockoutStage_Rank>();
}

void UICom_PVP_KnockoutStage_Rank::Awake() {
    SceneObject* root = gameObject();
    _scrollrect = tp::FindComponent<engine::ScrollRect>(root, "Scroll");
    _item_template = root->Find("RowTemplate");
    _text_my_rank = tp::FindComponent<engine::Text>(root, "MyLine/MyRank");
    _text_my_guild = tp::FindComponent<engine::Text>(root, "MyLine/MyGuild");
    _text_my_nick = tp::FindComponent<engine::Text>(root, "MyLine/MyNick");
    _text_my_totalscore = tp::FindComponent<engine::Text>(root, "MyLine/MyTotalScore");
    SetActive(_item_template, false);
    // The own line stays blank until SetRankerItems first fills it.
    for (auto* t : {&_text_my_rank, &_text_my_guild, &_text_my_nick, &_text_my_totalscore}) SetText(*t, "");
}

void UICom_PVP_KnockoutStage_Rank::OnEnable() {
    Refresh();
}

// Chooses between a request and a local re-rank. The time left today shrinks as the day passes, so
// a held value above the present one means the same day: 5000 held and 3000 now re-ranks, while
// 3000 held and 80000 now means a new day has begun and fetches.
void UICom_PVP_KnockoutStage_Rank::Refresh() {
    GameData& game = GameData::Instance();
    if (game._knockout_stage_top_rankers.empty() || _list_rank_items.empty()) {
        Fetch();
        return;
    }
    const double now = game.pRemainTimeOfToday();
    if (_remain_time > now) {
        // Time passed within the same day: the held list is re-ranked, not fetched.
        _remain_time = now;
        if (UpdateRanker()) SetRankerItems();
        return;
    }
    // Yesterday's rows go before the request, so they are not on show while the reply is awaited.
    // The emptied row list also makes the next Refresh fetch if no reply has filled it.
    RemoveItems();
    Fetch();
}

void UICom_PVP_KnockoutStage_Rank::Fetch() {
    // Taken when the request is sent, not when the reply comes, so a reply that arrives past
    // midnight still counts as the earlier day's.
    _remain_time = GameData::Instance().pRemainTimeOfToday();
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // The reply can come after the tab is gone, so the callback holds a Ref and resolves it on
    // arrival instead of capturing the raw pointer.
    engine::Ref<UICom_PVP_KnockoutStage_Rank> self(this);
    client->KnockoutStage_Get_Rank(0, kFetchLimit, [self](bool ok) {
        auto* tab = self.Get();
        if (!tab) return;
        // A refusal still shows what is held; nothing when no list was ever held.
        if (ok) tab->_received = true;
        if (!tab->_received && GameData::Instance()._knockout_stage_top_rankers.empty()) return;
        // The result is ignored here: a fresh list must be drawn even when no rank number changed.
        tab->UpdateRanker();
        tab->SetRankerItems();
    });
}

// Puts the current total into the own entry, sorts by score and renumbers from 1. With scores
// 1500, 1100 and the player's 900, a new total of 1200 gives 1500, 1200, 1100: the player moves
// from rank 3 to 2, the other from 2 to 3, and the result is true. A player outside the list gets
// only the own score updated, and the result is false.
bool UICom_PVP_KnockoutStage_Rank::UpdateRanker() {
    GameData& game = GameData::Instance();
    const int32_t total = game._knockout_stage_info.total_score;
    KnockoutStageRank& mine = game._knockout_stage_my_rank;
    mine.score = total;
    auto& top = game._knockout_stage_top_rankers;
    const int32_t me = game.GetPlayerID();
    auto own =
        std::find_if(top.begin(), top.end(), [me](const KnockoutStageRank& r) { return r.player_id == me; });
    if (own == top.end()) return false;
    own->score = total;
    // Equal scores keep the order they had.
    std::stable_sort(top.begin(), top.end(), [](const KnockoutStageRank& a, const KnockoutStageRank& b) {
        return a.score > b.score;
    });
    bool changed = false;
    for (size_t i = 0; i < top.size(); ++i) {
        const int32_t rank = static_cast<int32_t>(i) + 1;
        if (top[i].rank == rank) continue;
        top[i].rank = rank;
        // The own line reads its rank from this separate record, so it has to follow the
        // renumbered entry.
        if (top[i].player_id == me) mine.rank = rank;
        changed = true;
    }
    return changed;
}

// Rank 37 of 1500 gives 3700 / 1500, shown as 2; rank 1 of 1000 gives 0. A rank or maximum below 1
// counts as unranked, which also keeps the division away from zero. Widening before the
// multiplication prevents overflow for large ranks.
std::string UICom_PVP_KnockoutStage_Rank::MyRankText(int32_t rank, int32_t rankMax) {
    if (rank < 1 || rankMax < 1) return TableManager::GetString(kTextUnranked);
    // Whole per cent, floored; exact in integers.
    const int64_t percent = int64_t{rank} * 100 / rankMax;
    return TableManager::GetString(kTextMyRank, rank, percent);
}

void UICom_PVP_KnockoutStage_Rank::RemoveItems() {
    engine::ScrollRect* scroll = _scrollrect.Get();
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (content) {
        SceneObject* c = content->gameObject();
        // Clears every child of the content, not just the rows in the list. Counting down keeps
        // the remaining indices valid if a child leaves at once, and hiding it first keeps it out
        // of sight if its destruction is delayed.
        for (size_t i = c->childCount(); i-- > 0;) {
            SceneObject* child = c->GetChild(i);
            child->SetActive(false);
            engine::Destroy(child);
        }
        content->SetSizeDelta({content->sizeDelta().x, 0});
    }
    _list_rank_items.clear();
}

// Fills the own line first, so it is updated even when there is no scroll content to hold rows.
void UICom_PVP_KnockoutStage_Rank::SetRankerItems() {
    GameData& game = GameData::Instance();
    const KnockoutStageRank& mine = game._knockout_stage_my_rank;
    SetText(_text_my_nick, game.GetPlayerName());
    SetText(_text_my_totalscore, Thousands(game._knockout_stage_info.total_score));
    SetText(_text_my_rank, MyRankText(mine.rank, mine.rank_max));
    SetText(_text_my_guild, game.pGuildData().GetPlayerGuildName());
    RemoveItems();
    engine::ScrollRect* scroll = _scrollrect.Get();
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) return;
    const auto& top = game._knockout_stage_top_rankers;
    for (size_t i = 0; i < top.size(); ++i) {
        SceneObject* made = engine::resources::Instantiate(UICom_PVP_KnockoutStage_RankItem::kTemplatePath,
                                                           content->gameObject());
        auto* row = made ? made->GetComponent<UICom_PVP_KnockoutStage_RankItem>() : nullptr;
        if (!row) {
            // An object without the row component is dropped at once, so it does not stay among
            // the rows.
            if (made) engine::DestroyImmediate(made);
            continue;
        }
        made->SetName("Rank_" + std::to_string(i));
        // Activated before Init, which writes through the references that the row's Awake
        // collects.
        made->SetActive(true);
        // Rows are placed by hand, 76 units apart (70 high plus a gap of 6): row 0 at 0, row 3 at
        // -228.
        tp::PlaceRow(made, {0, -static_cast<float>(i) * (kRowSize.y + kRowGap)});
        row->Init(top[i]);
        _list_rank_items.emplace_back(row);
    }
    // The height has to match that spacing for scrolling to reach the last row: 20 rows give 1520.
    // The width is kept.
    content->SetSizeDelta(
        {content->sizeDelta().x, static_cast<float>(_list_rank_items.size()) * (kRowSize.y + kRowGap)});
    scroll->SetVerticalNormalizedPosition(1);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    engine::Canvas::ForceUpdateCanvases();
}
