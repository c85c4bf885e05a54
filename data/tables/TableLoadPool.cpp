// TableLoadPool: batches claimed item by item through a counter; workers sleep while no batch has items left.
#include "data/tables/TableLoadPool.h"

#include <algorithm>
#include <atomic>
#include <system_error>

struct TableLoadPool::Batch {
    const std::function<void(size_t)>* item = nullptr;
    size_t count = 0;
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    std::mutex mutex;
    std::condition_variable finished;
};

TableLoadPool::TableLoadPool(unsigned workers) {
    _workers.reserve(workers);
    try {
        for (unsigned i = 0; i < workers; ++i) _workers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // No more threads to be had: the ones made and the callers share the work.
    }
}

TableLoadPool::~TableLoadPool() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& worker : _workers) worker.join();
}

void TableLoadPool::Drain(Batch& batch) {
    for (size_t i; (i = batch.next.fetch_add(1, std::memory_order_relaxed)) < batch.count;) {
        (*batch.item)(i);
        if (batch.done.fetch_add(1, std::memory_order_acq_rel) + 1 == batch.count) {
            std::lock_guard lock(batch.mutex);
            batch.finished.notify_all();
        }
    }
}

void TableLoadPool::RunEach(size_t count, const std::function<void(size_t)>& item) {
    if (count == 0) return;
    auto batch = std::make_shared<Batch>();
    batch->item = &item;
    batch->count = count;
    if (count > 1 && !_workers.empty()) {
        {
            std::lock_guard lock(_mutex);
            _batches.push_back(batch);
        }
        _wake.notify_all();
    }
    Drain(*batch);
    // Items taken by workers may still run: wait for the last one.
    std::unique_lock lock(batch->mutex);
    batch->finished.wait(lock, [&] { return batch->done.load(std::memory_order_acquire) == count; });
}

void TableLoadPool::Work() {
    std::unique_lock lock(_mutex);
    for (;;) {
        // A batch whose items are all taken leaves the queue; its caller still waits for those under way. The
        // newest batch is helped first: it was handed out from inside an item of an older one (a large table's
        // pieces), which cannot end before it.
        std::erase_if(_batches, [](const std::shared_ptr<Batch>& b) {
            return b->next.load(std::memory_order_relaxed) >= b->count;
        });
        if (_batches.empty()) {
            if (_stopping) return;
            _wake.wait(lock);
            continue;
        }
        std::shared_ptr<Batch> batch = _batches.back();
        lock.unlock();
        Drain(*batch);
        lock.lock();
    }
}
