#pragma once
// The ability list's header: the ego weapon (icon, name with its reinforce mark, stars and
// grade, equip badge in its job's colour, job icon) and what its chosen ability slot holds:
// the ability's detail, the empty mark, or the lock with the reason.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class Text;
struct Sprite;
}  // namespace engine
class UICom_WeaponAbility_Detail;
class UICom_WeaponSlot;
class WeaponInfo_Ego;

class UICom_WeaponAbility_Equip : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/WeaponAbility/Equip_WeaponAbility";
    static constexpr int32_t kTextLockSlot0 = 99103296;
    static constexpr int32_t kTextLockSlot1 = 99103297;
    using SpritePtr = std::shared_ptr<const engine::Sprite>;

    std::array<SpritePtr, 5> _sprJobIcons;
    std::array<SpritePtr, 6> _sprEquipIndices;
    engine::Ref<UICom_WeaponSlot> _weaponSlot;
    engine::Ref<engine::Text> _textName;
    engine::Ref<engine::RectTransform> _rtStars;
    std::vector<engine::Ref<engine::SceneObject>> _gbjStars;
    engine::Ref<engine::Text> _textGrade;
    engine::Ref<engine::SceneObject> _gbjEquiped;
    engine::Ref<engine::Image> _imgJobIcon;
    engine::Ref<engine::SceneObject> _gbjIndex;
    engine::Ref<engine::Image> _imgIndex;
    engine::Ref<UICom_WeaponAbility_Detail> _detail;
    engine::Ref<engine::SceneObject> _gbjLock;
    engine::Ref<engine::Text> _textLock;
    engine::Ref<engine::SceneObject> _gbjEmpty;

    // A null weapon is only remembered.
    void Init(const std::shared_ptr<WeaponInfo_Ego>& ego, int32_t abilitySlot);
    void RefreshGoldLevelAndEffect();
    // The slot's ability: the popup for it.
    void OnBtnAbility();

    const std::shared_ptr<WeaponInfo_Ego>& pEgo() const { return _ego; }
    int32_t pSlot() const { return _abilitySlot; }

protected:
    void Awake() override;

private:
    std::shared_ptr<WeaponInfo_Ego> _ego;
    int32_t _abilitySlot = 0;
};
