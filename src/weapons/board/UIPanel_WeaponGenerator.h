#pragma once
// The anvil beside the merge board: the make progress and the stock, one weapon per
// press with its hammer, shake, glow and sounds, and a weapon every 0.3 s on its own
// while the auto-merge boost runs. Every game state ticks it once a frame, shown or not;
// hidden, it still makes, only without the anvil's show.
#include <cstdint>
#include <memory>
#include <string>

#include "core/Handler.h"
#include "engine/base/Math.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class ParticleSystem;
class Text;
class UIGlow;
}  // namespace engine
class AbilityData;
class GameData;
class WeaponData;
class WeaponInfo;

class UIPanel_WeaponGenerator : public UIPanel_Base, public ObserverSystem::Listener {
public:
    static constexpr const char* kHammerEffect = "Effects/Common/Effect_Hammer";
    static constexpr int32_t kHammerPool = 10;
    static constexpr float kAutoInterval = 0.3f;

    // The bar's fill for a timer and its period, always within 0..1.
    static float MakeProgress(double timeCur, double timeMax);

    bool Show() override;
    void LateTick();
    void OnBtnGenerator();
    // One weapon from the stock, with the anvil's show; none on a full board or no stock.
    std::shared_ptr<WeaponInfo> Generate();
    // A weapon of the key outside the stock: no sound, no code, no quest.
    std::shared_ptr<WeaponInfo> Generate(int32_t weaponKey);
    void SetIsGenerate(bool isAble);
    void OnFinishAnvilTween();
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    engine::Ref<engine::Button> _isGenerate;
    engine::Ref<engine::SceneObject> _anvil;
    engine::Vec3 _anvilPos;
    engine::Ref<engine::Text> _textNormalCount;
    engine::Ref<engine::Image> _progress;
    engine::Ref<engine::SceneObject> _effectParent;
    engine::Ref<engine::UIGlow> _effect_anvil;
    engine::Ref<engine::ParticleSystem> _effect_fireflies;
    engine::Ref<engine::AudioSource> _audio_fire;
    engine::Ref<engine::SceneObject> _anvil_tween;
    int32_t _normalCountCur = -1;
    int32_t _normalCountMax = -1;
    float _autoRemainTime = 0;
    bool _generate_sound_on = true;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Cache();
    void ShakeAnvil(float duration, bool withGlow);
    void SpawnHammer();

    GameData* _gameData = nullptr;
    AbilityData* _abilityData = nullptr;
    WeaponData* _weaponData = nullptr;
    std::string _sb;
};
