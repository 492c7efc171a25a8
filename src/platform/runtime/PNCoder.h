#pragma once

#include "platform/runtime/KNTime.h"
#include "platform/runtime/PNObject.h"

class PNCoder;

/// An object that can be archived. Reading one back takes two steps, so that objects can refer to each other:
/// `PNMake<T>()` with no arguments, then `decodeWithCoder`. Overrides of both methods call their base first.
class PNCoding {
public:
    virtual void encodeWithCoder(PNCoder& coder) = 0;
    /// The archive comes from outside: check the range of what it holds.
    virtual void decodeWithCoder(PNCoder& coder) = 0;

protected:
    ~PNCoding() = default;
};

void PNRegisterArchivedClass(std::string_view name, std::shared_ptr<PNObject> (*make)());

/// Lets archives name these classes from now on. A class that is asked for by its type is registered without this;
/// one that stands in for its base is not, so register those in the `decodeWithCoder` that may meet them.
template <class... Classes>
void PNRegisterArchivedClasses() {
    [[maybe_unused]] const auto add = []<class T>(T*) {
        if constexpr (std::is_base_of_v<PNCoding, T> && std::is_base_of_v<PNObject, T> &&
                      std::is_default_constructible_v<T>)
            PNRegisterArchivedClass(T::staticClass().name(), []() -> std::shared_ptr<PNObject> { return PNMake<T>(); });
    };
    (add(static_cast<Classes*>(nullptr)), ...);
}

/// The keyed fields of the one object that is being archived or read back (see `PNKeyedArchiver`).
///
///     coder.encode("TLControlsStyle", _controlsStyle);
///     setControlsStyle(coder.decode("TLControlsStyle", TLControlsStyle::Inline));
///
/// A missing key gives the fallback. So does a field of the wrong kind, which also fails the whole reading.
class PNCoder {
public:
    /// What the coders of one archive share: its objects by number, and its failure.
    class Archive {
    public:
        virtual std::int64_t numberForObject(const std::shared_ptr<PNObject>& object, bool isConditional) = 0;
        virtual std::shared_ptr<PNObject> objectForNumber(std::int64_t number, bool isConditional) = 0;
        virtual void fail(std::string reason) = 0;

    protected:
        ~Archive() = default;
    };

    PNCoder(Archive& archive, PNDictionary& fields) : _archive(archive), _fields(fields) {}

    bool containsValueForKey(std::string_view key) const { return _fields.contains(key); }
    /// Makes the reading end in an error.
    void fail(std::string reason) { _archive.fail(std::move(reason)); }

    // Booleans, numbers, enumerations, strings, and `PNData`, `PNArray` and `PNDictionary` of those

    void encode(std::string_view key, PNValue value);
    template <class T>
    T decode(std::string_view key, T fallback = {}) {
        const PNValue value = PNValueForKey(_fields, key);
        if constexpr (std::is_same_v<T, PNValue>)
            return value.isNull() ? fallback : value;
        else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
            return accepts(key, value.isNumber()) ? value.as<T>() : fallback;
        else if constexpr (std::is_same_v<T, std::string>)
            return accepts(key, value.isString()) ? value.as<T>() : fallback;
        else
            return accepts(key, value.boxed<T>() != nullptr) ? value.as<T>() : fallback;
    }

    /// A struct that is nothing but doubles: a point, a size, a rectangle, insets.
    template <class Struct>
    void encodeStruct(std::string_view key, const Struct& value) {
        encodeDoubles(key, &value, doublesIn<Struct>());
    }
    template <class Struct>
    Struct decodeStruct(std::string_view key, Struct fallback = {}) {
        decodeDoubles(key, &fallback, doublesIn<Struct>());
        return fallback;
    }

    void encodeKNTimeRange(std::string_view key, const KNTimeRange& range);
    /// The invalid range for a missing key.
    KNTimeRange decodeKNTimeRange(std::string_view key);

    // Objects that adopt `PNCoding`. Each is archived once, however often it is referred to.

    void encodeObject(std::string_view key, const std::shared_ptr<PNObject>& object);
    template <class T>
    std::shared_ptr<T> decodeObject(std::string_view key) {
        return checked<T>(key, PNValueForKey(_fields, key), false);
    }

    template <class T>
    void encodeObjects(std::string_view key, const std::vector<std::shared_ptr<T>>& objects) {
        PNArray numbers;
        for (const auto& object : objects)
            numbers.emplace_back(_archive.numberForObject(object, false));
        encode(key, std::move(numbers));
    }
    /// Holds no nulls.
    template <class T>
    std::vector<std::shared_ptr<T>> decodeObjects(std::string_view key) {
        std::vector<std::shared_ptr<T>> objects;
        for (const PNValue& number : decode<PNArray>(key))
            if (auto object = checked<T>(key, number, false))
                objects.push_back(std::move(object));
        return objects;
    }

    /// A weak reference, such as a delegate: it reads back as null unless something else archives the object. The
    /// object that comes back may not have been through its own `decodeWithCoder` yet. T may be a protocol.
    template <class T>
    void encodeConditionalObject(std::string_view key, const std::shared_ptr<T>& object) {
        if (const auto target = std::dynamic_pointer_cast<PNObject>(object))
            encode(key, _archive.numberForObject(target, true));
    }
    template <class T>
    std::shared_ptr<T> decodeConditionalObject(std::string_view key) {
        return checked<T>(key, PNValueForKey(_fields, key), true);
    }

private:
    template <class Struct>
    static constexpr std::size_t doublesIn() {
        static_assert(std::is_trivially_copyable_v<Struct> && sizeof(Struct) % sizeof(double) == 0);
        return sizeof(Struct) / sizeof(double);
    }

    template <class T>
    std::shared_ptr<T> checked(std::string_view key, const PNValue& number, bool isConditional) {
        PNRegisterArchivedClasses<T>();
        if (!accepts(key, number.isInteger()))
            return nullptr;
        const auto object = _archive.objectForNumber(number.as<std::int64_t>(), isConditional);
        auto typed = std::dynamic_pointer_cast<T>(object);
        return accepts(key, typed || !object) ? typed : nullptr;
    }

    /// Answers `isOfWantedKind`, and fails the reading when the key holds something else.
    bool accepts(std::string_view key, bool isOfWantedKind);
    void encodeDoubles(std::string_view key, const void* doubles, std::size_t count);
    void decodeDoubles(std::string_view key, void* doubles, std::size_t count);

    Archive& _archive;
    PNDictionary& _fields;
};
