#pragma once
// The presentation of one ability draw: the box opens, each result is shown large with its
// exp counting up (the finish button completes it; it moves on by itself a second after its
// count ends), then all results small with the confirm button, which runs the close action.
// Its waits run on real time; the large view's pop is a game-time tween.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "relics/WeaponAbilityInfo.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Animator;
class ParticleSystem;
class RectTransform;
class SceneObject;
}  // namespace engine
class UICom_WeaponAbility_Gacha_Item;

// One result place of the summary.
struct UIPanel_WeaponAbility_Gacha_Slot {
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    engine::Ref<UICom_WeaponAbility_Gacha_Item> _item;
};

class UIPanel_WeaponAbility_Gacha : public UIPanel_Base {
public:
    // The layout's result places: the most results one draw shows.
    static constexpr size_t kPlaces = 10;
    static constexpr const char* kStateBoxOpen = "WeaponAbility_GachaBox_Open";
    static constexpr float kBoxSeconds = 1.0f;

    struct InitSlotInfo {
        // A copy showing the exp before the draw, marked owned.
        WeaponAbilityInfo _ability;
        int32_t _addExp = 0;
        bool _isNew = false;
    };

    engine::Ref<engine::SceneObject> _gbjGachaBox;
    engine::Ref<engine::Animator> _aniGachaBox;
    engine::Ref<engine::RectTransform> _rtItemParent;
    engine::Ref<UICom_WeaponAbility_Gacha_Item> _item;
    std::array<engine::Color, 3> _colorByGrade{engine::Color{0.75f, 0.75f, 0.8f, 1},
                                               engine::Color{0.35f, 0.6f, 1, 1},
                                               engine::Color{1, 0.8f, 0.2f, 1}};
    engine::Ref<engine::ParticleSystem> _particle_Get, _particle_Idle;
    std::array<UIPanel_WeaponAbility_Gacha_Slot, kPlaces> _uiSlots;
    engine::Ref<engine::SceneObject> _gbjInformTex;
    engine::Ref<engine::SceneObject> _gjbBtnConform;
    // The finish button, shown while the results are presented.
    engine::Ref<engine::SceneObject> _gbjBtnFinish;

    void InIt(std::vector<InitSlotInfo> entries, std::function<void()> onClose);
    const std::vector<InitSlotInfo>& pEntries() const { return _initInfos; }
    int32_t pProgress() const { return progress; }
    // The box animation's length, 0 without one.
    float BoxLength() const;
    void OnBtnFinish();
    void OnBtnClose();
    bool HideByBackButton() override;

protected:
    void Awake() override;

private:
    engine::Routine BoxRoutine();
    engine::Routine MainRoutine();
    engine::Routine ProgressRoutine(float delay);

    std::function<void()> _onClose;
    std::vector<InitSlotInfo> _initInfos;
    int32_t progress = 0;
    bool _popDone = false;
};
