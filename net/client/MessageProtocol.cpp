// Message layout: flag byte (bit 0 compressed route, bits 1-3 type), varint id, route, body; enciphered whole.
#include "net/client/MessageProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "net/client/Crypt.h"
#include "net/client/NetDiagnostics.h"
#include "net/client/PackageProtocol.h"

namespace {

// Turns requests and notifies into enciphered bytes and received bytes back into messages. Sending
// a request records its route by id, because a response carries only the id; decoding the response
// looks the route up and removes it. Pushes carry their own route, as text or as a code from the
// handshake dictionary. The route then decides whether the body is read through the binary
// descriptions or as JSON. Both directions change the same request map, so calls must not overlap.
NetJson ObjectOrEmpty(NetJson value) { return value.is_object() ? std::move(value) : NetJson::object(); }

// The eight bytes of `text` from `at`.
uint64_t Word8(std::string_view text, size_t at) {
    uint64_t w;
    std::memcpy(&w, text.data() + at, 8);
    return w;
}

// The last bytes of `text` from `at`, fewer than eight (the rest zero).
uint64_t Tail(std::string_view text, size_t at) {
    uint64_t w = 0;
    for (size_t i = at; i < text.size(); ++i) w |= uint64_t(static_cast<uint8_t>(text[i])) << (8 * (i - at));
    return w;
}

// A route's length and three of its words (its first, middle and last eight bytes), each multiplied apart so
// the products come out side by side: routes differ in their handler and method names, so these tell them
// apart, at a fraction of a hash of every byte.
[[gnu::always_inline]] inline uint64_t RouteHash(std::string_view route) {
    const size_t n = route.size();
    uint64_t h = (n + 1) * 0x9E3779B97F4A7C15ull;
    if (n < 8) {
        h ^= Tail(route, 0) * 0xC2B2AE3D27D4EB4Full;
    } else {
        h ^= (Word8(route, 0) * 0xC2B2AE3D27D4EB4Full) ^ (Word8(route, n - 8) * 0x165667B19E3779F9ull) ^
             (Word8(route, n / 2 - 4) * 0xD6E8FEB86659FD93ull);
    }
    h ^= h >> 29;
    return h ^ (h >> 32);
}

// Whether `kept` is `route`, compared eight bytes at a time: routes are a few words long.
[[gnu::always_inline]] inline bool SameRoute(const std::string& kept, std::string_view route) {
    const size_t n = route.size();
    if (kept.size() != n) return false;
    const std::string_view known(kept);
    if (n < 8) return Tail(known, 0) == Tail(route, 0);
    for (size_t at = 0; at + 8 < n; at += 8)
        if (Word8(known, at) != Word8(route, at)) return false;
    return Word8(known, n - 8) == Word8(route, n - 8);
}

// A route spelled out in a message's head, copied inline: a route is a few words long, and the head's
// bytes are the first the cipher's chain waits for.
[[gnu::always_inline]] inline void CopyRoute(uint8_t* to, const char* from, size_t n) {
    if (n >= 16 && n <= 32) {
        uint64_t words[4];
        std::memcpy(&words[0], from, 16);
        std::memcpy(&words[2], from + n - 16, 16);
        std::memcpy(to, &words[0], 16);
        std::memcpy(to + n - 16, &words[2], 16);
    } else {
        std::memcpy(to, from, n);
    }
}

// The bytes of `value`'s varint.
size_t VarintLength(uint32_t value) {
    size_t n = 1;
    while (value >>= 7) ++n;
    return n;
}

// Writes the `length` bytes of `value`'s varint at `at`; returns where they end.
uint8_t* PutVarint(uint8_t* at, uint32_t value, size_t length) {
    for (size_t i = 1; i < length; ++i, value >>= 7) *at++ = static_cast<uint8_t>(value | 0x80);
    if (length > 0) *at++ = static_cast<uint8_t>(value);
    return at;
}

} // namespace

MessageProtocol::MessageProtocol(const NetJson& dict, NetJson serverProtos, NetJson clientProtos)
    : _protobuf(ObjectOrEmpty(std::move(clientProtos)), ObjectOrEmpty(std::move(serverProtos))) {
    if (dict.is_object()) {
        for (auto it = dict.begin(); it != dict.end(); ++it) {
            const NetJson& v = it.value();
            int64_t value = 0;
            if (v.is_number_unsigned()) value = static_cast<int64_t>(v.get<uint64_t>());
            else if (v.is_number_integer()) value = v.get<int64_t>();
            else if (v.is_number_float() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) < 9.0e18)
                value = static_cast<int64_t>(v.get<double>());
            else continue;  // not a code (or a float no integer can hold): the route stays uncompressed
            const auto code = static_cast<uint16_t>(value);
            _dict[it.key()] = code;
            _abbrs[code] = it.key();
        }
    }
    for (const auto& [route, code] : _dict) addRoute(route, RouteHash(route), code);
}

// Inline where it is asked (every message sent, every push that spells its route out): a known route is a hash
// and a probe or two.
[[gnu::always_inline]] inline MessageProtocol::RouteInfo MessageProtocol::routeInfo(std::string_view route) {
    const uint64_t hash = RouteHash(route);
    const size_t mask = _routeSlots.size() - 1;
    for (size_t at = hash & mask; _routeSlots[at].route; at = (at + 1) & mask) {
        const KnownRoute& known = _routeSlots[at];
        if (known.hash == hash && SameRoute(*known.route, route)) return {known.code, known.route, known.binary};
    }
    return newRoute(route, hash);
}

MessageProtocol::RouteInfo MessageProtocol::newRoute(std::string_view route, uint64_t hash) {
    const auto code = _dict.find(std::string(route));
    return addRoute(route, hash, code != _dict.end() ? code->second : -1);
}

uint8_t MessageProtocol::binaryOf(const std::string& route) const {
    return static_cast<uint8_t>((_protobuf.encodes(route) ? BinaryRequest : 0) | (_protobuf.decodes(route) ? BinaryReply : 0));
}

MessageProtocol::RouteInfo MessageProtocol::addRoute(std::string_view route, uint64_t hash, int32_t code) {
    // past the limit: recorded as a string
    if (_routeTexts.size() >= MaxRoutes) return {code, nullptr, binaryOf(std::string(route))};
    if ((_routeTexts.size() + 1) * 2 > _routeSlots.size()) {
        std::vector<KnownRoute> old(_routeSlots.size() * 2);
        old.swap(_routeSlots);
        for (const KnownRoute& known : old) {
            if (!known.route) continue;
            size_t at = known.hash & (_routeSlots.size() - 1);
            while (_routeSlots[at].route) at = (at + 1) & (_routeSlots.size() - 1);
            _routeSlots[at] = known;
        }
    }
    const std::string* kept = &_routeTexts.emplace_back(route);
    const uint8_t binary = binaryOf(*kept);
    size_t at = hash & (_routeSlots.size() - 1);
    while (_routeSlots[at].route) at = (at + 1) & (_routeSlots.size() - 1);
    _routeSlots[at] = {hash, kept, code, binary};
    return {code, kept, binary};
}

void MessageProtocol::writeVarint(std::vector<uint8_t>& out, uint32_t value) {
    const size_t length = VarintLength(value);
    out.resize(out.size() + length);
    PutVarint(out.data() + out.size() - length, value, length);
}

std::optional<uint32_t> MessageProtocol::readVarint(std::span<const uint8_t> bytes, size_t& offset) {
    // Five groups hold 35 bits, so the sum needs 64 bits before the range check: FF FF FF FF 0F is
    // the largest value accepted, while a last byte of 1F is rejected.
    uint64_t value = 0;
    for (int i = 0; i < 5; ++i) {
        if (offset >= bytes.size()) return std::nullopt;
        const uint8_t b = bytes[offset++];
        value |= uint64_t(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) {
            if (value > 0xFFFFFFFFull) return std::nullopt;
            return static_cast<uint32_t>(value);
        }
    }
    return std::nullopt;
}

void MessageProtocol::encodeInto(std::vector<uint8_t>& out, size_t start, const std::string& route, uint32_t id,
                                 const NetJson& msg, size_t maxBody) {
    if (route.size() > MaxRouteLength) throw std::invalid_argument("Route is too long!");
    const RouteInfo info = routeInfo(route);
    std::optional<std::vector<uint8_t>> binary;
    if (info.binary & BinaryRequest) {
        engine::Result<std::vector<uint8_t>> encoded = _protobuf.encode(route, msg);
        if (!encoded) throw NetProtocolError(encoded.Error());
        binary = std::move(*encoded);
    }
    // The head's bytes are written through a pointer into room made once: the body is written straight after
    // the route, and a request body of typical size needs no second allocation.
    const size_t idLength = id > 0 ? VarintLength(id) : 0;
    const size_t headLength = 1 + idLength + (info.code >= 0 ? 2 : 1 + route.size());
    out.reserve(start + headLength + (binary ? binary->size() : 256));
    out.resize(start + headLength);
    uint8_t* at = out.data() + start;
    const auto type = id > 0 ? MessageType::MSG_REQUEST : MessageType::MSG_NOTIFY;
    *at++ = static_cast<uint8_t>((static_cast<uint8_t>(type) << 1) | (info.code >= 0 ? 1 : 0));
    at = PutVarint(at, id, idLength);
    if (info.code >= 0) {
        *at++ = static_cast<uint8_t>(info.code >> 8);
        *at = static_cast<uint8_t>(info.code);
    } else {
        *at++ = static_cast<uint8_t>(route.size());
        CopyRoute(at, route.data(), route.size());
    }
    Crypt::Encipherer cipher;
    if (!binary && msg.is_object() && msg.empty()) {
        // The commonest body of all, "{}": enciphered with the head in one go.
        out.push_back('{');
        out.push_back('}');
        cipher.encrypt(std::span<uint8_t>(out).subspan(start));
    } else {
        // The head is enciphered before the body is written: the cipher is one long chain of dependent steps,
        // and the body's writing runs beside the head's part of it.
        const size_t body = out.size();
        cipher.encrypt(std::span<uint8_t>(out).subspan(start));
        if (binary) {
            out.insert(out.end(), binary->begin(), binary->end());
            cipher.encrypt(std::span<uint8_t>(out).subspan(body));
        } else {
            // Each member is enciphered as soon as it is written, while the next one is being written.
            NetJsonAppendText(msg, out, {&cipher, [](void* context, std::span<uint8_t> piece) {
                                             static_cast<Crypt::Encipherer*>(context)->encrypt(piece);
                                         }});
        }
    }
    if (out.size() - start > maxBody) throw NetProtocolError("package body too long");
    if (id > 0) record(id, route, info.kept, info.binary & BinaryReply);
}

void MessageProtocol::fill(Pending& p, uint32_t id, const std::string& route, const std::string* kept,
                           bool binaryReply) {
    p.id = id;
    p.kept = kept;
    p.binaryReply = binaryReply;
    if (kept) p.own.clear();
    else p.own = route;
}

// Inline where a request is sent: its id's own slot is free (or its own) unless ids have wrapped or spilled.
[[gnu::always_inline]] inline void MessageProtocol::record(uint32_t id, const std::string& route,
                                                           const std::string* kept, bool binaryReply) {
    Pending& slot = _pending[id & (_pending.size() - 1)];
    if (_overflow.empty() && (slot.id == id || slot.id == 0)) {
        _pendingCount += slot.id == 0 ? 1 : 0;
        return fill(slot, id, route, kept, binaryReply);
    }
    recordElsewhere(id, route, kept, binaryReply);
}

void MessageProtocol::recordElsewhere(uint32_t id, const std::string& route, const std::string* kept,
                                      bool binaryReply) {
    const auto fillIn = [&](Pending& p) { fill(p, id, route, kept, binaryReply); };
    if (!_overflow.empty()) {
        if (auto it = _overflow.find(id); it != _overflow.end()) return fillIn(it->second);
    }
    Pending& slot = _pending[id & (_pending.size() - 1)];
    if (slot.id == id) return fillIn(slot);
    if (slot.id == 0) {
        ++_pendingCount;
        return fillIn(slot);
    }
    if ((_pendingCount + _overflow.size()) * 2 < _pending.size()) return fillIn(_overflow[id]);
    // Half full: twice the slots, every entry placed again.
    std::vector<Pending> old(_pending.size() * 2);
    old.swap(_pending);
    std::map<uint32_t, Pending> spilled;
    spilled.swap(_overflow);
    _pendingCount = 0;
    for (Pending& p : old)
        if (p.id != 0) record(p.id, p.own, p.kept, p.binaryReply);
    for (auto& [spilledId, p] : spilled) record(spilledId, p.own, p.kept, p.binaryReply);
    record(id, route, kept, binaryReply);
}

// Inline where a reply is read: its request is in its id's own slot unless ids have spilled over.
[[gnu::always_inline]] inline MessageProtocol::Pending* MessageProtocol::findPending(uint32_t id) {
    Pending& slot = _pending[id & (_pending.size() - 1)];
    if (slot.id == id) return &slot;
    return _overflow.empty() ? nullptr : findSpilled(id);
}

MessageProtocol::Pending* MessageProtocol::findSpilled(uint32_t id) {
    auto it = _overflow.find(id);
    return it == _overflow.end() ? nullptr : &it->second;
}

[[gnu::always_inline]] inline void MessageProtocol::erasePending(Pending& entry) {
    if (&entry >= _pending.data() && &entry < _pending.data() + _pending.size()) [[likely]] {
        entry.id = 0;
        entry.kept = nullptr;
        entry.own.clear();
        entry.binaryReply = false;
        --_pendingCount;
    } else {
        _overflow.erase(entry.id);
    }
}

std::map<uint32_t, std::string> MessageProtocol::reqMap() const {
    std::map<uint32_t, std::string> routes;
    for (const Pending& p : _pending)
        if (p.id != 0) routes.emplace(p.id, p.kept ? *p.kept : p.own);
    for (const auto& [id, p] : _overflow) routes.emplace(id, p.kept ? *p.kept : p.own);
    return routes;
}

void MessageProtocol::forget(uint32_t id) {
    if (Pending* entry = findPending(id)) erasePending(*entry);
}

std::vector<uint8_t> MessageProtocol::encode(const std::string& route, uint32_t id, const NetJson& msg) {
    std::vector<uint8_t> out;
    encodeInto(out, 0, route, id, msg, SIZE_MAX);
    return out;
}

std::vector<uint8_t> MessageProtocol::encodePackage(const std::string& route, uint32_t id, const NetJson& msg) {
    std::vector<uint8_t> out;
    encodeInto(out, PackageProtocol::HeadLength, route, id, msg, PackageProtocol::MaxBodyLength);
    // The length counts only what follows the package head and is written high byte first: 70000
    // becomes 01 11 70.
    const auto n = static_cast<uint32_t>(out.size() - PackageProtocol::HeadLength);
    out[0] = static_cast<uint8_t>(PackageType::PKG_DATA);
    out[1] = static_cast<uint8_t>(n >> 16);
    out[2] = static_cast<uint8_t>(n >> 8);
    out[3] = static_cast<uint8_t>(n);
    return out;
}

std::vector<uint8_t> MessageProtocol::compositePlaintext(const std::string& route, uint32_t id,
                                                         std::span<const uint8_t> bytes) {
    if (route.size() > MaxRouteLength) throw std::invalid_argument("Route is too long!");
    // Ids stay below 2^28, so their varint always fits the 4-byte field.
    if (id >= (1u << 28)) throw std::invalid_argument("request id does not fit the binary id field");
    std::vector<uint8_t> out(route.size() + 5 + bytes.size(), 0);
    out[0] = static_cast<uint8_t>(route.size());
    std::vector<uint8_t> varint;
    writeVarint(varint, id);
    std::copy(varint.begin(), varint.end(), out.begin() + 1);
    std::copy(route.begin(), route.end(), out.begin() + 5);
    std::copy(bytes.begin(), bytes.end(), out.begin() + 5 + static_cast<std::ptrdiff_t>(route.size()));
    if (id != 0) {
        const RouteInfo info = routeInfo(route);
        record(id, route, info.kept, info.binary & BinaryReply);
    }
    return out;
}

// Inline in decode, its one caller: a message is handed on through one call less.
[[gnu::always_inline]] inline MessageProtocol::Decoded MessageProtocol::decodeInto(std::span<uint8_t> body, bool padded,
                                                                                  Message& m, std::string& error) {
    const auto broken = [&](std::string why) {
        error = std::move(why);
        return Decoded::broken;
    };
    _decipherer.decrypt(body);
    if (body.empty()) return broken("empty data message");
    const uint8_t flag = body[0];
    m.type = static_cast<MessageType>((flag >> 1) & 7);
    size_t offset = 1;
    bool binary = false;
    if (m.type == MessageType::MSG_RESPONSE) {
        auto id = readVarint(body, offset);
        if (!id) return broken("response id cannot be read");
        Pending* p = *id == 0 ? nullptr : findPending(*id);
        if (!p) return Decoded::dropped;
        m.id = *id;
        m.route = p->kept ? NetRoute::Of(p->kept) : NetRoute(std::move(p->own));
        binary = p->binaryReply;
        erasePending(*p);
    } else if (m.type == MessageType::MSG_PUSH) {
        if (flag & 1) {
            if (body.size() < 3) return broken("push route code cut short");
            const uint16_t code = static_cast<uint16_t>((body[1] << 8) | body[2]);
            offset = 3;
            auto it = _abbrs.find(code);
            if (it == _abbrs.end()) return Decoded::dropped;
            m.route = NetRoute::Of(&it->second);
            binary = _protobuf.decodes(it->second);
        } else {
            if (body.size() < 2) return broken("push route length missing");
            const size_t n = body[1];
            if (body.size() < 2 + n) return broken("push route longer than the message");
            const std::string_view route(reinterpret_cast<const char*>(body.data() + 2), n);
            const RouteInfo known = routeInfo(route);
            m.route = known.kept ? NetRoute::Of(known.kept) : NetRoute(std::string(route));
            binary = known.binary & BinaryReply;
            offset = 2 + n;
        }
    } else {
        return Decoded::dropped;
    }
    const auto rest = std::span<const uint8_t>(body).subspan(offset);
    if (binary) {
        engine::Result<NetJson> object = _protobuf.decode(m.route, rest);
        if (!object) return broken(object.Error());
        // Binary bodies are rare: their object is written as text and read like any other body.
        const std::string text = NetJsonText(*object);
        if (!_reader.ReadInto(m.data, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                              false, error))
            return broken("binary body of " + m.route.str() + ": " + error);
        return Decoded::message;
    }
    if (rest.empty() && m.type == MessageType::MSG_RESPONSE) {
        m.data = NetReply::FromJson(nullptr);  // a response without a body holds nothing: null
        return Decoded::message;
    }
    if (!_reader.ReadInto(m.data, rest, padded, error)) {
        if (m.type == MessageType::MSG_PUSH) {
            NetDiagnostic("push on " + m.route.str() + " dropped: " + error);
            return Decoded::dropped;
        }
        NetDiagnostic("reply to request " + std::to_string(m.id) + " on " + m.route.str() + " is unreadable: " + error);
        return Decoded::message;
    }
    if (m.type == MessageType::MSG_PUSH && !m.data.Root().IsObject()) return Decoded::dropped;
    return Decoded::message;
}

engine::Result<std::optional<Message>> MessageProtocol::decode(std::span<uint8_t> body, bool padded) {
    // Filled where it is returned from, on every path: a message is not moved on its way out.
    engine::Result<std::optional<Message>> decoded{std::optional<Message>()};
    std::string error;
    switch (decodeInto(body, padded, (*decoded).emplace(), error)) {
        case Decoded::message: break;
        case Decoded::dropped: (*decoded).reset(); break;
        case Decoded::broken: decoded = engine::Error{std::move(error)}; break;
    }
    return decoded;
}
