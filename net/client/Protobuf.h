// Protobuf: the route-described positional binary body codec (fixed-width little-endian fields in tag order).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "records/json/NetJson.h"

class MsgEncoder;
class MsgDecoder;

/// One encoder ("client" descriptions) and one decoder ("server" descriptions) per connection. Nothing
/// throws: a description or body the codec cannot use gives an error in the codec's own words.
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
        /// The initial value of a simple type; the error "Not found Protobuf type : " + type for others.
        static engine::Result<NetJson> getInitTypeValue(const std::string& type);
    };

    Protobuf(NetJson encodeProtos, NetJson decodeProtos);
    ~Protobuf();

    /// Whether outgoing bodies of the route travel in binary.
    bool encodes(const std::string& route) const;
    /// Whether incoming bodies of the route travel in binary.
    bool decodes(const std::string& route) const;
    /// The binary body of `msg` for a described route; an error for an undescribed one.
    engine::Result<std::vector<uint8_t>> encode(const std::string& route, const NetJson& msg);
    /// The object a described route's body holds; an error for an undescribed route.
    engine::Result<NetJson> decode(const std::string& route, std::span<const uint8_t> bytes) const;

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
    /// An error for a bad description or value, and "A PACKET IS TOO LONG." past the buffer.
    engine::Result<std::vector<uint8_t>> encode(const std::string& route, const NetJson& msg);

private:
    // Each step gives false once `_error` holds why the message cannot be written.
    bool encodeMessage(const NetJson& desc, const NetJson& value, bool topLevel, int depth);
    bool writeValue(const NetJson& desc, const std::string& type, const NetJson& value, int depth);
    bool writeBytes(const void* data, size_t size);
    bool fail(std::string error);
    NetJson mProtos;
    std::vector<uint8_t> mBuffer;
    std::string _route;
    std::string _error;
};

/// Reads bodies by the "server" route descriptions; never reads past the body.
class MsgDecoder {
public:
    static constexpr int MaxDepth = 32;

    explicit MsgDecoder(NetJson protos);
    bool describes(const std::string& route) const;
    /// An error for a bad description or a repeated count the body cannot hold.
    engine::Result<NetJson> decode(const std::string& route, std::span<const uint8_t> bytes) const;

private:
    struct Reader;
    enum class Read { VALUE, SHORT, FAILED };
    /// False once the reader holds an error.
    bool decodeMessage(const NetJson& desc, Reader& reader, int depth, NetJson& out) const;
    /// VALUE with `out` set, SHORT when the bytes end first, FAILED with the reader's error set.
    Read readValue(const NetJson& desc, const std::string& type, Reader& reader, int depth, NetJson& out) const;
    NetJson mProtos;
};
