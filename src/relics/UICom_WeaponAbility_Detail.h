#pragma once
// The detail of one weapon ability: its icon view, "{name} Lv.{level}", the description at
// its level and the stars placed just after the name.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine
class UICom_WeaponAbility_Slot;
class WeaponAbilityInfo;

class UICom_WeaponAbility_Detail : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/WeaponAbility/Detail";

    engine::Ref<UICom_WeaponAbility_Slot> _slot;
    engine::Ref<engine::Text> _textName;
    engine::Ref<engine::RectTransform> _rtName;
    engine::Ref<engine::Text> _textDesc;
    engine::Ref<engine::RectTransform> _rtStars;
    std::array<engine::Ref<engine::SceneObject>, 3> _gbjStars;

    // A null ability leaves the view as it is.
    void Init(const std::shared_ptr<WeaponAbilityInfo>& ability);
    // Before Init: the equip mark of the icon view.
    void SetEquipState(int32_t state);
    const std::shared_ptr<WeaponAbilityInfo>& pAbility() const { return _ability; }
    const std::shared_ptr<WeaponAbilityInfo>& pAbilityInfo() const { return _ability; }
    engine::SceneObject* pGbj() { return gameObject(); }
    engine::RectTransform* pRT();

protected:
    void Awake() override;

private:
    std::shared_ptr<WeaponAbilityInfo> _ability;
};
