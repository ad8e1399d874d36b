#pragma once
// The passive and ability tabs of the weapon detail screen: a list of the weapon's passives
// with the level each unlocks at on the gold or the soul track, and one ability slot with
// its ability, an empty marker or its lock.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine
class UICom_WeaponAbility_Detail;
class WeaponInfo;
class WeaponInfo_Ego;

class UICom_Weapon_Detail_Passive_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Weapon/Detail_Passive_Item";
    // Below the description, inside the row.
    static constexpr float kBottomMargin = 13;

    std::array<engine::Color, 2> _textColors{};  // [0] unlocked, [1] still locked
    engine::Ref<engine::Text> _title, _desc;

    // `level`: the passive's place in the list from 0.
    void Init(int32_t passiveKey, int32_t level, bool isActive);
    engine::SceneObject* pGbj() { return gameObject(); }
    engine::RectTransform* pRT();

protected:
    void Awake() override;
};

class UICom_Weapon_Detail_Passive : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Weapon/Detail_Passive";

    bool _isGold = false;
    bool _isSoul = false;
    engine::Ref<engine::RectTransform> _rtContent;
    std::vector<engine::Ref<UICom_Weapon_Detail_Passive_Item>> _items;

    // Anything but an ego weapon changes nothing.
    void Init(const std::shared_ptr<WeaponInfo>& weapon);
    void ScrollToFirst();
    engine::SceneObject* pGbj() { return gameObject(); }
    // The rows shown now.
    int32_t ShownCount() const;

    // The passives of the row up to its first 0.
    static int32_t PassiveCount(const WeaponInfo_Ego& ego);

protected:
    void Awake() override;
};

class UICom_Weapon_Detail_Ability : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Weapon/Detail_Ability";
    static constexpr int32_t kTextLock[2] = {99103296, 99103297};

    engine::Ref<engine::RectTransform> _rtAbilityDetailParent;
    engine::Ref<engine::SceneObject> _gbjLock;
    engine::Ref<engine::Text> _textLock;
    engine::Ref<engine::SceneObject> _gbjEmpty;
    engine::Ref<UICom_WeaponAbility_Detail> _abilityDetail;

    void Init(const std::shared_ptr<WeaponInfo_Ego>& ego, int32_t abilitySlot);
    void Refresh();
    void OnBtnManage();

protected:
    void Awake() override;

private:
    std::shared_ptr<WeaponInfo_Ego> _ego;
    int32_t _abilitySlot = 0;
};
