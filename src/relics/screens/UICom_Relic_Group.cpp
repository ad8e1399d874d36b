/*
 * Builds the scrolling relic lists: a tab holds a list, the list holds one foldable group per slot
 * value, and each group holds the cards of the relics that match its slot and type. A relic
 * message or a fold makes the list sort the relics once, let each non-empty group redraw and
 * resize itself, and stack the groups from the top. A scroll pass then switches off the cards
 * outside the view. Cards are kept and reused rather than destroyed, moving between a group's list
 * in use and its list of hidden ones. Setup has to run before a list can show any group.
 */
#include "relics/screens/UICom_Relic_Group.h"

#include "core/Msg.h"
#include "core/ScriptExtensions.h"
#include "core/SoundManager.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "relics/RelicData.h"
#include "relics/RelicInfo.h"
#include "relics/RelicManager.h"
#include "relics/screens/UICom_Relic_Slot.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"

using engine::SceneObject;
using EType = UICom_Relic_Group::EType;

namespace tp = template_parts;

namespace {

constexpr float kGroupWidth = 640;

// Skipping an unchanged state matters most for the scroll pass, which runs over every card in use
// each time the scroll value changes.
void SetActive(SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

// With anchor and pivot at the top centre, a y of -n puts the top edge n below the parent's top.
// The stacking of both cards and groups counts on this.
void HangFromTop(engine::RectTransform* rt) {
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetPivot({0.5f, 1});
}

void GroupTemplate(SceneObject& root) {
    auto* rt = engine::RectTransform::Ensure(&root);
    rt->SetSizeDelta({kGroupWidth, UICom_Relic_Group::_slotTitleHeight});
    HangFromTop(rt);
    auto* bar = tp::Picture(&root, "BtnFold", {0.1f, 0.26f, 0.34f, 1}, {kGroupWidth, 36});
    HangFromTop(bar->rectTransform());
    bar->rectTransform()->SetAnchoredPosition({0, -1});
    tp::AddButton(bar);
    tp::Label(bar->gameObject(), "Title", {500, 36}, {-40, 0}, 22, engine::TextAnchor::MiddleLeft)
        ->SetRaycastTarget(false);
    tp::Picture(bar->gameObject(), "ArrowEffect", {0.4f, 0.8f, 1, 0.5f}, {34, 34}, {295, 0})
        ->SetRaycastTarget(false);
    tp::Picture(bar->gameObject(), "Arrow", {0.95f, 0.95f, 0.95f, 1}, {20, 20}, {295, 0})
        ->SetRaycastTarget(false);
    // Starts at the group's top edge, not below the title bar, so card offsets have to include the
    // title height. Its own height stays 0; only its width is read, in Draw.
    auto* slots = tp::Rect(&root, "Slots", {kGroupWidth, 0});
    HangFromTop(slots);
    slots->SetAnchoredPosition({0, 0});
    root.AddComponent<UICom_Relic_Group>();
}

// Registers the builder when the constant is initialised, so that Setup can instantiate groups by
// path.
const bool kRegistered = engine::resources::RegisterTemplate(UICom_Relic_Group::kTemplatePath, GroupTemplate);

}  // namespace

// --- one group

bool UICom_Relic_Group::IsOfType(const RelicInfo& relic, EType type) {
    switch (type) {
        case EType::Inven:
            return relic.pIsEquiped() && !relic.pIsBroken();
        case EType::Storage:
            return !relic.pIsEquiped() && !relic.pIsBroken();
        case EType::Broken:
            return relic.pIsBroken() && !relic.pIsEquiped();
        default:
            return false;
    }
}

void UICom_Relic_Group::Awake() {
    SceneObject* root = gameObject();
    _gbj = root;
    _rt = engine::RectTransform::Ensure(root);
    _relicData = &GameData::Instance().pRelicData();
    _textTitle = tp::FindComponent<engine::Text>(root, "BtnFold/Title");
    _rtSlots = engine::RectTransform::Of(root->Find("Slots"));
    _gbjBtnFold = root->Find("BtnFold");
    _rtArrow = engine::RectTransform::Of(root->Find("BtnFold/Arrow"));
    _gbjArrowEffect = root->Find("BtnFold/ArrowEffect");
    tp::BindClick(_gbjBtnFold.Get(), [this] { OnBtnFold(); });
    SetArrow();
}

// The two markers are the edges of the list's visible area, which OnChangedScrollValue compares
// the cards with.
void UICom_Relic_Group::Init(EType type, int32_t slot, engine::RectTransform* rtTop,
                             engine::RectTransform* rtBottom) {
    _type = type;
    _slot = slot;
    _rtTop = rtTop;
    _rtBottom = rtBottom;
    // Titles are consecutive text ids for slots 0 to 6; another slot value leaves the title as it
    // is.
    if (slot >= 0 && slot <= 6)
        if (auto* t = _textTitle.Get()) t->SetText(TableManager::GetString(kTextTitle + slot));
}

// Called from Awake and after each change of _folded, as the arrow does not follow the flag by
// itself.
void UICom_Relic_Group::SetArrow() {
    if (auto* arrow = _rtArrow.Get())
        arrow->gameObject()->SetLocalEulerAngles({0, 0, _folded ? 0.0f : -90.0f});
    SetActive(_gbjArrowEffect.Get(), !_folded);
}

// Appends one card to the cards in use and returns it, or returns null if none can be made. Hidden
// cards are taken from the front, so those put away in the order A, B, C come back in that order.
// References whose card no longer exists are dropped on the way.
UICom_Relic_Slot* UICom_Relic_Group::AddItem() {
    while (!_slots_Deractived.empty()) {
        engine::Ref<UICom_Relic_Slot> reused = _slots_Deractived.front();
        _slots_Deractived.erase(_slots_Deractived.begin());
        if (UICom_Relic_Slot* slot = reused.Get()) {
            slot->gameObject()->SetActive(true);
            slot->gameObject()->SetAsLastSibling();
            _slots.push_back(reused);
            return slot;
        }
    }
    auto* parent = _rtSlots.Get();
    if (!parent) return nullptr;
    SceneObject* made = engine::resources::Instantiate(UICom_Relic_Slot::kTemplatePath, parent->gameObject());
    UICom_Relic_Slot* slot = made ? made->GetComponent<UICom_Relic_Slot>() : nullptr;
    if (!slot) {
        // Without its component the object cannot serve as a card, so it is removed before it
        // enters any list.
        if (made) engine::DestroyImmediate(made);
        return nullptr;
    }
    made->SetActive(true);
    _slots.emplace_back(slot);
    ScriptExtensions::ResetTransformUnder(made, parent->gameObject());
    HangFromTop(engine::RectTransform::Ensure(made));
    made->SetAsLastSibling();
    return slot;
}

// Puts every card in use away for AddItem to take again. References to cards that no longer exist
// are not carried over.
void UICom_Relic_Group::ClearSlots() {
    for (auto& ref : _slots)
        if (UICom_Relic_Slot* slot = ref.Get()) {
            SetActive(slot->gameObject(), false);
            _slots_Deractived.push_back(ref);
        }
    _slots.clear();
}

// For redrawing a single group on its own. The list calls Draw directly, having sorted already.
void UICom_Relic_Group::Refresh() {
    RelicManager::SortRelics();
    Draw();
}

// Expects the relics to be sorted. Sets the group's height as a result, which the list reads
// straight afterwards to place the next group.
void UICom_Relic_Group::Draw() {
    // The cards in use are drawn again where they are, and only the surplus is hidden:
    // switching a card's object on and off is what a redraw of many cards would spend
    // its time on. The picture is that of hiding all and taking them back in order.
    std::erase_if(_slots, [](const engine::Ref<UICom_Relic_Slot>& ref) { return !ref; });
    size_t used = 0;
    // The offset starts below the title. With two cards they sit at title + gap and title + 2 gaps
    // + one card height below the top, and the group ends up title + 2 * (gap + card height) high.
    // A folded group keeps just the title height.
    float y = _slotTitleHeight;
    if (!_folded && _relicData) {
        for (const auto& relic : _relicData->pRelics()) {
            if (!relic || !relic->pTableInfo() || relic->pTableInfo()->_slot != _slot) continue;
            if (!IsOfType(*relic, _type)) continue;
            // AddItem appends to _slots, so a new card lands at index used, just like a reused
            // one. A reused card may still be switched off from the last scroll pass; the list's
            // Refresh ends with another pass that settles this for the new positions.
            UICom_Relic_Slot* card = used < _slots.size() ? _slots[used].Get() : AddItem();
            if (!card) break;
            ++used;
            card->Init_WithList(relic);
            // Applied after the card is initialised, so the buttons stay up through redraws while
            // the mode is on.
            if (_isShowDisassembleBtns) card->ShowDisassembleBtns(true);
            card->pRT()->SetAnchoredPosition({0, -(y + _slotGap)});
            y += _slotGap + _slotHeight;
        }
    }
    // Entries from used on found no relic this time. In a folded group used is 0, so all of its
    // cards are put away here.
    for (size_t i = used; i < _slots.size(); ++i) {
        SetActive(_slots[i]->gameObject(), false);
        _slots_Deractived.push_back(_slots[i]);
    }
    _slots.resize(used);
    if (auto* rt = _rt.Get()) {
        const float width = _rtSlots ? _rtSlots->sizeDelta().x : rt->sizeDelta().x;
        rt->SetSizeDelta({width, y});
    }
}

// Without isRefresh only the flag changes and the cards stay as they are until Draw next reads it.
// With it, the cards in use are switched at once; hidden ones need nothing, since they are
// initialised again before they return.
void UICom_Relic_Group::ShowDisassembleBtns(bool isShow, bool isRefresh) {
    _isShowDisassembleBtns = isShow;
    if (!isRefresh) return;
    for (auto& ref : _slots)
        if (UICom_Relic_Slot* slot = ref.Get()) slot->ShowDisassembleBtns(isShow);
}

void UICom_Relic_Group::OnBtnFold() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    _folded = !_folded;
    SetArrow();
    // Folding changes this group's height and so moves the groups after it. The message makes the
    // list lay out everything again instead of this group redrawing alone.
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnRelicRefresh());
}

// Switches each card on or off by whether it overlaps the visible area. It works on cards already
// switched off too, so they come back when scrolled into view.
void UICom_Relic_Group::OnChangedScrollValue() {
    auto* container = _rtSlots.Get();
    if (!container || !_rtTop || !_rtBottom) return;
    // The list's edge markers brought into the card container's space once; a card's own
    // markers are then placed from their local positions, without a walk up the tree.
    SceneObject* c = container->gameObject();
    const float top = c->InverseTransformPoint(_rtTop->gameObject()->position()).y;
    const float bottom = c->InverseTransformPoint(_rtBottom->gameObject()->position()).y;
    for (auto& ref : _slots) {
        UICom_Relic_Slot* slot = ref.Get();
        if (!slot || !slot->pRT_Top() || !slot->pRT_Bottom()) continue;
        SceneObject* card = slot->gameObject();
        // Applies the card's scale, rotation and position to the marker's local position, giving
        // its y in the container's space. This holds for markers directly under the card and cards
        // directly under the container.
        const auto inContainer = [card](const engine::RectTransform* marker) {
            const engine::Vec3 p = marker->gameObject()->localPosition();
            const engine::Vec3 s = card->localScale();
            return (card->localPosition() +
                    card->localRotation() * engine::Vec3{p.x * s.x, p.y * s.y, p.z * s.z})
                .y;
        };
        // Y grows upwards. With the view from 0 down to -500, a card from -480 to -580 still
        // overlaps and stays on, while one starting at -510 is off. Merely touching an edge counts
        // as visible.
        const bool visible =
            !(inContainer(slot->pRT_Bottom()) > top || inContainer(slot->pRT_Top()) < bottom);
        SetActive(card, visible);
    }
}

// --- one list

void UICom_Relic_Groups::Awake() {
    _relicData = &GameData::Instance().pRelicData();
    SceneObject* root = gameObject();
    _rtTop = engine::RectTransform::Of(root->Find("Scroll/Top"));
    _rtBottom = engine::RectTransform::Of(root->Find("Scroll/Bottom"));
    _rtGroups = engine::RectTransform::Of(root->Find("Scroll/Content"));
    _gbjEmpty = root->Find("Empty");
    _scroll = tp::FindComponent<engine::ScrollRect>(root, "Scroll");
    if (auto* scroll = _scroll.Get())
        scroll->onValueChanged().AddListener([this](engine::Vec2) { OnChangedScrollValue(); });
}

// Takes effect once: after groups exist, a further call returns at once, even with another type.
// The groups' order in _groups is also their order from top to bottom in Refresh.
void UICom_Relic_Groups::Setup(EType type) {
    if (!_groups.empty()) return;
    _type = type;
    auto* content = _rtGroups.Get();
    if (!content) return;
    for (int32_t slot : kGroupSlots) {
        SceneObject* made =
            engine::resources::Instantiate(UICom_Relic_Group::kTemplatePath, content->gameObject());
        auto* group = made ? made->GetComponent<UICom_Relic_Group>() : nullptr;
        if (!group) continue;
        group->Init(type, slot, _rtTop.Get(), _rtBottom.Get());
        _groups.emplace_back(group);
        ScriptExtensions::ResetTransformUnder(made, content->gameObject());
        made->SetAsLastSibling();
    }
}

// These six types and the six tests in OnEvent belong together; a message added to only one of
// them would not cause a redraw.
void UICom_Relic_Groups::OnEnable() {
    using ObserverSystem::EType;
    for (EType t : {EType::OnRelicEquip, EType::OnRelicUnequip, EType::OnRelicReinforce, EType::OnRelicRepair,
                    EType::OnRelicDisassemble, EType::OnRelicRefresh})
        ObserverSystem::Handler::RegListner(this, t);
}

void UICom_Relic_Groups::OnDisable() {
    ObserverSystem::Handler::RemoveListner(this);
}

void UICom_Relic_Groups::OnDestroy() {
    ObserverSystem::Handler::RemoveListner(this);
}

void UICom_Relic_Groups::OnEvent(const ObserverSystem::Msg::Base& msg) {
    using namespace ObserverSystem::Msg;
    if (msg.As<OnRelicEquip>() || msg.As<OnRelicUnequip>() || msg.As<OnRelicReinforce>() ||
        msg.As<OnRelicRepair>() || msg.As<OnRelicDisassemble>() || msg.As<OnRelicRefresh>())
        Refresh();
}

// Uses the same conditions as Draw but ignores folding, so a folded group with relics keeps its
// title bar and can be opened again.
int32_t UICom_Relic_Groups::GetRelicCount(int32_t slot) const {
    if (!_relicData) return 0;
    int32_t count = 0;
    for (const auto& relic : _relicData->pRelics())
        if (relic && relic->pTableInfo() && relic->pTableInfo()->_slot == slot &&
            UICom_Relic_Group::IsOfType(*relic, _type))
            ++count;
    return count;
}

void UICom_Relic_Groups::Refresh() {
    // One sort serves every group: each draws its share of the same order.
    RelicManager::SortRelics();
    // Running distance from the top of the content. The gap is added only once a group has been
    // placed, so the first visible group starts exactly at _groupTop whichever slot it is for.
    float y = _groupTop;
    int32_t shown = 0;
    for (auto& ref : _groups) {
        UICom_Relic_Group* group = ref.Get();
        if (!group) continue;
        if (GetRelicCount(group->pSlot()) == 0) {
            // Its cards go too, so no stale tick of a relic that left the list is read.
            group->ClearSlots();
            SetActive(group->gameObject(), false);
            continue;
        }
        SetActive(group->gameObject(), true);
        if (y > _groupTop) y += _groupGap;
        group->pRT()->SetAnchoredPosition({group->pRT()->anchoredPosition().x, -y});
        group->Draw();
        // Read after Draw, which has just set the height for the current number of cards and the
        // fold state.
        y += group->pRT()->sizeDelta().y;
        ++shown;
    }
    // The scrollable height follows the groups, plus a bottom margin.
    if (auto* content = _rtGroups.Get()) content->SetSizeDelta({content->sizeDelta().x, y + _groupBottom});
    if (auto* empty = _gbjEmpty.Get()) SetActive(empty, shown == 0);
    // Draw has moved cards without deciding which are in view, so the pass has to run once more
    // here.
    OnChangedScrollValue();
}

// Stops any movement still under way before jumping to the top, then updates the cards itself for
// the new position.
void UICom_Relic_Groups::MoveScrollToFirst() {
    if (auto* scroll = _scroll.Get()) scroll->StopMovement();
    if (auto* content = _rtGroups.Get()) content->SetAnchoredPosition({0, 0});
    OnChangedScrollValue();
}

// Groups without relics are switched off and have no cards in use, so they are passed over.
void UICom_Relic_Groups::OnChangedScrollValue() {
    for (auto& ref : _groups)
        if (UICom_Relic_Group* group = ref.Get(); group && group->gameObject()->activeSelf())
            group->OnChangedScrollValue();
}

void UICom_Relic_Groups::ShowDisassembleBtns(bool isShow, bool isRefresh) {
    for (auto& ref : _groups)
        if (UICom_Relic_Group* group = ref.Get()) group->ShowDisassembleBtns(isShow, isRefresh);
}

// --- the tabs

void UICom_Relic_Tab::Awake() {
    _gbj = gameObject();
    _groups = tp::FindComponent<UICom_Relic_Groups>(gameObject(), "List");
}

bool UICom_Relic_Tab::IsShow() const {
    return _gbj && _gbj->activeSelf();
}

// The disassemble flag is cleared before the redraw so the cards are not given those buttons, and
// the jump to the top comes after it, when content height and cards are up to date. Redrawing on
// each Show also brings in changes made while the tab was hidden.
void UICom_Relic_Tab::Show() {
    SetActive(_gbj.Get(), true);
    if (auto* groups = _groups.Get()) {
        groups->ShowDisassembleBtns(false, false);
        groups->Refresh();
        groups->MoveScrollToFirst();
    }
}

void UICom_Relic_Tab::Hide() {
    SetActive(_gbj.Get(), false);
}

void UICom_Relic_Tab::ShowDisassembleBtns(bool isShow, bool isRefresh) {
    if (auto* groups = _groups.Get()) groups->ShowDisassembleBtns(isShow, isRefresh);
}
