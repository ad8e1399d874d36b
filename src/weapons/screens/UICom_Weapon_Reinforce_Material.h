#pragma once
// One owned ego weapon of a growth screen as an icon: selectable in a material list (a tap
// flips it and calls the screen back, which may undo it), or display-only in a registered
// place. Also the drawing every growth icon and card shares.
#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class WeaponInfo_Ego;

// Frame, picture, reinforce badges and the gold and soul levels; the badges and levels may
// be missing from a layout.
struct ReinforceWeaponView {
    engine::Ref<engine::Image> _imgBack;
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::SceneObject> _gbjReinforce_normal;
    engine::Ref<engine::SceneObject> _gbjReinforce_super;
    engine::Ref<engine::Text> _textReinforce_normal;
    engine::Ref<engine::Text> _textReinforce_super;
    engine::Ref<engine::Text> _textLevel_Gold;
    engine::Ref<engine::Text> _textLevel_Soul;

    // Finds the parts under the names the growth templates give them.
    void Bind(engine::SceneObject* root);
    // The weapon as if at `reinforce`; the levels are always its own. `sb` is the caller's
    // class-wide builder.
    void Draw(const WeaponInfo_Ego& weapon, int32_t reinforce, std::string& sb);
};

class UICom_Weapon_Reinforce_Material : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Weapon/Reinforce_Material";
    using OnSelect = std::function<void(UICom_Weapon_Reinforce_Material*)>;

    // Selectable: drawn as below, then the callback is kept and the button answers.
    void Init(const std::shared_ptr<WeaponInfo_Ego>& weapon, OnSelect onSelect);
    // Display-only; a null weapon hides the row and changes nothing else.
    void Init(const std::shared_ptr<WeaponInfo_Ego>& weapon);
    void OnBtnSelect();
    void CancelSelect();
    // Puts back a selection the screen refuses to change (no sound, no callback).
    void SetSelect(bool isSelected);

    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }
    const std::shared_ptr<WeaponInfo_Ego>& pWeapon() const { return _weapon; }
    bool pIsSelected() const { return _isSelected; }

    ReinforceWeaponView _view;
    engine::Ref<engine::SceneObject> _gbjSelect;
    engine::Ref<engine::Button> _btnSelect;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;

protected:
    void Awake() override;

private:
    std::shared_ptr<WeaponInfo_Ego> _weapon;
    OnSelect _onSelect;
    bool _isSelected = false;
};
