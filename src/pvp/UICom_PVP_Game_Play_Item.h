#pragma once
// One row of the match's damage board: the weapon's icon, name with its reinforce tag,
// slot badge, job, attack power, its place on the board and its share of the player's
// damage, counted up over half a second whenever the damage changes.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class RectTransform;
class Slider;
class Text;
struct Sprite;
}  // namespace engine
class UICom_WeaponSlot;
class WeaponInfo;

class UICom_PVP_Game_Play_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/PVP/PVP_Game_Play_Item";
    static constexpr int32_t kJobCount = 5;
    static constexpr int32_t kSlotCount = 6;
    static constexpr int32_t kTextAttPower = 99101526;
    static constexpr int32_t kTextPlace = 99101527;
    static constexpr int32_t kTextDamage = 99101528;
    static constexpr double kCountUpSeconds = 0.5;

    void Init(const std::shared_ptr<WeaponInfo>& weapon);
    void InitName();
    void SetRank(int32_t rank);
    void SetDamage(int64_t damage, int64_t damage_total);

    // The tag a reinforce level adds to an ego weapon's name ("" for none).
    static std::string ReinforceTag(int32_t reinforce);
    static const std::array<engine::Color, kJobCount>& IndexColors();
    static const std::array<engine::Color, 4>& RankColors();

    const std::shared_ptr<WeaponInfo>& pWeapon() const { return _weapon; }
    int64_t pDamage() const { return _damage; }
    int64_t pDamageShown() const { return _damage_2; }
    double pDamagePercentShown() const { return _damage_percent_2; }
    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }

    std::array<std::shared_ptr<const engine::Sprite>, 2> _sprBacks;
    std::array<std::shared_ptr<const engine::Sprite>, kJobCount> _sprJobIcons;
    std::array<std::shared_ptr<const engine::Sprite>, kSlotCount> _sprIndices;
    engine::Ref<engine::Image> _imgBack;
    engine::Ref<UICom_WeaponSlot> _slot;
    engine::Ref<engine::Text> _textRank;
    engine::Ref<engine::Text> _textName;
    engine::Ref<engine::Image> _imgJobIcon;
    engine::Ref<engine::SceneObject> _gbjIndex;
    engine::Ref<engine::Image> _imgIndex;
    engine::Ref<engine::Text> _textAttPower;
    engine::Ref<engine::Text> _textDamge;
    engine::Ref<engine::Text> _textDamgePercent;
    engine::Ref<engine::Slider> _sliderDamageProgress;

protected:
    void Awake() override;

private:
    engine::Routine CoUpdate();
    void WriteDamage();

    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    std::shared_ptr<WeaponInfo> _weapon;
    int64_t _damage = 0;
    int64_t _damage_2 = 0;
    int64_t _damage_Total = 0;
    double _damage_percent_1 = 0;
    double _damage_percent_2 = 0;
    engine::RoutineHandle _countUp;
};
