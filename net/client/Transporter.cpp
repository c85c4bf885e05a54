// Transporter: a package that one read holds whole is handed on where it lies in the read buffer; one that
// spans reads is gathered first. Nothing is copied or allocated per package on the common path.
#include "net/client/Transporter.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/net/TcpSocket.h"
#include "net/client/NetDiagnostics.h"

// Cuts the received byte stream into packages and passes them to a processor, and writes outgoing
// packages to the socket. Reads form a loop: `receive` starts one, `onRead` feeds its bytes to
// `processReceived`, and then the next read starts. The state alternates between reading a header
// and gathering a body, with `closed` ending both. Header and body progress is kept in members, so
// a package may be split at any byte. State changes within the loop use compare-exchange, so a
// `close` from another thread is not undone.
Transporter::Transporter(engine::TcpSocket* socket, std::weak_ptr<void> owner, MessageProcesser messageProcesser,
                         std::function<void()> onDisconnect, uint32_t maxBodyLength)
    : _socket(socket),
      _owner(std::move(owner)),
      _messageProcesser(std::move(messageProcesser)),
      _onDisconnect(std::move(onDisconnect)),
      _maxBodyLength(maxBodyLength) {}

// Leaves the transport state as it is. A null line means the end is passed on without a
// diagnostic.
void Transporter::failed(const char* line) {
    if (line) NetDiagnostic(line);
    if (_onDisconnect) _onDisconnect();
}

void Transporter::receive() {
    if (!_socket || transportState() == TransportState::closed) return;
    // The weak pointer is copied into the completion, which can then test that the owner lives
    // before it touches `this`.
    std::weak_ptr<void> owner = _owner;
    const bool started = _socket->ReadAsync(readBuffer(), [this, owner](long count, const std::string&) {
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
    processReceived(std::min(static_cast<size_t>(count), BufferSize));
    // The next read waits until here because packages handed on may lie in the read buffer, which
    // a new read would overwrite.
    if (transportState() != TransportState::closed) receive();
}

void Transporter::processBytes(std::span<const uint8_t> chunk) {
    while (!chunk.empty() && !_closed.load()) {
        const size_t n = std::min(chunk.size(), BufferSize);
        std::memcpy(_readBuffer.data(), chunk.data(), n);
        processReceived(n);
        chunk = chunk.subspan(n);
    }
}

// Inline in the read loop: a header is three bytes and a compare; the refusal is out of the way.
[[gnu::always_inline]] inline bool Transporter::startPackage(const uint8_t* header) {
    _pkgLength = (uint32_t(header[1]) << 16) | (uint32_t(header[2]) << 8) | header[3];
    if (_pkgLength > _maxBodyLength) [[unlikely]] {
        refuse();
        return false;
    }
    return true;
}

void Transporter::refuse() {
    NetDiagnostic("Transporter: package of " + std::to_string(_pkgLength) +
                  " bytes exceeds the limit, closing the connection");
    _closed = true;
    failed(nullptr);
}

void Transporter::startBody(const uint8_t* header) {
    _phase.store(TransportState::readBody, std::memory_order_relaxed);
    reserveBuffer(HeadLength + _pkgLength);
    std::memcpy(_buffer.get(), header, HeadLength);
    _bufferOffset = HeadLength;
}

void Transporter::reserveBuffer(size_t size) {
    if (_bufferCapacity >= size + Padding) return;
    // Grown geometrically and never zero-filled: what is read is written over it.
    const size_t capacity = std::max(size + Padding, _bufferCapacity * 2);
    std::unique_ptr<uint8_t[]> grown(new uint8_t[capacity]);
    if (_bufferOffset > 0) std::memcpy(grown.get(), _buffer.get(), _bufferOffset);
    _buffer = std::move(grown);
    _bufferCapacity = capacity;
}

void Transporter::hand(std::span<uint8_t> package) {
    _pkgLength = 0;
    _phase.store(TransportState::readHead, std::memory_order_relaxed);
    if (_messageProcesser) _messageProcesser(package);
}

void Transporter::processReceived(size_t count) {
    uint8_t* const chunk = _readBuffer.data();
    size_t offset = 0;
    while (!_closed.load()) {
        if (_phase.load(std::memory_order_relaxed) == TransportState::readHead) {
            if (_headOffset == 0) {
                // The packages this read holds whole, each read where it lies: its header straight from the
                // chunk, the package handed on in place with the read buffer's tail as padding, while the state
                // stays at reading a head (no swap of it and back for each package).
                while (count - offset >= HeadLength) {
                    if (!startPackage(chunk + offset)) return;
                    const size_t size = HeadLength + _pkgLength;
                    if (count - offset < size) break;
                    _pkgLength = 0;
                    const size_t start = offset;
                    offset += size;
                    if (_messageProcesser) _messageProcesser(std::span<uint8_t>(chunk + start, size));
                    if (_closed.load()) return;
                }
                if (offset >= count) return;
                if (count - offset >= HeadLength) {
                    // A header in this read whose body runs on into the next ones: gathered from here.
                    startBody(chunk + offset);
                    offset += HeadLength;
                    continue;
                }
            }
            // A header cut by the read's end: its bytes gathered until it is whole.
            const size_t take = std::min(HeadLength - _headOffset, count - offset);
            std::memcpy(_headBuffer.data() + _headOffset, chunk + offset, take);
            _headOffset += take;
            offset += take;
            if (_headOffset < HeadLength) return;
            _headOffset = 0;
            if (!startPackage(_headBuffer.data())) return;
            startBody(_headBuffer.data());
            // An empty-bodied package completes below even when its header ended the chunk.
            continue;
        }
        const size_t size = HeadLength + _pkgLength;
        const size_t take = std::min(size - _bufferOffset, count - offset);
        std::memcpy(_buffer.get() + _bufferOffset, chunk + offset, take);
        _bufferOffset += take;
        offset += take;
        if (_bufferOffset < size) return;
        _bufferOffset = 0;
        hand(std::span<uint8_t>(_buffer.get(), size));
        if (_bufferCapacity > KeptBufferCapacity) {
            _buffer.reset();
            _bufferCapacity = 0;
        }
        if (offset >= count) return;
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

void Transporter::close() { _closed = true; }
