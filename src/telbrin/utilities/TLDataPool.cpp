#include "telbrin/utilities/TLDataPool.h"

std::shared_ptr<TLDataPool> TLDataPool::make(std::size_t initialCapacity, std::size_t lengthPerDataObject) {
    return lengthPerDataObject == 0 ? nullptr : PNMake<TLDataPool>(initialCapacity, lengthPerDataObject);
}

TLDataPool::TLDataPool(std::size_t initialCapacity, std::size_t lengthPerDataObject)
    : _lengthPerDataObject(lengthPerDataObject) {
    for (std::size_t index = 0; index < initialCapacity; ++index) {
        _blocks.emplace_back(_lengthPerDataObject);
        _unusedIndexes.insert(index);
    }
}

TLPooledData TLDataPool::dataFromPool() {
    const std::lock_guard lock(_mutex);
    std::size_t index = _blocks.size();
    if (_unusedIndexes.empty())
        _blocks.emplace_back(_lengthPerDataObject);
    else
        index = _unusedIndexes.extract(_unusedIndexes.begin()).value();
    return {PNRetain(this), index, _blocks[index].data()};
}

std::size_t TLDataPool::currentCapacity() const {
    const std::lock_guard lock(_mutex);
    return _unusedIndexes.size();
}

void TLDataPool::reclaimIndex(std::size_t index) {
    const std::lock_guard lock(_mutex);
    _unusedIndexes.insert(index);
}

TLPooledData::TLPooledData(std::shared_ptr<TLDataPool> pool, std::size_t index, std::uint8_t* bytes)
    : _pool(std::move(pool)), _index(index), _pooledBytes(bytes) {}

TLPooledData& TLPooledData::operator=(TLPooledData&& other) noexcept {
    if (this != &other) {
        returnToPool();
        _pool = std::move(other._pool);
        _index = other._index;
        _pooledBytes = other._pooledBytes;
        _copy = std::move(other._copy);
    }
    return *this;
}

TLPooledData::~TLPooledData() {
    returnToPool();
}

void TLPooledData::setLength(std::size_t newLength) {
    if (newLength == length())
        return;
    if (_pool) {
        _copy.assign(_pooledBytes, _pooledBytes + length());
        returnToPool();
    }
    _copy.resize(newLength);
}

void TLPooledData::returnToPool() {
    if (const auto pool = std::exchange(_pool, nullptr))
        pool->reclaimIndex(_index);
}
