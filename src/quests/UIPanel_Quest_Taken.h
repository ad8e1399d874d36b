#pragma once
// The reward popup of the quest window: one line per reward taken since it was shown.
#include <vector>

#include "core/ResourceManageHelper.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UICom_Quest_Taken_Slot : public engine::Component {
public:
    void Set(Table_Enums::EItemType itemType, int64_t count);
    void OnBtnShowTip();

    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _textCount;
    InGameUtil::ItemInformStr _itemInformStr;
};

class UIPanel_Quest_Taken : public UIPanel_Base {
public:
    bool Show() override;
    bool HideByBackButton() override;
    void OnBtnCancel();
    void AddItem(Table_Enums::EItemType itemType, int64_t count);
    // The lines shown now, in order.
    std::vector<UICom_Quest_Taken_Slot*> ShownLines() const;

    engine::Ref<engine::SceneObject> _rtSlots, _gbjBtnCancel;
    std::vector<engine::Ref<UICom_Quest_Taken_Slot>> _slots;

protected:
    void Awake() override;
};
