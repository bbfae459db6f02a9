/*
 * Checks a pool that carves equal blocks out of chunks and takes them back for reuse, and a set
 * that keeps a separate pool per record type. The tests drive taking, returning, adding chunks and
 * clearing, then read the effect from the chunk and free counts and from the returned addresses.
 * Those addresses show that the free list works last in, first out.
 */
#include "quarn/core/memory/blockpool.h"
#include "quarn/core/memory/blockpoolset.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using quarn::core::BlockPool;

struct Record
{
    double values[3];
};

TEST(BlockPool, HandsOutAChunkBeforeGrowing)
{
    BlockPool<Record> pool(100);
    std::set<Record*> taken;
    for (int i = 0; i < 100; ++i)
        taken.insert(pool.take());
    // A set drops repeated pointers, so a size of 100 means no block was handed out twice.
    EXPECT_EQ(100u, taken.size());
    EXPECT_EQ(1u, pool.countChunks());
    taken.insert(pool.take());
    EXPECT_EQ(2u, pool.countChunks());
    // Take number 101 adds a second chunk of 100 and uses one block of it. Returning all 101 gives
    // 99 + 101 = 200.
    EXPECT_EQ(99u, pool.countFree());
    for (Record* record : taken)
        pool.giveBack(record);
    EXPECT_EQ(200u, pool.countFree());
}

TEST(BlockPool, ReusesTheLastBlockGivenBack)
{
    BlockPool<Record> pool(4);
    Record* first = pool.take();
    Record* second = pool.take();
    EXPECT_NE(first, second);
    pool.giveBack(first);
    EXPECT_EQ(first, pool.take());
    pool.giveBack(second);
    pool.giveBack(first);
    EXPECT_EQ(first, pool.take());
    EXPECT_EQ(second, pool.take());
    EXPECT_EQ(1u, pool.countChunks());
}

TEST(BlockPool, ChunkBlocksComeOutFromTheEndOfTheArray)
{
    BlockPool<Record> pool(3);
    Record* a = pool.take();
    Record* b = pool.take();
    Record* c = pool.take();
    // One array, pushed in order: the last element is handed out first.
    EXPECT_GT(a, b);
    EXPECT_GT(b, c);
    EXPECT_EQ(reinterpret_cast<char*>(a) - reinterpret_cast<char*>(b),
              reinterpret_cast<char*>(b) - reinterpret_cast<char*>(c));
}

TEST(BlockPool, ClearEmptiesAndTakeStartsAgain)
{
    BlockPool<Record> pool(2);
    pool.take();
    pool.addChunk(5);
    EXPECT_EQ(2u, pool.countChunks());
    pool.clear();
    EXPECT_EQ(0u, pool.countChunks());
    EXPECT_EQ(0u, pool.countFree());
    // The next take grows by the constructor's 2 blocks, not by the 5 asked for earlier, which
    // leaves 1 free.
    EXPECT_NE(nullptr, pool.take());
    EXPECT_EQ(1u, pool.countChunks());
    EXPECT_EQ(1u, pool.countFree());
}

TEST(BlockPoolSet, MakesOneChunkPerRecordKind)
{
    struct Small
    {
        int value;
    };
    quarn::core::BlockPoolSet<Record, Small> pools(100);
    EXPECT_EQ(100u, pools.pool<Record>().countFree());
    EXPECT_EQ(100u, pools.pool<Small>().countFree());
    Small* small = pools.pool<Small>().take();
    small->value = 7;
    EXPECT_EQ(99u, pools.pool<Small>().countFree());
    EXPECT_EQ(100u, pools.pool<Record>().countFree());
}

} // namespace
