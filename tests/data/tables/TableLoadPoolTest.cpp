// The threads a table registry keeps for its loads: every item of a batch runs once, batches handed out from
// inside an item finish, and the same threads serve load after load.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "data/tables/TableLoadPool.h"

namespace {

// Forty outer items, each handing out a batch of its own of one to five items (as a large table hands out its
// pieces while the other tables are parsed), twenty rounds over one pool.
TEST(TableLoadPool, EveryItemRunsOnceAndBatchesHandedOutInsideItemsFinish) {
    for (const unsigned workers : {0u, 1u, 3u}) {
        TableLoadPool pool(workers);
        std::set<std::thread::id> served;
        std::mutex servedMutex;
        for (int round = 0; round < 20; ++round) {
            std::array<std::array<std::atomic<int>, 5>, 40> runs{};
            pool.RunEach(runs.size(), [&](size_t i) {
                pool.RunEach(i % 5 + 1, [&](size_t j) {
                    runs[i][j].fetch_add(1);
                    const std::lock_guard lock(servedMutex);
                    served.insert(std::this_thread::get_id());
                });
            });
            for (size_t i = 0; i < runs.size(); ++i)
                for (size_t j = 0; j < runs[i].size(); ++j)
                    ASSERT_EQ(runs[i][j].load(), j <= i % 5 ? 1 : 0) << workers << " workers, item " << i << "." << j;
        }
        EXPECT_LE(served.size(), workers + 1) << "only the pool's threads and the caller run items";
    }
}

} // namespace
