#pragma once
// The soul recall popup of the weapon detail screen: what the weapon's soul levels hand
// back and the gem price. Confirming asks the server and closes at once; the weapon and
// the balances change only once the server agreed.
#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}  // namespace engine
class WeaponInfo;

class UICom_Weapon_Detail_SoulRecall : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Weapon/Detail_SoulRecall";
    static constexpr int32_t kTextDesc = 99101651;
    static constexpr int32_t kPriceShownKey = 101084;

    engine::Ref<engine::SceneObject> _gbjBtn_Pay;
    engine::Ref<engine::SceneObject> _gbjBtn_Free;
    engine::Ref<engine::Text> _textDesc;
    engine::Ref<engine::Text> _textNeedGem;
    std::shared_ptr<WeaponInfo> _weapon;

    // A null or non-ego weapon leaves the popup as it is.
    void Init(const std::shared_ptr<WeaponInfo>& weapon);
    void OnBtnConfirm();
    void OnBtnClose();

protected:
    void Awake() override;
};
