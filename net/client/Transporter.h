// Transporter: the receive state machine that cuts the byte stream into whole packages, and the sender.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class TcpSocket;
}

enum class TransportState : uint8_t { readHead = 1, readBody = 2, closed = 3 };

/// Reads run one at a time (the next read starts after a chunk is processed), so the state machine is only
/// ever touched by one thread; `close` may come from any thread and only sets the closed flag.
class Transporter {
public:
    static constexpr size_t HeadLength = 4;
    static constexpr size_t BufferSize = 1024;
    /// Readable bytes behind every package handed on, so a reader that reads past its end (the JSON reader
    /// reads in blocks) can read it where it lies.
    static constexpr size_t Padding = 64;
    /// The largest body accepted by default: far above any reply, far below what would exhaust memory.
    static constexpr uint32_t DefaultMaxBodyLength = 8u * 1024 * 1024;
    /// A gathering buffer grown past this for one large package is freed once that package is handled.
    static constexpr size_t KeptBufferCapacity = 64 * 1024;

    /// Receives each whole package, header included, where it lies: in the read buffer when one read held
    /// it whole, else in the gathering buffer. Padding readable bytes follow it; the processor may change its
    /// bytes (deciphering in place); the span is valid during the call only.
    using MessageProcesser = std::function<void(std::span<uint8_t> package)>;

    /// `socket` may be null (bytes then only come through processBytes); `owner` is kept alive during each
    /// read completion, so the transporter's owner cannot vanish under it.
    Transporter(engine::TcpSocket* socket, std::weak_ptr<void> owner, MessageProcesser messageProcesser,
                std::function<void()> onDisconnect, uint32_t maxBodyLength = DefaultMaxBodyLength);

    void start() { receive(); }
    /// Starts the next read of up to BufferSize bytes.
    void receive();
    /// Sends one whole package; dropped when closed.
    void send(std::vector<uint8_t> bytes);
    void close();
    TransportState transportState() const {
        return _closed.load() ? TransportState::closed : _phase.load(std::memory_order_relaxed);
    }

    /// Feeds received bytes to the state machine the way the socket does, through the read buffer in reads
    /// of at most BufferSize bytes. A header announcing more than the maximum body writes a line, closes the
    /// transport and runs onDisconnect.
    void processBytes(std::span<const uint8_t> chunk);
    /// Where a read puts its bytes (BufferSize bytes).
    std::span<uint8_t> readBuffer() { return std::span<uint8_t>(_readBuffer.data(), BufferSize); }
    /// Handles the first `count` bytes of readBuffer(), just read.
    void processReceived(size_t count);

private:
    void onRead(long count);
    void failed(const char* line);
    /// Reads the body length of the 4-byte `header`; false (closed) when it announces too long a body.
    bool startPackage(const uint8_t* header);
    /// Closes on a header that announced too long a body (`_pkgLength`).
    [[gnu::cold]] void refuse();
    /// The body of the package `header` announced comes in later reads: gathered from now on, after a copy of
    /// the header (the state stays closed if it was closed meanwhile).
    void startBody(const uint8_t* header);
    /// Makes the gathering buffer hold `size` bytes and Padding more.
    void reserveBuffer(size_t size);
    void hand(std::span<uint8_t> package);

    engine::TcpSocket* _socket;
    std::weak_ptr<void> _owner;
    MessageProcesser _messageProcesser;
    std::function<void()> _onDisconnect;
    uint32_t _maxBodyLength;
    /// Closed is kept apart from the reading phase, so that the read thread moves between a head and a body
    /// with a plain store (only it writes the phase) instead of a locked exchange that must not undo a close
    /// from another thread; once set, `_closed` is never cleared.
    std::atomic<bool> _closed{false};
    std::atomic<TransportState> _phase{TransportState::readHead};
    /// On a cache line of its own: packages are deciphered and parsed where they lie in it.
    alignas(64) std::array<uint8_t, BufferSize + Padding> _readBuffer{};
    std::array<uint8_t, HeadLength> _headBuffer{};
    /// Gathers a package that spans reads; `_bufferOffset` bytes of it are there (header included).
    std::unique_ptr<uint8_t[]> _buffer;
    size_t _bufferCapacity = 0;
    size_t _bufferOffset = 0;
    size_t _headOffset = 0;
    uint32_t _pkgLength = 0;
};
