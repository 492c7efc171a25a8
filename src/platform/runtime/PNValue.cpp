/*
 * Stores, converts, compares and prints the contents of a `PNValue`. The templates in the header
 * sort a C++ type into one of the variant's kinds and call the private setters and getters here,
 * which raise on a mismatch. Null passes through the getters as zero, an empty string or a null
 * pointer.
 */
#include "platform/runtime/PNValue.h"

#include "platform/runtime/PNException.h"
#include "platform/runtime/PNFormat.h"
#include "platform/runtime/PNNumbers.h"

#include <array>
#include <charconv>

namespace {

std::string shortestText(double number) {
    // The shortest text that reads back as the same double has at most 24 characters, so the
    // buffer cannot overflow. 0.1 gives "0.1" and 2.0 gives "2".
    std::array<char, 32> text{};
    return {text.data(), std::to_chars(text.begin(), text.end(), number).ptr};
}

template <class Collection, class Describe>
std::string joined(const Collection& collection, Describe describe) {
    std::string text;
    for (const auto& element : collection)
        text += (text.empty() ? "" : ", ") + describe(element);
    return text;
}

} // namespace

PNValue::PNValue(const PNValue&) = default;
// A value that was moved from keeps its kind: an object still answers `isObject` but holds an
// empty pointer. Assign to it before reading it again.
PNValue::PNValue(PNValue&&) noexcept = default;
PNValue& PNValue::operator=(const PNValue&) = default;
PNValue& PNValue::operator=(PNValue&&) noexcept = default;
PNValue::~PNValue() = default;

void PNValue::setString(std::string_view string) {
    _storage = std::string(string);
}

void PNValue::setObject(const PNObject* object) {
    // A null pointer, also one from a failed cast in the constructor, leaves the value null.
    // `description` and == rely on this when they dereference an object unchecked.
    if (auto owned = PNRetain(const_cast<PNObject*>(object)))
        _storage = std::move(owned);
}

void PNValue::setBox(const pn_detail::Box* adoptedBox) {
    // Takes ownership. Copies of the value share this one box, which is why its contents are
    // const.
    _storage = std::shared_ptr<const pn_detail::Box>(adoptedBox);
}

double PNValue::number() const {
    const auto* number = std::get_if<double>(&_storage);
    // Booleans, null and mismatches are left to `integer`. Integers beyond 2^53 may be rounded
    // here.
    return number ? *number : static_cast<double>(integer());
}

std::int64_t PNValue::integer() const {
    if (const auto* integer = std::get_if<std::int64_t>(&_storage))
        return *integer;
    if (const auto* flag = std::get_if<bool>(&_storage))
        return *flag ? 1 : 0;
    if (const auto* number = std::get_if<double>(&_storage))
        return PNSaturate<std::int64_t>(*number);
    // Only null, strings, objects and boxes get this far.
    if (!isNull())
        raiseMismatch(typeid(double));
    return 0;
}

std::string PNValue::string() const {
    if (!isString() && !isNull())
        raiseMismatch(typeid(std::string));
    return isString() ? std::get<std::string>(_storage) : std::string();
}

std::shared_ptr<PNObject> PNValue::object() const {
    if (!isObject() && !isNull())
        raiseMismatch(typeid(PNObject));
    return isObject() ? std::get<std::shared_ptr<PNObject>>(_storage) : nullptr;
}

const pn_detail::Box* PNValue::box() const {
    const auto* box = std::get_if<std::shared_ptr<const pn_detail::Box>>(&_storage);
    return box ? box->get() : nullptr;
}

void PNValue::raiseMismatch(const std::type_info& wanted) const {
    throw PNInvalidArgumentException(PNFormat("The value %@ is not of the type %s.", description(), wanted.name()));
}

std::string PNValue::description() const {
    if (isNull())
        return "(null)";
    // Must precede the `isNumber` test, which also holds for these two kinds. A Boolean prints as
    // 1 or 0.
    if (isBool() || isInteger())
        return std::to_string(integer());
    if (isNumber())
        return shortestText(number());
    if (isString())
        return string();
    if (isObject())
        return object()->description();
    // Arrays and dictionaries are boxes as well, but their box would only print "<value>", so they
    // are handled before it.
    if (const auto* array = boxed<PNArray>())
        return "(" + joined(*array, [](const PNValue& item) { return item.description(); }) + ")";
    if (const auto* dictionary = boxed<PNDictionary>()) {
        const auto describe = [](const auto& entry) { return entry.first + " = " + entry.second.description(); };
        return "{" + joined(*dictionary, describe) + "}";
    }
    return box()->description();
}

bool PNValue::operator==(const PNValue& other) const {
    if (isObject() && other.isObject())
        return object()->isEqual(*other.object());
    if (box() && other.box())
        return box()->equals(*other.box());
    // Also reached by values of different kinds, such as the string "1" and the number 1, which
    // are unequal.
    return isIdenticalTo(other);
}

bool PNValue::isIdenticalTo(const PNValue& other) const {
    // Two integers are kept out of this branch because as doubles 9007199254740993 and
    // 9007199254740992 would be equal. Mixed kinds meet here: true, 1 and 1.0 are the same, while
    // NaN differs even from itself.
    if (isNumber() && other.isNumber() && !(isInteger() && other.isInteger()))
        return number() == other.number();
    // Compares the kind first, then the contents; for objects and boxes those are the pointers.
    return _storage == other._storage;
}

PNValue PNValueForKey(const PNDictionary& dictionary, std::string_view key) {
    // The dictionary's `std::less<>` lets `find` take the view without building a string.
    const auto entry = dictionary.find(key);
    return entry == dictionary.end() ? PNValue() : entry->second;
}
