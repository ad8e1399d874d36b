#pragma once
// The top of the weapon detail screen: the icon, the name with its reinforce mark, stars and
// grade, job, equip slot, the lock toggle and the four main stats with the power. The lock is
// the server's; the toggle asks it and redraws on its answer.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine
class UICom_WeaponSlot;
class WeaponInfo;

class UICom_Weapon_Detail_Base : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Weapon/Detail_Base";
    static constexpr int32_t kJobCount = 5;
    static constexpr int32_t kSlotCount = 6;
    // The equip-slot badge's colour by job - 1.
    static constexpr std::array<engine::Color, kJobCount> kIndexColors = {
        engine::Color{0.93333334f, 0.9647059f, 0.38039216f, 1}, engine::Color{1, 0.4f, 0.38039216f, 1},
        engine::Color{0.3647059f, 0.8666667f, 1, 1}, engine::Color{0.56078434f, 1, 0.6509804f, 1},
        engine::Color{0.6862745f, 0.38039216f, 0.8745098f, 1}};

    std::array<std::shared_ptr<const engine::Sprite>, 2> _sprBacks;  // [0] Ego, [1] SuperEgo
    std::array<std::shared_ptr<const engine::Sprite>, kJobCount> _sprJobIcons;
    std::array<std::shared_ptr<const engine::Sprite>, kSlotCount> _sprIndices;
    engine::Ref<engine::Image> _imgBack;
    engine::Ref<UICom_WeaponSlot> _slot;
    engine::Ref<engine::Text> _textName;
    engine::Ref<engine::RectTransform> _rtStartParent;
    std::vector<engine::Ref<engine::SceneObject>> _gbjStarts;
    engine::Ref<engine::Text> _textGrade;
    engine::Ref<engine::SceneObject> _gbjEquiped;
    engine::Ref<engine::SceneObject> _gbjLocked, _gbjUnlocked;
    engine::Ref<engine::Image> _imgJobIcon;
    engine::Ref<engine::SceneObject> _gbjIndex;
    engine::Ref<engine::Image> _imgIndex;
    engine::Ref<engine::Text> _textHp, _textMp, _textAtt, _textDef, _textAttPower;

    // A null weapon is only remembered.
    void Init(const std::shared_ptr<WeaponInfo>& weapon, bool isIconDim);
    void RefreshName();
    void RefreshStatus();
    void RefreshLock();
    void RefreshGoldLevelAndEffect();
    void OnBtnLock() { OnBtnLock(true); }
    void OnBtnUnlock() { OnBtnLock(false); }
    void OnBtnLock(bool isLock);

    const std::shared_ptr<WeaponInfo>& pWeapon() const { return _weapon; }
    // The mark after an ego weapon's name at reinforce level r.
    static std::string ReinforceMark(int32_t r);

protected:
    void Awake() override;

private:
    std::shared_ptr<WeaponInfo> _weapon;
};
