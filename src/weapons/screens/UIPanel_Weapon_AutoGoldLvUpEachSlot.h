/*
 * Declares a slot item and the panel that drives six of them, linked by a callback that carries
 * nothing but the slot index. The panel must call InIt on an item before RefreshOnOff has a weapon
 * to draw.
 */
#pragma once
// Which equipped weapons the automatic gold level-up raises: one ON/OFF switch per equip
// slot. The switches belong to weapon keys and live with the account's boosts.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class WeaponInfo;

class UICom_Weapon_AutoGoldLvUpEachSlot_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Weapon/AutoGoldLvUpEachSlot_Item";

    engine::Ref<engine::SceneObject> _gbjEmpty, _gbjFilled, _gbjDim;
    engine::Ref<engine::Image> _imgWeapon, _imgIndex;
    engine::Ref<engine::Text> _textOnOff;
    std::function<void(int32_t)> OnBtnCallBack;

    void InIt(const std::shared_ptr<WeaponInfo>& weapon, int32_t index,
              std::function<void(int32_t)> btnCallBack);
    void RefreshOnOff();
    void OnBtnToggle();
    const std::shared_ptr<WeaponInfo>& pWeapon() const { return _weapon; }

protected:
    void Awake() override;

private:
    // Null for an empty slot. Shared ownership keeps the weapon alive while the item shows it.
    std::shared_ptr<WeaponInfo> _weapon;
    int32_t _index = -1;
};

class UIPanel_Weapon_AutoGoldLvUpEachSlot : public UIPanel_Base {
public:
    // The layout has room for exactly this many: a seventh item, k = 6, would get x = -220 and y =
    // -130, the same place as k = 3.
    static constexpr int32_t kSlotCount = 6;

    std::array<engine::Ref<UICom_Weapon_AutoGoldLvUpEachSlot_Item>, kSlotCount> _slotItems;

    bool Show() override;
    void Refresh();
    void OnBtnToggle(int32_t index);
    bool HideByBackButton() override;
    void OnBtnClose() { OnBtnClose(true); }
    void OnBtnClose(bool isSound);

protected:
    void Awake() override;
};
