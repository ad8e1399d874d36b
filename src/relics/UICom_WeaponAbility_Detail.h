#pragma once
// The view of one weapon ability. A stand-in until the ability screens are built: the
// ability's name and level.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}
class WeaponAbilityInfo;

class UICom_WeaponAbility_Detail : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/WeaponAbility/Detail";

    engine::Ref<engine::Text> _textName;
    engine::Ref<engine::Text> _textLevel;

    // A null ability leaves the view as it is.
    void Init(const std::shared_ptr<WeaponAbilityInfo>& ability);
    const std::shared_ptr<WeaponAbilityInfo>& pAbility() const { return _ability; }

protected:
    void Awake() override;

private:
    std::shared_ptr<WeaponAbilityInfo> _ability;
};
