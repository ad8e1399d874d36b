#pragma once
// The weapon icon of every screen: frame, picture, reinforce badge, gold and soul levels and
// a dim overlay. Every part but the picture may be missing from a layout.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine
class WeaponInfo;

class UICom_WeaponSlot : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Weapon/WeaponSlot";
    // The gold-level pulse: up to kPulseScale and back, each half this long, on real time.
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseHalf = 0.15f;

    engine::Ref<engine::Image> _imgBack;
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::SceneObject> _gbjReinforce_normal;
    engine::Ref<engine::SceneObject> _gbjReinforce_super;
    engine::Ref<engine::Text> _textReinforce_normal;
    engine::Ref<engine::Text> _textReinforce_super;
    engine::Ref<engine::RectTransform> _rtLevel_Gold;
    engine::Ref<engine::Text> _textLevel_Gold;
    engine::Ref<engine::Text> _textLevel_Soul;
    engine::Ref<engine::SceneObject> _gbjIconDim;

    // A null weapon leaves the icon as it is.
    void Init(const std::shared_ptr<WeaponInfo>& weapon, bool isIconDim);
    void RefreshGoldLevel();
    void DoGoldLevelEffect();
    void HideGoldLevel();

    engine::SceneObject* pGbj() { return gameObject(); }
    engine::RectTransform* pRT();
    const std::shared_ptr<WeaponInfo>& pWeapon() const { return _weapon; }

    // The badge texts of a reinforce level: {normal, super}; an empty text has no badge.
    struct Badge {
        std::string normal, super;
    };
    static Badge ReinforceBadge(int32_t reinforce);

protected:
    void Awake() override;

private:
    std::shared_ptr<WeaponInfo> _weapon;
};
