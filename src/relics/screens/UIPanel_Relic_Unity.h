#pragma once
// The effect summary: what every equipped relic and set in force adds up to, one group for
// the effects on all six equip slots, then one per equip slot, one line per option type.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "tables/Table_Enums.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

class RelicData;
class RelicOption;

class UICom_Relic_Unity_Option : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Relic/Slot_Relic_UnityOption";

    // The option type's summary text of the sums; a type without one empties the line.
    void Init(Table_Enums::EOptionType optionType, std::span<const float> sums);

    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }
    engine::Ref<engine::Text> _text;

protected:
    void Awake() override;

private:
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
};

class UICom_Relic_Unity_Group : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Relic/Slot_Relic_UnityGroup";
    static constexpr int32_t kTextTitle = 99101433;  // + slot 0..6
    static constexpr size_t kParams = 10;
    static constexpr float kLineHeight = 40;
    // Option types in the order first added, each with its summed parameters.
    using Sums = std::vector<std::pair<Table_Enums::EOptionType, std::unique_ptr<float[]>>>;

    void Init(int32_t slot);
    void Show();
    static void AddDicOptionParam(Sums& sums, const RelicOption& option);
    UICom_Relic_Unity_Option* ActivateOption();
    void RefreshPostion();

    int32_t pSlot() const { return _slot; }
    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }
    const std::vector<engine::Ref<UICom_Relic_Unity_Option>>& pOptions() const { return _uiOptions; }
    // The lines in use, in order.
    std::vector<UICom_Relic_Unity_Option*> ShownOptions() const;

    engine::Ref<engine::Text> _textTitle;
    engine::Ref<engine::RectTransform> _rtOptions;

protected:
    void Awake() override;

private:
    static RelicData* Data();

    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    std::vector<engine::Ref<UICom_Relic_Unity_Option>> _uiOptions;
    int32_t _slot = 0;
};

class UIPanel_Relic_Unity : public UIPanel_Base {
public:
    static constexpr int32_t kLayoutFrames = 11;
    static constexpr float kGroupSpace = 5;
    // The all-slots group first, then the six equip slots.
    static constexpr std::array<int32_t, 7> kSlots{6, 0, 1, 2, 3, 4, 5};

    static UIPanel_Relic_Unity* Shown();

    bool Show() override;
    bool HideByBackButton() override;
    void OnBtnCancel() { OnBtnCancel(true); }
    void OnBtnCancel(bool isSound);

    const std::vector<engine::Ref<UICom_Relic_Unity_Group>>& pGroups() const { return _groups; }
    int32_t pRefreshedPositionFrame() const { return _refreshedPostionFrame; }

    engine::Ref<engine::RectTransform> _rtGroups;
    engine::Ref<engine::SceneObject> _gbjBtnCancel;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    std::vector<engine::Ref<UICom_Relic_Unity_Group>> _groups;
    int32_t _refreshedPostionFrame = 0;
};
