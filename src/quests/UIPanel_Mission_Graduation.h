#pragma once
// The graduation popups of the guide and the hard missions: the graduation progress, one
// ego weapon chosen among the offered ones (previewed in the second weapon detail), and
// the take through the graduation request once every reward is taken.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine
class MissionData;
class WeaponInfo_Ego;

class UIPanel_Mission_GraduationBase : public UIPanel_Base {
public:
    bool Show() override;
    bool HideByBackButton() override;
    void OnBtnSelected(int32_t index);
    void OnBtnTake();
    void OnBtnCancel(bool isSound = true);
    void OnBtnSelected_0() { OnBtnSelected(0); }
    void OnBtnSelected_1() { OnBtnSelected(1); }
    void OnBtnSelected_2() { OnBtnSelected(2); }
    void OnBtnSelected_3() { OnBtnSelected(3); }

    int32_t pSelected() const { return _selected; }
    // The weapon the detail previews, display only; none before a choice.
    const std::shared_ptr<WeaponInfo_Ego>& pPreview() const { return _preview; }

    engine::Ref<engine::Text> _textProgress;
    engine::Ref<engine::Slider> _sliderProgress;
    engine::Ref<engine::SceneObject> _gbjBtnTake, _gbjBtnTake_Disabled, _gbjCursor;
    std::vector<engine::Ref<engine::SceneObject>> _gbjSelecteds, _gbjChoiceBtns;

    // The popup's pieces with that many choice buttons.
    static void BuildTemplate(engine::SceneObject& root, int32_t choices);

protected:
    // Binds the parts of a popup built by BuildTemplate.
    void AwakeAs(EUIPanelType type, int32_t choices);

    virtual void GetProgress(int32_t& progress, int32_t& max) const = 0;
    virtual bool IsAllClear() const = 0;
    // The ego weapon of a choice; 0 when the choice offers none.
    virtual int32_t WeaponKeyOf(int32_t index) const = 0;
    virtual void SendTake(int32_t index, std::function<void(bool ok)> done) = 0;
    virtual EUIPanelType WindowType() const = 0;
    virtual void OnShown(int32_t progress, int32_t max) { (void)progress, (void)max; }

    MissionData* _missionData = nullptr;
    int32_t _selected = -1;
    std::shared_ptr<WeaponInfo_Ego> _preview;
};

class UIPanel_Mission_Graduation : public UIPanel_Mission_GraduationBase {
public:
    // The four offered weapons, by button.
    static constexpr int32_t kChoices[4] = {103010, 103002, 103017, 103024};

protected:
    void Awake() override;
    void GetProgress(int32_t& progress, int32_t& max) const override;
    bool IsAllClear() const override;
    int32_t WeaponKeyOf(int32_t index) const override;
    void SendTake(int32_t index, std::function<void(bool ok)> done) override;
    EUIPanelType WindowType() const override { return EUIPanelType::Mission; }
    void OnShown(int32_t progress, int32_t max) override;
};

class UIPanel_Mission_Hard_Graduation : public UIPanel_Mission_GraduationBase {
public:
    static constexpr int32_t kMostChoices = 6;
    void OnBtnSelected_4() { OnBtnSelected(4); }
    void OnBtnSelected_5() { OnBtnSelected(5); }

    std::vector<engine::Ref<engine::Image>> _imgRewardIcons;
    std::vector<engine::Ref<engine::Text>> _textRewardNames;

protected:
    void Awake() override;
    void GetProgress(int32_t& progress, int32_t& max) const override;
    bool IsAllClear() const override;
    int32_t WeaponKeyOf(int32_t index) const override;
    void SendTake(int32_t index, std::function<void(bool ok)> done) override;
    EUIPanelType WindowType() const override { return EUIPanelType::Mission_Hard; }
};
