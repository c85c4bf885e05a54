// SocketWatch: poll(2) on a thread of its own, with a pipe to end a poll when the main thread hands over a new set.
#include "engine/web/SocketWatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "engine/loop/FrameWaker.h"

namespace engine {

namespace {
bool SameSet(const std::vector<pollfd>& a, const std::vector<pollfd>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const pollfd& x, const pollfd& y) { return x.fd == y.fd && x.events == y.events; });
}
} // namespace

SocketWatch::SocketWatch(std::shared_ptr<FrameWaker> waker) : _waker(std::move(waker)) {
    if (!_waker || ::pipe2(_interrupt, O_NONBLOCK | O_CLOEXEC) != 0) {
        _interrupt[0] = _interrupt[1] = -1;
        return;
    }
    try {
        _thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // Without the thread the transfers still advance with the frames.
    }
}

SocketWatch::~SocketWatch() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _changed.notify_one();
    Interrupt();
    if (_thread.joinable()) _thread.join();
    for (int fd : _interrupt)
        if (fd >= 0) ::close(fd);
}

void SocketWatch::Watch(std::vector<pollfd> sockets) {
    if (!Running()) return;
    {
        std::lock_guard lock(_mutex);
        // The thread is already polling this very set: nothing to tell it.
        if (!_fired && SameSet(sockets, _sockets)) return;
        _sockets = std::move(sockets);
        ++_generation;
        _fired = false;
    }
    _changed.notify_one();
    Interrupt();
}

bool SocketWatch::TakeReady() { return _ready.exchange(false); }

void SocketWatch::Interrupt() {
    if (_interrupt[1] < 0) return;
    const char byte = 1;
    // A full pipe already holds a wake-up for the thread.
    [[maybe_unused]] const ssize_t written = ::write(_interrupt[1], &byte, 1);
}

void SocketWatch::Run() {
    std::vector<pollfd> polled;
    while (true) {
        uint64_t generation = 0;
        {
            std::unique_lock lock(_mutex);
            _changed.wait(lock, [this] { return _stop || (!_sockets.empty() && !_fired); });
            if (_stop) return;
            polled = _sockets;
            generation = _generation;
        }
        polled.push_back(pollfd{_interrupt[0], POLLIN, 0});
        const int count = ::poll(polled.data(), polled.size(), -1);
        if (count < 0 && errno == EINTR) continue;
        char drain[64];
        while (::read(_interrupt[0], drain, sizeof drain) > 0) {
        }
        const bool ready = count > 0 && std::any_of(polled.begin(), polled.end() - 1,
                                                    [](const pollfd& p) { return p.revents != 0; });
        if (count >= 0 && !ready) continue;
        {
            std::lock_guard lock(_mutex);
            // A set handed over meanwhile replaces this one: the main thread has moved on, so poll that.
            if (generation != _generation) continue;
            // A poll that fails would fail again at once: this set is left alone until the next one comes.
            _fired = true;
        }
        if (count < 0) continue;
        _ready = true;
        _waker->Wake();
    }
}

} // namespace engine
