#pragma once

#include "platform/runtime/PNObject.h"

#include <mutex>
#include <set>
#include <span>

class TLPooledData;

/// Hands out byte buffers of one length and takes them back for reuse, lowest index first. It grows when all are
/// taken and never shrinks. Any thread.
class TLDataPool : public PNObject {
    PN_OBJECT(TLDataPool, PNObject);

public:
    /// Null for a length of 0.
    static std::shared_ptr<TLDataPool> make(std::size_t initialCapacity, std::size_t lengthPerDataObject);
    TLDataPool(std::size_t initialCapacity, std::size_t lengthPerDataObject);

    /// A new buffer is filled with zeros; a reused one holds what its last owner left.
    TLPooledData dataFromPool();
    /// How many buffers are free.
    std::size_t currentCapacity() const;
    std::size_t lengthPerDataObject() const { return _lengthPerDataObject; }

private:
    friend class TLPooledData;

    void reclaimIndex(std::size_t index);

    const std::size_t _lengthPerDataObject;
    /// Guards the two containers, not the bytes. The bytes of a block never move.
    mutable std::mutex _mutex;
    std::vector<PNData> _blocks;
    std::set<std::size_t> _unusedIndexes;
};

/// One buffer of a pool, with one owner. It keeps the pool alive and goes back to it when destroyed.
class TLPooledData {
public:
    TLPooledData() = default;
    TLPooledData(TLPooledData&& other) noexcept = default;
    TLPooledData& operator=(TLPooledData&& other) noexcept;
    ~TLPooledData();

    std::size_t length() const { return _pool ? _pool->lengthPerDataObject() : _copy.size(); }
    /// Aligned for any scalar type.
    std::span<std::uint8_t> mutableBytes() { return {_pool ? _pooledBytes : _copy.data(), length()}; }
    std::span<const std::uint8_t> bytes() const { return {_pool ? _pooledBytes : _copy.data(), length()}; }
    /// Another length moves the bytes to a private copy and frees the pool's buffer. Growing adds zeros.
    void setLength(std::size_t length);

private:
    friend class TLDataPool;

    TLPooledData(std::shared_ptr<TLDataPool> pool, std::size_t index, std::uint8_t* bytes);
    void returnToPool();

    std::shared_ptr<TLDataPool> _pool;
    std::size_t _index = 0;
    std::uint8_t* _pooledBytes = nullptr;
    PNData _copy;
};
