// Protobuf: the route-described positional binary body codec (fixed-width little-endian fields in tag order).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/client/NetJson.h"

class MsgEncoder;
class MsgDecoder;

/// Raised by the codec for a description or body it cannot use; the texts are the codec's own.
class ProtobufError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One encoder ("client" descriptions) and one decoder ("server" descriptions) per connection.
class Protobuf {
public:
    /// Simple types by number; `message` is a nested description.
    enum class Type : int32_t {
        INT8 = 0, UINT8 = 1, INT16 = 2, UINT16 = 3, INT32 = 4, UINT32 = 5, INT64 = 6, UINT64 = 7,
        FLOAT = 8, DOUBLE = 9, BOOL = 10, STRING = 11, MESSAGE = 12,
    };
    /// What the codec knows of a type name.
    struct Field {
        Type mType = Type::MESSAGE;
        bool mIsSimpleType = false;
        NetJson mInitValue;
    };
    struct Util {
        /// The type of a name; MESSAGE (not simple) for a name not in the table.
        static const Field& getField(const std::string& type);
        /// The initial value of a simple type. Throws ProtobufError "Not found Protobuf type : " + type.
        static NetJson getInitTypeValue(const std::string& type);
    };

    Protobuf(NetJson encodeProtos, NetJson decodeProtos);
    ~Protobuf();

    /// The binary body of `msg` for a described route; nothing for an undescribed one.
    std::optional<std::vector<uint8_t>> encode(const std::string& route, const NetJson& msg);
    /// The object a described route's body holds; nothing for an undescribed route.
    std::optional<NetJson> decode(const std::string& route, std::span<const uint8_t> bytes) const;

private:
    std::unique_ptr<MsgEncoder> _encoder;
    std::unique_ptr<MsgDecoder> _decoder;
};

/// Writes bodies by the "client" route descriptions into a work buffer of at most WorkBufferSize bytes.
class MsgEncoder {
public:
    static constexpr size_t WorkBufferSize = 1048576;
    /// Descriptions nest at most this deep (a description that contains itself would never end).
    static constexpr int MaxDepth = 32;

    explicit MsgEncoder(NetJson protos);
    bool describes(const std::string& route) const;
    /// Throws ProtobufError for a bad description or value, and "A PACKET IS TOO LONG." past the buffer.
    std::vector<uint8_t> encode(const std::string& route, const NetJson& msg);

private:
    void encodeMessage(const NetJson& desc, const NetJson& value, bool topLevel, int depth);
    void writeValue(const NetJson& desc, const std::string& type, const NetJson& value, int depth);
    void writeBytes(const void* data, size_t size);
    NetJson mProtos;
    std::vector<uint8_t> mBuffer;
    std::string _route;
};

/// Reads bodies by the "server" route descriptions; never reads past the body.
class MsgDecoder {
public:
    static constexpr int MaxDepth = 32;

    explicit MsgDecoder(NetJson protos);
    bool describes(const std::string& route) const;
    /// Throws ProtobufError for a bad description or a repeated count the body cannot hold.
    NetJson decode(const std::string& route, std::span<const uint8_t> bytes) const;

private:
    struct Reader;
    NetJson decodeMessage(const NetJson& desc, Reader& reader, const std::string& route, int depth) const;
    bool readValue(const NetJson& desc, const std::string& type, Reader& reader, const std::string& route,
                   int depth, NetJson& out) const;
    NetJson mProtos;
};
