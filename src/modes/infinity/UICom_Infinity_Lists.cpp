/*
 * Builds and drives the lobby's daily mission strip and its ranking list. Row templates are
 * registered during static initialisation, the two Build functions assemble the views around them,
 * and each component then finds its pieces by child name in Awake. The child names in the builders
 * and the lookup paths therefore have to change together. Both views read their data from the
 * shared InfinityData when Init is called. After that the mission view keeps only its countdown
 * current by itself, and a mission row refreshes itself once the server has accepted its claim.
 */
#include "modes/infinity/UICom_Infinity_Lists.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Format.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "guild/GuildData.h"
#include "modes/infinity/InfinityData.h"
#include "net/WebClient.h"
#include "stage/StageRanking.h"
#include "stage/UICom_StageRanking_Item.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/Captions.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"

using engine::SceneObject;
namespace tp = template_parts;
namespace tween = engine::tween;

namespace {

// The same path serves to register the template and to instantiate it, so both uses have to share
// this constant.
constexpr const char* kMissionRow = "UIs/Game/Infinity/Item_Infinity_Mission";
constexpr const char* kRankingRow = "UIs/Game/Infinity/Item_Infinity_Ranking";
constexpr const char* kTierAtlas = "Atlas/Account";
constexpr int32_t kTextStageDay = 99103036;
constexpr int32_t kTextStage = 99103038;
constexpr int32_t kTextOutOfOrder = 99102521;
constexpr int32_t kTextRank = 99101411;
constexpr int32_t kTextPercent = 99101412;
constexpr float kMissionStep = 124;
constexpr float kMissionView = 690;
// Furthest left the mission container may move. Ten missions of 124 make it 1240 wide, so at -630
// its right end stands at 610 inside the 690 wide viewport.
constexpr float kScrollEnd = -630;
// The distance from row to row. The row itself is drawn 4 units lower than this, which leaves a
// thin gap between neighbours.
constexpr float kRankingRowHeight = 84;

InfinityData& Infinity() {
    return GameData::Instance().pInfinityData();
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (auto* text = t.Get()) text->SetText(s);
}
void SetActive(const engine::Ref<SceneObject>& o, bool active) {
    // SetActive is called only on a real change of state; a missing object is ignored.
    if (SceneObject* g = o.Get(); g && g->activeSelf() != active) g->SetActive(active);
}
// Gives an empty string when the format cannot be applied, so callers need no check of their own.
std::string Formatted(std::string_view format, int64_t value) {
    auto text = engine::text::Format(format, value);
    return text ? *text : std::string();
}

// Builds one mission tile. The two strips "Active" and "Take" share the same place at the bottom,
// and the row's Refresh shows at most one of them.
void MissionRow(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({114, 150});
    root.AddComponent<engine::Image>()->SetColor({0.2f, 0.22f, 0.28f, 1});
    tp::AddButton(root.GetComponent<engine::Image>());
    tp::Label(&root, "Stage", {108, 34}, {0, 48}, 20);
    tp::Picture(&root, "StoneIcon", {0.55f, 0.8f, 1, 1}, {36, 36}, {0, 6});
    tp::Label(&root, "Reward", {108, 32}, {0, -32}, 22);
    // Over the row's bottom, so a taken or reached mission reads at a glance.
    auto* active = tp::Picture(&root, "Active", {0.12f, 0.4f, 0.16f, 1}, {108, 24}, {0, -62});
    // The strip covers part of the tile, so it must not catch the click meant for the tile's own
    // button.
    active->SetRaycastTarget(false);
    tp::Label(active->gameObject(), "Text", {104, 22}, {}, 16)->SetText(captions::Text(captions::kOpenCaps));
    auto* take = tp::Picture(&root, "Take", {0.35f, 0.35f, 0.38f, 1}, {108, 24}, {0, -62});
    take->SetRaycastTarget(false);
    tp::Label(take->gameObject(), "Text", {104, 22}, {}, 16)->SetText(captions::Text(captions::kTakenCaps));
    // Added after the children, because its Awake looks them up by name.
    root.AddComponent<UICom_Infinity_Mission_Item>();
}

// Used for the list entries as well as for the player's own row, so a change in layout here
// affects both.
void RankingRow(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({640, kRankingRowHeight - 4});
    root.AddComponent<engine::Image>()->SetColor({0.2f, 0.22f, 0.28f, 1});
    tp::Picture(&root, "Tier", {1, 1, 1, 1}, {48, 48}, {-288, 0});
    tp::Label(&root, "Rank", {110, 34}, {-200, 14}, 24);
    tp::Label(&root, "RankPercent", {110, 28}, {-200, -18}, 18);
    tp::Label(&root, "Guild", {200, 28}, {-20, 18}, 18);
    tp::Label(&root, "UserLevel", {90, 30}, {-80, -16}, 20);
    tp::Label(&root, "UserName", {170, 30}, {50, -16}, 22);
    tp::Label(&root, "BestStage", {150, 30}, {230, 0}, 22);
    root.AddComponent<UICom_Infinity_Ranking_Item>();
}

// The comma expression runs both registrations and yields true; the constant exists only to have
// them executed before the templates are first needed.
const bool kRegistered = (engine::resources::RegisterTemplate(kMissionRow, MissionRow),
                          engine::resources::RegisterTemplate(kRankingRow, RankingRow), true);

}  // namespace

void BuildInfinityMissionView(SceneObject* parent, engine::Vec2 pos) {
    SceneObject* view =
        tp::Picture(parent, "Mission", {0.14f, 0.14f, 0.2f, 1}, {700, 260}, pos)->gameObject();
    tp::Label(view, "StageDay", {330, 36}, {-170, 104}, 24, engine::TextAnchor::MiddleLeft);
    tp::Label(view, "RemainTime", {300, 36}, {185, 104}, 22, engine::TextAnchor::MiddleRight);
    auto* gauge = tp::Picture(view, "SliderStage", {0.25f, 0.25f, 0.3f, 1}, {660, 18}, {0, 72});
    tp::FillBar(gauge->gameObject(), {0.4f, 0.75f, 1, 1});
    auto* viewport = tp::Picture(view, "Viewport", {0, 0, 0, 0}, {kMissionView, 160}, {0, -40});
    // Clips the strip of missions, which is wider than the viewport.
    viewport->gameObject()->AddComponent<engine::Mask>();
    auto* items =
        tp::Rect(viewport->gameObject(), "Items", {kMissionStep * UICom_Infinity_Mission::kMissions, 160});
    // Anchor and pivot sit on the left edge, so x = 0 shows the first mission and negative values
    // scroll towards later ones. ScrollX relies on this.
    items->SetAnchors({0, 0.5f}, {0, 0.5f});
    items->SetPivot({0, 0.5f});
    items->SetAnchoredPosition({0, 0});
    // Must follow the pieces above: Awake looks up the labels, the gauge and "Viewport/Items", and
    // creates the mission rows in the latter.
    view->AddComponent<UICom_Infinity_Mission>();
}

void BuildInfinityRankingView(SceneObject* parent, engine::Vec2 pos) {
    SceneObject* view = tp::Rect(parent, "Ranking", {680, 430}, pos)->gameObject();
    tp::ScrollList(view, "List", "Items", {0.12f, 0.12f, 0.17f, 1}, {680, 336}, {0, 44});
    // The player's own row is a child of the view and not of the list, so it stays put while the
    // list scrolls.
    SceneObject* my = engine::resources::Instantiate(kRankingRow, view);
    if (my) {
        // The ranking component finds this row by the name "My", so it has to be renamed before
        // that component is added.
        my->SetName("My");
        my->SetActive(true);
        engine::RectTransform::Ensure(my)->SetAnchoredPosition({0, -172});
        // A different background tells the player's own row from the list entries.
        if (auto* back = my->GetComponent<engine::Image>()) back->SetColor({0.26f, 0.24f, 0.14f, 1});
    }
    view->AddComponent<UICom_Infinity_Ranking>();
}

// --- day missions

void UICom_Infinity_Mission_Item::Awake() {
    SceneObject* root = gameObject();
    _gbjActive = root->Find("Active");
    _gbjTake = root->Find("Take");
    _textStage = tp::FindComponent<engine::Text>(root, "Stage");
    _textReward = tp::FindComponent<engine::Text>(root, "Reward");
    tp::BindClick(root, [this] { OnBtn(); });
}

// Missions are numbered from 0 and their thresholds lie in consecutive table keys: mission 0 reads
// 1010963, mission 9 reads 1010972.
int64_t UICom_Infinity_Mission_Item::GetNeedStage() const {
    return _101_global_value::Value1(kNeedStageKey + _missionNum);
}

// Rewards follow the same scheme from their own base key, so mission 9 reads 1010983.
int64_t UICom_Infinity_Mission_Item::GetReward() const {
    return _101_global_value::Value1(kRewardKey + _missionNum);
}

void UICom_Infinity_Mission_Item::Refresh() {
    const int64_t need = GetNeedStage();
    SetText(_textStage, TableManager::GetString(kTextStage, need));
    SetText(_textReward, std::to_string(GetReward()));
    // Both strips are cleared first, so a mission that is not reached yet ends up with neither.
    SetActive(_gbjActive, false);
    SetActive(_gbjTake, false);
    const InfinityData& data = Infinity();
    if (static_cast<int64_t>(data.GetStage_Day()) < need) return;
    // The stored value is the number of the last mission taken. With a value of 2, missions 0 to 2
    // show as taken and mission 3 shows as open, provided its stage is reached.
    SetActive(data.GetTakeDayMission() < _missionNum ? _gbjActive : _gbjTake, true);
}

void UICom_Infinity_Mission_Item::OnBtn() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    // Strictly in order; whether the stage is reached is the server's to say.
    if (_missionNum != Infinity().GetTakeDayMission() + 1) {
        if (UIManager* ui = UIManager::Instance())
            ui->ShowSimpleErrorMsg(TableManager::GetString(kTextOutOfOrder));
        return;
    }
    WebClient* client = WebClient::Instance();
    if (!client) return;
    // The reply can arrive after the row is gone, so the callback holds a reference and checks it.
    // A refused claim leaves the row as it was.
    client->TakeInfinityDay(_missionNum, [self = engine::Ref<UICom_Infinity_Mission_Item>(this)](bool ok) {
        if (auto* row = self.Get(); row && ok) row->Refresh();
    });
}

void UICom_Infinity_Mission::Awake() {
    SceneObject* root = gameObject();
    _textStageDay = tp::FindComponent<engine::Text>(root, "StageDay");
    _textRemainTime = tp::FindComponent<engine::Text>(root, "RemainTime");
    _sliderStage = tp::FindComponent<engine::Slider>(root, "SliderStage");
    _itemContainer = engine::RectTransform::Of(root->Find("Viewport/Items"));
    // Starts empty, so the first Init animates the gauge up from zero.
    if (auto* slider = _sliderStage.Get()) slider->SetValueWithoutNotify(0);
    // Rows are created once here; later calls to Init only refresh them.
    for (int32_t n = 0; n < kMissions; ++n) AddItem(n);
}

// Creates one row and records it, or returns null when the container, the template or the row
// component is missing.
UICom_Infinity_Mission_Item* UICom_Infinity_Mission::AddItem(int32_t missionNum) {
    SceneObject* container = _itemContainer.Get() ? _itemContainer->gameObject() : nullptr;
    SceneObject* o = container ? engine::resources::Instantiate(kMissionRow, container) : nullptr;
    if (!o) return nullptr;
    o->SetName("Item_" + std::to_string(missionNum));
    o->SetActive(true);
    auto* rt = engine::RectTransform::Ensure(o);
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    // Half a step is added to reach the middle of the cell: mission 0 sits at 62, mission 1 at
    // 186.
    rt->SetAnchoredPosition({kMissionStep * static_cast<float>(missionNum) + kMissionStep / 2, 0});
    auto* row = o->GetComponent<UICom_Infinity_Mission_Item>();
    if (!row) return nullptr;
    // Sets the number only. The texts depend on it and are filled by the later Refresh.
    row->Init(missionNum);
    _items.emplace_back(row);
    return row;
}

// Places mission n so that its right edge lies 61 units inside the viewport, leaving about half of
// the next one visible. For n = 5 this gives 620 + 185 - 690 = 115, so x is -115. For n = 0 the
// result would be 505 and is clamped to 0; for n = 10 it would be -735 and is clamped to -630.
float UICom_Infinity_Mission::ScrollX(int32_t n) {
    const float v = kMissionStep * static_cast<float>(n) + 185.0f - kMissionView;
    return std::clamp(-v, kScrollEnd, 0.0f);
}

void UICom_Infinity_Mission::ScrollToItem(int32_t missionNum) {
    auto* rt = _itemContainer.Get();
    if (!rt) return;
    rt->SetAnchoredPosition({ScrollX(missionNum), rt->anchoredPosition().y});
}

// Brings the whole view up to date from the current data and may be called repeatedly on the same
// rows.
void UICom_Infinity_Mission::Init() {
    for (auto& item : _items)
        if (auto* row = item.Get()) row->Refresh();
    const InfinityData& data = Infinity();
    SetText(_textStageDay, TableManager::GetString(kTextStageDay, data.GetStage_Day()));
    // This key is also the threshold key of mission 9, so the gauge is full exactly when the last
    // mission is reached.
    const auto fullMark = static_cast<int32_t>(_101_global_value::Value1(kFullMarkKey));
    // A zero in the table would divide by zero, so it counts as an empty gauge. At stage 30 with a
    // full mark of 120 the target is 0.25.
    float target =
        fullMark != 0 ? static_cast<float>(data.GetStage_Day()) / static_cast<float>(fullMark) : 0.0f;
    target = std::clamp(target, 0.0f, 1.0f);
    if (auto* slider = _sliderStage.Get(); slider && slider->value() != target) {
        // An earlier animation may still be running on the slider and would compete with the new
        // one for its value.
        tween::Kill(slider);
        tween::Value(slider, target, 1.0f).SetDelay(0.25f).SetEase(tween::Ease::OutQuad).SetUpdate(true);
    }
    // Makes the cached second differ from the real one, so the Update call below writes the label
    // at once.
    _remainTime = -1;
    Update();
    // Scrolls to the next mission that can be claimed.
    ScrollToItem(data.GetTakeDayMission() + 1);
}

void UICom_Infinity_Mission::Update() {
    // The remaining time is cut to whole seconds, so the label is rebuilt at most once for each
    // second shown.
    const int32_t t = engine::num::TruncToInt32(GameData::Instance().pRemainTimeOfToday());
    if (t == _remainTime) return;
    _remainTime = t;
    SetText(_textRemainTime, TimeUtils::GetRemainTimeString(t));
}

// --- ranking

void UICom_Infinity_Ranking_Item::Awake() {
    SceneObject* root = gameObject();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _textRank = text("Rank");
    _textRankPercent = text("RankPercent");
    _textRankGuild = text("Guild");
    _textUserLevel = text("UserLevel");
    _textUserName = text("UserName");
    _textBestStage = text("BestStage");
    _imgTier = tp::FindComponent<engine::Image>(root, "Tier");
    // The order matters: Init picks an entry through the index that RankColorIndex returns for the
    // rank.
    _rankColors = {engine::Color{0.75f, 0.75f, 0.75f, 1}, engine::Color{1, 0.84f, 0.3f, 1},
                   engine::Color{1, 1, 1, 1}};
    // Array position and sprite number are both the tier, which lets Init index the icons
    // directly.
    for (size_t tier = 0; tier < _tier_icons.size(); ++tier)
        _tier_icons[tier] = tp::LoadSprite({kTierAtlas, "StageTier_" + std::to_string(tier)});
}

int32_t UICom_Infinity_Ranking_Item::GetStageTier(int64_t stageBest) {
    // The stage ranking's tiers; a best stage past 32 bits is past the last threshold.
    const auto stage = static_cast<int32_t>(std::clamp<int64_t>(stageBest, INT32_MIN, INT32_MAX));
    return StageRanking::StageTier(stage);
}

// Rank as a share of the last ranking, rounded to two decimals by scaling up and down. Rank 1 of 3
// gives 33.33; a last ranking below 1 gives 0 and avoids the division.
double UICom_Infinity_Ranking_Item::RankPercent(int32_t rank, int32_t lastRanking) {
    if (lastRanking < 1) return 0;
    const auto p = static_cast<double>(static_cast<float>(rank) / static_cast<float>(lastRanking) * 100.0f);
    return engine::num::RoundHalfEven(p * 100.0) / 100.0;
}

void UICom_Infinity_Ranking_Item::Init(const InfinityRankingInfo& info) {
    const int32_t tier = GetStageTier(info._stageBest);
    // The cached tier starts at -1, so the first row data sets the icon; reused rows change it
    // only when the tier differs.
    if (tier != _stageTier) {
        _stageTier = tier;
        if (auto* image = _imgTier.Get();
            image && tier >= 0 && tier < static_cast<int32_t>(_tier_icons.size()))
            image->SetSprite(_tier_icons[static_cast<size_t>(tier)]);
    }
    if (auto* t = _textRank.Get()) {
        t->SetText(TableManager::GetString(kTextRank, info._rank));
        t->SetColor(_rankColors[static_cast<size_t>(UICom_StageRanking_Item::RankColorIndex(info._rank))]);
    }
    // The divisor is the shared last ranking, not the length of the list, so the percentage refers
    // to the whole ranking.
    SetText(_textRankPercent,
            TableManager::GetString(kTextPercent, RankPercent(info._rank, Infinity().GetLastRanking())));
    SetText(_textRankGuild, info._guildName);
    SetText(_textUserLevel, Formatted("Lv.{0}", info._playerLevel));
    SetText(_textUserName, info._userName);
    // Groups the digits by thousands, so 1234567 reads 1,234,567.
    SetText(_textBestStage, Formatted("{0:#,##0}", info._stageBest));
}

void UICom_Infinity_Ranking::Awake() {
    SceneObject* root = gameObject();
    _itemsParent = engine::RectTransform::Of(root->Find("List/Items"));
    _item_My = tp::FindComponent<UICom_Infinity_Ranking_Item>(root, "My");
}

// Hands out a hidden row if there is one and otherwise creates another. Because the search runs
// from the front, rows are reused from top to bottom and the list order matches their positions.
// It depends on Refresh having hidden all rows first.
UICom_Infinity_Ranking_Item* UICom_Infinity_Ranking::ActivedItem() {
    for (auto& item : _items)
        if (auto* row = item.Get(); row && !row->gameObject()->activeSelf()) {
            row->gameObject()->SetActive(true);
            return row;
        }
    SceneObject* parent = _itemsParent.Get() ? _itemsParent->gameObject() : nullptr;
    SceneObject* o = parent ? engine::resources::Instantiate(kRankingRow, parent) : nullptr;
    if (!o) return nullptr;
    // The size is read before the new row is added, so it equals the new row's index: the third
    // row is "Item_2" and lies at -168.
    o->SetName("Item_" + std::to_string(_items.size()));
    o->SetActive(true);
    tp::PlaceRow(o, {0, -kRankingRowHeight * static_cast<float>(_items.size())});
    auto* row = o->GetComponent<UICom_Infinity_Ranking_Item>();
    _items.emplace_back(row);
    // Here the new row is already counted, so three rows give a content height of 252.
    if (auto* rt = _itemsParent.Get())
        rt->SetSizeDelta({rt->sizeDelta().x, kRankingRowHeight * static_cast<float>(_items.size())});
    return row;
}

void UICom_Infinity_Ranking::Refresh() {
    // Returns every row to the pool before the new list is laid out.
    for (auto& item : _items)
        if (auto* row = item.Get()) row->gameObject()->SetActive(false);
    const InfinityData& data = Infinity();
    const auto& rows = data.pRankingInfos();
    // Without ranking data the list stays empty and the player's own row keeps its last content.
    // The check also protects the call to back() further down.
    if (!rows || rows->empty()) return;
    for (const InfinityRankingInfo& info : *rows)
        if (auto* row = ActivedItem()) row->Init(info);
    GameData& game = GameData::Instance();
    InfinityRankingInfo mine;
    // An own rank below 1 means there is none to show. The row then takes the larger of the last
    // ranking and the last listed rank, so with 500 and 100 it shows 500 and never ranks above the
    // listed players.
    mine._rank =
        data.GetMyRanking() >= 1 ? data.GetMyRanking() : std::max(data.GetLastRanking(), rows->back()._rank);
    mine._userName = game.GetPlayerName();
    mine._guildName = game.pGuildData().GetPlayerGuildName();
    mine._playerLevel = game.GetAccountLevel();
    mine._stageBest = data.GetStage_Best();
    if (auto* my = _item_My.Get()) my->Init(mine);
}
