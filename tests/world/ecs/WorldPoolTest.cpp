// WorldPool: block growth by doubling, stock made ahead, fresh objects versus reused ones, and the pool destroying
// what it made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "world/ecs/WorldPool.h"

namespace {

/// Remembers whether it was ever reset, and tells an outside flag when it is destroyed.
class Probe final : public WorldPooled {
public:
    void Reuse() override {
        WorldPooled::Reuse();
        ++reuses;
        mark = 0;
    }
    ~Probe() override {
        if (destroyed) ++*destroyed;
    }
    int reuses = 0;
    int mark = 0;
    int* destroyed = nullptr;
};

class Other final : public WorldPooled {};

TEST(WorldPoolTest, StockDoublesSoNewHighsMakeFewBlocks) {
    WorldPool pool;
    struct Case {
        size_t live, spare;
    };
    // Blocks of 4, 4, 8, 16: the stock after each block is 4, 8, 16, 32.
    const Case cases[] = {{1, 3}, {4, 0}, {5, 3}, {8, 0}, {9, 7}, {16, 0}, {17, 15}};
    std::vector<Probe*> out;
    for (const Case& c : cases) {
        while (out.size() < c.live) out.push_back(pool.Take<Probe>());
        EXPECT_EQ(pool.MadeCount<Probe>(), c.live) << "live " << c.live;
        EXPECT_EQ(pool.SpareCount<Probe>(), c.spare) << "live " << c.live;
        EXPECT_EQ(pool.FreeCount<Probe>(), 0u);
    }
    EXPECT_EQ(pool.MadeCount<Other>(), 0u) << "each type keeps its own stock";
    for (Probe* p : out) pool.Return(p);
    EXPECT_EQ(pool.FreeCount<Probe>(), 17u);
    EXPECT_EQ(pool.MadeCount<Probe>(), 17u) << "made counts objects handed out, not the unused stock";
}

TEST(WorldPoolTest, ReturnedObjectsComeBackFirstAndResetWhileFreshOnesAreNotReset) {
    WorldPool pool;
    Probe* a = pool.Take<Probe>();
    Probe* b = pool.Take<Probe>();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->reuses, 0) << "a fresh object is handed out as made";
    a->mark = 7;
    pool.Return(a);

    Probe* again = pool.Take<Probe>();
    EXPECT_EQ(again, a) << "a returned object is reused before the unused stock";
    EXPECT_EQ(again->reuses, 1);
    EXPECT_EQ(again->mark, 0) << "the previous user's state is gone";

    Probe* c = pool.Take<Probe>();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(c->reuses, 0);

}

TEST(WorldPoolTest, DestroyingThePoolDestroysEveryObjectOfEveryBlock) {
    int destroyed = 0;
    {
        WorldPool pool;
        std::vector<Probe*> out;
        for (int i = 0; i < 6; ++i) {
            out.push_back(pool.Take<Probe>());
            out.back()->destroyed = &destroyed;
        }
        pool.Return(out[2]);
    }
    EXPECT_EQ(destroyed, 6) << "objects out and free alike belong to the pool";
}

TEST(WorldPoolTest, StockMadeAheadIsTakenWithoutNewBlocksAfterWhatAlreadyWaited) {
    WorldPool pool;
    Probe* first = pool.Take<Probe>(); // a block of 4: three spares wait
    Probe* returned = pool.Take<Probe>();
    pool.Return(returned);
    ASSERT_EQ(pool.FreeCount<Probe>() + pool.SpareCount<Probe>(), 3u);

    pool.Reserve<Probe>(3);
    EXPECT_EQ(pool.SpareCount<Probe>(), 2u) << "enough waited already";
    pool.Reserve<Probe>(10);
    EXPECT_EQ(pool.FreeCount<Probe>() + pool.SpareCount<Probe>(), 10u);

    // The returned object first, then the spares of the first block in address order, then the new block.
    EXPECT_EQ(pool.Take<Probe>(), returned);
    std::vector<Probe*> taken;
    for (int i = 0; i < 9; ++i) taken.push_back(pool.Take<Probe>());
    EXPECT_EQ(taken[0], first + 2);
    EXPECT_EQ(taken[1], first + 3);
    for (size_t i = 3; i < taken.size(); ++i) EXPECT_EQ(taken[i], taken[i - 1] + 1) << "the new block in order";
    EXPECT_EQ(pool.SpareCount<Probe>(), 0u);
    for (Probe* p : taken) EXPECT_EQ(p->reuses, 0) << "stock made ahead is fresh";

    // Past the stock it grows by doubling as before.
    pool.Take<Probe>();
    EXPECT_EQ(pool.MadeCount<Probe>(), 12u);
    EXPECT_EQ(pool.SpareCount<Probe>(), 10u) << "a block as large as the stock";
}

template <int N>
class PoolKind final : public WorldPooled {};

/// Returns one object of each Kind<0..N-1> to the pool and hands back what it returned, in kind order.
template <int... N>
std::vector<WorldPooled*> ReturnOneOfEach(WorldPool& pool, std::integer_sequence<int, N...>) {
    std::vector<WorldPooled*> returned{pool.Take<PoolKind<N>>()...};
    for (WorldPooled* object : returned) pool.Return(object);
    return returned;
}

template <int... N>
std::vector<bool> TakeBackEach(WorldPool& pool, const std::vector<WorldPooled*>& returned,
                               std::integer_sequence<int, N...>) {
    // The object that comes back must be the one of its own kind: a bucket found through another kind's
    // remembered slot would hand out a stranger.
    return {(pool.Take<PoolKind<N>>() == returned[static_cast<size_t>(N)])...};
}

TEST(WorldPoolTest, MoreKindsThanRememberedSlotsEachFindTheirOwnBucket) {
    WorldPool pool;
    constexpr auto kinds = std::make_integer_sequence<int, 150>{};
    const std::vector<WorldPooled*> returned = ReturnOneOfEach(pool, kinds);
    const std::vector<bool> same = TakeBackEach(pool, returned, kinds);
    EXPECT_EQ(std::count(same.begin(), same.end(), false), 0);
    EXPECT_EQ(pool.MadeCount<PoolKind<0>>(), 1u);
    EXPECT_EQ(pool.FreeCount<PoolKind<149>>(), 0u);
}

/// A type a whole number of cache lines long, as an entity is.
class alignas(64) LineSized final : public WorldPooled {
public:
    char fields[100] = {};
};

// The pool starts every block on a cache line, so each object of such a type keeps its fields on its own lines;
// blocks made as the stock grows and blocks made ahead alike.
TEST(WorldPoolTest, ObjectsOfALineSizedTypeEachStartALine) {
    WorldPool pool;
    std::vector<LineSized*> out;
    for (int i = 0; i < 9; ++i) out.push_back(pool.Take<LineSized>());
    pool.Reserve<LineSized>(40);
    for (int i = 0; i < 40; ++i) out.push_back(pool.Take<LineSized>());
    for (LineSized* object : out) EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % 64, 0u);
    for (LineSized* object : out) pool.Return(object);
}

} // namespace
