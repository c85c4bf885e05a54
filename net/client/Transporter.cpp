// Transporter: header bytes are gathered first, then exactly the announced body, then the package is handed on.
#include "net/client/Transporter.h"

#include <algorithm>
#include <string>

#include "engine/net/TcpSocket.h"
#include "net/client/NetDiagnostics.h"

Transporter::Transporter(engine::TcpSocket* socket, std::weak_ptr<void> owner, MessageProcesser messageProcesser,
                         std::function<void()> onDisconnect, uint32_t maxBodyLength)
    : socket_(socket),
      owner_(std::move(owner)),
      messageProcesser_(std::move(messageProcesser)),
      onDisconnect_(std::move(onDisconnect)),
      maxBodyLength_(maxBodyLength) {}

void Transporter::failed(const char* line) {
    if (line) NetDiagnostic(line);
    if (onDisconnect_) onDisconnect_();
}

void Transporter::receive() {
    if (!socket_ || transportState() == TransportState::closed) return;
    std::weak_ptr<void> owner = owner_;
    const bool started = socket_->ReadAsync(readBuffer_, [this, owner](long count, const std::string&) {
        auto alive = owner.lock();
        if (!alive) return;
        onRead(count);
    });
    if (!started && transportState() != TransportState::closed)
        failed("Transporter.receive() SocketException 발생!!");
}

void Transporter::onRead(long count) {
    if (transportState() == TransportState::closed) return;
    if (count <= 0) {
        // The server closed the stream (0) or the read failed (< 0): both end the connection.
        failed(nullptr);
        return;
    }
    processBytes(std::span<const uint8_t>(readBuffer_.data(), static_cast<size_t>(count)));
    if (transportState() != TransportState::closed) receive();
}

void Transporter::processBytes(std::span<const uint8_t> chunk) {
    size_t offset = 0;
    const size_t limit = chunk.size();
    while (transportState() != TransportState::closed) {
        if (transportState() == TransportState::readHead) {
            const size_t need = HeadLength - bufferOffset_;
            if (limit - offset < need) {
                std::copy(chunk.begin() + offset, chunk.end(), headBuffer_.begin() + bufferOffset_);
                bufferOffset_ += limit - offset;
                return;
            }
            std::copy_n(chunk.begin() + offset, need, headBuffer_.begin() + bufferOffset_);
            offset += need;
            pkgLength_ = (uint32_t(headBuffer_[1]) << 16) | (uint32_t(headBuffer_[2]) << 8) | headBuffer_[3];
            if (pkgLength_ > maxBodyLength_) {
                NetDiagnostic("Transporter: package of " + std::to_string(pkgLength_) +
                              " bytes exceeds the limit, closing the connection");
                transportState_ = TransportState::closed;
                failed(nullptr);
                return;
            }
            // The package is gathered by appending: the buffer is never filled with zeros first.
            buffer_.clear();
            buffer_.reserve(HeadLength + pkgLength_);
            buffer_.insert(buffer_.end(), headBuffer_.begin(), headBuffer_.end());
            bufferOffset_ = HeadLength;
            TransportState expected = TransportState::readHead;
            transportState_.compare_exchange_strong(expected, TransportState::readBody);
            // An empty-bodied package completes here even when its header ended the chunk.
            continue;
        }
        const size_t need = pkgLength_ + HeadLength - bufferOffset_;
        if (limit - offset >= need) {
            buffer_.insert(buffer_.end(), chunk.begin() + offset, chunk.begin() + offset + need);
            offset += need;
            std::vector<uint8_t> package = std::move(buffer_);
            buffer_.clear();
            bufferOffset_ = 0;
            pkgLength_ = 0;
            TransportState expected = TransportState::readBody;
            transportState_.compare_exchange_strong(expected, TransportState::readHead);
            if (messageProcesser_) messageProcesser_(std::move(package));
            if (offset >= limit) return;
        } else {
            buffer_.insert(buffer_.end(), chunk.begin() + offset, chunk.end());
            bufferOffset_ += limit - offset;
            return;
        }
    }
}

void Transporter::send(std::vector<uint8_t> bytes) {
    if (!socket_ || transportState() == TransportState::closed) return;
    std::weak_ptr<void> owner = owner_;
    const bool started = socket_->WriteAsync(std::move(bytes), [this, owner](bool ok, const std::string&) {
        if (ok) return;
        auto alive = owner.lock();
        if (!alive || transportState() == TransportState::closed) return;
        failed("Transporter.sendCallback() SocketException 발생!!");
    });
    if (!started && transportState() != TransportState::closed) failed("Transporter.send() SocketException 발생!!");
}

void Transporter::close() { transportState_ = TransportState::closed; }
