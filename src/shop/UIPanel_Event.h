#pragma once
// The event list and the new-user, payment and chance-up windows: the list shows one
// entry per running event in its fixed order and opens the event's window, fetching the
// record first when it is missing or belongs to another event.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "shop/ShopRecords.h"
#include "ui/EUIPanelType.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class GameData;
class UICom_Item_Slot;
class UIPanel_Shop;

namespace event_windows {
// One reward in a slot: an ability or a skin by the key in the count, any other item with
// its count; type 0 hides the slot where `hideNone`.
void ShowReward(UICom_Item_Slot* slot, Table_Enums::EItemType type, int32_t count, bool hideNone);
// Text 99103102 with both dates as "MM.dd".
std::string PeriodText(const engine::time::DateTime& begin, const engine::time::DateTime& end);
// The shop through the bottom menu, on its package tab; none while the menu is missing.
UIPanel_Shop* OpenShop();
}  // namespace event_windows

// The event windows' common close: the close button with its sound, the back button without.
class UIPanel_EventPopup : public UIPanel_Base {
public:
    bool HideByBackButton() override;
    void OnBtnCancel(bool isSound = true);
};

class UICom_Event_Item : public engine::Component {
public:
    using OnBtn_t = std::function<void(UICom_Event_Item*)>;
    virtual bool Show(OnBtn_t onBtn);
    void Hide();
    void OnBtn(bool isSound = true);
    EEventType pEventtype() const { return _type; }
    EventInfo* pEventInfo() const { return _eventInfo; }

    EEventType _type = EEventType::None;
    engine::Ref<engine::Text> _textDuration;

protected:
    EventInfo* _eventInfo = nullptr;
    OnBtn_t _onBtn;
};

class UICom_Event_Item_NewUser : public UICom_Event_Item {
public:
    bool Show(OnBtn_t onBtn) override;
};

class UICom_Event_Item_Seven : public UICom_Event_Item {
public:
    bool Show(OnBtn_t onBtn) override;
    engine::Ref<engine::Text> _textDesc;
};

class UICom_Event_Item_WeaponChanceUp : public UICom_Event_Item {
public:
    bool Show(OnBtn_t onBtn) override;
    engine::Ref<engine::Image> _imgEgo;
};

class UIPanel_Event : public UIPanel_EventPopup {
public:
    bool Show() override;
    void OnBtnItem(UICom_Event_Item* entry);

    std::vector<engine::Ref<UICom_Event_Item>> _events;

protected:
    void Awake() override;
};

class UICom_Event_NewUser_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Event/Slot_Event_NewUser_Item";
    void InIt(const Event_NewUser::Reward& reward);
    void OnBtn();

    engine::Ref<engine::Text> _textNday;
    std::vector<engine::Ref<UICom_Item_Slot>> _slots;
    engine::Ref<engine::SceneObject> _gbjGetButton_On, _gbjGetButton_Off, _gbjComplete;
    int32_t _index = 0;
};

class UIPanel_Event_NewUser : public UIPanel_EventPopup {
public:
    bool Show() override;
    void Refresh();

    engine::Ref<engine::SceneObject> _rtItemParent;
    std::vector<engine::Ref<UICom_Event_NewUser_Item>> _Items;

protected:
    void Awake() override;
};

class UICom_Event_Payment_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Event/Slot_Event_Payment_Item";
    void InIt(int32_t paymentPoint, const Event_Payment::Reward& step);

    engine::Ref<engine::Text> _textAmountPoint;
    std::vector<engine::Ref<UICom_Item_Slot>> _slots;
    engine::Ref<engine::SceneObject> _gbjComplete;
};

class UIPanel_Event_Payment : public UIPanel_EventPopup {
public:
    bool Show() override;
    void Refresh();
    void OnBtnShortcut();

    engine::Ref<engine::Text> _texDuration, _texPoints;
    engine::Ref<engine::SceneObject> _rtItemParent;
    std::vector<engine::Ref<UICom_Event_Payment_Item>> _Items;

protected:
    void Awake() override;

private:
    EventInfo* _eventInfo = nullptr;
    std::shared_ptr<Event_Payment> _eventPayment;
};

class UIPanel_Event_WeaponChanceUp : public UIPanel_EventPopup {
public:
    void Init(EUIPanelType caller);
    void OnBtnShortcut();

    engine::Ref<engine::Text> _textDuration, _textDesc_2;
    engine::Ref<engine::Image> _imgEgo_1, _imgEgo_2;
    engine::Ref<engine::SceneObject> _gbjBtnShortcut, _gbjBtnShortcut_Deactived;
    EUIPanelType _caller = EUIPanelType::None;

protected:
    void Awake() override;
};
