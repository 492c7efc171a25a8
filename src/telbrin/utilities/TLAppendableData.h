#pragma once

#include "platform/runtime/PNObject.h"
#include "platform/runtime/PNRange.h"

#include <span>

class TLReadOnlyRangeOfAppendableData;

/// A buffer of fixed capacity to which one thread appends while others read, without locks. Bytes below `length()`
/// are complete, and never change or move.
class TLAppendableData : public PNObject {
    PN_OBJECT(TLAppendableData, PNObject);

public:
    explicit TLAppendableData(std::size_t maximumCapacity = 0) : _backing(maximumCapacity) {}

    std::size_t maximumCapacity() const { return _backing.size(); }
    std::size_t length() const { return _committedLength.load(std::memory_order_acquire); }
    /// What is committed now. Aligned for any scalar type.
    std::span<const std::uint8_t> bytes() const { return {_backing.data(), length()}; }

    /// Past the capacity these raise `PNRangeException` and append nothing.
    void appendBytes(const void* bytes, std::size_t length);
    void appendData(std::span<const std::uint8_t> data) { appendBytes(data.data(), data.size()); }

    /// Copies nothing. A range that is not empty and not committed raises `PNRangeException`.
    TLReadOnlyRangeOfAppendableData subdataWithRange(PNRange range) const;

private:
    PNData _backing;
    std::atomic<std::size_t> _committedLength = 0;
};

/// Committed bytes of a `TLAppendableData`, which it keeps alive. The default one is empty.
class TLReadOnlyRangeOfAppendableData {
public:
    TLReadOnlyRangeOfAppendableData() = default;

    std::size_t length() const { return _bytes.size(); }
    std::span<const std::uint8_t> bytes() const { return _bytes; }

private:
    friend class TLAppendableData;

    TLReadOnlyRangeOfAppendableData(std::shared_ptr<const TLAppendableData> source, std::span<const std::uint8_t> bytes)
        : _source(std::move(source)), _bytes(bytes) {}

    std::shared_ptr<const TLAppendableData> _source;
    std::span<const std::uint8_t> _bytes;
};
