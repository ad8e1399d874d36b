/*
 * Builds the monster table's loader and works out a monster's stats at a level. Hp grows in whole
 * numbers alone, while attack and ac share Grown, which cuts the growth before adding the base.
 */
#include "tables/_104_enemy.h"

#include "engine/base/Num.h"
#include "tables/TableCodec.h"

TABLE_DEFINE(_104_enemy, 3, _104_enemy_COLUMNS)

namespace tables {
namespace {
// The base plus level × ratio worked in double and cut toward zero.
int64_t Grown(int32_t base, float ratio, int32_t level) {
    // Float arithmetic here would change results: ratio 0.7f is slightly below 0.7, so level 10
    // gives 6.9999999 in double and is cut to 6, while a float product rounds to 7.
    const int64_t growth = engine::num::TruncToInt64(static_cast<double>(level) * static_cast<double>(ratio));
    return engine::num::WrapAdd<int64_t>(base, growth);
}
}  // namespace

int64_t EnemyHpAt(const _104_enemy::Values& row, int32_t level) {
    // Hp 100 with ratio 30 at level 5 gives 100 + 150 = 250, with no rounding.
    return engine::num::WrapAdd<int64_t>(row._hp, engine::num::WrapMul<int64_t>(level, row._hp_ratio));
}
int64_t EnemyAttackAt(const _104_enemy::Values& row, int32_t level) {
    return Grown(row._attack, row._attack_ratio, level);
}
int64_t EnemyAcAt(const _104_enemy::Values& row, int32_t level) {
    return Grown(row._ac, row._ac_ratio, level);
}
}  // namespace tables
