#pragma once
// The attendance window: one row per day of the cycle and per combo step, the combo
// gauge and the special button; rows that can be taken pulse, taken rows are checked and
// rows not yet reached are dimmed. Closing it after the game entry shows the new-weapon notice.
#include <functional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "shop/NewMarkPulse.h"
#include "tables/_133_Attendance_ComboAttendance.h"
#include "tables/_133_Attendance_DayAttendance.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

// What a daily and a combo row share: the reward icon and count, the marks and the pulse.
class UICom_Attendance_Row : public engine::Component {
public:
    void OnBtnTake();
    void OnBtnShowItemName();
    engine::SceneObject* pGbj() { return gameObject(); }
    engine::Routine CoNewScale();

    engine::Ref<engine::SceneObject> _gbjCheck, _gbjNew, _gbjDim, _effect_shiny;
    engine::Ref<engine::Image> _imgReward;
    engine::Ref<engine::Text> _textRewardCount;
    engine::Ref<engine::Button> _btn;
    engine::Vec3 _rewardIconScale{1, 1, 1};

protected:
    // The reward's icon and count text; then the marks.
    void InitReward(Table_Enums::EItemType reward, int64_t count);
    void Refresh(bool reached, bool taken);
    virtual void Take() = 0;
    virtual NewMarkPulse Pulse() const = 0;

private:
    void StopPulse();
    Table_Enums::EItemType _reward = Table_Enums::EItemType::None;
    int64_t _count = 0;
    engine::RoutineHandle _pulse;
};

class UICom_Attendance_Daily_Item : public UICom_Attendance_Row {
public:
    using Row = _133_Attendance_DayAttendance::Values;
    void Init(const Row* row, std::function<void(const Row*)> onBtnTake);
    void Refresh();
    const Row* pTableInfo() const { return _tableInfo; }

    engine::Ref<engine::Text> _textDay;

protected:
    void Take() override;
    NewMarkPulse Pulse() const override { return new_mark_pulse::kAttendanceDaily; }

private:
    const Row* _tableInfo = nullptr;
    std::function<void(const Row*)> _onBtnTake;
};

class UICom_Attendance_Combo_Item : public UICom_Attendance_Row {
public:
    using Row = _133_Attendance_ComboAttendance::Values;
    void Init(const Row* row, std::function<void(UICom_Attendance_Combo_Item*)> onBtnTake);
    void Refresh();
    const Row* pTableInfo() const { return _tableInfo; }

    engine::Ref<engine::Text> _textComboCount;

protected:
    void Take() override;
    NewMarkPulse Pulse() const override { return new_mark_pulse::kAttendanceCombo; }

private:
    const Row* _tableInfo = nullptr;
    std::function<void(UICom_Attendance_Combo_Item*)> _onBtnTake;
};

class UIPanel_Attendance : public UIPanel_Base {
public:
    void Init(bool isShowNoticeNewWeapon);
    bool pIsShowNoticeNewWeapon() const { return _isShowNoticeNewWeapon; }
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnBtnCancel(bool isSound = true);
    void OnBtnTakeDaily(const UICom_Attendance_Daily_Item::Row* row);
    void OnBtnTakeCombo(UICom_Attendance_Combo_Item* item);
    void OnBtnTakeSpecial();
    engine::Routine CoSpecialBtnNewScale();

    std::vector<engine::Ref<UICom_Attendance_Daily_Item>> _items_Daily;
    std::vector<engine::Ref<UICom_Attendance_Combo_Item>> _items_Combo;
    engine::Ref<engine::Text> _textRemainTime, _textComboCount, _textSpecialTitle;
    engine::Ref<engine::Slider> _sliderCombo;
    engine::Ref<engine::SceneObject> _gbjSpecialBtn, _gbjSpecialBtn_Disabled, _rtSpecialBtnNew;

protected:
    void Awake() override;
    void Update() override;

private:
    void SetSpecialButton(bool takeable);
    int32_t _remainTime = -1;
    bool _isShowNoticeNewWeapon = false;
    engine::RoutineHandle _specialPulse;
};
