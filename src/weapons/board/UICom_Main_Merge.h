#pragma once
// The merge board of the main screen: every board weapon as a slot. A weapon is dragged to
// move it, dropped on an equal one to merge the two, dropped on an equip slot to equip it,
// or tapped twice to merge it with its twin; with the auto-merge boost the board merges
// pairs by itself once a second. Merges up to index 7 are decided here, index 8 and the ego
// merges by the server while their slots stay locked.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/Handler.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "weapons/board/MergeSlotKey.h"

namespace engine {
class Animator;
class Camera;
class Image;
class RectTransform;
class Template;
struct PointerEventData;
}  // namespace engine
class AbilityData;
class GameData;
class MergeBeam;
class UICom_Main_Merge_EquipTarget;
class UICom_Main_Merge_Slot;
class WeaponData;
class WeaponInfo;

class UICom_Main_Merge : public engine::Component, public ObserverSystem::Listener {
public:
    using Slot = UICom_Main_Merge_Slot;
    static constexpr int32_t kPreloadSlots = 20;
    static constexpr float kMergeAreaInset = 30.0f;
    static constexpr double kDoubleTapTime = 0.3;
    static constexpr int32_t kLastNormalIndex = 8;
    // A failed server merge of index 8 keeps the auto merge off that index for this long,
    // doubling with each failure in a row up to the cap: the server answers the same way
    // for a while, and each try would show another error box.
    static constexpr double kLastNorBackoffFirst = 2.0;
    static constexpr double kLastNorBackoffMax = 60.0;

    // Set-up, once, when the game scene is built.
    void Init();
    void InitMergeArea();
    bool pIsMergeAreaReady() const { return _isMergeAreaReady; }
    void LateTick() { Update_AutoMerge(); }
    bool IsDraging() const { return static_cast<bool>(_dragSlot); }
    bool pIsAbleToEquip() const { return _isAbleToEquip; }
    void pIsAbleToEquip(bool v) { _isAbleToEquip = v; }
    void ShowMergeBeam(bool isShow);
    void OnBtnSortPosition();
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    void OnPointerDown(engine::SceneObject* sender, engine::PointerEventData& e);
    void OnDrag(engine::SceneObject* sender, engine::PointerEventData& e);
    void OnPointerUp(engine::SceneObject* sender, engine::PointerEventData& e);

    // Active slots in activation order.
    const std::vector<engine::Ref<Slot>>& pSlots() const { return _slots; }
    size_t pPoolCount() const { return _slotPool.size(); }
    Slot* GetSlot(const std::shared_ptr<WeaponInfo>& weapon) const;
    engine::Rect pMergeArea() const { return _mergeArea; }
    // Real seconds since start-up before which the auto merge leaves index 8 alone.
    double pLastNorRetryTime() const { return _lastNorRetryTime; }
    bool pIsSortReserved() const { return _reserve_sort; }
    // The pair the auto merge would take now: the first two free normal weapons of the
    // highest index up to 8, in activation order; none when there is no pair.
    std::pair<Slot*, Slot*> FindAutoMergePair() const;

    std::shared_ptr<engine::Template> _slotSource;
    engine::Ref<engine::SceneObject> _slotContainer;
    engine::Ref<engine::RectTransform> _rtGeneratePosition;
    engine::Ref<engine::SceneObject> _gbjSortEffect;
    engine::Ref<engine::Animator> _animSortEffect;
    // The state the sort effect's animation plays from its start on each sort.
    static constexpr const char* kSortEffectState = "SortEffect";
    engine::Ref<engine::Camera> _uiCamera;
    engine::Ref<MergeBeam> _mergeBeam;
    engine::Ref<engine::Image> _imgDragIcon;
    engine::Ref<engine::SceneObject> _gbjDragIcon;
    engine::Ref<engine::RectTransform> _rtDragIcon;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Slot* ActivateSlot(const std::shared_ptr<WeaponInfo>& weapon, bool isGenerated, bool isSkipStep,
                       bool isBonus);
    Slot* PopSlot();
    void PushSlot(const std::shared_ptr<WeaponInfo>& weapon);
    void PreloadSlots(int32_t capacity);
    Slot* Raycast(engine::Vec3 world);
    UICom_Main_Merge_EquipTarget* RaycastEquip();
    Slot* GetOverlapSlot(Slot* slot) const;
    void OnDoubleClick(Slot* slot);
    void Update_AutoMerge();
    void MergeWeapon(const std::shared_ptr<WeaponInfo>& material_1,
                     const std::shared_ptr<WeaponInfo>& material_2);
    void MergeLastNor(const std::shared_ptr<WeaponInfo>& material_1,
                      const std::shared_ptr<WeaponInfo>& material_2);
    void MergeWeapon_Ego(const std::shared_ptr<WeaponInfo>& material_1,
                         const std::shared_ptr<WeaponInfo>& material_2);
    void WeaponSort();
    void CoSortEffect();

    bool PointerWorld(const engine::PointerEventData& e, engine::Vec3& world) const;
    engine::Vec2 ToBoard(engine::Vec3 world) const;
    UICom_Main_Merge_EquipTarget* EquipTarget() const;
    void SetEquipTarget(UICom_Main_Merge_EquipTarget* target);
    void ShowDragIcon(bool isShow);
    void TakeDragIcon();
    // Grows the two material slots back and unlocks them.
    void RestoreSlots(const std::shared_ptr<WeaponInfo>& material_1,
                      const std::shared_ptr<WeaponInfo>& material_2);
    // Runs `fn` once `seconds` of real time have passed since `since`.
    void AfterRealtime(double since, double seconds, std::function<void()> fn);
    // Locks and shrinks both materials' slots for a server merge; false when either is
    // missing or locked, or no request can go out.
    bool LockForServerMerge(const std::shared_ptr<WeaponInfo>& material_1,
                            const std::shared_ptr<WeaponInfo>& material_2);
    // Moves `moving` to `to` in real time with a beam from `from` to `towards` drawn along
    // the move; `done` runs once the move has ended and the beam is gone.
    void MoveWithBeam(Slot* moving, engine::Vec2 to, Slot* from, Slot* towards, std::function<void()> done);
    // A server merge's end on the board: without a result both slots grow back and unlock
    // (false), with one they leave it (true).
    bool SettleServerMerge(const std::shared_ptr<WeaponInfo>& result,
                           const std::shared_ptr<WeaponInfo>& material_1,
                           const std::shared_ptr<WeaponInfo>& material_2);
    // The merged materials' slots back at full size and in the pool.
    void RemoveMergedSlots(const std::shared_ptr<WeaponInfo>& material_1,
                           const std::shared_ptr<WeaponInfo>& material_2);
    void PlaySound(int32_t sfx, float delay = 0) const;
    bool AnySlotLocked() const;

    GameData* _gameData = nullptr;
    WeaponData* _weaponData = nullptr;
    AbilityData* _abilityData = nullptr;
    std::deque<engine::Ref<Slot>> _slotPool;
    std::vector<engine::Ref<Slot>> _slots;
    // Beside _slots, each slot's place in the keys its pool shares.
    std::shared_ptr<MergeSlotKeys> _keys = std::make_shared<MergeSlotKeys>();
    std::vector<size_t> _slotKeyAt;
    engine::Vec2 _generatePosition;
    engine::Rect _mergeArea;
    engine::Ref<Slot> _dragSlot;
    engine::Ref<Slot> _overlapSlot;
    engine::Ref<Slot> _lastClickSlot;
    double _lastClickTime = 0;
    engine::Ref<engine::Component> _overlapSlotFormation;
    engine::Vec3 _dragStartPos;
    bool _isDragMove = false;
    bool _isDragIconTaken = false;
    double _autoMergeRemainTime = 0;
    bool _reserve_sort = false;
    bool _isAbleToEquip = true;
    bool _merge_sound_on = true;
    bool _isMergeAreaReady = false;
    bool _isInit = false;
    int32_t _lastNorFailCount = 0;
    double _lastNorRetryTime = 0;
};
