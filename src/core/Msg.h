#pragma once
// The message classes of the bus, one per event type, expanded from OBSERVER_EVENT_LIST.
// A message refers to the objects it names and owns none of them: scene components by
// pointer (valid for the broadcast), shared plain objects by shared_ptr, table rows by pointer.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ELockType.h"
#include "core/EType.h"
#include "tables/Table_Enums.h"
#include "tables/_106_skill.h"
#include "tables/_107_skill_level.h"
#include "tables/_137_Skins.h"

class Entity;
class Character;
class Hero;
class WeaponInfo;
class WeaponInfo_Ego;
class UICom_Weapon_Item;
class RelicInfo;
class ChatLog;
class ScrollMsgLog;
class MazeItemInfo;

namespace ObserverSystem::Msg {

class Base {
public:
    explicit Base(EType type) : _type(type) {}
    virtual ~Base() = default;

    // The message as class M, or null when it is of another class.
    template <class M>
    const M* As() const {
        return dynamic_cast<const M*>(this);
    }

    const EType _type;
};

// Enumerations that belong to one message class are declared here and inherited, so they read
// as OnBottomMenuTrigger::BottomMenuType.
template <EType>
struct Nested {};

template <>
struct Nested<EType::OnBottomMenuTrigger> {
    enum class BottomMenuType : int32_t {
        Store_1 = 0,
        Store_2 = 1,
        Store_3 = 2,
        Store_4_1 = 3,
        Store_4_2 = 4,
        Store_4_3 = 5,
        Store_5 = 6,
    };
};

template <>
struct Nested<EType::OnSelectInfinityBonus> {
    enum class ESelectType : int32_t {
        None = 0,
        HP = 1,
        MP = 2,
        InfinityStone = 3,
    };
};

#define OBSERVER_MSG_APPLY(F, ...) __VA_OPT__(OBSERVER_MSG_APPLY1(F, __VA_ARGS__))
#define OBSERVER_MSG_APPLY1(F, a, ...) F a __VA_OPT__(OBSERVER_MSG_APPLY2(F, __VA_ARGS__))
#define OBSERVER_MSG_APPLY2(F, a, ...) F a __VA_OPT__(OBSERVER_MSG_APPLY3(F, __VA_ARGS__))
#define OBSERVER_MSG_APPLY3(F, a, ...) F a __VA_OPT__(OBSERVER_MSG_APPLY4(F, __VA_ARGS__))
#define OBSERVER_MSG_APPLY4(F, a) F a
#define OBSERVER_MSG_LIST(F, ...) __VA_OPT__(OBSERVER_MSG_LIST1(F, __VA_ARGS__))
#define OBSERVER_MSG_LIST1(F, a, ...) F a __VA_OPT__(, OBSERVER_MSG_LIST2(F, __VA_ARGS__))
#define OBSERVER_MSG_LIST2(F, a, ...) F a __VA_OPT__(, OBSERVER_MSG_LIST3(F, __VA_ARGS__))
#define OBSERVER_MSG_LIST3(F, a, ...) F a __VA_OPT__(, OBSERVER_MSG_LIST4(F, __VA_ARGS__))
#define OBSERVER_MSG_LIST4(F, a) F a

#define OBSERVER_MSG_FIELD(T, n) const T n;
#define OBSERVER_MSG_PARAM(T, n) T n##_
#define OBSERVER_MSG_INIT(T, n) n(std::move(n##_))

#define OBSERVER_MSG_CLASS(num, name, ...)                                                         \
    class name : public Base, public Nested<EType::name> {                                         \
    public:                                                                                        \
        static constexpr EType kType = EType::name;                                                \
        explicit name(OBSERVER_MSG_LIST(OBSERVER_MSG_PARAM, __VA_ARGS__))                          \
            : Base(EType::name) __VA_OPT__(, OBSERVER_MSG_LIST(OBSERVER_MSG_INIT, __VA_ARGS__)) {} \
        OBSERVER_MSG_APPLY(OBSERVER_MSG_FIELD, __VA_ARGS__)                                        \
    };

OBSERVER_EVENT_LIST(OBSERVER_MSG_CLASS)

#undef OBSERVER_MSG_CLASS
#undef OBSERVER_MSG_INIT
#undef OBSERVER_MSG_PARAM
#undef OBSERVER_MSG_FIELD
#undef OBSERVER_MSG_LIST4
#undef OBSERVER_MSG_LIST3
#undef OBSERVER_MSG_LIST2
#undef OBSERVER_MSG_LIST1
#undef OBSERVER_MSG_LIST
#undef OBSERVER_MSG_APPLY4
#undef OBSERVER_MSG_APPLY3
#undef OBSERVER_MSG_APPLY2
#undef OBSERVER_MSG_APPLY1
#undef OBSERVER_MSG_APPLY

}  // namespace ObserverSystem::Msg
