#pragma once
// The event types of the bus. None marks a free broadcast slot and Max counts the types;
// neither is ever sent.
#include <cstdint>
#include <string>

#include "core/EventList.h"

namespace ObserverSystem {

#define OBSERVER_ETYPE_MEMBER(num, name, ...) name = num,
enum class EType : int32_t {
    None = 0,
    OBSERVER_EVENT_LIST(OBSERVER_ETYPE_MEMBER) Max = 104,
};
#undef OBSERVER_ETYPE_MEMBER

inline constexpr int32_t kETypeCount = 103;

// The member's name ("OnDamage"); "EType(<n>)" for a number that names no member.
std::string ETypeName(EType type);
// Whether the number names a member from None to the last event type (Max excluded).
constexpr bool IsKnownEType(EType type) {
    return static_cast<int32_t>(type) >= 0 && static_cast<int32_t>(type) <= kETypeCount;
}

}  // namespace ObserverSystem
