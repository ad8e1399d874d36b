#pragma once
// What the mine pays: the bonus of each damage step, then the obsidian of each level.
// Filled once when made; the mine window and the result screen open and close it.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

class UICom_Mine_RewardDesc_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Mine/Item_Mine_RewardDesc";

    engine::Ref<engine::Text> _textTitle, _textReward;

protected:
    void Awake() override;
};

class UICom_Mine_RewardDesc : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Mine/Com_Mine_RewardDesc";
    static constexpr int32_t kTextDamageStep = 99101529;
    static constexpr int32_t kTextLevel = 99101530;

    void Show();
    void Hide();
    void OnBtnClose();
    const std::vector<engine::Ref<UICom_Mine_RewardDesc_Item>>& pItems() const { return _items; }

    engine::Ref<engine::RectTransform> _rtItemParent;
    engine::Ref<engine::SceneObject> _gbjLevelTitle;

protected:
    void Awake() override;

private:
    UICom_Mine_RewardDesc_Item* TakeItem();

    std::vector<engine::Ref<UICom_Mine_RewardDesc_Item>> _items;
};
