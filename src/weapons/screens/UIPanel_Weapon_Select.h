#pragma once
// The weapon picker: one slot per offered ego weapon key; choosing a slot shows the weapon
// in the second detail screen beside it, confirm reports the chosen key and cancel reports
// 0. The caller closes the picker after a confirmed answer.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

class UICom_Weapon_Select_Slot : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Weapon/Weapon_Select_Slot";
    static constexpr int32_t kStarCount = 6;

    void Init(int32_t weaponKey, std::function<void(UICom_Weapon_Select_Slot*)> onSelect);
    void Select(bool selected);
    void OnBtnSelect();
    int32_t pWeaponKey() const { return _weaponKey; }

    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _textName;
    std::vector<engine::Ref<engine::SceneObject>> _gbjStars;
    engine::Ref<engine::SceneObject> _gbjFrame, _gbjSelected;

protected:
    void Awake() override;

private:
    int32_t _weaponKey = 0;
    std::function<void(UICom_Weapon_Select_Slot*)> _onSelect;
};

class UIPanel_Weapon_Select : public UIPanel_Base {
public:
    static constexpr int32_t kTextTitle = 99105205;
    static constexpr int32_t kTextConfirm = 99105206;
    static constexpr int32_t kTextCancel = 99101408;

    void Init(const std::vector<int32_t>& weaponKeys, std::function<void(int32_t)> onSelect);
    void OnBtnSlotSelect(UICom_Weapon_Select_Slot* slot);
    void OnBtnConfirm();
    void OnBtnCancel() { OnBtnCancel(true); }
    void OnBtnCancel(bool isSound);
    bool HideByBackButton() override;
    bool Hide(bool immediately = false) override;

    int32_t pSelectedWeaponKey() const { return _selectedWeaponKey; }
    // The slots showing now, in list order.
    std::vector<UICom_Weapon_Select_Slot*> ShownSlots() const;

    std::vector<engine::Ref<UICom_Weapon_Select_Slot>> _slots;
    engine::Ref<engine::RectTransform> _rtSlots;
    engine::Ref<engine::SceneObject> _gbjBtnConfirm, _gbjBtnConfirm_Deactivated;

protected:
    void Awake() override;

private:
    std::function<void(int32_t)> _onSelect;
    int32_t _selectedWeaponKey = 0;
};
