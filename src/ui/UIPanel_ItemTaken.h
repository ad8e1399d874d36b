#pragma once
// The received-items popup: a title, a description and one slot per received item. Items
// added while it is up join the ones listed; it starts empty only when it comes up again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/tween/Tween.h"
#include "tables/Table_Enums.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}

class RelicInfo;
class UICom_ItemTaken_Slot;
class WeaponInfo_Ego;

class UIPanel_ItemTaken : public UIPanel_Base {
public:
    // A scale pop of a piece of the popup, replayed from its start at every showing.
    class PopTween : public engine::Component {
    public:
        engine::Vec3 _from{0.6f, 0.6f, 1};
        engine::Vec3 _to{1, 1, 1};
        float _duration = 0.3f;
        float _delay = 0;

        void Restart();
        bool IsPlaying() const { return _tween.IsActive(); }

    protected:
        void OnDisable() override;

    private:
        engine::tween::Tween _tween;
    };

    bool Show() override;
    bool HideByBackButton() override;

    void Init(const std::string& strTitle, const std::string& strDesc);
    void AddItem(Table_Enums::EItemType itemType, int64_t count);
    void AddMineKey(int64_t count);
    void AddInfinityKey(int64_t count);
    void AddItem_Ego(const std::shared_ptr<WeaponInfo_Ego>& ego);
    void AddItem_Relic(const std::shared_ptr<RelicInfo>& relic);
    void OnBtnCancel() { OnBtnCancel(true); }
    void OnBtnCancel(bool isSound);

    // A free slot, activated; a new one when every slot is in use. None when no slot can be made.
    UICom_ItemTaken_Slot* ActivateSlot();

    engine::Ref<engine::Text> _textTitle;
    engine::Ref<engine::Text> _textDesc;
    engine::Ref<UICom_ItemTaken_Slot> _slotTemplate;
    engine::Ref<engine::RectTransform> _rtSlots;
    std::vector<engine::Ref<UICom_ItemTaken_Slot>> _slots;

protected:
    void Awake() override;
};
