/*
 * Expands the event list into a name lookup and a compile-time numbering check, and fills the
 * table behind ETypeManager::AsInt.
 */
#include "core/EType.h"

#include "core/ETypeManager.h"

namespace ObserverSystem {

std::string ETypeName(EType type) {
    switch (type) {
        case EType::None:
            return "None";
        case EType::Max:
            return "Max";
#define OBSERVER_ETYPE_NAME(num, name, ...) \
    case EType::name:                       \
        return #name;
            OBSERVER_EVENT_LIST(OBSERVER_ETYPE_NAME)
#undef OBSERVER_ETYPE_NAME
    }
    // Reached by numbers that name no member: 200 gives "EType(200)".
    return "EType(" + std::to_string(static_cast<int32_t>(type)) + ")";
}

namespace {
// The list must number its members 1, 2, 3, ... with no gap.
constexpr bool NumberedInOrder() {
    int32_t expected = 1;
#define OBSERVER_ETYPE_CHECK(num, name, ...) \
    if (num != expected++ || static_cast<int32_t>(EType::name) != num) return false;
    OBSERVER_EVENT_LIST(OBSERVER_ETYPE_CHECK)
#undef OBSERVER_ETYPE_CHECK
    return expected == kETypeCount + 1 && static_cast<int32_t>(EType::Max) == kETypeCount + 1;
}
// kETypeCount and Max are written by hand: a 104th event needs them raised to 104 and 105, or the
// build stops here.
static_assert(NumberedInOrder(), "event list is out of order");
}  // namespace

ETypeManager::ETypeManager() {
    // Keys 0 to 103 map to themselves.
    for (int32_t v = static_cast<int32_t>(EType::None); v < static_cast<int32_t>(EType::Max); ++v)
        _dic.Add(static_cast<EType>(v), v);
}

}  // namespace ObserverSystem
