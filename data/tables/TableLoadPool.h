// TableLoadPool: the threads a table registry keeps for its loads, shared by whole tables and the pieces of a
// large one.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

/// Owned by the registry and kept from one load to the next, so a load starts no thread. Work is handed out as
/// batches of numbered items: the thread that hands a batch out works on it too and returns when every item is
/// done, so a batch handed out from inside an item (the pieces of a large table) never waits for a thread that
/// is itself waiting.
class TableLoadPool {
public:
    /// `workers` threads besides the callers' own; fewer when the system has no more to give.
    explicit TableLoadPool(unsigned workers);
    ~TableLoadPool();
    TableLoadPool(const TableLoadPool&) = delete;
    TableLoadPool& operator=(const TableLoadPool&) = delete;

    /// Runs `item(0)` .. `item(count - 1)` on the pool's threads and this one; returns when all are done.
    /// `item` must not throw.
    void RunEach(size_t count, const std::function<void(size_t)>& item);
    /// Threads besides the callers'.
    size_t WorkerCount() const { return _workers.size(); }

private:
    struct Batch;
    void Work();
    /// Runs items of `batch` until none is left to take.
    static void Drain(Batch& batch);

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<Batch>> _batches;
    bool _stopping = false;
    std::vector<std::thread> _workers;
};
