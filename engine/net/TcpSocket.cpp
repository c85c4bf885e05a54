// TCP socket on non-blocking descriptors: each worker polls its descriptor together with a wake-up eventfd
// that Close signals, so no worker ever blocks past Close and none needs to be joined.
#include "engine/net/TcpSocket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace engine {

// Runs one TCP connection through detached threads that share a reference-counted state. The
// connect thread reports one outcome and ends, whereas the reader and writer start with the first
// read or write and then loop, sleeping on the condition variable while idle and polling the
// descriptor while the kernel is not ready. The mutex guards the pending read, the write queue and
// the running flags. Close sets the closed flag under that mutex, then wakes both kinds of wait.
// The descriptors are closed only when the last holder lets go, so no worker can be left using a
// reused descriptor number.
struct TcpSocket::Shared {
    int fd = -1;
    int wakeFd = -1;
    AddressFamily family = AddressFamily::IPv4;
    std::atomic<bool> closed{false};

    std::mutex mutex;
    std::condition_variable wake;
    bool connectStarted = false;
    bool readerRunning = false;
    bool readPending = false;
    std::span<uint8_t> readBuffer;
    ReadHandler readHandler;
    bool writerRunning = false;
    struct Write {
        std::vector<uint8_t> bytes;
        WriteHandler handler;
    };
    std::deque<Write> writes;

    ~Shared() {
        if (fd >= 0) ::close(fd);
        if (wakeFd >= 0) ::close(wakeFd);
    }

    /// Waits until the descriptor is ready for `events` or the socket closes; false when closed.
    bool WaitFor(short events) {
        // The wake descriptor is polled beside the socket because the wait has no time-out: Close
        // must be able to end it.
        pollfd fds[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
        for (;;) {
            if (closed.load()) return false;
            const int rc = ::poll(fds, 2, -1);
            if (rc < 0 && errno == EINTR) continue;
            if (closed.load()) return false;
            if (rc < 0) return true;  // let the following call report the error
            // Errors and hang-ups set revents too, even when not asked for; the caller's next
            // socket call then reports them.
            if (fds[0].revents) return true;
        }
    }
};

namespace {

std::string ErrorText(int error) { return std::system_category().message(error); }

} // namespace

TcpSocket::TcpSocket(AddressFamily family) : _shared(std::make_shared<Shared>()) {
    _shared->family = family;
    _shared->fd = ::socket(family == AddressFamily::IPv4 ? AF_INET : AF_INET6,
                           SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (_shared->fd < 0) throw std::system_error(errno, std::system_category(), "socket");
    int one = 1;
    ::setsockopt(_shared->fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // If this fails, the constructor throws, but the shared state is already built and its
    // destructor closes the socket made above.
    _shared->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (_shared->wakeFd < 0) throw std::system_error(errno, std::system_category(), "eventfd");
}

TcpSocket::~TcpSocket() { Close(); }

AddressFamily TcpSocket::Family() const { return _shared->family; }

bool TcpSocket::IsClosed() const { return _shared->closed.load(); }

bool TcpSocket::ConnectAsync(const IpAddress& address, uint16_t port, ConnectHandler handler) {
    auto s = _shared;
    {
        std::lock_guard lock(s->mutex);
        if (s->closed.load() || s->connectStarted) return false;
        // Set under the lock and never reset, so a socket gets one connect attempt, even if that
        // fails.
        s->connectStarted = true;
    }
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (address.family == AddressFamily::IPv4) {
        auto* in = reinterpret_cast<sockaddr_in*>(&storage);
        in->sin_family = AF_INET;
        in->sin_port = htons(port);
        std::memcpy(&in->sin_addr, address.bytes.data(), 4);
        length = sizeof(sockaddr_in);
    } else {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        std::memcpy(&in6->sin6_addr, address.bytes.data(), 16);
        length = sizeof(sockaddr_in6);
    }
    const int rc = ::connect(s->fd, reinterpret_cast<sockaddr*>(&storage), length);
    // errno is saved at once, since later calls could overwrite it and it belongs to this thread,
    // not to the worker.
    const int startError = rc == 0 ? 0 : errno;
    // An outcome known at once still goes through a thread, so the handler never runs inside
    // ConnectAsync.
    std::thread([s, startError, handler = std::move(handler)]() mutable {
        int error = startError;
        if (error == EINPROGRESS) {
            if (!s->WaitFor(POLLOUT)) return;
            // Being writable only means that the attempt ended; SO_ERROR tells how, with 0 for
            // success.
            socklen_t len = sizeof error;
            if (::getsockopt(s->fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
        }
        if (s->closed.load()) return;
        if (handler) handler(error == 0, error == 0 ? std::string() : ErrorText(error));
    }).detach();
    return true;
}

bool TcpSocket::ReadAsync(std::span<uint8_t> buffer, ReadHandler handler) {
    auto s = _shared;
    std::unique_lock lock(s->mutex);
    if (s->closed.load() || s->readPending) return false;
    s->readPending = true;
    s->readBuffer = buffer;
    s->readHandler = std::move(handler);
    // The flag stays set once a reader exists, so later reads are handed to that thread instead of
    // starting another.
    if (s->readerRunning) {
        s->wake.notify_all();
        return true;
    }
    s->readerRunning = true;
    lock.unlock();
    std::thread([s] {
        for (;;) {
            std::span<uint8_t> buffer;
            ReadHandler handler;
            {
                std::unique_lock lock(s->mutex);
                s->wake.wait(lock, [&] { return s->readPending || s->closed.load(); });
                if (s->closed.load()) break;
                buffer = s->readBuffer;
                handler = std::move(s->readHandler);
            }
            long count = 0;
            int error = 0;
            for (;;) {
                // Returning here drops the handler uncalled, as the socket was closed during the
                // wait.
                if (!s->WaitFor(POLLIN)) return;
                const ssize_t n = ::recv(s->fd, buffer.data(), buffer.size(), 0);
                // Zero counts as a result, not an error: it is how recv reports the end of the
                // stream.
                if (n >= 0) {
                    count = static_cast<long>(n);
                    break;
                }
                // Readiness can be spurious, so these codes lead back to the wait.
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
                error = errno;
                count = -1;
                break;
            }
            if (s->closed.load()) return;
            {
                // Cleared before the handler runs; otherwise a ReadAsync made from inside it would
                // be refused. Such a read sets the flag again, and the next wait passes without
                // sleeping.
                std::lock_guard lock(s->mutex);
                s->readPending = false;
            }
            // The handler usually issues the next read, which this loop then serves.
            if (handler) handler(count, error ? ErrorText(error) : std::string());
        }
    }).detach();
    return true;
}

bool TcpSocket::WriteAsync(std::vector<uint8_t> bytes, WriteHandler handler) {
    auto s = _shared;
    std::unique_lock lock(s->mutex);
    if (s->closed.load()) return false;
    // Queued under the lock, which fixes the sending order; a single writer takes buffers from the
    // front.
    s->writes.push_back({std::move(bytes), std::move(handler)});
    if (s->writerRunning) {
        s->wake.notify_all();
        return true;
    }
    s->writerRunning = true;
    lock.unlock();
    std::thread([s] {
        for (;;) {
            Shared::Write write;
            {
                std::unique_lock lock(s->mutex);
                s->wake.wait(lock, [&] { return !s->writes.empty() || s->closed.load(); });
                if (s->closed.load()) break;
                write = std::move(s->writes.front());
                s->writes.pop_front();
            }
            size_t sent = 0;
            int error = 0;
            // send may accept only part of a buffer: of 10 bytes it may take 6, and the next turn
            // offers the remaining 4 from offset 6. An empty buffer skips the loop and reports
            // success.
            while (sent < write.bytes.size()) {
                // MSG_NOSIGNAL makes a broken connection return EPIPE instead of raising SIGPIPE,
                // which would end the process by default.
                const ssize_t n = ::send(s->fd, write.bytes.data() + sent, write.bytes.size() - sent, MSG_NOSIGNAL);
                if (n > 0) {
                    sent += static_cast<size_t>(n);
                    continue;
                }
                // Sending is tried first, and the thread polls only after the kernel refuses,
                // usually because its send buffer is full.
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                    if (!s->WaitFor(POLLOUT)) return;
                    continue;
                }
                error = n < 0 ? errno : EPIPE;
                break;
            }
            if (s->closed.load()) return;
            if (write.handler) write.handler(error == 0, error ? ErrorText(error) : std::string());
        }
    }).detach();
    return true;
}

void TcpSocket::Close() {
    // This copy keeps the state alive to the end, even if releasing a handler destroys the socket
    // object itself.
    auto s = _shared;
    // Declared outside the locked block so that the handlers are destroyed after the unlock: a
    // destructor they trigger may call Close again, which would deadlock on the held mutex.
    ReadHandler dropRead;
    std::deque<Shared::Write> dropWrites;
    {
        std::lock_guard lock(s->mutex);
        // The exchange lets only the first call go on; changing the flag under the mutex also
        // means that a worker about to sleep cannot miss the notification.
        if (s->closed.exchange(true)) return;
        // Handlers may hold their owners; release them so nothing stays alive through the socket.
        dropRead = std::move(s->readHandler);
        dropWrites.swap(s->writes);
        s->readPending = false;
    }
    // An eventfd takes an 8-byte integer. Nobody reads it back, so it stays readable and ends
    // every later poll as well.
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t ignored = ::write(s->wakeFd, &one, sizeof one);
    ::shutdown(s->fd, SHUT_RDWR);
    // Idle workers sleep on the condition variable, where the eventfd cannot reach them.
    s->wake.notify_all();
}

} // namespace engine
