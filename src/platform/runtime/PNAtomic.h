#pragma once

#include <mutex>
#include <utility>

/// A value of any type that threads read and write whole.
template <class T>
class PNAtomic {
public:
    PNAtomic() = default;
    explicit PNAtomic(T value) : _value(std::move(value)) {}

    T load() const {
        std::lock_guard lock(_mutex);
        return _value;
    }

    /// The former value is destroyed outside the lock.
    T exchange(T value) {
        std::lock_guard lock(_mutex);
        return std::exchange(_value, std::move(value));
    }

    PNAtomic& operator=(T value) {
        exchange(std::move(value));
        return *this;
    }

private:
    mutable std::mutex _mutex;
    T _value{};
};
