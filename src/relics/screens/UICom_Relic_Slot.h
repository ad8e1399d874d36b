/*
 * Declares a card component that shows a relic in one of several forms, chosen by which Init
 * method is called. The list form has working buttons and can enter a break-down mode with a tick;
 * the others are read-only. Awake must have found the parts before a form is drawn, and
 * ShowDisassembleBtns relies on the relic stored by the last fill to restore the buttons.
 * GetIsDisassembleChecked reads the tick back.
 */
#pragma once
// One relic card: the list card of the relic screen (equip, reinforce, repair or tick for
// a break-down) and the read-only card the detail, compare, reinforce and option screens
// show, also for a relic kind that is not owned.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "tables/_120_relic.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

class RelicInfo;
// The fixed underlying type lets OnBtnRepair take the enum by value without its header; it must
// match the type in the full definition.
enum class EAssetType : int32_t;

class UICom_Relic_Slot : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Relic/Slot_Relic";
    // Selects the text layout: _1 gives the name the whole width, _2 adds the slot name beside it.
    enum class EType : int32_t { _1 = 0, _2 = 1 };

    static constexpr int32_t kTextSlotName = 99101569;     // + slot value
    // For example, grade 3 gives 99101576 + 3 - 1 = 99101578.
    static constexpr int32_t kTextOptionGrade = 99101576;  // + option grade - 1
    static constexpr int32_t kTextChance = 99101921;
    static constexpr int32_t kTextNoGem = 99101463;
    static constexpr int32_t kTextNoRelicPoint = 99101582;
    static constexpr int32_t kTextEquip = 99104504;
    static constexpr int32_t kTextPick = 99104508;
    static constexpr int32_t kTextPicked = 99104509;
    static constexpr int32_t kTextMax = 99104512;

    void Init_WithList(const std::shared_ptr<RelicInfo>& relic);
    void Init_WithDetail(const std::shared_ptr<RelicInfo>& relic);
    void Init_WithOption(const std::shared_ptr<RelicInfo>& relic);
    void Init_WithReinforce(const std::shared_ptr<RelicInfo>& relic, bool isAfter);
    void Init(const _120_relic::Values* tableInfo, bool isDim);
    void Init_Base(EType type);
    // Replaces the option text alone; the rest of the card stays as drawn.
    void ChangeDesc(std::string_view desc, std::span<const float> parameters, bool isParamHighlight);

    void ShowDisassembleBtns(bool isShow);
    bool GetIsDisassembleChecked() const;

    void OnBtn();
    void OnBtnReinforce();
    void OnBtnEquip();
    void OnBtnRepairGem();
    void OnBtnRepairRelicPoint();
    void OnBtnRepair(EAssetType priceType);
    void OnBtnDisassemble_On();
    void OnBtnDisassemble_Off();

    // Null until an owned relic has been accepted, and again after Init with a table row.
    const std::shared_ptr<RelicInfo>& pRelic() const { return _relic; }
    engine::RectTransform* pRT_Top() const { return _rtTop.Get(); }
    engine::RectTransform* pRT_Bottom() const { return _rtBottom.Get(); }
    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }

    // Awake fills these by path, and drawing skips a part whose reference is empty.
    engine::Ref<engine::RectTransform> _rtTop, _rtBottom;
    engine::Ref<engine::SceneObject> _gbjLayout_1, _gbjLayout_2;
    engine::Ref<engine::Button> _btn;
    std::array<engine::Ref<engine::Text>, 2> _textNames, _textOptionGrades;
    engine::Ref<engine::Text> _textSlotName;
    engine::Ref<engine::Image> _imgFrame, _imgIcon, _imgGrade;
    engine::Ref<engine::SceneObject> _gbjReinforceBadge;
    engine::Ref<engine::Text> _textReinforce;
    engine::Ref<engine::SceneObject> _gbjDim;
    engine::Ref<engine::Text> _textOption;
    engine::Ref<engine::SceneObject> _gbjReinforce, _gbjBtnReinforce, _gbjMax;
    engine::Ref<engine::Text> _textReinforcePercent;
    engine::Ref<engine::SceneObject> _gbjBtnEquip;
    engine::Ref<engine::SceneObject> _gbjBtnRepair, _gbjBtnRepairGem, _gbjBtnRepairRelicPoint;
    engine::Ref<engine::Text> _textRepairGem, _textRepairRelicPoint;
    std::array<engine::Ref<engine::SceneObject>, 1> _gbjEquips;
    engine::Ref<engine::SceneObject> _gbjCheck, _gbjBtnSelect, _gbjBtnUnselect;

protected:
    void Awake() override;

private:
    // The forms of an owned relic: false, drawing nothing, without a relic or its row.
    bool Take(const std::shared_ptr<RelicInfo>& relic);
    void ReadOnly(EType type);
    void ShowNormalButtons();
    // Takes the level as an argument so that a preview can show one the relic does not have yet.
    void SetBadge(int32_t level);

    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    // Shared ownership: the card keeps its relic alive until another is stored or Init resets it.
    std::shared_ptr<RelicInfo> _relic;
};
