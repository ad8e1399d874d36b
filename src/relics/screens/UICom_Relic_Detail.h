#pragma once
// The small views of the relic detail and compare screens: the random option lines with
// the change-option button, the set view with its pieces and tiers, and the (empty)
// enchant view.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "tables/_120_relic.h"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

class ContentsLockData;
class RelicData;
class RelicInfo;
class UICom_Relic_Slot;
class UIPanel_Base;
enum class EUIPanelType : int32_t;

class UICom_Relic_Detail_Option : public engine::Component, public ObserverSystem::Listener {
public:
    static constexpr size_t kLines = 4;
    static constexpr int32_t kTextChange = 99104519;

    void Init(const std::shared_ptr<RelicInfo>& relic);
    void OnBtnChangeOptions();
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    std::array<engine::Ref<engine::Text>, kLines> _textOptions;
    engine::Ref<engine::SceneObject> _gbjBtnChangeOption;
    ContentsLockData* _contentsLockData = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<RelicInfo> _relic;
};

class UICom_Relic_Detail_SetSlot : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Relic/Slot_Relic_DetailSet";
    enum class EOwnerType : int32_t { RelicList = 0, Collection = 1 };

    void Init(const std::shared_ptr<RelicInfo>& relic);
    void Init(const _120_relic::Values* tableInfo, EOwnerType ownerType);
    void OnBtn();

    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }
    const std::shared_ptr<RelicInfo>& pRelic() const { return _relic; }
    const _120_relic::Values* pTableInfo() const { return _relicTableInfo; }

    engine::Ref<engine::Image> _imgIconFrame, _imgIcon, _imgGrade;
    engine::Ref<engine::SceneObject> _gbjReinforce, _gbjDim;
    engine::Ref<engine::Text> _textReinforce;

protected:
    void Awake() override;

private:
    void DrawRow(const _120_relic::Values* row);

    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    std::shared_ptr<RelicInfo> _relic;
    const _120_relic::Values* _relicTableInfo = nullptr;
    EOwnerType _ownerType = EOwnerType::RelicList;
};

class UICom_Relic_Detail_Set : public engine::Component {
public:
    static constexpr size_t kTiers = 6;
    using EOwnerType = UICom_Relic_Detail_SetSlot::EOwnerType;

    void Init(const std::shared_ptr<RelicInfo>& relic);
    void Init(const _120_relic::Values* tableInfo, EOwnerType ownerType);
    UICom_Relic_Detail_SetSlot* GetDeactivedSetSlot();

    const std::vector<engine::Ref<UICom_Relic_Detail_SetSlot>>& pSetSlots() const { return _setSlots; }

    std::array<engine::Ref<engine::Text>, kTiers> _textSetOptions;
    std::array<engine::Ref<engine::Image>, kTiers> _imgSetOptionPlates;
    engine::Ref<engine::RectTransform> _rtSetSlotContainer;
    RelicData* _relicData = nullptr;

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<UICom_Relic_Detail_SetSlot>> _setSlots;
};

// Room for a later feature: no state, no behaviour.
class UICom_Relic_Detail_Enchant : public engine::Component {};

namespace relic_detail {

// The parts one side of the detail or compare screen draws a relic with.
struct Side {
    engine::Ref<engine::SceneObject> placeholder, collectionNote;
    engine::Ref<UICom_Relic_Detail_Option> options;
    engine::Ref<UICom_Relic_Detail_Set> set;
};

// Builds one side's option area under `parent` (the detail screen's slot view goes
// under "SlotAnchor").
void BuildSide(engine::SceneObject* parent);
Side FindSide(engine::SceneObject* parent);
// The slot view under the side's anchor, made from the card template.
UICom_Relic_Slot* MakeSlot(engine::SceneObject* parent);
// Steps one and two of drawing an owned relic: the card, then the set view or the
// placeholder and option list; the collection note hidden.
void DrawRelic(UICom_Relic_Slot* slot, const Side& side, const std::shared_ptr<RelicInfo>& relic);
void SetActive(const engine::Ref<engine::SceneObject>& o, bool on);
void SetText(const engine::Ref<engine::Text>& t, const std::string& text);
void PlayButtonSound();
// A line in force (light green on a dark plate) or not (dark on a light plate).
void ColourLine(engine::Text* text, engine::Image* plate, bool lit);
// The panel of that type when it exists and is shown; none otherwise.
UIPanel_Base* ShownPanel(EUIPanelType type);
// The short message of a refusal, at the bottom or in the middle of the screen.
void Toast(int32_t text, bool inMiddle = false);

}  // namespace relic_detail
