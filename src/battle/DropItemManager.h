#pragma once
// The pool of drop items and the one entry that turns a reward into them: the gold and
// soul gain rates are applied once here, the amount is split into a few pieces and each
// piece starts its hop. A dying monster calls SpawnItem for each of its rewards, an
// opened treasure box for its pay-out.
#include <cstdint>
#include <vector>

#include "battle/DropItem.h"
#include "battle/EntityManager.h"
#include "battle/PlacedList.h"
#include "tables/Table_Enums.h"

class DropItemManager : public EntityManager<DropItemManager> {
public:
    using EItemType = Table_Enums::EItemType;

    static constexpr int32_t kPoolSize = 200;
    static constexpr int32_t kMaxPieces = 2;
    static constexpr int32_t kMaxSoulPieces = 3;

    const std::vector<DropItem*>& pDropItems() const { return _dropItems.Items(); }
    // How many lie on the lane, without closing the list's holes (which writes to each drop).
    size_t pDropItemCount() const { return _dropItems.size(); }

    // The drops of one reward at a lane position (its z is not used: each piece lies at
    // a depth of its own). A count of 0 or less, after the rates, makes nothing.
    void SpawnItem(EItemType itemType, engine::Vec3 pos, int64_t count, bool isAddAsset);
    void Spawn_LargeAsset(EItemType itemType, engine::Vec3 pos, int64_t count, bool isAddAsset,
                          int32_t maxCount);
    void Despawn(Entity* entity) override;

    // The amounts of the pieces of a count: as many pieces as the count below 5, else
    // the smaller of `maxCount` and 4 + (count - 4) / 10; every piece but the last takes
    // the rest so far over the piece count, the last the remainder. They add up to the count.
    static std::vector<int64_t> SplitPieces(int64_t count, int32_t maxCount);
    // count x (1 + equipped rate + boost rate), the rates summed in single precision and
    // the product cut toward zero.
    static int64_t ApplyGainRate(int64_t count, float equipRate, float boostRate);

protected:
    void Awake() override;

private:
    PlacedList<DropItem, Entity> _dropItems{&Entity::_dropPlace};
};
