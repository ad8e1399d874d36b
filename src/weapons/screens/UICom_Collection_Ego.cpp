/*
 * Fills and drives a scrolling grid of weapon icons with job tabs and a reward bar. The page's
 * Awake makes the icons once; later tab switches only flag, place and show or hide them. Control
 * runs from Show or a tab button through SelectTab, which sets each icon's flag, then Refresh,
 * which lays out the flagged icons, then OnChangedScrollValue, which hides those outside the
 * scroll window. Icons, counts and the bar read ownership from the shared weapon data at the
 * moment they refresh and keep no copy. A claim goes through the web client, and the bar redraws
 * itself when the answer arrives.
 */
#include "weapons/screens/UICom_Collection_Ego.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/BigIntegerUtils.h"
#include "core/Msg.h"
#include "core/ResourceManager.h"
#include "core/ScriptExtensions.h"
#include "core/SoundManager.h"
#include "engine/base/Algo.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "net/WebClient.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_131_book.h"
#include "ui/TemplateParts.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_ItemTaken.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/CollectionGrid.h"
#include "weapons/screens/UIPanel_Weapon_Detail.h"

using engine::SceneObject;
using engine::Vec2;
using Table_Enums::EJobType;
using Table_Enums::EWeaponType;
namespace tp = template_parts;

namespace {

// Used both for building an icon and for the grid spacing in the page's Refresh, so the two cannot
// drift apart.
constexpr Vec2 kIcon{82, 82};
// The position here is the tab index: it has to agree with the Tab_0 to Tab_4 object names, with
// the click bindings in Awake and with the totals array in SelectTab.
constexpr std::array<EJobType, UICom_Collection_Ego::kTabCount> kTabJobs{
    EJobType::None, EJobType::Knight, EJobType::Wizard, EJobType::Cleric, EJobType::Tank};

using collection_grid::SetActive;

void PlayButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
}

WeaponData& Weapons() {
    return GameData::Instance().pWeaponData();
}

// The child names given here are the paths that Awake and Init look up later; renaming one leaves
// that part of the icon unfilled.
void ItemTemplate(SceneObject& root) {
    engine::Image* back = collection_grid::IconTemplate(root, kIcon, 12);
    // The star grade in a corner on a dark plate: what the icon says even without its
    // picture. Both under the dim cover.
    auto* plate = tp::Picture(back->gameObject(), "GradePlate", {0, 0, 0, 0.85f}, {44, 22}, {16, -28});
    // Keeps the plate out of hit testing, so that taps go to the frame, which is the button.
    plate->SetRaycastTarget(false);
    // Moves the plate from last place to between the picture and the dim cover. Left last, it
    // would be drawn over the cover and stay bright on a weapon never owned.
    plate->gameObject()->SetSiblingIndex(1);
    auto* grade = tp::Label(plate->gameObject(), "Grade", {44, 22}, {}, 16, engine::TextAnchor::MiddleCenter);
    grade->SetRaycastTarget(false);
    root.AddComponent<UICom_Collection_Ego_Item>();
}

// The initialiser is run for its side effect: the template has to be registered under its path
// before the page's Awake instantiates icons by that path.
const bool kItemRegistered =
    engine::resources::RegisterTemplate(UICom_Collection_Ego_Item::kTemplatePath, ItemTemplate);

}  // namespace

// --- one icon

void UICom_Collection_Ego_Item::Awake() {
    (void)kItemRegistered;
    // Resolves the pieces by path once. Init and Refresh write through these references, so they
    // have an effect only after this has run.
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = engine::RectTransform::Ensure(root);
    _rtTop = engine::RectTransform::Of(root->Find("Top"));
    _rtBottom = engine::RectTransform::Of(root->Find("Bottom"));
    _imgBack = tp::FindComponent<engine::Image>(root, "Back");
    _imgIcon = tp::FindComponent<engine::Image>(root, "Back/Icon");
    _gbjDim = root->Find("Back/Dim");
    tp::BindClick(root->Find("Back"), [this] { OnBtn(); });
}

// Keeps the pointer, not a copy, so the row must outlive the icon. A null row leaves the pictures
// as they were, counts as not owned and makes a tap do nothing but sound.
void UICom_Collection_Ego_Item::Init(const _103_ego_weapon::Values* row) {
    _tableInfo = row;
    if (!row) return;
    if (ResourceManager* res = ResourceManager::Instance()) {
        // The frame keeps its template look when no box sprite is found for this honor flag,
        // category and job.
        if (auto* back = _imgBack.Get())
            if (auto sprite = res->GetSprite_WeaponBox(row->_is_honor == 1, row->_categori, row->_job))
                back->SetSprite(sprite);
        if (auto* icon = _imgIcon.Get()) icon->SetSprite(res->GetSprite_Weapon(row->_key));
    }
    // Looked up here and not held as a member, because the grade changes only when the row does.
    if (auto* grade = tp::FindComponent<engine::Text>(gameObject(), "Back/GradePlate/Grade"))
        grade->SetText(std::to_string(row->_star_grade) + "\xE2\x98\x85");
}

// The presence of the key decides; the bool stored with it is not read. GetEgoCount follows the
// same rule, so the dimming and the counts agree.
bool UICom_Collection_Ego_Item::IsOwned() const {
    return _tableInfo && Weapons().pDicCollection().contains(_tableInfo->_key);
}

// Asks the collection anew on each call, so a weapon gained since the last layout loses its cover
// at the next one.
void UICom_Collection_Ego_Item::Refresh() {
    SetActive(_gbjDim.Get(), !IsOwned());
}

void UICom_Collection_Ego_Item::OnBtn() {
    PlayButtonSound();
    if (!_tableInfo) return;
    // A display weapon: no server id, no collection or rate bonuses.
    weapon_detail::OpenDetail(
        EUIPanelType::WeaponDetail,
        std::make_shared<WeaponInfo_Ego>(_tableInfo, 0, ECampType::Player, WeaponInfo_Ego::Bonus{}), true,
        !IsOwned());
}

// --- the reward bar

void UICom_Collection_Ego_Reward::Awake() {
    // Has to run before the first Refresh, which returns early while the level map pointer is
    // still null.
    SceneObject* root = gameObject();
    _textStatTitle = tp::FindComponent<engine::Text>(root, "StatTitle");
    _textStatDesc = tp::FindComponent<engine::Text>(root, "StatDesc");
    _textRewardDesc = tp::FindComponent<engine::Text>(root, "RewardDesc");
    _textRewardProgress = tp::FindComponent<engine::Text>(root, "Progress/Text");
    _sliderRewardProgress = tp::FindComponent<engine::Slider>(root, "Progress");
    _gbjBtnReward = root->Find("BtnReward");
    _gbjBtnReward_Disabled = root->Find("BtnReward_Disabled");
    _textRewardCount_1 = tp::FindComponent<engine::Text>(root, "BtnReward/Count");
    _textRewardCount_2 = tp::FindComponent<engine::Text>(root, "BtnReward_Disabled/Count");
    tp::BindClick(_gbjBtnReward.Get(), [this] { OnBtnReward(); });
    _dicCollection = &Weapons().pDicCollection();
    // The address of the live map, not a copy: a level raised by a claim is seen by the next
    // Refresh.
    _dicCollectionLevel = &Weapons().pDicCollectionLevel();
}

// Also needed while the bar is hidden, since the All tab adds this height to the list. Without a
// RectTransform it gives 0 and the list keeps its size.
float UICom_Collection_Ego_Reward::pHeight() const {
    const auto* rt = engine::RectTransform::Of(gameObject());
    return rt ? rt->sizeDelta().y : 0;
}

// The job has to be stored before Refresh, which takes the book row, level, count and title from
// it.
void UICom_Collection_Ego_Reward::Show(EJobType jobType) {
    _jobType = jobType;
    SetActive(gameObject(), true);
    Refresh();
}

void UICom_Collection_Ego_Reward::Hide() {
    SetActive(gameObject(), false);
}

// Level L lies between two thresholds: the one reached at L-1 (0 for level 0) and the next one at
// L. If these are 10 and 25 and the level is 1, then 16 owned weapons fill (16 - 10) / (25 - 10) =
// 0.4 of the bar, the text reads "16 / 25" and the claim button stays disabled.
void UICom_Collection_Ego_Reward::Refresh() {
    const int32_t bookKey = WeaponManager::GetBookKey(_jobType);
    // A book key of 0 means that the job has no book; the bar then keeps its previous content.
    const auto* row = bookKey ? _131_book::GetItem(bookKey) : nullptr;
    if (!row || !_dicCollectionLevel) return;
    // A job missing from the map has not claimed anything yet and counts as level 0. Using find
    // avoids adding an entry just by looking.
    const auto levelIt = _dicCollectionLevel->find(_jobType);
    const int32_t level = levelIt == _dicCollectionLevel->end() ? 0 : levelIt->second;
    const int64_t owned = UICom_Collection_Ego::GetEgoCount(_jobType);
    const int64_t reached = level == 0 ? 0 : tables::BookNextCondition(*row, level - 1);
    const int64_t next = tables::BookNextCondition(*row, level);
    // Works by offset from Knight, so the title keys must follow one another in the same order as
    // the job enum values.
    const int32_t titleKey =
        kTextStatTitle_Knight + (static_cast<int32_t>(_jobType) - static_cast<int32_t>(EJobType::Knight));
    if (auto* t = _textStatTitle.Get()) t->SetText(TableManager::GetString(titleKey));
    // The ratio is shown as a whole percentage. Rounding matters: 0.29 held as a float times 100
    // is slightly under 29 and would be cut to 28.
    const float bonus = tables::BookBonus(*row, level);
    if (auto* t = _textStatDesc.Get())
        t->SetText(TableManager::GetString(row->_text2, static_cast<int64_t>(std::lround(bonus * 100.0))));
    if (auto* t = _textRewardDesc.Get()) t->SetText(TableManager::GetString(row->_text1, owned));
    // A step of no width (a ratio of 0, or a first threshold of 0) counts as reached.
    const float progress =
        next <= reached ? 1.0f
                        : std::clamp(static_cast<float>(owned - reached) / static_cast<float>(next - reached),
                                     0.0f, 1.0f);
    // Set without notifying, because this is a display value and not a change made by the player.
    if (auto* s = _sliderRewardProgress.Get()) s->SetValueWithoutNotify(progress);
    if (auto* t = _textRewardProgress.Get()) t->SetText(std::to_string(owned) + " / " + std::to_string(next));
    const std::string gems = BigIntegerUtils::ConvertToUserAssetString(tables::BookNextReward(*row, level));
    if (auto* t = _textRewardCount_1.Get()) t->SetText(gems);
    if (auto* t = _textRewardCount_2.Get()) t->SetText(gems);
    // Compares the plain counts, not the clamped progress, so the button does not depend on float
    // rounding. Exactly reaching the threshold is enough.
    const bool able = owned >= next;
    SetActive(_gbjBtnReward.Get(), able);
    SetActive(_gbjBtnReward_Disabled.Get(), !able);
}

// The reward is requested for the job shown at the time of the tap. The answer comes later, when
// the bar may no longer exist, so the callback holds a Ref and not a bare pointer.
void UICom_Collection_Ego_Reward::OnBtnReward() {
    PlayButtonSound();
    WebClient* web = WebClient::Instance();
    if (!web) return;
    web->TakeCollectionReward(
        _jobType, [ref = engine::Ref<UICom_Collection_Ego_Reward>(this)](bool ok, int64_t gems) {
            // A refused or failed claim changes nothing on the bar.
            if (!ok) return;
            UIManager* ui = UIManager::Instance();
            if (ui)
                if (auto* taken = dynamic_cast<UIPanel_ItemTaken*>(ui->ShowPanel(EUIPanelType::ItemTaken))) {
                    taken->Init(TableManager::GetString(kTextRewardTitle), "");
                    taken->AddItem(Table_Enums::EItemType::Gem, gems);
                }
            // Checked only after the popup is shown, so the player still sees the gems received if
            // the bar has gone in the meantime.
            UICom_Collection_Ego_Reward* self = ref.Get();
            if (!self) return;
            // Must come before the message below, which reads its text back from the title and
            // bonus labels and would otherwise show the old bonus.
            self->Refresh();
            if (ui) {
                const auto* title = self->_textStatTitle.Get();
                const auto* desc = self->_textStatDesc.Get();
                ui->ShowSimpleErrorMsg((title ? title->text() : "") + "\n" + (desc ? desc->text() : ""),
                                       UIPanel_SimpleMsg::ShowPosition::Middle);
            }
        });
}

// --- the page

void UICom_Collection_Ego::Awake() {
    SceneObject* root = gameObject();
    for (int32_t i = 0; i < kTabCount; ++i) {
        _gbjTabBtns[i] = root->Find("Tabs/Tab_" + std::to_string(i));
        _gbjTabBtns_Deactive[i] = root->Find("Tabs/Tab_" + std::to_string(i) + "_Selected");
    }
    tp::BindClick(_gbjTabBtns[0].Get(), [this] { OnTabBtn_All(); });
    tp::BindClick(_gbjTabBtns[1].Get(), [this] { OnTabBtn_Knight(); });
    tp::BindClick(_gbjTabBtns[2].Get(), [this] { OnTabBtn_Wizard(); });
    tp::BindClick(_gbjTabBtns[3].Get(), [this] { OnTabBtn_Cleric(); });
    tp::BindClick(_gbjTabBtns[4].Get(), [this] { OnTabBtn_Tank(); });
    _gbjNewKnight = root->Find("Tabs/New_1");
    _gbjNewWizard = root->Find("Tabs/New_2");
    _gbjNewCleric = root->Find("Tabs/New_3");
    _gbjNewTank = root->Find("Tabs/New_4");
    _textTotal = tp::FindComponent<engine::Text>(root, "Total");
    _rtScroll = engine::RectTransform::Of(root->Find("Scroll"));
    _rtScrollHeight = _rtScroll;
    _rtScrollTop = engine::RectTransform::Of(root->Find("Scroll/Top"));
    _rtScrollBottom = engine::RectTransform::Of(root->Find("Scroll/Bottom"));
    _itemContainer = engine::RectTransform::Of(root->Find("Scroll/Content"));
    _scroll = tp::FindComponent<engine::ScrollRect>(root, "Scroll");
    _reward = tp::FindComponent<UICom_Collection_Ego_Reward>(root, "Reward");
    if (auto* scroll = _scroll.Get())
        scroll->onValueChanged().AddListener([this](Vec2) { OnChangedScrollValue(); });

    // The icons, built once in book order; equal book orders keep no particular order.
    std::vector<const _103_ego_weapon::Values*> rows(_103_ego_weapon::_list().begin(),
                                                     _103_ego_weapon::_list().end());
    // Sorts a list of pointers, so the table itself keeps its order.
    engine::algo::Sort(rows, [](const auto* a, const auto* b) { return a->_book_order < b->_book_order; });
    SceneObject* content = _itemContainer ? _itemContainer->gameObject() : nullptr;
    for (const auto* row : rows) {
        // Rows not in use get no icon and are left out of the totals.
        if (!row->_use || !content) continue;
        SceneObject* made = engine::resources::Instantiate(UICom_Collection_Ego_Item::kTemplatePath, content);
        auto* item = made ? made->GetComponent<UICom_Collection_Ego_Item>() : nullptr;
        if (!item) continue;
        item->pActive(true);
        item->Init(row);
        _items.emplace_back(item);
        // Counted only after an icon was really made, so the totals match what the grid can show.
        ++_egoTotal;
        switch (row->_job) {
            case EJobType::Knight:
                ++_egoTotal_Knight;
                break;
            case EJobType::Wizard:
                ++_egoTotal_Wizard;
                break;
            case EJobType::Cleric:
                ++_egoTotal_Cleric;
                break;
            case EJobType::Tank:
                ++_egoTotal_Tank;
                break;
            // A weapon of another job appears under All and counts in the overall total alone.
            default:
                break;
        }
    }
    // Records the resting place of the list before a tab changes it. SelectTab works from these
    // values each time; adding the bar's height to the current size instead would make the list
    // grow with every tap on All.
    if (auto* rt = _rtScroll.Get()) {
        _scrollAnchoredPos = rt->anchoredPosition();
        _scrollSizeDelta = rt->sizeDelta();
    }
}

// Removes the listener for every message type, which covers a page destroyed while still shown.
void UICom_Collection_Ego::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
}

// Listens only while shown. Messages missed while hidden are made up for by the refresh of the tab
// marks at the end. The page opens on the All tab each time.
void UICom_Collection_Ego::Show() {
    ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnTakeCollectionItem);
    SetActive(gameObject(), true);
    SelectTab(EJobType::None);
    Refresh_NewIcons();
}

void UICom_Collection_Ego::Hide() {
    ObserverSystem::Handler::RemoveListner(this, ObserverSystem::EType::OnTakeCollectionItem);
    SetActive(gameObject(), false);
}

// Updates just the marks on the tabs; the grid and the bar are not rebuilt here.
void UICom_Collection_Ego::OnEvent(const ObserverSystem::Msg::Base& msg) {
    if (msg.As<ObserverSystem::Msg::OnTakeCollectionItem>()) Refresh_NewIcons();
}

void UICom_Collection_Ego::Refresh_NewIcons() {
    SetActive(_gbjNewKnight.Get(), WeaponManager::IsAbleToTakeRewardCollectionItem(EJobType::Knight));
    SetActive(_gbjNewWizard.Get(), WeaponManager::IsAbleToTakeRewardCollectionItem(EJobType::Wizard));
    SetActive(_gbjNewCleric.Get(), WeaponManager::IsAbleToTakeRewardCollectionItem(EJobType::Cleric));
    SetActive(_gbjNewTank.Get(), WeaponManager::IsAbleToTakeRewardCollectionItem(EJobType::Tank));
}

void UICom_Collection_Ego::OnTabBtn_All() {
    PlayButtonSound();
    SelectTab(EJobType::None);
}
void UICom_Collection_Ego::OnTabBtn_Knight() {
    PlayButtonSound();
    SelectTab(EJobType::Knight);
}
void UICom_Collection_Ego::OnTabBtn_Wizard() {
    PlayButtonSound();
    SelectTab(EJobType::Wizard);
}
void UICom_Collection_Ego::OnTabBtn_Cleric() {
    PlayButtonSound();
    SelectTab(EJobType::Cleric);
}
void UICom_Collection_Ego::OnTabBtn_Tank() {
    PlayButtonSound();
    SelectTab(EJobType::Tank);
}

// For None the size of the collection is the answer. For a job every owned key is looked up in the
// weapon table, since the collection does not store jobs; keys without a row are skipped.
int32_t UICom_Collection_Ego::GetEgoCount(EJobType jobType) {
    const auto& collection = Weapons().pDicCollection();
    if (jobType == EJobType::None) return static_cast<int32_t>(collection.size());
    int32_t count = 0;
    for (const auto& [key, owned] : collection) {
        (void)owned;
        const auto* row = _103_ego_weapon::GetItem(key);
        if (row && row->_job == jobType) ++count;
    }
    return count;
}

// Resets all tabs first, then marks the chosen one, so the previous tab need not be remembered.
// The final Refresh is needed because a new set of flagged icons has to be packed into the grid
// again.
void UICom_Collection_Ego::SelectTab(EJobType tabType) {
    for (int32_t i = 0; i < kTabCount; ++i) {
        SetActive(_gbjTabBtns[i].Get(), true);
        SetActive(_gbjTabBtns_Deactive[i].Get(), false);
    }
    auto* scroll = _rtScroll.Get();
    UICom_Collection_Ego_Reward* reward = _reward.Get();
    const auto it = std::find(kTabJobs.begin(), kTabJobs.end(), tabType);
    if (tabType == EJobType::None) {
        for (auto& ref : _items)
            if (auto* item = ref.Get()) item->pActive(true);
        SetActive(_gbjTabBtns[0].Get(), false);
        SetActive(_gbjTabBtns_Deactive[0].Get(), true);
        if (auto* t = _textTotal.Get())
            t->SetText(std::to_string(GetEgoCount(EJobType::None)) + " / " + std::to_string(_egoTotal));
        // The list takes the hidden bar's room.
        const float barHeight = reward ? reward->pHeight() : 0;
        if (scroll) {
            // Grows the list downwards only, given a centred pivot. With a bar 100 high the centre
            // drops by 50 and the height grows by 100, so the top edge stays put and the bottom
            // edge drops by 100.
            scroll->SetAnchoredPosition(_scrollAnchoredPos - Vec2{0, barHeight / 2});
            scroll->SetSizeDelta(_scrollSizeDelta + Vec2{0, barHeight});
        }
        if (reward) reward->Hide();
    } else {
        if (scroll) {
            // Undoes the enlargement of the All tab, to make room for the bar again.
            scroll->SetAnchoredPosition(_scrollAnchoredPos);
            scroll->SetSizeDelta(_scrollSizeDelta);
        }
        if (it != kTabJobs.end()) {
            const auto tab = static_cast<size_t>(it - kTabJobs.begin());
            for (auto& ref : _items)
                if (auto* item = ref.Get()) {
                    // Hidden at once, because the culling skips icons whose flag is off and would
                    // leave those of the previous tab on screen. The culling shows the flagged
                    // ones again.
                    SetActive(item->gameObject(), false);
                    item->pActive(item->pTableInfo() && item->pTableInfo()->_job == tabType);
                }
            SetActive(_gbjTabBtns[tab].Get(), false);
            SetActive(_gbjTabBtns_Deactive[tab].Get(), true);
            // Same order as kTabJobs, so the tab index picks the total of its job.
            const int32_t totals[] = {_egoTotal, _egoTotal_Knight, _egoTotal_Wizard, _egoTotal_Cleric,
                                      _egoTotal_Tank};
            if (auto* t = _textTotal.Get())
                t->SetText(std::to_string(GetEgoCount(tabType)) + " / " + std::to_string(totals[tab]));
        }
        if (reward) reward->Show(tabType);
    }
    Refresh();
}

// Places icons by their index among the flagged ones, so a job's tab has no gaps. Index 9 falls in
// row 1, column 2: x = 12 + 88 * 2 = 188 and y = -(6 + 88) = -94, negative because the grid runs
// down from the top.
void UICom_Collection_Ego::Refresh() {
    if (!_itemContainer) return;
    int32_t i = 0;
    for (auto& ref : _items) {
        UICom_Collection_Ego_Item* item = ref.Get();
        if (!item || !item->pActive()) continue;
        // Also done for icons now outside the window, so their cover is right when they scroll
        // into view.
        item->Refresh();
        const int32_t row = i / kColumns;
        if (auto* rt = item->pRT())
            rt->SetAnchoredPosition({_itemLeft + (kIcon.x + _itemGap) * static_cast<float>(i % kColumns),
                                     -(_itemGap + static_cast<float>(row) * (kIcon.y + _itemGap))});
        ++i;
    }
    // Rounds up, so a partly filled last row counts: 15 icons give (15 + 6) / 7 = 3 rows and a
    // content height of 12 + 3 * 88 = 276. No icons give 0 rows.
    const int32_t rows = (i + kColumns - 1) / kColumns;
    auto* content = _itemContainer.Get();
    content->SetSizeDelta({content->sizeDelta().x, 12 + static_cast<float>(rows) * (kIcon.y + _itemGap)});
    // The icons have moved, so which of them lie in the window must be worked out again without
    // waiting for a scroll.
    OnChangedScrollValue();
}

// Runs on every scroll step and after each layout. It tests hidden icons too, since their
// transforms still tell where they are, and this is how they come back into view.
void UICom_Collection_Ego::OnChangedScrollValue() {
    if (!_rtScrollTop || !_rtScrollBottom) return;
    for (auto& ref : _items) {
        UICom_Collection_Ego_Item* item = ref.Get();
        if (!item || !item->pActive() || !item->pRtTop() || !item->pRtBottom()) continue;
        SetActive(item->gameObject(), collection_grid::InWindow(item->pRtTop(), item->pRtBottom(),
                                                                _rtScrollTop.Get(), _rtScrollBottom.Get()));
    }
}

// Movement is stopped first, or leftover momentum would carry the list away from the top again.
// The culling is then run directly instead of relying on a scroll event.
void UICom_Collection_Ego::MoveScrollToFirst() {
    if (auto* scroll = _scroll.Get()) scroll->StopMovement();
    if (auto* content = _itemContainer.Get()) content->SetAnchoredPosition({0, 0});
    OnChangedScrollValue();
}
