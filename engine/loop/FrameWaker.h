// FrameWaker: lets another thread end the main loop's frame-rate sleep early, so work it hands over is taken up
// at once instead of at the next frame.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {

/// Made by the Application and shared with the threads that hand it work, so one may keep it past the run.
class FrameWaker {
public:
    /// From any thread: the sleep between frames (or the next one, when none is going on) ends now.
    void Wake() {
        {
            std::lock_guard lock(_mutex);
            _woken = true;
        }
        _signal.notify_one();
    }
    /// Waits until woken or `until`; true (and the wake taken) when woken.
    bool WaitUntil(std::chrono::steady_clock::time_point until) {
        std::unique_lock lock(_mutex);
        if (!_signal.wait_until(lock, until, [this] { return _woken; })) return false;
        _woken = false;
        return true;
    }

private:
    std::mutex _mutex;
    std::condition_variable _signal;
    bool _woken = false;
};

/// The current Application's waker; a worker thread keeps its own handle to it.
std::shared_ptr<FrameWaker> CurrentFrameWaker();
/// Called on the main thread of the current Application, in the order added, each time a wake ends Run()'s sleep
/// between frames; then the routines awaiting an operation the handlers completed go on, and the sleep goes on to
/// the frame's end. Returns an id. Frames stepped by hand (Frame()) never call it.
int AddWakeHandler(std::function<void()> handler);
void RemoveWakeHandler(int id);

} // namespace engine
