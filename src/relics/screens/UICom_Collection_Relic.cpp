/*
 * Builds and lays out the relic collection page, a scrolling column of titled groups, one per slot
 * value, each holding a grid of relic icons. The page's Awake sorts the table rows once and
 * creates the groups, and each group's Init creates an item for every row of its slot. Refresh
 * then works downwards: items update their dimming, groups place their items and set their own
 * height, and the page stacks the groups by those heights. Scrolling moves nothing here; it
 * switches items on and off by whether they lie in the visible window. Show runs Refresh, so a
 * page needs no separate layout call when opened.
 */
#include "relics/screens/UICom_Collection_Relic.h"

#include <algorithm>
#include <string>

#include "core/ResourceManager.h"
#include "core/ScriptExtensions.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "relics/RelicData.h"
#include "relics/screens/UIPanel_Relic_Detail.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "weapons/screens/CollectionGrid.h"

using engine::SceneObject;
using engine::Vec2;
using Table_Enums::EOption_Grade;
using Table_Enums::ERelicSetType;
namespace tp = template_parts;

namespace {

// Used for the item template and for the grid steps in the group's Refresh, so changing it moves
// both together.
constexpr Vec2 kIcon{82, 82};
constexpr float kGroupWidth = 660;
// The all-slots group first, then slots 0 to 5.
constexpr int32_t kGroupSlots[] = {6, 0, 1, 2, 3, 4, 5};

using collection_grid::SetActive;

// With anchor and pivot in the top left corner, a position counts right as positive x and down as
// negative y, which is why the layout code passes negated heights.
void HangFromTopLeft(engine::RectTransform* rt) {
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
}

engine::Image* Part(SceneObject* parent, const std::string& name, engine::Color color, Vec2 size,
                    Vec2 pos = {}) {
    auto* image = tp::Picture(parent, name, color, size, pos);
    // These pictures are decoration; as raycast targets they could take clicks and drags meant for
    // the button or the scroll area.
    image->SetRaycastTarget(false);
    return image;
}

void ItemTemplate(SceneObject& root) {
    engine::Image* back = collection_grid::IconTemplate(root, kIcon, 16);
    // Index 1 puts the grade mark right after the back's first child and before its remaining
    // children.
    Part(back->gameObject(), "Grade", {1, 1, 1, 1}, {24, 24}, {-26, 26})->gameObject()->SetSiblingIndex(1);
    root.AddComponent<UICom_Collection_Relic_Item>();
}

void GroupTemplate(SceneObject& root) {
    auto* rt = engine::RectTransform::Ensure(&root);
    rt->SetSizeDelta({kGroupWidth, 46});
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetPivot({0.5f, 1});
    auto* bar = Part(&root, "TitleBar", {0.1f, 0.26f, 0.34f, 1}, {kGroupWidth, 36});
    bar->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    bar->rectTransform()->SetPivot({0.5f, 1});
    bar->rectTransform()->SetAnchoredPosition({0, -2});
    tp::Label(bar->gameObject(), "Title", {620, 36}, {0, 0}, 22, engine::TextAnchor::MiddleLeft)
        ->SetRaycastTarget(false);
    // The height stays 0 because the items are positioned by hand; the width is read again by the
    // group's Refresh.
    auto* slots = tp::Rect(&root, "Slots", {kGroupWidth, 0});
    HangFromTopLeft(slots);
    slots->SetAnchoredPosition({0, 0});
    root.AddComponent<UICom_Collection_Relic_Group>();
}

// The registrations run during static initialization. They are chained with &&, so the group
// template is registered only if the first call returned true.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Collection_Relic_Item::kTemplatePath, ItemTemplate) &&
    engine::resources::RegisterTemplate(UICom_Collection_Relic_Group::kTemplatePath, GroupTemplate);

}  // namespace

// --- one relic kind

std::map<int32_t, bool>* UICom_Collection_Relic_Item::_dicCollection = nullptr;

void UICom_Collection_Relic_Item::Awake() {
    (void)kRegistered;
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = engine::RectTransform::Ensure(root);
    // Top and Bottom mark the item's edges for the scroll window test. The names must match the
    // template's children, as with the other lookups here.
    _rtTop = engine::RectTransform::Of(root->Find("Top"));
    _rtBottom = engine::RectTransform::Of(root->Find("Bottom"));
    _imgBack = tp::FindComponent<engine::Image>(root, "Back");
    _imgIcon = tp::FindComponent<engine::Image>(root, "Back/Icon");
    _imgGrade = tp::FindComponent<engine::Image>(root, "Back/Grade");
    _gbjDim = root->Find("Back/Dim");
    tp::BindClick(root->Find("Back"), [this] { OnBtn(); });
}

void UICom_Collection_Relic_Item::Init(const _120_relic::Values* tableInfo) {
    // Stored before the checks, so an item given no row stays dimmed and its button opens nothing.
    _tableInfo = tableInfo;
    ResourceManager* res = ResourceManager::Instance();
    if (!tableInfo || !res) return;
    const bool isSet = tableInfo->_type != ERelicSetType::None;
    // A set relic gets the set box, in its honor form when _is_honor is 1. A relic without a set
    // gets the normal box whatever its grade, which shows only in the grade sprite.
    if (auto* back = _imgBack.Get())
        if (auto sprite = isSet ? res->GetSprite_RelicBox(tableInfo->_is_honor == 1, EOption_Grade::Set)
                                : res->GetSprite_RelicBox(false, EOption_Grade::Normal))
            back->SetSprite(sprite);
    if (auto* icon = _imgIcon.Get()) icon->SetSprite(res->GetSprite_Relic(tableInfo->_key));
    if (auto* grade = _imgGrade.Get()) grade->SetSprite(res->GetSprite_Grade(tableInfo->_grade));
}

void UICom_Collection_Relic_Item::Refresh() {
    // The map is the relic data's, read where it lives now: a reset world makes a new one.
    _dicCollection = &GameData::Instance().pRelicData().pDicCollection();
    // Presence of the key is what counts; the bool stored with it is not read.
    SetActive(_gbjDim.Get(), !_tableInfo || !_dicCollection->contains(_tableInfo->_key));
}

void UICom_Collection_Relic_Item::OnBtn() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    UIManager* ui = UIManager::Instance();
    if (!ui || !_tableInfo) return;
    if (auto* detail = dynamic_cast<UIPanel_Relic_Detail*>(ui->ShowPanel(EUIPanelType::Relic_Detail)))
        detail->Init(_tableInfo, UIPanel_Relic_Detail::EOwnerType::Collection);
}

// --- one slot value

void UICom_Collection_Relic_Group::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = engine::RectTransform::Ensure(root);
    _textTitle = tp::FindComponent<engine::Text>(root, "TitleBar/Title");
    _rtSlots = engine::RectTransform::Of(root->Find("Slots"));
}

void UICom_Collection_Relic_Group::Init(const std::vector<const _120_relic::Values*>& tableInfos,
                                        int32_t slot, engine::RectTransform* rtTop,
                                        engine::RectTransform* rtBottom) {
    _slot = slot;
    _rtTop = rtTop;
    _rtBottom = rtBottom;
    // The seven titles have consecutive string keys, so slot 3 reads kTextTitle + 3 and the
    // all-slots group reads kTextTitle + 6. A slot outside 0 to 6 leaves the title as it is.
    if (slot >= 0 && slot <= 6)
        if (auto* t = _textTitle.Get()) t->SetText(TableManager::GetString(kTextTitle + slot));
    SceneObject* container = _rtSlots ? _rtSlots->gameObject() : nullptr;
    if (!container) return;
    for (const auto* row : tableInfos) {
        // Rows match on the exact slot value, so a row with slot 6 appears in the all-slots group
        // alone and is not repeated under slots 0 to 5.
        if (row->_slot != slot) continue;
        SceneObject* made =
            engine::resources::Instantiate(UICom_Collection_Relic_Item::kTemplatePath, container);
        auto* item = made ? made->GetComponent<UICom_Collection_Relic_Item>() : nullptr;
        if (!item) continue;
        made->SetActive(true);
        _slots.emplace_back(item);
        item->Init(row);
    }
}

void UICom_Collection_Relic_Group::Refresh() {
    // Starts one icon height above the title's end, because the first item already adds a row
    // step. With a title height of 40 and a gap of 10, c goes from -42 to 50 for the first row and
    // 142 for the second.
    float c = _slotTitleHeight - kIcon.y;
    for (size_t i = 0; i < _slots.size(); ++i) {
        UICom_Collection_Relic_Item* item = _slots[i].Get();
        if (!item) continue;
        item->Refresh();
        if (i % kColumns == 0) c += kIcon.y + _slotGap;
        if (auto* rt = item->pRT())
            rt->SetAnchoredPosition(
                {(kIcon.x + _slotGap) * static_cast<float>(i % kColumns) + _slotLeft, -c});
    }
    if (auto* rt = _rt.Get()) {
        const float width = _rtSlots ? _rtSlots->sizeDelta().x : rt->sizeDelta().x;
        // c is the top of the last row, so one icon and one gap close the group. A group without
        // items comes out as title height plus gap.
        rt->SetSizeDelta({width, c + kIcon.y + _slotGap});
    }
}

void UICom_Collection_Relic_Group::OnChangedScrollValue() {
    // Without both window markers there is nothing to test against, so the items keep their
    // current state.
    if (!_rtTop || !_rtBottom) return;
    for (auto& ref : _slots) {
        UICom_Collection_Relic_Item* item = ref.Get();
        if (!item || !item->pRtTop() || !item->pRtBottom()) continue;
        SetActive(item->gameObject(), collection_grid::InWindow(item->pRtTop(), item->pRtBottom(),
                                                                _rtTop.Get(), _rtBottom.Get()));
    }
}

// --- the page

void UICom_Collection_Relic::Awake() {
    SceneObject* root = gameObject();
    _rtTop = engine::RectTransform::Of(root->Find("Scroll/Top"));
    _rtBottom = engine::RectTransform::Of(root->Find("Scroll/Bottom"));
    _rtGroups = engine::RectTransform::Of(root->Find("Scroll/Content"));
    _scroll = tp::FindComponent<engine::ScrollRect>(root, "Scroll");
    if (auto* scroll = _scroll.Get())
        scroll->onValueChanged().AddListener([this](Vec2) { OnChangedScrollValue(); });

    // By sort order, highest first. A strict order on a stable sort: rows of one sort
    // order keep their table order.
    std::vector<const _120_relic::Values*> rows(_120_relic::_list().begin(), _120_relic::_list().end());
    // The groups filter this one sorted list without reordering it, so the order set here is also
    // the order inside each grid.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto* a, const auto* b) { return a->_sort_order > b->_sort_order; });
    SceneObject* content = _rtGroups ? _rtGroups->gameObject() : nullptr;
    if (!content) return;
    for (int32_t slot : kGroupSlots) {
        SceneObject* made =
            engine::resources::Instantiate(UICom_Collection_Relic_Group::kTemplatePath, content);
        auto* group = made ? made->GetComponent<UICom_Collection_Relic_Group>() : nullptr;
        if (!group) continue;
        group->Init(rows, slot, _rtTop.Get(), _rtBottom.Get());
        _groups.emplace_back(group);
        // Clears whatever offset and scale the new object got under its parent; the real height in
        // the column is set later by Refresh.
        made->SetLocalPosition({0, 0, 0});
        made->SetLocalScale({1, 1, 1});
        made->SetAsLastSibling();
    }
}

void UICom_Collection_Relic::Show() {
    SetActive(gameObject(), true);
    Refresh();
}

void UICom_Collection_Relic::Hide() {
    SetActive(gameObject(), false);
}

void UICom_Collection_Relic::Refresh() {
    float y = _groupTop;
    for (auto& ref : _groups) {
        UICom_Collection_Relic_Group* group = ref.Get();
        if (!group) continue;
        SetActive(group->gameObject(), true);
        // The gap goes between groups: y is still at _groupTop for the first one. With a top of
        // 10, a gap of 20 and a first group 142 high, the second starts at 172.
        if (y > _groupTop) y += _groupGap;
        if (auto* rt = group->pRT()) rt->SetAnchoredPosition({rt->anchoredPosition().x, -y});
        // Must come before the height is read below, since the group works out its size in its own
        // Refresh; the other way round, the next group would be placed by an old height.
        group->Refresh();
        if (auto* rt = group->pRT()) y += rt->sizeDelta().y;
    }
    if (auto* content = _rtGroups.Get()) content->SetSizeDelta({content->sizeDelta().x, y + _groupBottom});
    // Items may have moved without any scroll event, so their visibility is tested again.
    OnChangedScrollValue();
}

void UICom_Collection_Relic::MoveScrollToFirst() {
    // Stopped first, so that leftover scroll speed does not carry the content away from the top
    // again.
    if (auto* scroll = _scroll.Get()) scroll->StopMovement();
    if (auto* content = _rtGroups.Get()) content->SetAnchoredPosition({0, 0});
    OnChangedScrollValue();
}

void UICom_Collection_Relic::OnChangedScrollValue() {
    for (auto& ref : _groups)
        if (UICom_Collection_Relic_Group* group = ref.Get()) group->OnChangedScrollValue();
}
