// ThreadJobs: one thread a job, a countdown, and two main-thread hooks (a wake handler and an after-update
// callback) that complete the operation when the countdown is over.
#include "engine/loop/ThreadJobs.h"

#include <atomic>
#include <exception>
#include <string>
#include <system_error>
#include <thread>

#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/FrameWaker.h"

namespace engine {

namespace {

struct Jobs {
    std::vector<std::thread> threads;
    std::atomic<size_t> left{0};
    /// Each job's failure, written by its own thread before it counts down.
    std::vector<std::string> failures;
    std::shared_ptr<AsyncOperation> done = std::make_shared<AsyncOperation>();
    int wakeHandler = 0;
    int afterUpdate = 0;

    ~Jobs() { Join(); }
    void Join() {
        for (std::thread& t : threads)
            if (t.joinable()) t.join();
    }
    void Run(size_t index, const std::function<void()>& job) {
        try {
            job();
        } catch (const std::exception& e) {
            failures[index] = e.what();
        } catch (...) {
            failures[index] = "unknown exception";
        }
    }
};

} // namespace

std::shared_ptr<AsyncOperation> RunOnThreads(std::vector<std::function<void()>> list) {
    auto jobs = std::make_shared<Jobs>();
    std::shared_ptr<AsyncOperation> done = jobs->done;
    if (list.empty()) {
        done->Complete();
        return done;
    }
    jobs->left = list.size();
    jobs->failures.resize(list.size());
    std::shared_ptr<FrameWaker> waker = CurrentFrameWaker();
    // The threads see the jobs through a plain pointer: the object outlives them (its end joins them), and none
    // of them may be the last owner, which would make it join itself.
    Jobs* shared = jobs.get();
    for (size_t i = 0; i < list.size(); ++i) {
        auto run = [shared, waker, i, job = std::move(list[i])] {
            shared->Run(i, job);
            if (shared->left.fetch_sub(1) == 1) waker->Wake();
        };
        try {
            jobs->threads.emplace_back(run);
        } catch (const std::system_error&) {
            run();
        }
    }
    auto finish = [jobs] {
        if (jobs->left.load() != 0 || jobs->done->isDone) return;
        jobs->Join();
        RemoveWakeHandler(jobs->wakeHandler);
        Application::Current().RemoveAfterUpdateCallback(jobs->afterUpdate);
        for (const std::string& failure : jobs->failures)
            if (!failure.empty()) Log::Error("a job on its own thread failed: " + failure);
        jobs->done->Complete();
    };
    jobs->wakeHandler = AddWakeHandler(finish);
    jobs->afterUpdate = Application::Current().AddAfterUpdateCallback(finish);
    return done;
}

} // namespace engine
