#include "battle/DropItemManager.h"

#include <algorithm>

#include "engine/base/Num.h"
#include "progression/AbilityData.h"
#include "state/GameData.h"
#include "weapons/model/WeaponManager.h"

void DropItemManager::Awake() {
    pEntityType(EEntityType::DropItem);
    EntityManager::Awake();
    DropItem::RegisterTemplates();
    InitPool<DropItem>(kPoolSize);
    _dropItems.reserve(kPoolSize);
}

int64_t DropItemManager::ApplyGainRate(int64_t count, float equipRate, float boostRate) {
    const float rate = 1.0f + equipRate + boostRate;
    return engine::num::TruncToInt64(static_cast<double>(count) * static_cast<double>(rate));
}

namespace {
// How many pieces a count makes, and the amount of piece i (1-based) given what is not yet
// given: every piece divides by the same count, the last takes the rest.
int64_t PieceCount(int64_t count, int32_t maxCount) {
    if (count <= 0 || maxCount <= 0) return 0;
    return count < 5 ? count : std::min<int64_t>(maxCount, 4 + (count - 4) / 10);
}
int64_t PieceAmount(int64_t i, int64_t n, int64_t remain) {
    return i < n ? remain / n : remain;
}
}  // namespace

std::vector<int64_t> DropItemManager::SplitPieces(int64_t count, int32_t maxCount) {
    std::vector<int64_t> pieces;
    const int64_t n = PieceCount(count, maxCount);
    pieces.reserve(static_cast<size_t>(n));
    int64_t remain = count;
    for (int64_t i = 1; i <= n; ++i) {
        const int64_t amount = PieceAmount(i, n, remain);
        remain -= amount;
        pieces.push_back(amount);
    }
    return pieces;
}

void DropItemManager::SpawnItem(EItemType itemType, engine::Vec3 pos, int64_t count, bool isAddAsset) {
    // The boosts are read at each drop: the account data may be replaced by a reload.
    const AbilityData& ability = GameData::Instance().pAbilityData();
    int32_t maxCount = kMaxPieces;
    switch (itemType) {
        case EItemType::Soul:
            count = ApplyGainRate(count, WeaponManager::GetEquipSoulGetRate(), ability.GetSoulGetRate());
            maxCount = kMaxSoulPieces;
            break;
        case EItemType::Gold:
            count = ApplyGainRate(count, WeaponManager::GetEquipGoldGetRate(), ability.GetGoldGetRate());
            break;
        default:
            break;
    }
    Spawn_LargeAsset(itemType, pos, count, isAddAsset, maxCount);
}

void DropItemManager::Spawn_LargeAsset(EItemType itemType, engine::Vec3 pos, int64_t count, bool isAddAsset,
                                       int32_t maxCount) {
    // The pieces are worked out as they are made (as SplitPieces lists them): a shower of
    // drops builds no list per reward.
    const int64_t n = PieceCount(count, maxCount);
    int64_t remain = count;
    for (int64_t i = 1; i <= n; ++i) {
        const int64_t amount = PieceAmount(i, n, remain);
        remain -= amount;
        DropItem* item = Spawn<DropItem>("");
        _dropItems.PushBack(item);
        item->Init(itemType, pos, amount, isAddAsset);
    }
}

void DropItemManager::Despawn(Entity* entity) {
    EntityManager::Despawn(entity);
    if (!entity || entity->pEntityType() != _entityType) return;
    if (entity->pEntityType() == EEntityType::DropItem) _dropItems.Remove(static_cast<DropItem*>(entity));
}
