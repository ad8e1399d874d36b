#pragma once
// One result of an ability draw: the icon view, the name, the exp gained "X {0}" counting
// up at 5 a second of real time, the new mark and the grade-3 effect. The large view counts;
// a small one of the summary shows its final state at once.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine
class UICom_WeaponAbility_Slot;
class WeaponAbilityInfo;

class UICom_WeaponAbility_Gacha_Item : public engine::Component {
public:
    static constexpr const char* kTemplateLarge = "UIs/Game/WeaponAbility/Gacha_Item_Large";
    static constexpr const char* kTemplateSmall = "UIs/Game/WeaponAbility/Gacha_Item_Small";
    static constexpr float kExpPerSecond = 5;
    static constexpr const char* kStateGet = "WeaponAbility_Gacha_Get";

    engine::Ref<engine::RectTransform> _rt, _rtSlotParent;
    engine::Ref<UICom_WeaponAbility_Slot> _slot;
    engine::Ref<engine::SceneObject> _gbjtexName;
    engine::Ref<engine::Text> _texName, _texNum;
    engine::Ref<engine::SceneObject> _gbjNew;
    engine::Ref<engine::Animator> _aminGetEffect;
    bool _isItem1 = true;
    engine::Ref<engine::SceneObject> _effThirdGrade;

    void Init(const std::shared_ptr<WeaponAbilityInfo>& ability, int32_t addExp, bool isNew,
              std::function<void()> onExpUpFinish = nullptr);
    void StartAni();
    void DoExpAniFinish(bool stop);
    bool IsFinished() const { return _isFinished; }
    engine::SceneObject* pGbj() { return gameObject(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }
    // The shown copy, whose exp follows the count.
    const std::shared_ptr<WeaponAbilityInfo>& pAbility() const { return _ability; }
    int32_t pGaugeUpPlays() const { return _gaugeUpPlays; }

protected:
    void Awake() override;

private:
    engine::Routine ExpUp();
    void PlayGaugeUp();

    std::shared_ptr<WeaponAbilityInfo> _ability;
    std::function<void()> _OnExpUpFinish;
    float _expBegin = 0;
    int32_t _expEnd = 0;
    int32_t _expNext = 0;
    bool _isFinished = true;
    bool _isAnimExpMax = false;
    int32_t _gaugeUpPlays = 0;
};
