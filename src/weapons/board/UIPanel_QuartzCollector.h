#pragma once
// The quartz a merge yields, shown where it was merged: a pool of floating labels over
// the merge board, in the board's own coordinates. Shown and hidden with the board.
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Ref.h"
#include "ui/UIPanel_Base.h"

class UICom_QuartzCollector_Item;

class UIPanel_QuartzCollector : public UIPanel_Base {
public:
    static constexpr const char* kItemTemplate = "UIs/Game/QuartzCollector/Item_QuartzCollector";
    static constexpr int32_t kPreloadCount = 10;

    // Hides every label.
    bool Show() override;
    // A free label shows the gain; nothing while the panel is hidden.
    void AddItem(int32_t type, int64_t count, engine::Vec2 startPos);
    void PreloadItems();
    UICom_QuartzCollector_Item* CreateItem();
    UICom_QuartzCollector_Item* GetDeactiveItem();
    void ClearItems();

    engine::Ref<engine::SceneObject> _itemContainer;
    std::vector<engine::Ref<UICom_QuartzCollector_Item>> _items;

protected:
    void Awake() override;
};
