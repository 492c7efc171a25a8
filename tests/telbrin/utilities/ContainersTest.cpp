/*
 * Pins down the storage rules of three containers: which buffer a pool hands out again, where
 * appendable data ends for callers and for a second thread, and which objects a cache still lists
 * after replacement and eviction.
 */
#include "platform/runtime/PNException.h"
#include "telbrin/utilities/TLAppendableData.h"
#include "telbrin/utilities/TLDataPool.h"
#include "telbrin/utilities/TLIterableCache.h"

#include <gmock/gmock.h>

#include <thread>

using testing::UnorderedElementsAre;

TEST(DataPool, ReusesTheLowestBufferAndLetsGoOfAResizedOne) {
    EXPECT_FALSE(TLDataPool::make(4, 0));
    const auto pool = TLDataPool::make(0, 2);
    TLPooledData first = pool->dataFromPool(), second = pool->dataFromPool(), third = pool->dataFromPool();
    const auto* secondBytes = second.bytes().data();
    // The third buffer comes back before the second, yet the second is handed out next.
    third = {};
    second = {};
    EXPECT_EQ(pool->dataFromPool().bytes().data(), secondBytes);

    first.mutableBytes()[1] = 9;
    first.setLength(2);
    EXPECT_EQ(pool->currentCapacity(), 2u);
    first.setLength(3);
    EXPECT_EQ(pool->currentCapacity(), 3u);
    // Growing keeps the 9 and adds a zero byte.
    EXPECT_EQ(PNData(first.bytes().begin(), first.bytes().end()), (PNData{0, 9, 0}));
}

TEST(AppendableData, ChecksItsBoundsWithoutWrapping) {
    auto data = PNMake<TLAppendableData>(4);
    data->appendBytes("abc", 3);
    EXPECT_THROW(data->appendBytes("de", 2), PNRangeException);
    // 3 + SIZE_MAX wraps to 2, which a plain comparison of the sum with the capacity would let
    // through.
    EXPECT_THROW(data->appendBytes("d", SIZE_MAX), PNRangeException);
    EXPECT_THROW(data->subdataWithRange({2, 2}), PNRangeException);
    EXPECT_THROW(data->subdataWithRange({SIZE_MAX, 2}), PNRangeException);
    EXPECT_EQ(data->subdataWithRange({99, 0}).length(), 0u);

    // The view must keep its bytes through a later append and the release of its source.
    const auto view = data->subdataWithRange({1, 2});
    data->appendBytes("d", 1);
    data.reset();
    EXPECT_EQ(std::string(view.bytes().begin(), view.bytes().end()), "bc");
}

TEST(AppendableData, AReaderSeesOnlyCompleteBytes) {
    const auto data = PNMake<TLAppendableData>(20'000);
    const std::jthread writer([&] {
        // Four divides 20,000, so the last append fits exactly.
        while (data->length() < data->maximumCapacity())
            data->appendBytes("xxxx", 4);
    });
    // Each pass takes a fresh view and resumes at the first unchecked byte.
    for (std::size_t checked = 0; checked < data->maximumCapacity(); std::this_thread::yield())
        for (const auto bytes = data->bytes(); checked < bytes.size(); ++checked)
            ASSERT_EQ(bytes[checked], 'x');
}

TEST(IterableCache, ListsNeitherEvictedNorReplacedObjects) {
    TLIterableCache<int, std::string> cache;
    cache.setTotalCostLimit(10);
    cache.setObject("old", 1, 4);
    cache.setObject("one", 1, 4);
    cache.setObject("two", 2, 4);
    // The lookup makes "one" more recent than "two". Adding "three" brings the cost to 12, over
    // 10, so "two" goes.
    EXPECT_EQ(cache.objectForKey(1), "one");
    cache.setObject("three", 3, 4);
    EXPECT_THAT(cache.allObjects(), UnorderedElementsAre("one", "three"));
    cache.setTotalCostLimit(4);
    EXPECT_THAT(cache.allObjects(), UnorderedElementsAre("three"));
}
