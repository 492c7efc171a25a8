/*
 * Gives scoped enumerations bitwise operators that work on the underlying integer and convert
 * back, and a test for shared bits. The macro defines free functions, so it belongs at namespace
 * scope, in the enumeration's own namespace, where argument-dependent lookup finds them. Its
 * closing assertion takes the semicolon written after the macro.
 */
#pragma once

#include <type_traits>

/// Lets the cases of an `enum class` be combined with |, & and ~. Write it after the enumeration.
#define PN_OPTION_SET(Enum)                                                                                            \
    constexpr Enum operator|(Enum a, Enum b) {                                                                         \
        return Enum(std::underlying_type_t<Enum>(a) | std::underlying_type_t<Enum>(b));                                \
    }                                                                                                                  \
    constexpr Enum operator&(Enum a, Enum b) {                                                                         \
        return Enum(std::underlying_type_t<Enum>(a) & std::underlying_type_t<Enum>(b));                                \
    }                                                                                                                  \
    constexpr Enum operator~(Enum a) {                                                                                 \
        return Enum(~std::underlying_type_t<Enum>(a));                                                                 \
    }                                                                                                                  \
    constexpr Enum& operator|=(Enum& a, Enum b) {                                                                      \
        return a = a | b;                                                                                              \
    }                                                                                                                  \
    static_assert(std::is_enum_v<Enum>)

/// Whether `options` holds at least one of `wanted`.
template <class Enum>
constexpr bool PNHasAny(Enum options, Enum wanted) {
    // For `New | Old` against `Old | Initial`, 3 & 6 is 2, so the answer is true. A `wanted` of
    // zero, such as `PNObserve::Changes`, gives false for any options. To ask for several at once,
    // compare the masked value with `wanted` instead.
    return (options & wanted) != Enum{};
}
