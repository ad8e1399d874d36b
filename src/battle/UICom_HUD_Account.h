#pragma once
// The HUD's account button: the player's name, account level with the progress through
// it, the badge of the best stage's tier and a "new" mark while a best-stage reward or the
// day's stage ranking reward waits. Pressing it fetches the stage ranking and, once that
// may be shown, opens the account screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class SceneObject;
class Slider;
class Text;
struct Sprite;
}  // namespace engine

class UICom_HUD_Account : public engine::Component, public ObserverSystem::Listener {
public:
    static constexpr int32_t kStagesPerLevelKey = 101076;
    static constexpr int32_t kBestRewardMaxKey = 101680;
    static constexpr int32_t kTierCount = 6;

    // Builds the button under `parent` with its parts and this component on it.
    static engine::SceneObject* AddTo(engine::SceneObject* parent, const std::string& name, engine::Vec2 pos);

    // How far the best stage is through its account level, 0 to 1. A table giving fewer
    // than two stages per level has no progress to show: the bar stays empty.
    static float Progress(int32_t bestStage, int32_t stagesPerLevel);

    void UpdateInfo();
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    void OnBtn();

    std::vector<std::shared_ptr<const engine::Sprite>> _spriteTiers;
    engine::Ref<engine::Image> _imgTier;
    engine::Ref<engine::Text> _textName, _textLevel;
    engine::Ref<engine::Slider> _sliderExp;
    engine::Ref<engine::SceneObject> _imgNew;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int32_t _stageTier = -1;
};
