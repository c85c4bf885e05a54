// MessageProtocol: encodes requests and notifies and decodes responses and pushes, with route dictionary.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"
#include "net/client/Crypt.h"
#include "net/client/Message.h"
#include "net/client/Protobuf.h"
#include "records/json/NetJson.h"
#include "records/json/NetReply.h"

/// One per connection, built from the handshake reply. Not locked itself: its owner's lock guards `reqMap` and the
/// reply reader.
class MessageProtocol {
public:
    /// A route longer than this many UTF-8 bytes cannot be sent.
    static constexpr size_t MaxRouteLength = 255;

    /// From "sys"."dict" (route -> code) and "sys"."protos"."client"/"server"; non-objects count as empty.
    MessageProtocol(const NetJson& dict, NetJson serverProtos, NetJson clientProtos);

    /// An enciphered JSON request (id > 0) or notify (id 0). Throws std::invalid_argument "Route is too long!".
    std::vector<uint8_t> encode(const std::string& route, uint32_t id, const NetJson& msg);
    /// The same message framed as a data package (PackageProtocol::encode of it), built in one buffer: what a
    /// send hands to the transporter. Also throws NetProtocolError for a body longer than a package can hold
    /// (the request is then not recorded).
    std::vector<uint8_t> encodePackage(const std::string& route, uint32_t id, const NetJson& msg);
    /// An unenciphered binary request or notify body. Throws std::invalid_argument "Route is too long!".
    std::vector<uint8_t> compositePlaintext(const std::string& route, uint32_t id, std::span<const uint8_t> bytes);
    /// Deciphers `body` in place and decodes it. Nothing for a message that is dropped (unknown response id,
    /// request or notify types, unknown route code, a push whose body is not a JSON object); an error for bytes
    /// that break the layout or a described body that cannot be read. A response always comes back, so its
    /// caller is answered: with null when it has no body, with no document when its body is no JSON text (a
    /// line says why). `padded`:
    /// NetReplyReader::Padding readable bytes follow `body`, and its JSON text is read in place.
    engine::Result<std::optional<Message>> decode(std::span<uint8_t> body, bool padded = false);

    const std::map<std::string, uint16_t>& dict() const { return _dict; }
    const std::map<uint16_t, std::string>& abbrs() const { return _abbrs; }
    /// Routes of requests sent and not yet answered, by id (made on each call).
    std::map<uint32_t, std::string> reqMap() const;
    /// Forgets a request that never left (its send failed).
    void forget(uint32_t id);

    /// Appends the base-128 varint of `value` (least significant group first).
    static void writeVarint(std::vector<uint8_t>& out, uint32_t value);
    /// Reads a varint of at most 5 bytes that fits 32 bits; nothing when truncated or too long.
    static std::optional<uint32_t> readVarint(std::span<const uint8_t> bytes, size_t& offset);

private:
    enum class Decoded : uint8_t { message, dropped, broken };
    /// decode's work on the empty message `m`: `error` says why the bytes are broken.
    Decoded decodeInto(std::span<uint8_t> body, bool padded, Message& m, std::string& error);
    /// Fills the empty `out` with `start` bytes of room (zeros) and the enciphered message after them; records
    /// the request only when the message is at most `maxBody` bytes, else throws NetProtocolError.
    void encodeInto(std::vector<uint8_t>& out, size_t start, const std::string& route, uint32_t id,
                    const NetJson& msg, size_t maxBody);

    /// What a send needs to know of a route: its dictionary code and the codec's copy of it (none past
    /// MaxRoutes routes).
    struct RouteInfo {
        int32_t code = -1;  ///< none: the route is spelled out
        const std::string* kept = nullptr;
        /// Whether the client's protos describe its requests (BinaryRequest) and the server's its replies and
        /// pushes (BinaryReply): asked once a route, not on every message.
        uint8_t binary = 0;
    };
    static constexpr uint8_t BinaryRequest = 1;
    static constexpr uint8_t BinaryReply = 2;
    /// What the protos say of `route`.
    uint8_t binaryOf(const std::string& route) const;
    /// Also keeps a route a push spells out, so its message views it too.
    RouteInfo routeInfo(std::string_view route);
    /// routeInfo of a route not in the table yet (`hash` its hash).
    RouteInfo newRoute(std::string_view route, uint64_t hash);
    /// Adds a route not known yet (unless the table is full) and gives what a send needs of it.
    RouteInfo addRoute(std::string_view route, uint64_t hash, int32_t code);
    /// Routes sent or pushed on this connection so far (up to MaxRoutes of them), with the dictionary's; never
    /// removed, so a decoded message can view its route here. Found by a hash of a few words of the route in
    /// a table of twice as many slots as routes, stepping to the next slot on a collision.
    static constexpr size_t MaxRoutes = 1024;
    /// A power of two in size (as Pending), so the slot count each look-up masks with is a shift of the table's
    /// bytes, not a division.
    struct alignas(32) KnownRoute {
        uint64_t hash = 0;
        const std::string* route = nullptr;  ///< none: a free slot
        int32_t code = -1;
        uint8_t binary = 0;
    };
    std::vector<KnownRoute> _routeSlots = std::vector<KnownRoute>(64);
    std::deque<std::string> _routeTexts;

    std::map<std::string, uint16_t> _dict;
    std::map<uint16_t, std::string> _abbrs;

    /// A request sent and not yet answered.
    struct alignas(64) Pending {
        uint32_t id = 0;  ///< 0: a free slot
        const std::string* kept = nullptr;
        std::string own;  ///< the route when it has no kept copy
        bool binaryReply = false;  ///< the server's protos describe the reply
    };
    /// Records the route of request `id` (replacing one recorded under the same id).
    void record(uint32_t id, const std::string& route, const std::string* kept, bool binaryReply);
    static void fill(Pending& p, uint32_t id, const std::string& route, const std::string* kept, bool binaryReply);
    /// record's work where the id's own slot holds another request or ids have spilled over.
    void recordElsewhere(uint32_t id, const std::string& route, const std::string* kept, bool binaryReply);
    /// The entry of request `id`, or null.
    Pending* findPending(uint32_t id);
    /// findPending's look-up among the ids that spilled over.
    Pending* findSpilled(uint32_t id);
    void erasePending(Pending& entry);
    /// Ids count up, so each request has the slot of its id's low bits; an id whose slot is taken goes to
    /// `_overflow`, and the table doubles when half of it is in use.
    std::vector<Pending> _pending = std::vector<Pending>(64);
    size_t _pendingCount = 0;
    std::map<uint32_t, Pending> _overflow;
    Protobuf _protobuf;
    NetReplyReader _reader;
    Crypt::Decipherer _decipherer;
};
