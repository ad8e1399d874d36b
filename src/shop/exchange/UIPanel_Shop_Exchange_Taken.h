#pragma once
// The random box result panel: a title, a line of text and one slot per item, ego weapon
// or relic a box gave. Shown from hidden it starts empty; results added while it is open
// are appended. Its slot also serves the relic-disassemble result.
#include <memory>
#include <string>
#include <vector>

#include "core/ResourceManageHelper.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "tables/Table_Enums.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine
class RelicInfo;
class WeaponInfo_Ego;

class UICom_Shop_Exchange_Taken_Slot : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Shop/Slot_Shop_Exchange_Taken";

    void Init(Table_Enums::EItemType itemType, int64_t count);
    // None is ignored.
    void Init_Ego(const std::shared_ptr<WeaponInfo_Ego>& ego);
    void Init_Relic(const std::shared_ptr<RelicInfo>& relic);
    void OnBtnShowTip();
    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }

    std::shared_ptr<const engine::Sprite> _sprBackDefault;
    engine::Ref<engine::Image> _imgBack, _imgIcon;
    engine::Ref<engine::Text> _textCount;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    InGameUtil::ItemInformStr _iteminformstr;

protected:
    void Awake() override;
};

class UIPanel_Shop_Exchange_Taken : public UIPanel_Base {
public:
    bool Show() override;
    bool HideByBackButton() override;
    void Init(const std::string& strTitle, const std::string& strDesc);
    void AddItem(Table_Enums::EItemType itemType, int64_t count);
    void AddItem_Ego(const std::shared_ptr<WeaponInfo_Ego>& ego);
    void AddItem_Relic(const std::shared_ptr<RelicInfo>& relic);
    void OnBtnCancel() { OnBtnCancel(true); }
    void OnBtnCancel(bool isSound);
    // The slots in use, in the order they were filled.
    std::vector<UICom_Shop_Exchange_Taken_Slot*> ShownSlots() const;

    engine::Ref<engine::Text> _textTitle, _textDesc;
    engine::Ref<engine::RectTransform> _rtSlots;
    std::vector<engine::Ref<UICom_Shop_Exchange_Taken_Slot>> _slots;

protected:
    void Awake() override;

private:
    UICom_Shop_Exchange_Taken_Slot* ActivateSlot();
};
