// SocketWatch: a thread that watches the sockets of the transfers in flight and wakes the main loop out of its
// frame-rate sleep when one of them is ready, so an answer is taken up when it arrives rather than at the next
// frame.
#pragma once

#include <poll.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class FrameWaker;

/// Made and fed on the main thread; its thread only polls and wakes. After a wake it watches nothing until Watch
/// hands it the sockets again (the main thread has then taken up what was ready), so a socket that stays ready
/// never makes it spin. A socket closed while watched only causes a spurious wake.
class SocketWatch {
public:
    explicit SocketWatch(std::shared_ptr<FrameWaker> waker);
    ~SocketWatch();
    SocketWatch(const SocketWatch&) = delete;
    SocketWatch& operator=(const SocketWatch&) = delete;

    /// From now on watches exactly `sockets` (descriptor and events each); empty watches nothing.
    void Watch(std::vector<pollfd> sockets);
    /// Whether a watched socket was ready since the last call; clears it.
    bool TakeReady();
    /// Whether it could start its thread (without one it never wakes; the frames still advance the transfers).
    bool Running() const { return _thread.joinable(); }

private:
    void Run();
    void Interrupt();

    std::shared_ptr<FrameWaker> _waker;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<pollfd> _sockets;  // guarded by _mutex
    uint64_t _generation = 0;      // guarded by _mutex; counts the sets handed over
    bool _fired = false;           // guarded by _mutex; the current set woke the loop already
    bool _stop = false;            // guarded by _mutex
    std::atomic<bool> _ready{false};
    int _interrupt[2] = {-1, -1};  // a pipe that ends the thread's poll when the set changes
    std::thread _thread;
};

} // namespace engine
