#pragma once
// Where dropped currencies reach the account: each landed drop becomes an icon on screen
// over it that flies to the counter of its currency and credits the amount there. One
// pool of icons per kind; shown with the main screen and kept up for the run.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Ref.h"
#include "tables/Table_Enums.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class RectTransform;
}
class UICom_DropItemCollector_Item;

class UIPanel_DropItemCollector : public UIPanel_Base {
public:
    using EItemType = Table_Enums::EItemType;

    static constexpr const char* kItemTemplate = "UIs/Game/DropItemCollector/Item_DropItemCollector";
    static constexpr int32_t kPoolCount = 5;
    static constexpr int32_t kPreloadCount = 20;

    // The pool of a kind (gold 0, gem 1, obsidian 2, soul 3, quartz 4); -1 for others.
    static int32_t PoolIndex(EItemType itemType);

    // Icons left standing when the panel went away mid-flight (they were credited then)
    // are freed.
    bool Show() override;
    void AddDropItem(EItemType itemType, int64_t count, engine::Vec3 startPos);
    // Hides every flying icon at once; what they carried is credited, not lost.
    void ClearDropItems();
    UICom_DropItemCollector_Item* CreateItem(int32_t index);
    // The free icon of the pool that comes first in it, a new one when none is free.
    UICom_DropItemCollector_Item* GetDeactiveItem(int32_t index);
    // An icon of the pool was put away.
    void Freed(int32_t index, int32_t place);
    void PreloadItems();

    // The counter an icon of the kind flies to; none for other kinds.
    engine::RectTransform* TargetOf(EItemType itemType) const;
    const std::vector<engine::Ref<UICom_DropItemCollector_Item>>& Pool(int32_t index) const {
        return _items[static_cast<size_t>(index)];
    }

    engine::Ref<engine::RectTransform> _rtGold;
    engine::Ref<engine::RectTransform> _rtGem;
    engine::Ref<engine::RectTransform> _rtObsidian;
    engine::Ref<engine::RectTransform> _rtSoul;
    engine::Ref<engine::RectTransform> _rtQuartz;
    engine::Ref<engine::RectTransform> _itemContainer;

protected:
    void Awake() override;

private:
    std::array<std::vector<engine::Ref<UICom_DropItemCollector_Item>>, kPoolCount> _items;
    // Per pool, a min-heap of the places of icons put away since (some taken again since:
    // checked when drawn), so the first free icon is found without a walk of the pool.
    std::array<std::vector<int32_t>, kPoolCount> _free;
};
