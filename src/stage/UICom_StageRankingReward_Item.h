#pragma once
// One row of the ranking reward table: the bracket's title and what it pays.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

class UICom_StageRankingReward_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Account/Com_StageRankingReward_Item";

    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    engine::Ref<engine::Text> _textTitle;
    engine::Ref<engine::Text> _textReward_Gem;
    engine::Ref<engine::Text> _textReward_Honor;

protected:
    void Awake() override;
};
