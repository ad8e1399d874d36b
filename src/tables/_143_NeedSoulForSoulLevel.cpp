/*
 * Prices a climb of several soul levels as the difference of two cumulative totals from the table.
 */
#include "tables/_143_NeedSoulForSoulLevel.h"

#include "engine/base/Num.h"
#include "tables/TableCodec.h"

TABLE_DEFINE(_143_NeedSoulForSoulLevel, 11, _143_NeedSoulForSoulLevel_COLUMNS)

namespace tables {
namespace {
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
int64_t TotalAt(int64_t level) {
    if (level == 0) return 0;
    if (level < std::numeric_limits<int32_t>::min() || level > std::numeric_limits<int32_t>::max())
        return kNever;
    const auto* row = _143_NeedSoulForSoulLevel::GetItem(static_cast<int32_t>(level));
    return row ? row->_need_soul : kNever;
}
}  // namespace

int64_t SoulNeed(int32_t from, int32_t levels) {
    const int64_t start = TotalAt(from);
    // Widened to 64 bits before adding, so the sum cannot overflow; TotalAt then refuses levels no
    // int32_t key can hold.
    const int64_t end = TotalAt(int64_t{from} + levels);
    // Tested before subtracting, or a missing end row would yield a huge but ordinary-looking
    // price.
    if (start == kNever || end == kNever) return kNever;
    return engine::num::WrapSub(end, start);
}
}  // namespace tables
