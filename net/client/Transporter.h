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
/// ever touched by one thread; `close` may come from any thread and only flips the state.
class Transporter {
public:
    static constexpr size_t HeadLength = 4;
    static constexpr size_t BufferSize = 1024;
    /// The largest body accepted by default: far above any reply, far below what would exhaust memory.
    static constexpr uint32_t DefaultMaxBodyLength = 8u * 1024 * 1024;

    /// Receives each whole package, header included.
    using MessageProcesser = std::function<void(std::vector<uint8_t>&& package)>;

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
    TransportState transportState() const { return transportState_.load(); }

    /// Feeds one chunk of received bytes to the state machine. A header announcing more than the maximum
    /// body writes a line, closes the transport and runs onDisconnect.
    void processBytes(std::span<const uint8_t> chunk);

private:
    void onRead(long count);
    void failed(const char* line);

    engine::TcpSocket* socket_;
    std::weak_ptr<void> owner_;
    MessageProcesser messageProcesser_;
    std::function<void()> onDisconnect_;
    uint32_t maxBodyLength_;
    std::atomic<TransportState> transportState_{TransportState::readHead};
    std::array<uint8_t, BufferSize> readBuffer_{};
    std::array<uint8_t, HeadLength> headBuffer_{};
    std::vector<uint8_t> buffer_;
    size_t bufferOffset_ = 0;
    uint32_t pkgLength_ = 0;
};
