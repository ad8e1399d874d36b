#pragma once
// One of the six equip slots of the formation bar. It shows a locked slot with its unlock
// stage, a purchase button with its gem price, an empty slot, or the equipped weapon with its
// hero's bars, badges and active-skill cool-down. The player drags the weapon down onto the
// board to unequip it or onto another slot to swap, presses it to fire the hero's active
// skill, and buys the slot with gems; the merge board previews and equips its weapons here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventSystem.h"
#include "weapons/board/UICom_Main_Merge_EquipTarget.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace engine
class Hero;
class UIShineEffect;
class WeaponInfo;

class UICom_Formation_Slot : public engine::Component,
                             public ObserverSystem::Listener,
                             public UICom_Main_Merge_EquipTarget,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler {
public:
    enum class EType : int32_t { None = 0, UnEquip = 1, Equip = 2, ActiveBtn = 3, Lock = 4 };

    static constexpr int32_t kTextNoGem = 99101463;
    static constexpr int32_t kTextPriceMsg = 99101471;
    static constexpr int32_t kTextPriceTitle = 99101472;
    static constexpr int32_t kTextNeedMission = 99102940;
    static constexpr int32_t kGuideMissionForSlots = 10;
    // A slot's unlock stage and gem price keys in the global values; slot 0 has neither.
    static constexpr int32_t kUnlockStageKeys[6] = {0, 101021, 101022, 101023, 101024, 102117};
    static constexpr int32_t kPriceKeys[6] = {0, 101025, 101026, 101027, 101028, 102118};
    static int32_t GetUnlockStage(int32_t index);
    static int32_t GetPrice(int32_t index);

    void Init(int32_t index);
    void SetUnEquip();
    void SetEquip(const std::shared_ptr<WeaponInfo>& weapon);
    void SetActivateBtn();
    void SetLock(int32_t needStage);
    void Update_Equip(const std::shared_ptr<WeaponInfo>& weapon);

    void Preview(const std::shared_ptr<WeaponInfo>& weapon) override;
    void CancelPreview() override;
    void EquipWeapon(const std::shared_ptr<WeaponInfo>& weapon, std::function<void(bool)> onResult) override;
    bool pIsLock() const override { return IsLock(); }

    void OnBtnActivate();
    void ShowGoldLevel(bool isShow);
    void ShowBackgroundEffect(bool) {}
    // The first formation slot under the pointer, or none.
    static UICom_Formation_Slot* Raycast();

    int32_t pIndex() const { return _index; }
    EType pType() const { return _type; }
    bool IsLock() const { return _type != EType::UnEquip && _type != EType::Equip; }
    bool pIsDragAble() const { return _isDragAble; }
    void pIsDragAble(bool v) { _isDragAble = v; }
    bool pIsUseSkill() const { return _isUseSkill; }
    void pIsUseSkill(bool v) { _isUseSkill = v; }
    const std::shared_ptr<WeaponInfo>& pWeapon() const { return _weapon; }
    bool pIsPreview() const { return _isPreview; }
    bool pIsDrag() const { return _isDrag; }
    bool pIsSkillDown() const { return _btnSkillDown; }
    int32_t pNeedGem() const { return _needGem; }
    float pHpPercent() const { return _hpPercent; }
    float pMpPercent() const { return _mpPercent; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    // The four faces.
    engine::Ref<engine::SceneObject> _lock;
    engine::Ref<engine::Text> _lock_needStage;
    engine::Ref<engine::SceneObject> _activeBtn;
    engine::Ref<engine::Text> _activeBtn_needGem;
    engine::Ref<engine::SceneObject> _unEquip;
    engine::Ref<engine::SceneObject> _equip;
    // The equipped face: box, cool-down overlay and flash overlay; weapon, filled weapon
    // and flash weapon.
    engine::Ref<engine::Image> _equip_iconBack_1;
    engine::Ref<engine::Image> _equip_iconBack_2;
    engine::Ref<engine::Image> _equip_iconBack_3;
    engine::Ref<engine::Image> _equip_icon_1;
    engine::Ref<engine::Image> _equip_icon_2;
    engine::Ref<engine::Image> _equip_icon_4;
    engine::Ref<engine::Image> _equip_jobIcon;
    engine::Ref<engine::Text> _equip_indexNum;
    engine::Ref<engine::SceneObject> _equip_reinforce;
    engine::Ref<engine::Text> _equip_reinforce_text;
    engine::Ref<engine::SceneObject> _equip_reinforce_super;
    engine::Ref<engine::Text> _equip_reinforce_super_text;
    engine::Ref<engine::SceneObject> _equip_levelGold;
    engine::Ref<engine::Text> _equip_levelGold_text;
    engine::Ref<engine::Text> _equip_levelSoul_text;
    engine::Ref<engine::Image> _equip_hp;
    engine::Ref<engine::Image> _equip_mp;
    engine::Ref<UIShineEffect> _equip_shine;
    // Squire, Knight, Wizard, Cleric, Tank.
    std::vector<std::shared_ptr<const engine::Sprite>> _sprJobs;

    static constexpr engine::Color _indexColor_Squire{238 / 255.0f, 246 / 255.0f, 97 / 255.0f, 1};
    static constexpr engine::Color _indexColor_Knight{255 / 255.0f, 102 / 255.0f, 97 / 255.0f, 1};
    static constexpr engine::Color _indexColor_Wizard{93 / 255.0f, 221 / 255.0f, 255 / 255.0f, 1};
    static constexpr engine::Color _indexColor_Cleric{143 / 255.0f, 255 / 255.0f, 166 / 255.0f, 1};
    static constexpr engine::Color _indexColor_Tank{175 / 255.0f, 97 / 255.0f, 223 / 255.0f, 1};

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Hero* SlotHero() const;
    Hero* HeroOf(const std::shared_ptr<WeaponInfo>& weapon) const;
    // The previewed or equipped weapon's pictures, job icon and index colour on the face.
    void ShowWeapon(const std::shared_ptr<WeaponInfo>& weapon);
    void SnapBars(Hero* hero);
    void ReleaseSkillPress();
    engine::Routine CoWatchSkillPress();
    // The pointer in board coordinates; false without the board.
    bool PointerOnBoard(const engine::PointerEventData& e, engine::Vec2& board) const;
    void PlaceDragIcon(engine::Vec2 board);
    void ShowDragIcon(bool isShow);
    void TakeDragIcon();

    int32_t _index = 0;
    std::shared_ptr<WeaponInfo> _weapon;
    EType _type = EType::None;
    int32_t _reinforce = -1;
    int32_t _levelGold = -1;
    int32_t _levelSoul = -1;
    bool _isPreview = false;
    bool _isDragAble = false;
    bool _isUseSkill = false;
    bool _isDrag = false;
    float _dragY_Top = 138;
    int32_t _needGem = 0;
    bool _btnSkillDown = false;
    int64_t _hp = -1;
    float _hpPercent = -1;
    float _mpPercent = -1;
    // The drag icon's last place in board coordinates.
    engine::Vec2 _dragPos;
    bool _isInit = false;
    engine::RoutineHandle _skillPress;
    engine::Ref<engine::Camera> _uiCamera;
    engine::Ref<engine::SceneObject> _gbjDragIcon;
    engine::Ref<engine::RectTransform> _rtDragIcon;
    engine::Ref<engine::Image> _imgDragIcon;
};
