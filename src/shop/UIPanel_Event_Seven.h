#pragma once
// The seven-day event window: one slot per day but the last, whose reward the large final
// slot shows, the event's period and the time left in the server day. Only the next day
// reached can be claimed; it pulses until taken.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "shop/ShopRecords.h"
#include "shop/UIPanel_Event.h"
#include "ui/UICom_Item_Slot.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class UICom_Event_Seven_Slot : public UICom_Item_Slot {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Event/Slot_Event_Seven";
    void Init(int32_t day, std::function<void(UICom_Event_Seven_Slot*)> onBtnTake);
    void Refresh();
    void OnBtnTake();
    engine::Routine CoNewScale();
    int32_t pDay() const { return _day; }

    engine::Ref<engine::Text> _textDay;
    engine::Ref<engine::SceneObject> _gbjCheck, _gbjNew, _gbjDim, _rtIcon;
    engine::Ref<engine::Button> _btn;
    engine::Vec3 _iconScale{1, 1, 1};

protected:
    void Awake() override;

private:
    void StopPulse();
    std::function<void(UICom_Event_Seven_Slot*)> _onBtnTake;
    std::shared_ptr<Event_Seven> _eventSeven;
    int32_t _day = 0;
    engine::RoutineHandle _pulse;
};

class UICom_Event_Seven_LastSlot : public engine::Component {
public:
    void Init();
    void OnBtnTake();

    engine::Ref<engine::Image> _imgBack, _imgIcon_Weapon, _imgIcon_Ability, _imgIcon_Goods;
    std::vector<engine::Ref<engine::SceneObject>> _gbjIcons;  // weapon, ability, skin, goods
    std::vector<engine::Color> _backColours;                  // the four backs
    engine::Ref<engine::SceneObject> _rtSkinParent, _gbjBtn, _gbjBtn_Deactived;
    engine::Ref<engine::Text> _textDesc_1, _textDesc_2, _textDesc_3, _textBtnDeactived;
    engine::Ref<engine::SceneObject> _gbjSkin;

private:
    std::shared_ptr<Event_Seven> _eventSevel;
};

class UIPanel_Event_Seven : public UIPanel_EventPopup {
public:
    bool Show() override;
    void Refresh();
    void OnTake(UICom_Event_Seven_Slot* slot);
    // The day slots shown now, in day order.
    std::vector<UICom_Event_Seven_Slot*> ShownSlots() const;

    engine::Ref<UICom_Event_Seven_LastSlot> _lastSlot;
    engine::Ref<engine::SceneObject> _rtSotParent;
    engine::Ref<engine::Text> _textDuration, _textRemainTime;
    std::vector<engine::Ref<UICom_Event_Seven_Slot>> _slots;

protected:
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<Event_Seven> _eventSeven;
    int32_t _remainTime = -1;
};
