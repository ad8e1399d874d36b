/*
 * Keeps the merge board in step with the player's weapons: each unequipped weapon lies in a pooled
 * slot, and drags, double taps and a one-second timer merge equal ones. Weapon events drive most
 * changes to the slots, while the pointer handlers move them and hand a released weapon to
 * MergeWeapon or to an equip target. A weapon's stored position is the truth, and a slot's local
 * position is its picture, which may differ during a drag or a flight. A slot's lock marks it as
 * busy, so code that starts an animation or a request must lock its slots and release them before
 * merging. Call Init once before use, because it fills the pool and the data pointers.
 */
#include "weapons/board/UICom_Main_Merge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/frame/Time.h"
#include "engine/media/Animator.h"
#include "engine/render/Camera.h"
#include "engine/resources/Template.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"
#include "net/WebClient.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "ui/UICom_Event.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_DragIcon.h"
#include "weapons/board/MergeBeam.h"
#include "weapons/board/UICom_Main_Merge_EquipTarget.h"
#include "weapons/board/UICom_Main_Merge_Slot.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UIPanel_Weapon_NewItem.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using ObserverSystem::EType;
using Table_Enums::EWeaponType;
using ESFX = SoundManager::ESFX;

namespace tween = engine::tween;
namespace Msg = ObserverSystem::Msg;

namespace {

// Shared by the flights and by the delayed merge in Update_AutoMerge, which must fire when the
// flight ends, so both have to use the same value.
constexpr float kMoveTime = 0.5f;
// Also the least time a server merge takes on screen, since AfterRealtime holds the reply's
// outcome back until the shrink has run.
constexpr float kShrinkTime = 0.5f;
constexpr float kGrowBackTime = 0.2f;

// A clock in seconds for taps, the retry pause and server waits. Compare its values just with each
// other, not with scaled game time.
double Now() {
    return engine::Time::realtimeSinceStartup();
}

bool IsNormal(const std::shared_ptr<WeaponInfo>& w) {
    return w && w->GetWeaponType() == EWeaponType::Normal;
}

Vec2 LocalPos(const UICom_Main_Merge_Slot* slot) {
    return slot->gameObject()->localPosition().xy();
}

// Sets z to 0 as well, so a slot stays on the board's plane whatever depth it had before.
void SetLocalPos(UICom_Main_Merge_Slot* slot, Vec2 p) {
    slot->gameObject()->SetLocalPosition({p.x, p.y, 0});
}

// Starts with the object itself and climbs its parents, so the nearest match wins. The stop object
// is not searched; with a null stop the climb goes on to the root.
template <class T>
T* FindUp(SceneObject* o, const SceneObject* stop) {
    for (; o && o != stop; o = o->parent()) {
        const std::vector<T*> found = o->GetComponents<T>();
        if (!found.empty()) return found.front();
    }
    return nullptr;
}

}  // namespace

// ---- set-up

void UICom_Main_Merge::Awake() {
    // The drag icon's panel may not exist yet at this point, which is why Init repeats both
    // lookups when they found nothing.
    _mergeBeam = GetComponent<MergeBeam>();
    TakeDragIcon();
}

void UICom_Main_Merge::TakeDragIcon() {
    // Makes repeated calls cheap and keeps the first icon found, along with the transform and
    // image that belong to it.
    if (_gbjDragIcon) return;
    if (UIManager* ui = UIManager::Instance())
        if (auto* panel = dynamic_cast<UIPanel_DragIcon*>(ui->GetPanel(EUIPanelType::DragIcon))) {
            _gbjDragIcon = panel->pGbjIcon();
            _rtDragIcon = panel->pRTIcon();
            _imgDragIcon = panel->pImgIcon();
        }
}

void UICom_Main_Merge::OnDestroy() {
    // The handler was given a raw pointer to this board, so it must be taken out before the board
    // goes away.
    ObserverSystem::Handler::RemoveListner(this);
}

void UICom_Main_Merge::Init() {
    // A second run would register the listeners again and put a second slot on the board for every
    // weapon.
    if (_isInit) return;
    _isInit = true;
    for (EType type :
         {EType::OnWeaponCreate, EType::OnWeaponEquip, EType::OnWeaponUnequip, EType::OnWeaponReinforce,
          EType::OnWeaponEvolution, EType::OnWeaponSkillReinforce, EType::OnWeaponDisassemble,
          EType::OnChangedWeaponSoulLevel, EType::OnChangeWeaponPositionForTutorial,
          EType::OnChangeWeaponPositionForTutorial_2, EType::OnPVPEnter, EType::OnPVPExit})
        ObserverSystem::Handler::RegListner(this, type);
    // These pointers stay null until Init, so code that can run earlier, such as Update_AutoMerge,
    // checks them first.
    _gameData = &GameData::Instance();
    _weaponData = &_gameData->pWeaponData();
    _abilityData = &_gameData->pAbilityData();
    if (UIManager* ui = UIManager::Instance()) {
        _uiCamera = ui->pUICamera();
        // The drag icon draws above every screen; its panel stays up with nothing to touch.
        ui->ShowPanel(EUIPanelType::DragIcon);
    }
    if (!_mergeBeam) _mergeBeam = GetComponent<MergeBeam>();
    // Comes after ShowPanel, which gives the lookup a second chance if the panel was missing in
    // Awake.
    TakeDragIcon();
    InitMergeArea();
    // A template or container set beforehand is kept; the default path and the board's own object
    // are just fallbacks. Both must be in place before PreloadSlots, which does nothing without
    // them.
    if (!_slotSource) _slotSource = engine::resources::LoadTemplate(UICom_Main_Merge_Slot::kTemplatePath);
    if (!_slotContainer) _slotContainer = gameObject();
    PreloadSlots(kPreloadSlots);
    // The marker object serves to set a point in the layout. Its position is where generated
    // weapons start their flight, and it is hidden once that has been read.
    if (auto* marker = _rtGeneratePosition.Get()) {
        _generatePosition = marker->gameObject()->localPosition().xy();
        marker->gameObject()->SetActive(false);
    }
    // Pointer events reach the board through this relay on its own object. The lambdas hold a bare
    // this, so the relay must not call them after the board is gone.
    auto* relay = GetComponent<UICom_Event>();
    if (!relay) relay = gameObject()->AddComponent<UICom_Event>();
    relay->onPointerDown = [this](SceneObject* o, engine::PointerEventData& e) { OnPointerDown(o, e); };
    relay->onPointerUp = [this](SceneObject* o, engine::PointerEventData& e) { OnPointerUp(o, e); };
    relay->onDrag = [this](SceneObject* o, engine::PointerEventData& e) { OnDrag(o, e); };
    // Places the weapons that existed before the listeners were registered; later ones arrive
    // through OnWeaponCreate. They appear in place, with no flight and no effect.
    for (const auto& weapon : _weaponData->pWeapons()) ActivateSlot(weapon, false, false, false);
    ShowMergeBeam(true);
}

// Shrinks the board's rectangle by the inset on each side, hence twice the inset off width and
// height. With an inset of 20, x from -300 to 300 becomes -280 to 280 and the width falls from 600
// to 560.
void UICom_Main_Merge::InitMergeArea() {
    if (auto* rt = engine::RectTransform::Of(gameObject())) {
        const engine::Rect r = rt->rect();
        _mergeArea = engine::Rect(r.xMin() + kMergeAreaInset, r.yMin() + kMergeAreaInset,
                                  r.width - 2 * kMergeAreaInset, r.height - 2 * kMergeAreaInset);
        // A copy for code outside the board; it has to be written again whenever the area changes.
        GlobalDefines::_mergeArea = _mergeArea;
    }
    _isMergeAreaReady = true;
}

void UICom_Main_Merge::ShowMergeBeam(bool isShow) {
    if (auto* beam = _mergeBeam.Get()) beam->Show(isShow);
}

// ---- slot pool

void UICom_Main_Merge::PreloadSlots(int32_t capacity) {
    SceneObject* container = _slotContainer.Get();
    if (!_slotSource || !container) return;
    for (int32_t n = 0; n < capacity; ++n) {
        SceneObject* o = _slotSource->Instantiate(container);
        if (!o) return;
        o->SetLocalPosition(Vec3::zero());
        o->SetLocalScale(Vec3::one());
        o->SetLocalEulerAngles(Vec3::zero());
        auto* slot = o->GetComponent<Slot>();
        // An instance without the slot component is of no use to the pool, and further copies of
        // the same template would fail alike, so the loop ends here.
        if (!slot) {
            engine::Destroy(o);
            return;
        }
        slot->Init();
        // Gives the slot its place in the key table shared by the board; PopSlot later reads that
        // place through pKeyAt.
        slot->JoinKeys(_keys);
        _slotPool.emplace_back(slot);
    }
}

// Returns an active slot at normal scale that already counts as on the board, or null if none can
// be made. The caller must give it a weapon at once, as ActivateSlot does.
UICom_Main_Merge::Slot* UICom_Main_Merge::PopSlot() {
    while (!_slotPool.empty() && !_slotPool.front()) _slotPool.pop_front();
    // An empty pool grows by one slot at a time, so the preload count is a starting size and not a
    // limit.
    if (_slotPool.empty()) PreloadSlots(1);
    if (_slotPool.empty()) return nullptr;
    Slot* slot = _slotPool.front().Get();
    _slotPool.pop_front();
    SceneObject* o = slot->gameObject();
    o->SetActive(true);
    // A slot may come back from the pool with a flight or shrink still running, which would go on
    // moving or scaling it under its new weapon.
    tween::Kill(o);
    o->SetLocalScale(Vec3::one());
    slot->JoinKeys(_keys);
    _slots.emplace_back(slot);
    // Runs parallel to _slots: entry i holds the key-table place of slot i. Both lists must grow
    // and shrink together, because FindAutoMergePair walks this one alone.
    _slotKeyAt.push_back(slot->pKeyAt());
    return slot;
}

// Takes the weapon's slot off the board and returns it to the pool; a weapon without a slot is
// ignored. Events and merges may therefore both remove the same weapon without harm to the lists.
void UICom_Main_Merge::PushSlot(const std::shared_ptr<WeaponInfo>& weapon) {
    for (auto it = _slots.begin(); it != _slots.end(); ++it) {
        Slot* slot = it->Get();
        if (!slot || slot->pWeapon() != weapon) continue;
        slot->gameObject()->SetActive(false);
        // The pointer state must let go of the slot here, or a drag in progress would carry on
        // with a slot that may soon show another weapon.
        if (_dragSlot.Get() == slot) _dragSlot = nullptr;
        if (_overlapSlot.Get() == slot) _overlapSlot = nullptr;
        if (_lastClickSlot.Get() == slot) _lastClickSlot = nullptr;
        _slotPool.emplace_back(slot);
        // Has to come before the erase from _slots, which invalidates the iterator used to work
        // out the index.
        _slotKeyAt.erase(_slotKeyAt.begin() + (it - _slots.begin()));
        _slots.erase(it);
        return;
    }
}

// Matches by object and not by key, so two weapons of the same kind are told apart. Pooled slots
// are not searched.
UICom_Main_Merge::Slot* UICom_Main_Merge::GetSlot(const std::shared_ptr<WeaponInfo>& weapon) const {
    for (const auto& ref : _slots)
        if (Slot* slot = ref.Get(); slot && slot->pWeapon() == weapon) return slot;
    return nullptr;
}

// The one way a weapon gets onto the board. It does not check whether the weapon already has a
// slot, so callers must place each weapon once. Null comes back for a null weapon or when no slot
// can be made.
UICom_Main_Merge::Slot* UICom_Main_Merge::ActivateSlot(const std::shared_ptr<WeaponInfo>& weapon,
                                                       bool isGenerated, bool isSkipStep, bool isBonus) {
    if (!weapon) return nullptr;
    Slot* slot = PopSlot();
    if (!slot) return nullptr;
    slot->Activate(weapon);
    SceneObject* o = slot->gameObject();
    const Vec2 to = weapon->pPos();
    // The slot flies from the marker to the weapon's position. The weapon already holds its final
    // position, so the data is right even if the flight is cut short.
    if (isGenerated) {
        SetLocalPos(slot, _generatePosition);
        tween::LocalMove(o, {to.x, to.y, 0}, kMoveTime).SetEase(tween::Ease::OutCubic).SetUpdate(true);
    } else {
        SetLocalPos(slot, to);
    }
    if (isSkipStep) {
        slot->ShowAbilityEffect(0);
        // Last among its siblings, so that the slot and its effect draw over the neighbours.
        o->SetAsLastSibling();
    }
    if (isBonus) {
        slot->ShowAbilityEffect(2);
        o->SetAsLastSibling();
    }
    return slot;
}

// ---- events

void UICom_Main_Merge::OnEvent(const ObserverSystem::Msg::Base& msg) {
    switch (msg._type) {
        case EType::OnWeaponCreate:
            if (const auto* m = msg.As<Msg::OnWeaponCreate>())
                ActivateSlot(m->_weapon, m->_isGenerated, m->_isSkipStep, m->_isBonus);
            return;
        case EType::OnWeaponEquip:
            if (const auto* m = msg.As<Msg::OnWeaponEquip>()) {
                // The equipped weapon leaves the board first, then the one it replaced drops in.
                // In a swap the freed slot has thus already gone back to the pool.
                PushSlot(m->_equip);
                if (m->_unEquip)
                    if (Slot* slot = ActivateSlot(m->_unEquip, false, false, false)) slot->PlayDropAnim();
            }
            return;
        case EType::OnWeaponUnequip:
            if (const auto* m = msg.As<Msg::OnWeaponUnequip>())
                if (Slot* slot = ActivateSlot(m->_weapon, false, false, false)) slot->PlayDropAnim();
            return;
        case EType::OnWeaponReinforce:
            if (const auto* m = msg.As<Msg::OnWeaponReinforce>())
                for (const auto& w : m->_materials) PushSlot(w);
            return;
        case EType::OnWeaponEvolution:
            if (const auto* m = msg.As<Msg::OnWeaponEvolution>()) {
                PushSlot(m->_material_1);
                PushSlot(m->_material_2);
                // A result that is equipped belongs to the formation, so it gets no slot here.
                if (m->_result && !m->_result->pIsEquip()) ActivateSlot(m->_result, false, false, false);
            }
            return;
        case EType::OnWeaponSkillReinforce:
            if (const auto* m = msg.As<Msg::OnWeaponSkillReinforce>())
                for (const auto& w : m->_materials) PushSlot(w);
            return;
        case EType::OnWeaponDisassemble:
            if (const auto* m = msg.As<Msg::OnWeaponDisassemble>())
                for (const auto& w : m->_weapons) PushSlot(w);
            return;
        case EType::OnChangedWeaponSoulLevel:
            if (const auto* m = msg.As<Msg::OnChangedWeaponSoulLevel>())
                if (Slot* slot = GetSlot(m->_weapon)) slot->RefreshSoulLvIcon();
            return;
        case EType::OnChangeWeaponPositionForTutorial:
        case EType::OnChangeWeaponPositionForTutorial_2: {
            // The two messages differ just in this: the first lets the slot glide to its new
            // position, the second puts it there at once.
            const bool animate = msg._type == EType::OnChangeWeaponPositionForTutorial;
            std::shared_ptr<WeaponInfo> weapon;
            if (const auto* m = msg.As<Msg::OnChangeWeaponPositionForTutorial>()) weapon = m->_weapon;
            if (const auto* m = msg.As<Msg::OnChangeWeaponPositionForTutorial_2>()) weapon = m->_weapon;
            Slot* slot = GetSlot(weapon);
            // A locked slot is in the middle of a merge or an equip, and moving it would disturb
            // that animation.
            if (!slot || slot->pIsLock()) return;
            SceneObject* o = slot->gameObject();
            // A fly-in still under way would otherwise pull the slot back to its old goal.
            tween::Kill(o);
            const Vec2 to = weapon->pPos();
            if (animate)
                tween::LocalMove(o, {to.x, to.y, 0}, kMoveTime)
                    .SetEase(tween::Ease::OutCubic)
                    .SetUpdate(true);
            else
                SetLocalPos(slot, to);
            return;
        }
        case EType::OnPVPEnter:
            _merge_sound_on = false;
            return;
        case EType::OnPVPExit:
            _merge_sound_on = true;
            return;
        default:
            return;
    }
}

// ---- pointer

bool UICom_Main_Merge::PointerWorld(const engine::PointerEventData& e, Vec3& world) const {
    const SceneObject* container = _slotContainer.Get();
    const auto* rt = engine::RectTransform::Of(container);
    if (!rt) return false;
    return engine::ui::ScreenPointToWorldPointInRectangle(rt, e.position, engine::ui::CameraFor(container),
                                                          world);
}

Vec2 UICom_Main_Merge::ToBoard(Vec3 world) const {
    const SceneObject* container = _slotContainer.Get();
    return container ? container->InverseTransformPoint(world).xy() : world.xy();
}

// Among the free slots under the pointer, the one whose centre is nearest to the given point wins,
// not the one drawn on top. This lets the player pick a slot that is mostly covered by another.
UICom_Main_Merge::Slot* UICom_Main_Merge::Raycast(Vec3 world) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return nullptr;
    // Slots accept raycasts for this single query and are switched off again right after it, so
    // RaycastEquip does not get them as hits.
    for (const auto& ref : _slots)
        if (Slot* s = ref.Get()) s->ActiveRaycast(true);
    const std::vector<engine::RaycastResult> hits = ui->Raycast();
    for (const auto& ref : _slots)
        if (Slot* s = ref.Get()) s->ActiveRaycast(false);
    Slot* best = nullptr;
    float bestDistance = 0;
    for (const auto& hit : hits) {
        Slot* slot = FindUp<Slot>(hit.gameObject, gameObject());
        if (!slot || slot->pIsLock() || !slot->pWeapon()) continue;
        const float d = (slot->gameObject()->position() - world).sqrMagnitude();
        if (!best || d < bestDistance) {
            best = slot;
            bestDistance = d;
        }
    }
    return best;
}

UICom_Main_Merge_EquipTarget* UICom_Main_Merge::RaycastEquip() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return nullptr;
    for (const auto& hit : ui->Raycast()) {
        auto* target = FindUp<UICom_Main_Merge_EquipTarget>(hit.gameObject, nullptr);
        // Locked targets are passed over rather than ending the search, so a free target further
        // down the hit list can still be found.
        if (target && !target->pIsLock()) return target;
    }
    return nullptr;
}

UICom_Main_Merge_EquipTarget* UICom_Main_Merge::EquipTarget() const {
    return dynamic_cast<UICom_Main_Merge_EquipTarget*>(_overlapSlotFormation.Get());
}

// The target is stored as its component, so the reference can notice when the object is destroyed.
// Passing null clears it, since the cast of null is null.
void UICom_Main_Merge::SetEquipTarget(UICom_Main_Merge_EquipTarget* target) {
    _overlapSlotFormation = dynamic_cast<engine::Component*>(target);
}

// Finds the merge partner for a dragged slot: free, of the same key, with a touching rectangle,
// and nearest by centre if several qualify. With partners 30 and 50 units away, the first is
// taken.
UICom_Main_Merge::Slot* UICom_Main_Merge::GetOverlapSlot(Slot* slot) const {
    if (!slot || !slot->pWeapon()) return nullptr;
    const engine::Rect a = slot->pRect();
    const int32_t key = slot->pWeapon()->GetKey();
    const Vec2 at = LocalPos(slot);
    Slot* best = nullptr;
    float bestDistance = 0;
    for (const auto& ref : _slots) {
        Slot* other = ref.Get();
        if (!other || other == slot || other->pIsLock() || !other->pWeapon() ||
            other->pWeapon()->GetKey() != key)
            continue;
        const engine::Rect b = other->pRect();
        // Touching edges count as overlapping.
        if (a.xMax() < b.xMin() || b.xMax() < a.xMin() || a.yMax() < b.yMin() || b.yMax() < a.yMin())
            continue;
        const float d = (LocalPos(other) - at).sqrMagnitude();
        if (!best || d < bestDistance) {
            best = other;
            bestDistance = d;
        }
    }
    return best;
}

void UICom_Main_Merge::OnPointerDown(SceneObject*, engine::PointerEventData& e) {
    // Just the first pointer is followed; a second finger would otherwise replace the slot being
    // dragged.
    if (e.pointerId != 0) return;
    Vec3 world;
    if (!PointerWorld(e, world)) return;
    _dragStartPos = world;
    Slot* slot = Raycast(world);
    _dragSlot = slot;
    if (!slot) return;
    const double now = Now();
    // Clearing the last click makes the next tap a first tap again, so three quick taps give one
    // double click and not two. Clearing the drag slot makes the following drag and release do
    // nothing.
    if (slot == _lastClickSlot.Get() && now < _lastClickTime + kDoubleTapTime) {
        _lastClickSlot = nullptr;
        _dragSlot = nullptr;
        _isDragMove = false;
        OnDoubleClick(slot);
        return;
    }
    _lastClickTime = now;
    _lastClickSlot = slot;
    _overlapSlot = nullptr;
    _overlapSlotFormation = nullptr;
    _isDragMove = false;
    _isDragIconTaken = false;
    slot->gameObject()->SetAsLastSibling();
}

void UICom_Main_Merge::OnDrag(SceneObject*, engine::PointerEventData& e) {
    if (e.pointerId != 0) return;
    Slot* slot = _dragSlot.Get();
    if (!slot || !slot->pWeapon()) return;
    const std::shared_ptr<WeaponInfo> weapon = slot->pWeapon();
    // Runs on the first drag step alone, because _isDragMove is set below; the possible partners
    // stay lit until OnPointerUp clears them.
    if (!_isDragMove && IsNormal(weapon))
        for (const auto& ref : _slots)
            if (Slot* other = ref.Get(); other && other != slot && !other->pIsLock() && other->pWeapon() &&
                                         other->pWeapon()->GetKey() == weapon->GetKey())
                other->SetFocus(true);
    _isDragMove = true;

    Vec3 world;
    if (!PointerWorld(e, world)) return;
    // Measured from the press and the weapon's stored position, which does not change during a
    // drag, so errors do not add up. A weapon at (100, 50) with the pointer moved from (10, 10) to
    // (40, 0) goes to (130, 40).
    Vec2 pos = weapon->pPos() + (ToBoard(world) - ToBoard(_dragStartPos));
    // The slot is placed before any clamping, because GetOverlapSlot reads its rectangle and the
    // drag icon follows its position, which over an equip target may lie outside the board.
    SetLocalPos(slot, pos);

    UICom_Main_Merge_EquipTarget* equip = RaycastEquip();
    // An equip target takes precedence over a partner on the board, so a release can mean just one
    // of the two.
    _overlapSlot = equip ? nullptr : GetOverlapSlot(slot);
    // The preview changes when the target does, not at each step. The old target is cancelled
    // first, so no two targets show the weapon together.
    if (_isAbleToEquip && equip != EquipTarget()) {
        if (auto* previous = EquipTarget()) previous->CancelPreview();
        SetEquipTarget(equip);
        if (equip) equip->Preview(weapon);
    }
    UICom_Main_Merge_EquipTarget* target = EquipTarget();
    if (!target || target->pIsLock()) {
        ShowDragIcon(false);
        slot->ShowIcon(true);
        // Without an equip target the slot is held inside the merge area. OnPointerUp stores this
        // clamped position, so a weapon cannot be dropped off the board.
        pos.x = std::clamp(pos.x, _mergeArea.xMin(), _mergeArea.xMax());
        pos.y = std::clamp(pos.y, _mergeArea.yMin(), _mergeArea.yMax());
        SetLocalPos(slot, pos);
        return;
    }
    SceneObject* icon = _gbjDragIcon.Get();
    if (icon) {
        // Once per drag: the sprite is copied and its native size doubled. SetNativeSize comes
        // first, or the size would double again with each new drag.
        if (!_isDragIconTaken) {
            _isDragIconTaken = true;
            if (auto* img = _imgDragIcon.Get(); img && slot->pIcon()) {
                img->SetSprite(slot->pIcon()->sprite());
                img->SetNativeSize();
                if (auto* rt = _rtDragIcon.Get()) rt->SetSizeDelta(rt->sizeDelta() * 2.0f);
            }
        }
        ShowDragIcon(true);
        icon->SetPosition(slot->gameObject()->position());
    }
    slot->ShowIcon(false);
}

void UICom_Main_Merge::OnPointerUp(SceneObject*, engine::PointerEventData& e) {
    if (e.pointerId != 0) return;
    Slot* slot = _dragSlot.Get();
    if (!slot) return;
    ShowDragIcon(false);
    slot->ShowIcon(true);
    const std::shared_ptr<WeaponInfo> weapon = slot->pWeapon();
    if (Slot* target = _overlapSlot.Get()) {
        _overlapSlot = nullptr;
        if (!target->pIsLock()) {
            // Stored before the merge, since MergeWeapon may refuse the pair; the weapon then lies
            // where its slot is seen.
            if (weapon) weapon->pPos(LocalPos(slot));
            MergeWeapon(weapon, target->pWeapon());
        } else if (weapon) {
            // The target went busy since the last step: back to where the weapon lies.
            SetLocalPos(slot, weapon->pPos());
        }
    } else if (UICom_Main_Merge_EquipTarget* equip = EquipTarget(); equip && weapon) {
        // The slot is locked and hidden while the equip is undecided, and moved back to its stored
        // position. If the equip is refused it reappears there; if it succeeds, OnWeaponEquip
        // removes it.
        slot->pIsLock(true);
        slot->gameObject()->SetActive(false);
        _overlapSlotFormation = nullptr;
        SetLocalPos(slot, weapon->pPos());
        Ref<Slot> held(slot);
        equip->EquipWeapon(weapon, [held, weapon](bool ok) {
            Slot* s = held.Get();
            // By the time of the answer the slot may be gone or showing another weapon, and must
            // then be left alone.
            if (ok || !s || s->pWeapon() != weapon) return;
            s->pIsLock(false);
            s->gameObject()->SetActive(true);
        });
    } else if (weapon) {
        weapon->pPos(LocalPos(slot));
    }
    for (const auto& ref : _slots)
        if (Slot* s = ref.Get(); s && !s->pIsLock()) s->SetFocus(false);
    _dragSlot = nullptr;
}

void UICom_Main_Merge::ShowDragIcon(bool isShow) {
    SceneObject* icon = _gbjDragIcon.Get();
    if (icon && icon->activeSelf() != isShow) icon->SetActive(isShow);
}

// ---- merges

void UICom_Main_Merge::OnDoubleClick(Slot* slot) {
    if (!slot || slot->pIsLock() || !IsNormal(slot->pWeapon())) return;
    const std::shared_ptr<WeaponInfo> weapon = slot->pWeapon();
    Slot* twin = nullptr;
    for (const auto& ref : _slots)
        if (Slot* other = ref.Get(); other && other != slot && !other->pIsLock() && other->pWeapon() &&
                                     other->pWeapon()->GetKey() == weapon->GetKey()) {
            twin = other;
            break;
        }
    if (!twin) return;
    const std::shared_ptr<WeaponInfo> twinWeapon = twin->pWeapon();
    // Both are locked for the flight, which keeps drags, the automatic merge and a further double
    // tap from using them.
    slot->pIsLock(true);
    twin->pIsLock(true);
    const Vec2 to = LocalPos(slot);
    // The twin's data moves at once, so both materials already share the place where the slots
    // meet.
    twinWeapon->pPos(to);
    slot->SetFocus_Once();
    twin->SetFocus_Once();
    twin->gameObject()->SetAsLastSibling();
    slot->gameObject()->SetAsLastSibling();

    Ref<UICom_Main_Merge> self(this);
    Ref<Slot> a(slot), b(twin);
    MoveWithBeam(twin, to, slot, twin, [self, a, b, weapon, twinWeapon] {
        // The locks must go before MergeWeapon, because LockForServerMerge turns down locked
        // slots. The weapon check keeps a slot that was reused during the flight from being
        // unlocked. MoveWithBeam has already checked that the board lives.
        if (Slot* s = a.Get(); s && s->pWeapon() == weapon) s->pIsLock(false);
        if (Slot* s = b.Get(); s && s->pWeapon() == twinWeapon) s->pIsLock(false);
        self->MergeWeapon(weapon, twinWeapon);
    });
}

void UICom_Main_Merge::MoveWithBeam(Slot* moving, Vec2 to, Slot* from, Slot* towards,
                                    std::function<void()> done) {
    // The beam is spawned when the flight starts but is needed by the update and completion
    // callbacks too, so they share one handle on the heap.
    auto beam = std::make_shared<MergeBeam::Beam>();
    Ref<UICom_Main_Merge> self(this);
    Ref<Slot> a(from), b(towards);
    auto draw = [self, a, b, beam] {
        if (self && a && b)
            if (MergeBeam* m = self->_mergeBeam.Get())
                m->UpdateBeam(*beam, a->gameObject()->position(), b->gameObject()->position());
    };
    tween::LocalMove(moving->gameObject(), {to.x, to.y, 0}, kMoveTime)
        .SetEase(tween::Ease::OutCubic)
        .SetUpdate(true)
        .OnStart([self, beam, draw] {
            if (!self) return;
            if (MergeBeam* m = self->_mergeBeam.Get()) *beam = m->SpawnBeam();
            draw();
        })
        .OnUpdate(draw)
        .OnComplete([self, beam, done = std::move(done)] {
            if (!self) return;
            // The beam is removed before done runs, because done may merge the weapons and send
            // both slots back to the pool.
            if (MergeBeam* m = self->_mergeBeam.Get()) m->Despawn(*beam);
            if (done) done();
        });
}

// Returns two free slots of the same rung, or two nulls. For free rungs 1, 3, 1, 3 in board order
// it gives the two 3s; the 1s wait for a later call. The dragged slot is left out, so it is not
// pulled from the player's finger.
std::pair<UICom_Main_Merge::Slot*, UICom_Main_Merge::Slot*> UICom_Main_Merge::FindAutoMergePair() const {
    // One pass keeps the first two free slots of each rung in board order; the highest rung
    // with two wins, as a scan per rung from the top would pick.
    const bool lastNorResting = Now() < _lastNorRetryTime;
    std::array<std::pair<Slot*, Slot*>, kLastNormalIndex + 1> found{};
    Slot* const dragged = _dragSlot.Get();
    const MergeSlotKeys& keys = *_keys;
    // Reads the compact key entries instead of the slots and their weapons, which relies on the
    // slots keeping their lock and index there up to date.
    for (size_t at : _slotKeyAt) {
        const MergeSlotKey& key = keys[at];
        Slot* s = key.slot;
        if (!s || key.lock || s == dragged) continue;
        const int32_t index = key.normalIndex;
        // Weapons outside the normal rungs are skipped here and would index past the array.
        if (index < 0 || index > kLastNormalIndex) continue;
        auto& rung = found[static_cast<size_t>(index)];
        if (!rung.first)
            rung.first = s;
        else if (!rung.second)
            rung.second = s;
    }
    for (int32_t index = kLastNormalIndex; index >= 0; --index) {
        // After a failed server merge the top rung pauses until _lastNorRetryTime, while lower
        // rungs go on merging. Merges made by hand do not pass through here and are not held back.
        if (index == kLastNormalIndex && lastNorResting) continue;
        const auto& rung = found[static_cast<size_t>(index)];
        if (rung.second) return rung;
    }
    return {nullptr, nullptr};
}

void UICom_Main_Merge::Update_AutoMerge() {
    if (!_abilityData || !_abilityData->GetIsAutoMerge()) return;
    _autoMergeRemainTime -= engine::Time::unscaledDeltaTime();
    if (_autoMergeRemainTime > 0) return;
    // Reset before the search, so a board without pairs is also scanned about once a second and
    // not each frame.
    _autoMergeRemainTime = 1.0;

    const auto pair = FindAutoMergePair();
    Slot* slot_1 = pair.first;
    Slot* slot_2 = pair.second;
    if (!slot_2) {
        // A sort asked for while merging was going on is done once no pair is left.
        if (_reserve_sort) {
            _reserve_sort = false;
            WeaponSort();
        }
        return;
    }
    const std::shared_ptr<WeaponInfo> w1 = slot_1->pWeapon();
    const std::shared_ptr<WeaponInfo> w2 = slot_2->pWeapon();
    const Vec2 mid = (LocalPos(slot_1) + LocalPos(slot_2)) * 0.5f;
    // Both weapons are given the midpoint before the flight, so data and slots agree on arrival.
    // Slots at (0, 0) and (100, 40) meet at (50, 20).
    w1->pPos(mid);
    w2->pPos(mid);
    slot_1->pIsLock(true);
    slot_2->pIsLock(true);
    Ref<UICom_Main_Merge> self(this);
    Ref<Slot> a(slot_1), b(slot_2);
    tween::LocalMove(slot_1->gameObject(), {mid.x, mid.y, 0}, kMoveTime)
        .SetEase(tween::Ease::OutCubic)
        .SetUpdate(true);
    // Passes no completion callback; the merge hangs on the delayed call below, which also unlocks
    // the slots.
    MoveWithBeam(slot_2, mid, slot_1, slot_2, nullptr);
    slot_1->SetFocus_Once();
    slot_2->SetFocus_Once();
    tween::DelayedCall(
        kMoveTime,
        [self, a, b, w1, w2] {
            if (!self) return;
            if (Slot* s = a.Get(); s && s->pWeapon() == w1) s->pIsLock(false);
            if (Slot* s = b.Get(); s && s->pWeapon() == w2) s->pIsLock(false);
            self->MergeWeapon(w1, w2);
        },
        true);
}

// Every way of merging ends here. It checks the pair again, because the weapons may have changed
// during a flight, and then picks the path by index: below the last normal one the merge is
// settled on the spot, at it or above it the server decides.
void UICom_Main_Merge::MergeWeapon(const std::shared_ptr<WeaponInfo>& material_1,
                                   const std::shared_ptr<WeaponInfo>& material_2) {
    // A waiting sort is carried out even if the pair is then refused, and the flag is cleared
    // first so it runs once.
    if (_reserve_sort) {
        _reserve_sort = false;
        WeaponSort();
    }
    if (!IsNormal(material_1) || !material_2 || material_1->GetKey() != material_2->GetKey()) return;
    const int32_t index = material_1->GetIndex();
    if (index < kLastNormalIndex) {
        const auto result = WeaponManager::MergeNormal(material_1, material_2);
        if (!result.outWeapon) return;
        // The materials go back to the pool before the result is placed, so even an empty pool can
        // serve it without making a new slot.
        PushSlot(material_1);
        PushSlot(material_2);
        PlaySound(static_cast<int32_t>(ESFX::Merge));
        Slot* slot = ActivateSlot(result.outWeapon, false, false, false);
        if (slot) slot->PlayGenerationAnim_Normal();
        if (result.isDoubleUp) {
            PlaySound(static_cast<int32_t>(ESFX::GenerateGreat), 0.2f);
            if (slot) slot->ShowAbilityEffect(1);
        }
    } else if (index == kLastNormalIndex) {
        MergeLastNor(material_1, material_2);
    } else {
        MergeWeapon_Ego(material_1, material_2);
    }
}

// Undoes LockForServerMerge after a failed request: the slots grow back and can be used again.
// Weapons that lost their slot in the meantime are skipped.
void UICom_Main_Merge::RestoreSlots(const std::shared_ptr<WeaponInfo>& material_1,
                                    const std::shared_ptr<WeaponInfo>& material_2) {
    for (const auto* w : {&material_1, &material_2})
        if (Slot* slot = GetSlot(*w)) {
            tween::Scale(slot->gameObject(), 1.0f, kGrowBackTime).SetUpdate(true);
            slot->pIsLock(false);
        }
}

// Runs fn once the given time has passed since the start, counting time already spent. Started at
// 10.0 with 0.5 seconds, a reply at 10.2 waits 0.3 more, and one at 11.0 runs fn at once, inside
// this call.
void UICom_Main_Merge::AfterRealtime(double since, double seconds, std::function<void()> fn) {
    const double remain = since + seconds - Now();
    if (remain <= 0) {
        fn();
        return;
    }
    tween::DelayedCall(static_cast<float>(remain), std::move(fn), true);
}

// Checks everything before touching a slot, so a refusal changes nothing. After true, the caller
// must finish with SettleServerMerge, or the slots stay locked and shrunk to nothing.
bool UICom_Main_Merge::LockForServerMerge(const std::shared_ptr<WeaponInfo>& material_1,
                                          const std::shared_ptr<WeaponInfo>& material_2) {
    Slot* s1 = GetSlot(material_1);
    Slot* s2 = GetSlot(material_2);
    // Without a road the request would never answer and the slots would stay locked.
    if (!s1 || !s2 || s1->pIsLock() || s2->pIsLock() || !WebClient::Instance()) return false;
    for (Slot* s : {s1, s2}) {
        s->pIsLock(true);
        tween::Scale(s->gameObject(), 0.0f, kShrinkTime).SetUpdate(true);
    }
    return true;
}

void UICom_Main_Merge::RemoveMergedSlots(const std::shared_ptr<WeaponInfo>& material_1,
                                         const std::shared_ptr<WeaponInfo>& material_2) {
    for (const auto* w : {&material_1, &material_2})
        if (Slot* s = GetSlot(*w)) {
            // The shrink is stopped and the scale restored while GetSlot can still find the slot;
            // after PushSlot it cannot.
            tween::Kill(s->gameObject());
            s->gameObject()->SetLocalScale(Vec3::one());
        }
    PushSlot(material_1);
    PushSlot(material_2);
}

// Without a result the materials come back, otherwise they leave the board. The return value tells
// the caller whether there is a result to place.
bool UICom_Main_Merge::SettleServerMerge(const std::shared_ptr<WeaponInfo>& result,
                                         const std::shared_ptr<WeaponInfo>& material_1,
                                         const std::shared_ptr<WeaponInfo>& material_2) {
    if (!result) {
        RestoreSlots(material_1, material_2);
        return false;
    }
    RemoveMergedSlots(material_1, material_2);
    return true;
}

void UICom_Main_Merge::MergeLastNor(const std::shared_ptr<WeaponInfo>& material_1,
                                    const std::shared_ptr<WeaponInfo>& material_2) {
    if (!LockForServerMerge(material_1, material_2)) return;
    const double started = Now();
    Ref<UICom_Main_Merge> self(this);
    WeaponManager::MergeLastNor(
        material_1, material_2, [self, started, material_1, material_2](std::shared_ptr<WeaponInfo> result) {
            if (!self) return;
            if (!result) {
                self->_lastNorFailCount++;
                // The pause doubles with each failure in a row, up to the maximum: the first
                // failure waits kLastNorBackoffFirst, the second twice and the third four times
                // that. A success resets the count.
                const double wait = std::min(
                    kLastNorBackoffMax, kLastNorBackoffFirst * std::pow(2.0, self->_lastNorFailCount - 1));
                self->_lastNorRetryTime = Now() + wait;
            } else {
                self->_lastNorFailCount = 0;
                self->_lastNorRetryTime = 0;
            }
            // Waits out the shrink, so that RestoreSlots does not start growing a slot that is
            // still shrinking. The board is checked again inside, as it may be destroyed during
            // the wait.
            self->AfterRealtime(started, kShrinkTime, [self, result, material_1, material_2] {
                if (!self || !self->SettleServerMerge(result, material_1, material_2)) return;
                self->PlaySound(static_cast<int32_t>(ESFX::Merge));
                if (Slot* slot = self->ActivateSlot(result, false, false, false)) {
                    const int32_t key = result->GetKey();
                    if (key == 102011 || key == 102012)
                        slot->PlayGenerationAnim_Bless();
                    else
                        slot->PlayGenerationAnim_Normal();
                }
            });
        });
}

// Unlike MergeLastNor, the result does not wait for the shrink: it is placed when the reply
// arrives, or after the reveal for a first obtain. Just the removal or return of the materials is
// delayed.
void UICom_Main_Merge::MergeWeapon_Ego(const std::shared_ptr<WeaponInfo>& material_1,
                                       const std::shared_ptr<WeaponInfo>& material_2) {
    if (!LockForServerMerge(material_1, material_2)) return;
    const double started = Now();
    Ref<UICom_Main_Merge> self(this);
    WeaponManager::MergeEgo(
        material_1, material_2,
        [self, started, material_1, material_2](std::shared_ptr<WeaponInfo> result, bool isFirstObtain,
                                                int32_t godstone) {
            if (!self) return;
            auto ego = std::dynamic_pointer_cast<WeaponInfo_Ego>(result);
            if (result && isFirstObtain) {
                UIManager* ui = UIManager::Instance();
                auto* reveal =
                    ui ? dynamic_cast<UIPanel_Weapon_NewItem*>(ui->GetPanel(EUIPanelType::WeaponNewItem))
                       : nullptr;
                if (reveal) {
                    if (!reveal->IsShow()) reveal->Show();
                    // The panel decides when the callback runs, so the weapon reaches the board
                    // through it and not here. Without the panel the slot is placed directly, so
                    // the weapon still shows up.
                    reveal->Add(ego, godstone, true, [self, result] {
                        if (!self) return;
                        if (Slot* slot = self->ActivateSlot(result, false, false, false))
                            slot->PlayGenerationAnim_Ego_2();
                    });
                } else if (Slot* slot = self->ActivateSlot(result, false, false, false)) {
                    slot->PlayGenerationAnim_Ego_2();
                }
            } else if (result) {
                self->PlaySound(static_cast<int32_t>(ESFX::Weapon_NewItem_2));
                if (Slot* slot = self->ActivateSlot(result, false, false, false))
                    slot->PlayGenerationAnim_Ego_1();
            }
            // Runs for success and failure alike; with no result, this is the step that gives the
            // materials back.
            self->AfterRealtime(started, kShrinkTime, [self, result, material_1, material_2] {
                if (self) self->SettleServerMerge(result, material_1, material_2);
            });
        });
}

// ---- sort

bool UICom_Main_Merge::AnySlotLocked() const {
    for (const auto& ref : _slots)
        if (const Slot* s = ref.Get(); s && s->pIsLock()) return true;
    return false;
}

// Sorts at once if nothing is moving by itself; otherwise the request is kept until MergeWeapon or
// an idle automatic merge step picks it up. The message is sent for the immediate sort.
void UICom_Main_Merge::OnBtnSortPosition() {
    PlaySound(static_cast<int32_t>(ESFX::BtnCommon));
    CoSortEffect();
    const bool autoMerge = _abilityData && _abilityData->GetIsAutoMerge();
    if (!autoMerge && !AnySlotLocked()) {
        WeaponSort();
        ObserverSystem::Handler::Broadcast(Msg::OnBtnWeaponSort());
        return;
    }
    _reserve_sort = true;
}

void UICom_Main_Merge::WeaponSort() {
    // The data is sorted first and the slots then copy it; the other way round they would show the
    // old order.
    WeaponManager::SortWeaponPositions();
    for (const auto& ref : _slots)
        if (Slot* s = ref.Get(); s && s->pWeapon()) SetLocalPos(s, s->pWeapon()->pPos());
}

void UICom_Main_Merge::CoSortEffect() {
    SceneObject* effect = _gbjSortEffect.Get();
    if (!effect) return;
    // Also cancels the hide call of an earlier press, which has this object as its target.
    // Otherwise a second press after 1.0 second would be hidden again 0.2 seconds later.
    tween::Kill(effect);
    // Switching off and on restarts the effect even when it is still showing.
    effect->SetActive(false);
    effect->SetActive(true);
    if (auto* anim = _animSortEffect.Get(); anim && anim->HasState(kSortEffectState))
        anim->Play(kSortEffectState, 0.0f);
    tween::DelayedCall(
        1.2f,
        [e = Ref<SceneObject>(effect)] {
            if (auto* o = e.Get()) o->SetActive(false);
        },
        true)
        .SetTarget(effect);
}

void UICom_Main_Merge::PlaySound(int32_t sfx, float delay) const {
    // Cleared on entering PVP and set on leaving, so merges that go on in the meantime stay
    // silent. The sort button's sound obeys it too.
    if (!_merge_sound_on) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(static_cast<ESFX>(sfx), delay);
}
