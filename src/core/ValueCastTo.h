#pragma once
// Checked conversion between value types: numbers that do not fit fail with an
// overflow error, pointers to classes convert as a checked cast.
#include <cmath>
#include <concepts>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Tarnwick {

// ValueCastTo<> is the plain base; ValueCastTo<TTo> converts into TTo.
template <class TTo = void>
class ValueCastTo;

template <>
class ValueCastTo<void> {
public:
    ValueCastTo() = default;
};

namespace detail {

template <class TFrom, class TTo>
TTo CastNumber(TFrom from) {
    if constexpr (std::is_floating_point_v<TFrom> && std::is_integral_v<TTo>) {
        // Truncates toward zero; NaN and values past the range do not fit.
        if (std::isnan(from)) throw std::overflow_error("value does not fit the target type");
        const long double t = std::trunc(static_cast<long double>(from));
        if (t < static_cast<long double>(std::numeric_limits<TTo>::min()) ||
            t > static_cast<long double>(std::numeric_limits<TTo>::max()))
            throw std::overflow_error("value does not fit the target type");
        return static_cast<TTo>(t);
    } else if constexpr (std::is_integral_v<TFrom> && std::is_integral_v<TTo>) {
        if (!std::in_range<TTo>(from)) throw std::overflow_error("value does not fit the target type");
        return static_cast<TTo>(from);
    } else if constexpr (std::is_floating_point_v<TTo>) {
        if constexpr (std::is_floating_point_v<TFrom>) {
            if (std::isfinite(from) && std::fabs(static_cast<long double>(from)) >
                                           static_cast<long double>(std::numeric_limits<TTo>::max()))
                throw std::overflow_error("value does not fit the target type");
        }
        return static_cast<TTo>(from);
    }
}

}  // namespace detail

// ValueCastTo<TTo>::From(from): numbers (bool excluded) with range checks, enumerations through
// their integer, pointers to polymorphic classes through dynamic_cast (std::bad_cast when the
// object is of another kind), anything else only where an implicit conversion exists.
template <class TTo>
class ValueCastTo : public ValueCastTo<void> {
public:
    template <class TFrom>
    static TTo From(TFrom from) {
        using F = std::remove_cvref_t<TFrom>;
        if constexpr (std::is_same_v<F, TTo>) {
            return from;
        } else if constexpr (std::is_enum_v<F> && (std::is_arithmetic_v<TTo> || std::is_enum_v<TTo>)) {
            return From(static_cast<std::underlying_type_t<F>>(from));
        } else if constexpr (std::is_enum_v<TTo> && std::is_arithmetic_v<F>) {
            return static_cast<TTo>(ValueCastTo<std::underlying_type_t<TTo>>::From(from));
        } else if constexpr (std::is_arithmetic_v<F> && std::is_arithmetic_v<TTo> &&
                             !std::is_same_v<F, bool> && !std::is_same_v<TTo, bool>) {
            return detail::CastNumber<F, TTo>(from);
        } else if constexpr (std::is_pointer_v<F> && std::is_pointer_v<TTo> &&
                             std::is_polymorphic_v<std::remove_pointer_t<F>>) {
            if (from == nullptr) return nullptr;
            auto* to = dynamic_cast<TTo>(from);
            if (to == nullptr) throw std::bad_cast();
            return to;
        } else {
            static_assert(std::is_convertible_v<F, TTo>, "no conversion between these types");
            return static_cast<TTo>(from);
        }
    }
};

}  // namespace Tarnwick
