/*
 * Declares a screen driven from two sides: the UIPanel_Base overrides carry showing, hiding and
 * per-frame work, while OnEvent receives ObserverSystem messages. Rows are split between a list in
 * use and a free list, and the private helpers that add, bind and release rows are keyed by the
 * shared WeaponInfo. The scene references are public, but the row lists, measurements and mode
 * flags can be read from outside only through const accessors.
 */
#pragma once
// The weapon list: every owned weapon that is not a normal one, equipped ones first in slot
// order, one row per weapon, laid out by hand; rows outside the viewport are switched off and
// released rows are kept for reuse. From here the player buys gold levels, opens a weapon's
// detail, switches the automatic gold level-up and disassembles in bulk.
#include <memory>
#include <vector>

#include "core/Handler.h"
#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
// Forward declarations are enough because this header uses these types only through Ref, pointers
// or shared_ptr; code that calls into them needs their own headers.
class CanvasGroup;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine
class AbilityData;
class ContentsLockData;
class UICom_Weapon_Item;
class UIShineEffect;
class WeaponData;
class WeaponInfo;
class WeaponInfo_Ego;

class UIPanel_Weapon : public UIPanel_Base, public ObserverSystem::Listener {
public:
    static constexpr float _itemGap = 10.0f;
    static constexpr int32_t kTextMaxLevel = 99101660;
    static constexpr int32_t kTextGoldLevelMax = 99101661;
    static constexpr int32_t kTextNothingChecked = 99102699;
    static constexpr float kHelpTime = 3.0f;

    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::RectTransform> _rtContent, _rtViewport, _rtTop, _rtBottom;
    engine::Ref<engine::SceneObject> _gbjTopBar, _gbjDisassembleBar, _gbjEmpty;
    engine::Ref<engine::Text> _textMaxLevel;
    engine::Ref<UIShineEffect> _shinyMaxLevel;
    engine::Ref<engine::SceneObject> _gbjBtnAutoLvUp, _gbjAutoLvUp_On, _gbjAutoLvUp_Off;
    engine::Ref<engine::Text> _textAutoLvUpRemainTime;
    engine::Ref<engine::SceneObject> _gbjAutoLvUpIcon;
    engine::Ref<engine::Text> _textAutoLvUpEffect;
    engine::Ref<engine::SceneObject> _gbjHelp;
    engine::Ref<engine::CanvasGroup> _helpGroup;
    engine::Ref<engine::SceneObject> _gbjBtnDisassemble;

    bool Show() override;
    // A default argument is picked by the static type of the call, not by the override that runs,
    // so keep this default in step with the one callers see through a base pointer.
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnBtnCancel(bool isSound);
    void Refresh();
    void RefreshItemPositions();
    void OnChangedScrollValue();
    void MoveScrollToFirst();
    void RefreshStatus();
    void RefreshItemLockeds();
    void OnBtnAutoLvUp();
    void OnBtnCloseAutoLvUpHelp();
    void OnBtnDisassemble();
    void OnBtnDisassembleConfirm();
    void OnBtnDisassembleCancel();
    void ShowTutorialGuide_Items(bool isShow);
    // The message comes by reference as its base type, so the concrete kind must be settled before
    // reading it, and anything needed later must be copied.
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    // This and pFreeItems return the live vector, not a copy; a loop over it must not trigger work
    // that adds or removes rows, since that can invalidate its iterators.
    const std::vector<engine::Ref<UICom_Weapon_Item>>& pItems() const { return _items; }
    const std::vector<engine::Ref<UICom_Weapon_Item>>& pFreeItems() const { return _items_Deractived; }
    float pItemHeight() const { return _itemHeight; }
    float pScrollHeight() const { return _scrollHeight; }
    bool IsDisassembleMode() const { return _isDisassembleMode; }
    // The row of that weapon, or none.
    UICom_Weapon_Item* FindItem(const std::shared_ptr<WeaponInfo>& weapon) const;

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    UICom_Weapon_Item* AddItem(const std::shared_ptr<WeaponInfo>& weapon);
    void BindItem(UICom_Weapon_Item* item, const std::shared_ptr<WeaponInfo>& weapon);
    bool IsListed(const std::shared_ptr<WeaponInfo>& weapon) const;
    void ReleaseItem(const std::shared_ptr<WeaponInfo>& weapon);
    void AddFromEvent(const std::shared_ptr<WeaponInfo>& weapon);
    void Rebind(const std::shared_ptr<WeaponInfo>& weapon,
                const std::vector<std::shared_ptr<WeaponInfo_Ego>>& materials);
    void ReleaseAll();
    void ShowEmpty();
    void RefreshMaxLevel();
    void RefreshAutoLvUpLook();
    void ShowTopBar(bool isTop);
    void LeaveDisassembleMode();
    void OnAutoGoldLevel(const std::shared_ptr<WeaponInfo>& weapon);
    engine::Routine CoHelp();

    std::vector<engine::Ref<UICom_Weapon_Item>> _items;
    std::vector<engine::Ref<UICom_Weapon_Item>> _items_Deractived;
    float _itemHeight = 0;
    float _scrollHeight = 0;
    bool _isAutoLvUpGet = false;
    // Starts at -1, so the initial state can be told apart from a remaining time of zero.
    int32_t _autoLvUpGet_remainTime = -1;
    bool _isDisassembleMode = false;
    bool _isTutorialGuide = false;
    engine::Vec2 _effectStart{};
    // These three are plain pointers that start null; destroying the panel does not delete them.
    WeaponData* _weaponData = nullptr;
    AbilityData* _abilityData = nullptr;
    ContentsLockData* _contentsLockData = nullptr;
    engine::RoutineHandle _help;
};
