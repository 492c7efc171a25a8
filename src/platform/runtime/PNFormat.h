#pragma once

#include "platform/runtime/PNObject.h"

#include <span>

/// One argument of `PNFormat`. Pointers are kept as they are, so that an object can describe itself while it is
/// being constructed or destroyed.
struct PNFormatArgument {
    template <class T>
    PNFormatArgument(const T& argument) { // NOLINT(google-explicit-constructor)
        if constexpr (pn_detail::isA<T, std::shared_ptr>)
            *this = PNFormatArgument(argument.get());
        else if constexpr (std::is_pointer_v<T> && !std::is_convertible_v<T, std::string_view>) {
            address = argument;
            if constexpr (std::is_polymorphic_v<std::remove_pointer_t<T>>)
                object = dynamic_cast<const PNObject*>(argument);
        } else
            value = PNValue(argument);
    }

    PNValue value;
    const void* address = nullptr;
    const PNObject* object = nullptr;
};

std::string PNFormatArguments(std::string_view format, std::span<const PNFormatArgument> arguments);

/// Fills in a format text, whatever the C locale is.
///
/// `%@` and `%s` take anything and write its description ("(null)" for null). `%d %i %u %x %X %c` and `%f %g %e`
/// take numbers, `%p` a pointer. Flags, width, precision (also `*`) and positions (`%2$@`) work as in printf; length
/// modifiers and privacy marks (`%{public}@`) are skipped. A missing argument or one of the wrong kind raises
/// `PNInvalidArgumentException`. Text from outside is only ever an argument, never the format.
template <class... Arguments>
std::string PNFormat(std::string_view format, const Arguments&... arguments) {
    const std::initializer_list<PNFormatArgument> list{PNFormatArgument(arguments)...};
    return PNFormatArguments(format, list);
}

/// The number that is the whole of `text`, whatever the C locale is.
std::optional<double> PNParseDouble(std::string_view text);
