// The positional codec walks a description's "__tags" 1, 2, 3, ... and writes or reads each field in turn.
#include "net/client/Protobuf.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace {

// Converts JSON values to bytes and back by following JSON descriptions of each route. The bytes
// carry no field names or type marks, so both ends must walk the same description in the same
// order. Protobuf passes outgoing messages to MsgEncoder and incoming ones to MsgDecoder, each
// with its own descriptions; both look up the route, step through its numbered tags, handle each
// field by its option and type, and recurse for nested messages. The encoder keeps its buffer,
// route and error as members, so one encoder serves one call at a time, while the decoder keeps
// its progress in a Reader local to the call.
const std::map<std::string, Protobuf::Field>& FieldTable() {
    using T = Protobuf::Type;
    // Each entry holds the wire type, whether it is a simple type, and the value written when the
    // field is absent. The table is static, so references handed out by getField stay valid, and
    // the "message" entry must exist because getField falls back to it.
    static const std::map<std::string, Protobuf::Field> table = {
        {"int8", {T::INT8, true, 0}},     {"uint8", {T::UINT8, true, 0}},   {"int16", {T::INT16, true, 0}},
        {"uint16", {T::UINT16, true, 0}}, {"int32", {T::INT32, true, 0}},   {"uint32", {T::UINT32, true, 0}},
        {"int64", {T::INT64, true, 0}},   {"uint64", {T::UINT64, true, 0}}, {"float", {T::FLOAT, true, 0}},
        {"double", {T::DOUBLE, true, 0}}, {"bool", {T::BOOL, true, false}}, {"string", {T::STRING, true, ""}},
        {"message", {T::MESSAGE, false, nullptr}},
    };
    return table;
}

// Null stands for both a missing key and a value that is no object, so lookups can be chained over
// a malformed description without an exception. The pointer leads into `object` and lasts only
// while that is unchanged.
const NetJson* Member(const NetJson& object, const std::string& key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string Text(const NetJson* value) { return value && value->is_string() ? value->get<std::string>() : std::string(); }

// Numbers as the wire wants them: integers wrap to the field's width, floats are truncated, booleans are 0/1.
std::optional<int64_t> AsInt(const NetJson& v) {
    // Tested first because is_number_integer is also true for unsigned numbers.
    // 18446744073709551615 becomes -1 here, which has the same eight bytes on the wire.
    if (v.is_number_unsigned()) return static_cast<int64_t>(v.get<uint64_t>());
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The bounds lie just inside the int64_t minimum and the uint64_t maximum, since casting a
        // double outside the target's range is undefined. NaN and infinities are refused too.
        if (!std::isfinite(d) || d < -9.2e18 || d > 1.8e19) return std::nullopt;
        // Values from zero up pass through uint64_t, so 1e19, too big for int64_t, keeps its bit
        // pattern. Fractions drop toward zero: 3.9 gives 3 and -3.9 gives -3.
        return d < 0 ? static_cast<int64_t>(d) : static_cast<int64_t>(static_cast<uint64_t>(d));
    }
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return std::nullopt;
}

std::optional<double> AsDouble(const NetJson& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return std::nullopt;
}

// The description of a message type: the enclosing "__messages", else the route descriptions' "message <type>".
const NetJson* FindMessage(const NetJson& enclosing, const NetJson& protos, const std::string& type) {
    // The shared descriptions are consulted only if the enclosing one has "__messages". A type
    // Item missing there is then looked up as "message Item", and the enclosing entry wins when
    // both exist.
    const NetJson* messages = Member(enclosing, "__messages");
    if (!messages) return nullptr;
    if (const NetJson* d = Member(*messages, type)) return d;
    return Member(protos, "message " + type);
}

} // namespace

const Protobuf::Field& Protobuf::Util::getField(const std::string& type) {
    const auto& table = FieldTable();
    auto it = table.find(type);
    // A name outside the table, such as Item, is taken for a message type; whether it is described
    // shows only later, in FindMessage.
    return it == table.end() ? table.at("message") : it->second;
}

engine::Result<NetJson> Protobuf::Util::getInitTypeValue(const std::string& type) {
    const auto& table = FieldTable();
    auto it = table.find(type);
    // "message" is in the table but has no simple initial value, so it is refused like an unknown
    // name.
    if (it == table.end() || !it->second.mIsSimpleType) return engine::Error{"Not found Protobuf type : " + type};
    return it->second.mInitValue;
}

Protobuf::Protobuf(NetJson encodeProtos, NetJson decodeProtos)
    : _encoder(std::make_unique<MsgEncoder>(std::move(encodeProtos))),
      _decoder(std::make_unique<MsgDecoder>(std::move(decodeProtos))) {}

Protobuf::~Protobuf() = default;

bool Protobuf::encodes(const std::string& route) const { return _encoder->describes(route); }
bool Protobuf::decodes(const std::string& route) const { return _decoder->describes(route); }

engine::Result<std::vector<uint8_t>> Protobuf::encode(const std::string& route, const NetJson& msg) {
    return _encoder->encode(route, msg);
}

engine::Result<NetJson> Protobuf::decode(const std::string& route, std::span<const uint8_t> bytes) const {
    return _decoder->decode(route, bytes);
}

// ---- encoder ----

MsgEncoder::MsgEncoder(NetJson protos) : mProtos(protos.is_object() ? std::move(protos) : NetJson::object()) {}

bool MsgEncoder::describes(const std::string& route) const { return Member(mProtos, route) != nullptr; }

engine::Result<std::vector<uint8_t>> MsgEncoder::encode(const std::string& route, const NetJson& msg) {
    // Clearing keeps the capacity for the next call. After a failure the partial bytes stay here
    // until the next encode and are not returned.
    mBuffer.clear();
    _route = route;
    _error.clear();
    const NetJson* desc = Member(mProtos, route);
    if (!desc) return engine::Error{"Not found encode __tags at " + route};
    if (!encodeMessage(*desc, msg, true, 0)) return engine::Error{_error};
    return std::vector<uint8_t>(mBuffer.begin(), mBuffer.end());
}

bool MsgEncoder::fail(std::string error) {
    _error = std::move(error);
    return false;
}

bool MsgEncoder::writeBytes(const void* data, size_t size) {
    // Checked before the insert, so the buffer never grows past WorkBufferSize.
    if (mBuffer.size() + size > WorkBufferSize) return fail("A PACKET IS TOO LONG.");
    const auto* p = static_cast<const uint8_t*>(data);
    mBuffer.insert(mBuffer.end(), p, p + size);
    return true;
}

bool MsgEncoder::encodeMessage(const NetJson& desc, const NetJson& value, bool topLevel, int depth) {
    // The depth bound also ends a description that requires a field of its own type: an absent
    // nested message is written as an empty object, which would otherwise recurse without end.
    if (depth > MaxDepth) return fail("Protobuf description nests too deep at " + _route);
    const NetJson* tags = Member(desc, "__tags");
    if (!tags || !tags->is_object()) return fail("Not found encode __tags at " + _route);
    static const NetJson Empty = NetJson::object();
    // A value that is no object counts as having no fields. Empty is static so that the reference
    // stays valid.
    const NetJson& v = value.is_object() ? value : Empty;
    // The walk ends at the first missing number: with tags 1, 2 and 4, field 4 is not written.
    for (int tag = 1;; ++tag) {
        const NetJson* nameValue = Member(*tags, std::to_string(tag));
        if (!nameValue) break;
        const std::string name = Text(nameValue);
        const NetJson* field = Member(desc, name);
        if (!field) return fail("Not found encode field " + name + " at " + _route);
        const std::string option = Text(Member(*field, "option"));
        const std::string type = Text(Member(*field, "type"));
        // An option other than the three handled below writes no bytes, and decodeMessage reads
        // none for it, so the positions still agree.
        if (option == "required" || option == "optional") {
            // A key holding null counts as present, so an integer field fails on it instead of
            // taking its initial value.
            if (const NetJson* present = Member(v, name)) {
                if (!writeValue(desc, type, *present, depth)) return false;
            } else if (topLevel && option == "optional") {
                // With a required, b optional and c required, a message holding only a and c is
                // written as a alone. Nothing in the bytes could mark the gap, and the decoder
                // runs short at b. A nested message cannot stop early like this, because the bytes
                // of its parent's next field follow.
                return true;  // an absent optional field ends a top-level message
            } else if (Protobuf::Util::getField(type).mIsSimpleType) {
                const engine::Result<NetJson> initial = Protobuf::Util::getInitTypeValue(type);
                if (!initial) return fail(initial.Error());
                if (!writeValue(desc, type, *initial, depth)) return false;
            } else {
                // Writing an empty object fills the nested message with its fields' initial
                // values, which keeps later fields in place.
                if (!writeValue(desc, type, NetJson::object(), depth)) return false;
            }
        } else if (option == "repeated") {
            const NetJson* list = Member(v, name);
            // A missing list or a value that is no array still writes a count of zero, since the
            // decoder expects four bytes here. A count of 300 is written as 2C 01 00 00.
            const uint32_t count = list && list->is_array() ? static_cast<uint32_t>(list->size()) : 0;
            const uint8_t le[4] = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
            if (!writeBytes(le, 4)) return false;
            // list may be null when the count is zero, so it must not be dereferenced then.
            if (count > 0)
                for (const auto& element : *list)
                    if (!writeValue(desc, type, element, depth)) return false;
        }
    }
    return true;
}

bool MsgEncoder::writeValue(const NetJson& desc, const std::string& type, const NetJson& value, int depth) {
    const Protobuf::Field& field = Protobuf::Util::getField(type);
    auto writeInt = [&](uint64_t bits, size_t width) {
        uint8_t le[8];
        // The lowest byte goes first and bits above the width are lost: -2 in two bytes is FE FF,
        // and 70000 is cut to 70 11, which reads back as 4464.
        for (size_t i = 0; i < width; ++i) le[i] = static_cast<uint8_t>(bits >> (8 * i));
        return writeBytes(le, width);
    };
    auto integer = [&](size_t width) {
        const std::optional<int64_t> n = AsInt(value);
        if (!n) return fail((value.is_number() ? "value out of range for field " : "not a number for field ") + type);
        return writeInt(static_cast<uint64_t>(*n), width);
    };
    using T = Protobuf::Type;
    switch (field.mType) {
        case T::INT8: case T::UINT8: return integer(1);
        case T::INT16: case T::UINT16: return integer(2);
        case T::INT32: case T::UINT32: return integer(4);
        case T::INT64: case T::UINT64: return integer(8);
        case T::FLOAT: {
            const std::optional<double> d = AsDouble(value);
            if (!d) return fail("not a number for field " + type);
            const float f = static_cast<float>(*d);
            uint32_t bits;
            // memcpy takes the bit pattern without breaking the aliasing rules; 1.0 is written as
            // 00 00 80 3F.
            std::memcpy(&bits, &f, 4);
            return writeInt(bits, 4);
        }
        case T::DOUBLE: {
            const std::optional<double> d = AsDouble(value);
            if (!d) return fail("not a number for field " + type);
            uint64_t bits;
            std::memcpy(&bits, &*d, 8);
            return writeInt(bits, 8);
        }
        case T::BOOL: {
            if (value.is_boolean()) return writeInt(value.get<bool>() ? 1 : 0, 1);
            // Numbers are truncated before the test against zero, so 2 is written as 1 but 0.5 as
            // 0.
            const std::optional<int64_t> n = AsInt(value);
            if (!n) return fail("not a number for field " + type);
            return writeInt(*n != 0 ? 1 : 0, 1);
        }
        case T::STRING: {
            // Anything but a string is written as its JSON text, so the number 12 becomes "12".
            const std::string s = value.is_string() ? value.get<std::string>() : NetJsonText(value);
            // Tested before the length is narrowed to 32 bits and written, so an oversized string
            // fails without leaving its prefix in the buffer.
            if (s.size() > WorkBufferSize) return fail("A PACKET IS TOO LONG.");
            // The length counts bytes, not characters: "ab" is written as 02 00 00 00 61 62.
            return writeInt(static_cast<uint32_t>(s.size()), 4) && writeBytes(s.data(), s.size());
        }
        case T::MESSAGE: {
            const NetJson* nested = FindMessage(desc, mProtos, type);
            if (!nested) return fail("Not Found encode Protobuf type : " + type);
            // Passing false for topLevel makes absent optional fields take initial values instead
            // of ending the message.
            return encodeMessage(*nested, value, false, depth + 1);
        }
    }
    return true;
}

// ---- decoder ----

struct MsgDecoder::Reader {
    // Both the bytes and the route are borrowed from the arguments of decode, so a Reader must not
    // outlive that call.
    std::span<const uint8_t> bytes;
    const std::string& route;
    size_t offset = 0;
    std::string error;
    // offset moves only after a check against the bytes left, so it never passes the end and this
    // subtraction cannot wrap.
    size_t remaining() const { return bytes.size() - offset; }
    bool take(size_t n, uint64_t& out) {
        // A short read consumes nothing and leaves `out` alone.
        if (remaining() < n) return false;
        out = 0;
        // Each byte is widened before the shift, which reaches 56 bits for the eighth byte. The
        // bytes 2C 01 give 300.
        for (size_t i = 0; i < n; ++i) out |= uint64_t(bytes[offset + i]) << (8 * i);
        offset += n;
        return true;
    }
    bool fail(std::string text) {
        error = std::move(text);
        return false;
    }
};

MsgDecoder::MsgDecoder(NetJson protos) : mProtos(protos.is_object() ? std::move(protos) : NetJson::object()) {}

bool MsgDecoder::describes(const std::string& route) const { return Member(mProtos, route) != nullptr; }

engine::Result<NetJson> MsgDecoder::decode(const std::string& route, std::span<const uint8_t> bytes) const {
    const NetJson* desc = Member(mProtos, route);
    if (!desc) return engine::Error{"Not found decode __tags at " + route};
    Reader reader{bytes, route, 0, {}};
    NetJson out;
    // Bytes left over after the last tag are not treated as an error.
    if (!decodeMessage(*desc, reader, 0, out)) return engine::Error{reader.error};
    return out;
}

bool MsgDecoder::decodeMessage(const NetJson& desc, Reader& reader, int depth, NetJson& out) const {
    if (depth > MaxDepth) return reader.fail("Protobuf description nests too deep at " + reader.route);
    const NetJson* tags = Member(desc, "__tags");
    if (!tags || !tags->is_object()) return reader.fail("Not found decode __tags at " + reader.route);
    // Set before the walk, so a message whose fields are all missing comes out as an empty object
    // and not as null.
    out = NetJson::object();
    for (int tag = 1;; ++tag) {
        const NetJson* nameValue = Member(*tags, std::to_string(tag));
        if (!nameValue) break;
        const std::string name = Text(nameValue);
        const NetJson* field = Member(desc, name);
        if (!field) return reader.fail("Not found decode field " + name + " at " + reader.route);
        const std::string option = Text(Member(*field, "option"));
        const std::string type = Text(Member(*field, "type"));
        if (option == "required" || option == "optional") {
            NetJson value;
            const Read read = readValue(desc, type, reader, depth, value);
            if (read == Read::FAILED) return false;
            // A SHORT read leaves the key out and the walk goes on, so a body that ends early
            // gives a partial object. This matches the encoder, which stops at an absent optional
            // field.
            if (read == Read::VALUE) out[name] = std::move(value);
        } else if (option == "repeated") {
            uint64_t count = 0;
            // Without four bytes for the count the key is left out, whereas a count of zero yields
            // an empty array.
            if (!reader.take(4, count)) continue;
            // Every element takes at least one byte, so a count beyond the rest of the body is a lie.
            if (count > reader.remaining()) return reader.fail("repeated count exceeds the body at " + reader.route);
            NetJson list = NetJson::array();
            for (uint64_t i = 0; i < count; ++i) {
                NetJson value;
                const Read read = readValue(desc, type, reader, depth, value);
                if (read == Read::FAILED) return false;
                // An element that runs short becomes null, so the list still has as many entries
                // as its count states.
                if (read == Read::VALUE) list.push_back(std::move(value));
                else list.push_back(nullptr);
            }
            out[name] = std::move(list);
        }
    }
    return true;
}

MsgDecoder::Read MsgDecoder::readValue(const NetJson& desc, const std::string& type, Reader& reader, int depth,
                                       NetJson& out) const {
    const Protobuf::Field& field = Protobuf::Util::getField(type);
    uint64_t raw = 0;
    using T = Protobuf::Type;
    auto fixed = [&](size_t width, auto convert) {
        // SHORT means too few bytes and leaves `out` unset; FAILED, which comes only from message
        // types, stops the whole decode.
        if (!reader.take(width, raw)) return Read::SHORT;
        out = convert(raw);
        return Read::VALUE;
    };
    switch (field.mType) {
        // Narrowing to the signed type restores the sign: the byte FE arrives as 254 and becomes
        // -2.
        case T::INT8: return fixed(1, [](uint64_t r) { return static_cast<int8_t>(r); });
        case T::UINT8: return fixed(1, [](uint64_t r) { return static_cast<uint8_t>(r); });
        case T::INT16: return fixed(2, [](uint64_t r) { return static_cast<int16_t>(r); });
        case T::UINT16: return fixed(2, [](uint64_t r) { return static_cast<uint16_t>(r); });
        case T::INT32: return fixed(4, [](uint64_t r) { return static_cast<int32_t>(r); });
        case T::UINT32: return fixed(4, [](uint64_t r) { return static_cast<uint32_t>(r); });
        case T::INT64: return fixed(8, [](uint64_t r) { return static_cast<int64_t>(r); });
        case T::UINT64: return fixed(8, [](uint64_t r) { return r; });
        case T::FLOAT:
            return fixed(4, [](uint64_t r) {
                float f;
                const auto bits = static_cast<uint32_t>(r);
                std::memcpy(&f, &bits, 4);
                return f;
            });
        case T::DOUBLE:
            return fixed(8, [](uint64_t r) {
                double d;
                std::memcpy(&d, &r, 8);
                return d;
            });
        case T::BOOL: return fixed(1, [](uint64_t r) { return r != 0; });
        case T::STRING: {
            const size_t start = reader.offset;
            if (!reader.take(4, raw)) return Read::SHORT;
            const auto n = static_cast<int32_t>(raw);
            // The length is read as signed, so both 0 and FF FF FF FF (-1) give an empty string
            // and consume only the prefix. Past this point n is positive and its cast to size_t is
            // exact.
            if (n < 1) {
                out = "";
                return Read::VALUE;
            }
            if (reader.remaining() < static_cast<size_t>(n)) {
                // Going back over the length prefix makes a short string consume nothing, as a
                // short number does.
                reader.offset = start;
                return Read::SHORT;
            }
            out = std::string(reinterpret_cast<const char*>(reader.bytes.data() + reader.offset), static_cast<size_t>(n));
            reader.offset += static_cast<size_t>(n);
            return Read::VALUE;
        }
        case T::MESSAGE: {
            const NetJson* nested = FindMessage(desc, mProtos, type);
            if (!nested) {
                reader.fail("Not Found decode Protobuf type : " + type);
                return Read::FAILED;
            }
            // A nested message that runs out of bytes still counts as a value, with the missing
            // keys left out; only errors in the description or an excessive count become FAILED.
            return decodeMessage(*nested, reader, depth + 1, out) ? Read::VALUE : Read::FAILED;
        }
    }
    return Read::SHORT;
}
