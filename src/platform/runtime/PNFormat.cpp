/*
 * Fills in printf-like format texts and parses numbers without the C locale. A `Formatter` walks
 * the format once from left to right: plain text is copied, and each conversion is read part by
 * part, given its argument, turned into text and then padded. The unread rest of the format and
 * the index of the next argument are its only changing state, so the order of the reading steps
 * matters. Every complaint about a format ends in an exception that quotes it.
 */
#include "platform/runtime/PNFormat.h"

#include "platform/runtime/PNException.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

/// One "%..." of a format text.
struct Conversion {
    bool has(char flag) const { return flags.find(flag) != std::string_view::npos; }

    std::string_view flags;
    int width = 0;
    std::optional<int> precision;
    char kind = 0;
};

std::string uppercased(std::string text) {
    for (char& character : text)
        if (character >= 'a' && character <= 'z')
            character -= 'a' - 'A';
    return text;
}

// 64 characters hold any 64-bit number even in base 2. Negative integers arrive here as their
// two's complement, so `%x` of -1 gives sixteen f's.
std::string digits(std::uint64_t number, int base) {
    std::string text(64, 0);
    text.resize(std::to_chars(text.data(), text.data() + text.size(), number, base).ptr - text.data());
    return text;
}

std::string floatingText(double number, const Conversion& conversion) {
    const auto style = conversion.kind == 'f'   ? std::chars_format::fixed
                       : conversion.kind == 'e' ? std::chars_format::scientific
                                                : std::chars_format::general;
    const int precision = conversion.precision.value_or(6);
    // The rest of the 320 leaves room for a sign and the point. `readCount` caps the precision at
    // 1000, which bounds this buffer.
    std::string text(320 + precision, 0); // The largest double has 309 digits.
    // Clears the sign of a NaN, so that it reads "nan" and not "-nan".
    number = std::isnan(number) ? std::fabs(number) : number;
    text.resize(std::to_chars(text.data(), text.data() + text.size(), number, style, precision).ptr - text.data());
    return text;
}

std::string padded(std::string text, const Conversion& conversion) {
    // Taking the maximum first keeps the unsigned subtraction from wrapping when the text is
    // already wider than the field. Widths count bytes.
    const std::size_t missing = std::max<std::size_t>(conversion.width, text.size()) - text.size();
    // Tested before the zero flag, because `-` overrides `0` when both are given.
    if (conversion.has('-'))
        return text.append(missing, ' ');
    // Zeros go after the sign: `%06.1f` of -2.5 gives "-002.5".
    if (conversion.has('0'))
        return text.insert(text.starts_with('-') || text.starts_with('+') ? 1 : 0, missing, '0');
    return text.insert(0, missing, ' ');
}

class Formatter {
public:
    Formatter(std::string_view format, std::span<const PNFormatArgument> arguments)
        : _format(format), _rest(format), _arguments(arguments) {}

    std::string run() {
        std::string text;
        while (true) {
            // With no further percent sign, `find` gives `npos` and `take` returns all that is
            // left; the loop then ends because the rest is empty.
            text += take(_rest.find('%'));
            if (!skip('%'))
                return text;
            text += skip('%') ? "%" : convertNext();
        }
    }

private:
    std::string convertNext() {
        if (skip('{')) {
            take(_rest.find('}'));
            skip('}');
        }
        // Must come before the flags and the width, since a position starts with digits just as
        // they can.
        readPosition();

        Conversion conversion;
        conversion.flags = takeAnyOf("-+ #0");
        // Each `*` uses up an argument, so `%*.*f` takes the width, the precision and then the
        // number, in that order.
        conversion.width = readCount();
        // A point without digits means a precision of 0, unlike no point at all, which leaves the
        // default of 6.
        if (skip('.'))
            conversion.precision = readCount();
        takeAnyOf("hlqzjtL");
        // Also reached when a `{` is never closed, as the search for `}` then takes the whole
        // rest.
        if (_rest.empty())
            fail("ends inside a conversion");
        conversion.kind = take(1).front();
        return padded(convert(nextArgument(), conversion), conversion);
    }

    std::string convert(const PNFormatArgument& argument, const Conversion& conversion) const {
        switch (conversion.kind) {
        case '@':
        case 's': return argument.object ? argument.object->description() : argument.value.description();
        case 'd':
        case 'i': return withSign(std::to_string(integer(argument)), conversion);
        case 'u': return digits(integer(argument), 10);
        case 'x': return digits(integer(argument), 16);
        case 'X': return uppercased(digits(integer(argument), 16));
        case 'c': return {static_cast<char>(integer(argument))};
        case 'e':
        case 'f':
        case 'g':
            if (!argument.value.isNumber())
                fail("wants a number");
            return withSign(floatingText(argument.value.as<double>(), conversion), conversion);
        case 'p':
            // A pointer argument leaves `value` null, so a value here means that something else
            // was passed.
            if (!argument.value.isNull())
                fail("wants a pointer");
            return "0x" + digits(reinterpret_cast<std::uintptr_t>(argument.address), 16);
        default: fail("has an unknown conversion");
        }
    }

    static std::string withSign(const std::string& number, const Conversion& conversion) {
        return conversion.has('+') && !number.starts_with('-') ? "+" + number : number;
    }

    std::int64_t integer(const PNFormatArgument& argument) const {
        // Booleans pass too and are written as 1 or 0.
        if (!argument.value.isInteger() && !argument.value.isBool())
            fail("wants an integer");
        return argument.value.as<std::int64_t>();
    }

    const PNFormatArgument& nextArgument() {
        if (_nextIndex >= _arguments.size())
            fail("wants more arguments");
        return _arguments[_nextIndex++];
    }

    // Looks ahead and consumes nothing unless a `$` follows the digits, so the 5 of `%5d` stays
    // for the width. After `%2$@`, a conversion without a position takes the third argument.
    // Position 0 wraps to a huge index, which `nextArgument` refuses.
    void readPosition() {
        const std::size_t end = _rest.find_first_not_of("0123456789");
        if (end != 0 && end != std::string_view::npos && _rest[end] == '$') {
            _nextIndex = readCount() - 1;
            skip('$');
        }
    }

    int readCount() {
        constexpr std::int64_t limit = 1000;
        std::int64_t count = 0;
        if (skip('*')) {
            count = integer(nextArgument());
        } else {
            const std::string_view text = takeAnyOf("0123456789");
            // An empty text, or a number too large for 64 bits, leaves `count` at 0.
            std::from_chars(text.begin(), text.end(), count);
        }
        return static_cast<int>(std::clamp<std::int64_t>(count, 0, limit));
    }

    std::string_view take(std::size_t count) {
        const std::string_view taken = _rest.substr(0, count);
        // Removes what was really taken, since `count` may be `npos` or run past the end.
        _rest.remove_prefix(taken.size());
        return taken;
    }

    std::string_view takeAnyOf(std::string_view characters) { return take(_rest.find_first_not_of(characters)); }
    // The `take` runs only after a match, and is then never empty, so the answer is true exactly
    // when the character was consumed.
    bool skip(char character) { return _rest.starts_with(character) && !take(1).empty(); }

    [[noreturn]] void fail(const std::string& complaint) const {
        throw PNInvalidArgumentException("The format \"" + std::string(_format) + "\" " + complaint + ".");
    }

    const std::string_view _format;
    std::string_view _rest;
    const std::span<const PNFormatArgument> _arguments;
    std::size_t _nextIndex = 0;
};

} // namespace

std::string PNFormatArguments(std::string_view format, std::span<const PNFormatArgument> arguments) {
    return Formatter(format, arguments).run();
}

std::optional<double> PNParseDouble(std::string_view text) {
    // `from_chars` accepts no leading plus, so one is dropped here. "+-5" keeps its plus and is
    // refused, where dropping it would give -5.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    double number = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    // The whole text has to be used up: "12px", " 5" and an empty text give nothing, and neither
    // does a number out of range such as "1e999".
    return error == std::errc() && end == text.end() ? std::optional(number) : std::nullopt;
}
