#pragma once
// The guide mission window: one class at a time, its class-complete mission on top and
// the class's other missions in a pooled list below, each row going to the mission's
// place or taking its reward through the mission requests.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "engine/scene/Ref.h"
#include "quests/MissionData.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace mission_ui {
// Rows of both mission windows stand this far apart.
constexpr float kRowPitch = 165;
// The scale a reward icon takes for its kind; none leaves the icon's scale as it was.
std::optional<float> RewardIconScale(Table_Enums::EItemType type);
// The kind's sprite at its native size, scaled as above.
void SetRewardIcon(engine::Image* icon, Table_Enums::EItemType type);
// A share for a bar, 0 when there is nothing to divide by.
float Share(int64_t part, int64_t whole);
// "done" or "progress" text of a row, formatted with the progress and the condition.
void ShowRowProgress(engine::Text* text, engine::Slider* slider, int32_t progress, int32_t condition);
// The list's top so that row `first` shows, kept inside the list.
float ScrollTarget(int32_t first, int32_t rows, float viewportHeight);
// The parts every mission row has, found under the row's object.
struct RowParts {
    engine::Ref<engine::Text> _textTitle, _textDesc, _textRewardCount, _textProgress, _textLock;
    engine::Ref<engine::Image> _imgRewardIcon;
    engine::Ref<engine::Slider> _sliderProgress;
    engine::Ref<engine::SceneObject> _gbjBtnShortcut, _gbjBtnTakeReward, _gbjBtnTaken, _gbjLock, pGbj;
    engine::Ref<engine::RectTransform> pRT;
    void Find(engine::SceneObject* root);
    // The three buttons as the row's state asks.
    void ShowButtons(bool taken, bool complete);
};
// A new row object of either window under `parent`; only guide rows have a lock cover.
engine::SceneObject* NewRow(engine::SceneObject* parent, const std::string& name, bool withLock);
}  // namespace mission_ui

class UICom_Mission_Item : public engine::Component {
public:
    using Callback = std::function<void(UICom_Mission_Item*)>;
    void Init(MissionData::ItemPtr item, Callback onBtnShortcut, Callback onBtnTakeReward);
    void Refresh();
    void OnBtnShortcut();
    void OnBtnTakeReward();
    void OnBtnShowTip();
    engine::SceneObject* pGbj() const { return _parts.pGbj.Get(); }
    engine::RectTransform* pRT() const { return _parts.pRT.Get(); }
    const MissionData::ItemPtr& pItem() const { return _item; }

    mission_ui::RowParts _parts;

protected:
    void Awake() override;

private:
    MissionData::ItemPtr _item;
    Callback _onBtnShortcut, _onBtnTakeReward;
};

class UIPanel_Mission : public UIPanel_Base, public ObserverSystem::Listener {
public:
    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnBtnCancel(bool isSound = true);
    void OnTabBtn(int32_t selectClass, bool isSound);
    void OnTabBtn_Class_1() { OnTabBtn(1, true); }
    void OnTabBtn_Class_2() { OnTabBtn(2, true); }
    void OnTabBtn_Class_3() { OnTabBtn(3, true); }
    void OnTabBtn_Class_4() { OnTabBtn(4, true); }
    void Refresh();
    void MoveScrollToCurrentItem(bool isAnim);
    void OnBtnShortcut(UICom_Mission_Item* row);
    void OnBtnTakeReward(UICom_Mission_Item* row);
    void OnBtnGraduation();
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    int32_t pSelectedClass() const { return _selectedClass; }
    bool pIsShowAttendance() const { return _isShowAttendance; }

    std::array<engine::Ref<engine::SceneObject>, 4> _gbjTabBtns, _gbjTabBtns_disabled;
    engine::Ref<UICom_Mission_Item> _completeItem;
    engine::Ref<engine::RectTransform> _rtScroll, _itemContainer;
    engine::Ref<engine::SceneObject> _gbjGraduationCursor, _gbjBtnGraduation, _gbjBtnCancel;
    std::vector<engine::Ref<UICom_Mission_Item>> _items;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    MissionData* _missionData = nullptr;
    int32_t _selectedClass = 1;
    bool _isShowAttendance = false;
};
