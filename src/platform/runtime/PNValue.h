#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

class PNObject;
class PNValue;

using PNData = std::vector<std::uint8_t>;
using PNArray = std::vector<PNValue>;
using PNDictionary = std::map<std::string, PNValue, std::less<>>;

namespace pn_detail {

template <class T, template <class...> class Template>
inline constexpr bool isA = false;
template <template <class...> class Template, class... Arguments>
inline constexpr bool isA<Template<Arguments...>, Template> = true;

/// Whether T has a usable ==. The containers declare one whatever their elements are.
template <class T>
constexpr bool isComparable() {
    if constexpr (isA<T, std::vector> || isA<T, std::optional>)
        return isComparable<typename T::value_type>();
    else if constexpr (isA<T, std::map>)
        return isComparable<typename T::mapped_type>();
    else
        return requires(const T& value) { value == value; };
}

struct Box {
    virtual ~Box() = default;
    virtual bool equals(const Box& other) const = 0;
    virtual std::string description() const = 0;
};

template <class T>
struct BoxOf final : Box {
    explicit BoxOf(T contents) : value(std::move(contents)) {}

    bool equals(const Box& other) const override {
        if constexpr (isComparable<T>())
            return typeid(other) == typeid(*this) && static_cast<const BoxOf&>(other).value == value;
        else
            return &other == this;
    }

    std::string description() const override {
        if constexpr (requires { value.description(); })
            return value.description();
        else
            return "<value>";
    }

    T value;
};

} // namespace pn_detail

/// A value of any type, for the places where things are reached by name: keys, bindings, user info, archives.
///
/// It is null, a number, a string, an object (held strongly) or an immutable copy of any other C++ value. An empty
/// pointer or optional makes null; NaN is a number. Enumerations travel as their integers.
class PNValue {
public:
    PNValue() = default;

    template <class T>
        requires(!std::is_same_v<T, PNValue>)
    PNValue(T value) { // NOLINT(google-explicit-constructor): anything converts, that is the point
        if constexpr (std::is_null_pointer_v<T> || std::is_same_v<T, std::nullopt_t>)
            return;
        else if constexpr (std::is_same_v<T, bool>)
            _storage = value;
        else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
            _storage = static_cast<std::int64_t>(value);
        else if constexpr (std::is_floating_point_v<T>)
            _storage = static_cast<double>(value);
        else if constexpr (std::is_convertible_v<T, std::string_view>)
            setString(value);
        else if constexpr (std::is_pointer_v<T>)
            setObject(dynamic_cast<const PNObject*>(value));
        else if constexpr (pn_detail::isA<T, std::shared_ptr>)
            setObject(dynamic_cast<const PNObject*>(value.get()));
        else if constexpr (pn_detail::isA<T, std::weak_ptr>)
            *this = PNValue(value.lock());
        else if constexpr (pn_detail::isA<T, std::optional>)
            *this = value ? PNValue(std::move(*value)) : PNValue();
        else
            setBox(new pn_detail::BoxOf<T>(std::move(value)));
    }

    PNValue(const PNValue&);
    PNValue(PNValue&&) noexcept;
    PNValue& operator=(const PNValue&);
    PNValue& operator=(PNValue&&) noexcept;
    ~PNValue();

    bool isNull() const { return _storage.index() == 0; }
    bool isBool() const { return std::holds_alternative<bool>(_storage); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(_storage); }
    /// A Boolean, an integer or a floating-point number.
    bool isNumber() const { return isBool() || isInteger() || std::holds_alternative<double>(_storage); }
    bool isString() const { return std::holds_alternative<std::string>(_storage); }
    bool isObject() const { return std::holds_alternative<std::shared_ptr<PNObject>>(_storage); }

    /// The value as a T. Null gives `T{}`, and numbers convert among themselves (NaN to the integer 0). An object of
    /// another class gives a null pointer; any other mismatch raises `PNInvalidArgumentException`.
    template <class T>
    T as() const {
        if constexpr (std::is_same_v<T, PNValue>)
            return *this;
        else if constexpr (std::is_same_v<T, bool>)
            return number() != 0;
        else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
            return static_cast<T>(integer());
        else if constexpr (std::is_floating_point_v<T>)
            return static_cast<T>(number());
        else if constexpr (std::is_same_v<T, std::string>)
            return string();
        else if constexpr (std::is_pointer_v<T>)
            return dynamic_cast<T>(object().get());
        else if constexpr (pn_detail::isA<T, std::shared_ptr> || pn_detail::isA<T, std::weak_ptr>)
            return std::dynamic_pointer_cast<typename T::element_type>(object());
        else if constexpr (pn_detail::isA<T, std::optional>)
            return isNull() ? T() : T(as<typename T::value_type>());
        else {
            if (const T* value = boxed<T>())
                return *value;
            if constexpr (std::is_default_constructible_v<T>)
                if (isNull())
                    return T{};
            raiseMismatch(typeid(T));
        }
    }

    /// The contents when they are exactly a T (a struct, `PNArray`, `PNDictionary`, `PNData`...), else null.
    template <class T>
    const T* boxed() const {
        const auto* box = dynamic_cast<const pn_detail::BoxOf<T>*>(this->box());
        return box ? &box->value : nullptr;
    }

    std::string description() const;

    /// Numbers compare by value whatever their types, objects through `PNObject::isEqual`.
    bool operator==(const PNValue& other) const;
    /// Stricter than ==: objects and boxed values must be the very same one.
    bool isIdenticalTo(const PNValue& other) const;

private:
    void setString(std::string_view string);
    void setObject(const PNObject* object);
    void setBox(const pn_detail::Box* adoptedBox);
    double number() const;
    std::int64_t integer() const;
    std::string string() const;
    std::shared_ptr<PNObject> object() const;
    const pn_detail::Box* box() const;
    [[noreturn]] void raiseMismatch(const std::type_info& wanted) const;

    std::variant<std::monostate, bool, std::int64_t, double, std::string, std::shared_ptr<PNObject>,
                 std::shared_ptr<const pn_detail::Box>>
        _storage;
};

/// The entry of a dictionary, or null when there is none.
PNValue PNValueForKey(const PNDictionary& dictionary, std::string_view key);
