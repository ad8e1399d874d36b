#pragma once
// One pairing of the round screen's list: both names with their tier icons, the round's
// label and the marks of the player's own match, a won and a lost one. A row starts
// collapsed to zero height and opens when it is placed.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UICom_PVP_KnockoutStage_RoundItem : public engine::Component {
public:
    static constexpr float kOpenSeconds = 0.2f;

    engine::Ref<engine::Text> _text_odd_name, _text_even_name;
    engine::Ref<engine::Image> _img_odd_tier, _img_even_tier;
    engine::Ref<engine::SceneObject> _go_highlight, _go_win, _go_lose;
    engine::Ref<engine::Text> _text_round;

protected:
    void Awake() override;
};
