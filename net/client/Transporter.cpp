// Transporter: header bytes are gathered first, then exactly the announced body, then the package is handed on.
#include "net/client/Transporter.h"

#include <algorithm>
#include <string>

#include "engine/net/TcpSocket.h"
#include "net/client/NetDiagnostics.h"

Transporter::Transporter(engine::TcpSocket* socket, std::weak_ptr<void> owner, MessageProcesser messageProcesser,
                         std::function<void()> onDisconnect, uint32_t maxBodyLength)
    : _socket(socket),
      _owner(std::move(owner)),
      _messageProcesser(std::move(messageProcesser)),
      _onDisconnect(std::move(onDisconnect)),
      _maxBodyLength(maxBodyLength) {}

void Transporter::failed(const char* line) {
    if (line) NetDiagnostic(line);
    if (_onDisconnect) _onDisconnect();
}

void Transporter::receive() {
    if (!_socket || transportState() == TransportState::closed) return;
    std::weak_ptr<void> owner = _owner;
    const bool started = _socket->ReadAsync(_readBuffer, [this, owner](long count, const std::string&) {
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
    processBytes(std::span<const uint8_t>(_readBuffer.data(), static_cast<size_t>(count)));
    if (transportState() != TransportState::closed) receive();
}

void Transporter::processBytes(std::span<const uint8_t> chunk) {
    size_t offset = 0;
    const size_t limit = chunk.size();
    while (transportState() != TransportState::closed) {
        if (transportState() == TransportState::readHead) {
            const size_t need = HeadLength - _bufferOffset;
            if (limit - offset < need) {
                std::copy(chunk.begin() + offset, chunk.end(), _headBuffer.begin() + _bufferOffset);
                _bufferOffset += limit - offset;
                return;
            }
            std::copy_n(chunk.begin() + offset, need, _headBuffer.begin() + _bufferOffset);
            offset += need;
            _pkgLength = (uint32_t(_headBuffer[1]) << 16) | (uint32_t(_headBuffer[2]) << 8) | _headBuffer[3];
            if (_pkgLength > _maxBodyLength) {
                NetDiagnostic("Transporter: package of " + std::to_string(_pkgLength) +
                              " bytes exceeds the limit, closing the connection");
                _transportState = TransportState::closed;
                failed(nullptr);
                return;
            }
            // The package is gathered by appending: the buffer is never filled with zeros first.
            _buffer.clear();
            _buffer.reserve(HeadLength + _pkgLength);
            _buffer.insert(_buffer.end(), _headBuffer.begin(), _headBuffer.end());
            _bufferOffset = HeadLength;
            TransportState expected = TransportState::readHead;
            _transportState.compare_exchange_strong(expected, TransportState::readBody);
            // An empty-bodied package completes here even when its header ended the chunk.
            continue;
        }
        const size_t need = _pkgLength + HeadLength - _bufferOffset;
        if (limit - offset >= need) {
            _buffer.insert(_buffer.end(), chunk.begin() + offset, chunk.begin() + offset + need);
            offset += need;
            std::vector<uint8_t> package = std::move(_buffer);
            _buffer.clear();
            _bufferOffset = 0;
            _pkgLength = 0;
            TransportState expected = TransportState::readBody;
            _transportState.compare_exchange_strong(expected, TransportState::readHead);
            if (_messageProcesser) _messageProcesser(std::move(package));
            if (offset >= limit) return;
        } else {
            _buffer.insert(_buffer.end(), chunk.begin() + offset, chunk.end());
            _bufferOffset += limit - offset;
            return;
        }
    }
}

void Transporter::send(std::vector<uint8_t> bytes) {
    if (!_socket || transportState() == TransportState::closed) return;
    std::weak_ptr<void> owner = _owner;
    const bool started = _socket->WriteAsync(std::move(bytes), [this, owner](bool ok, const std::string&) {
        if (ok) return;
        auto alive = owner.lock();
        if (!alive || transportState() == TransportState::closed) return;
        failed("Transporter.sendCallback() SocketException 발생!!");
    });
    if (!started && transportState() != TransportState::closed) failed("Transporter.send() SocketException 발생!!");
}

void Transporter::close() { _transportState = TransportState::closed; }
