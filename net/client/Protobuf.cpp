// The positional codec walks a description's "__tags" 1, 2, 3, ... and writes or reads each field in turn.
#include "net/client/Protobuf.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace {

const std::map<std::string, Protobuf::Field>& FieldTable() {
    using T = Protobuf::Type;
    static const std::map<std::string, Protobuf::Field> table = {
        {"int8", {T::INT8, true, 0}},     {"uint8", {T::UINT8, true, 0}},   {"int16", {T::INT16, true, 0}},
        {"uint16", {T::UINT16, true, 0}}, {"int32", {T::INT32, true, 0}},   {"uint32", {T::UINT32, true, 0}},
        {"int64", {T::INT64, true, 0}},   {"uint64", {T::UINT64, true, 0}}, {"float", {T::FLOAT, true, 0}},
        {"double", {T::DOUBLE, true, 0}}, {"bool", {T::BOOL, true, false}}, {"string", {T::STRING, true, ""}},
        {"message", {T::MESSAGE, false, nullptr}},
    };
    return table;
}

const NetJson* Member(const NetJson& object, const std::string& key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string Text(const NetJson* value) { return value && value->is_string() ? value->get<std::string>() : std::string(); }

// Numbers as the wire wants them: integers wrap to the field's width, floats are truncated, booleans are 0/1.
int64_t AsInt(const NetJson& v, const std::string& name) {
    if (v.is_number_unsigned()) return static_cast<int64_t>(v.get<uint64_t>());
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < -9.2e18 || d > 1.8e19) throw ProtobufError("value out of range for field " + name);
        return d < 0 ? static_cast<int64_t>(d) : static_cast<int64_t>(static_cast<uint64_t>(d));
    }
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    throw ProtobufError("not a number for field " + name);
}

double AsDouble(const NetJson& v, const std::string& name) {
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    throw ProtobufError("not a number for field " + name);
}

// The description of a message type: the enclosing "__messages", else the route descriptions' "message <type>".
const NetJson* FindMessage(const NetJson& enclosing, const NetJson& protos, const std::string& type) {
    const NetJson* messages = Member(enclosing, "__messages");
    if (!messages) return nullptr;
    if (const NetJson* d = Member(*messages, type)) return d;
    return Member(protos, "message " + type);
}

} // namespace

const Protobuf::Field& Protobuf::Util::getField(const std::string& type) {
    const auto& table = FieldTable();
    auto it = table.find(type);
    return it == table.end() ? table.at("message") : it->second;
}

NetJson Protobuf::Util::getInitTypeValue(const std::string& type) {
    const auto& table = FieldTable();
    auto it = table.find(type);
    if (it == table.end() || !it->second.mIsSimpleType) throw ProtobufError("Not found Protobuf type : " + type);
    return it->second.mInitValue;
}

Protobuf::Protobuf(NetJson encodeProtos, NetJson decodeProtos)
    : _encoder(std::make_unique<MsgEncoder>(std::move(encodeProtos))),
      _decoder(std::make_unique<MsgDecoder>(std::move(decodeProtos))) {}

Protobuf::~Protobuf() = default;

std::optional<std::vector<uint8_t>> Protobuf::encode(const std::string& route, const NetJson& msg) {
    if (!_encoder->describes(route)) return std::nullopt;
    return _encoder->encode(route, msg);
}

std::optional<NetJson> Protobuf::decode(const std::string& route, std::span<const uint8_t> bytes) const {
    if (!_decoder->describes(route)) return std::nullopt;
    return _decoder->decode(route, bytes);
}

// ---- encoder ----

MsgEncoder::MsgEncoder(NetJson protos) : mProtos(protos.is_object() ? std::move(protos) : NetJson::object()) {}

bool MsgEncoder::describes(const std::string& route) const { return Member(mProtos, route) != nullptr; }

std::vector<uint8_t> MsgEncoder::encode(const std::string& route, const NetJson& msg) {
    mBuffer.clear();
    _route = route;
    const NetJson* desc = Member(mProtos, route);
    if (!desc) throw ProtobufError("Not found encode __tags at " + route);
    encodeMessage(*desc, msg, true, 0);
    return std::vector<uint8_t>(mBuffer.begin(), mBuffer.end());
}

void MsgEncoder::writeBytes(const void* data, size_t size) {
    if (mBuffer.size() + size > WorkBufferSize) throw ProtobufError("A PACKET IS TOO LONG.");
    const auto* p = static_cast<const uint8_t*>(data);
    mBuffer.insert(mBuffer.end(), p, p + size);
}

void MsgEncoder::encodeMessage(const NetJson& desc, const NetJson& value, bool topLevel, int depth) {
    if (depth > MaxDepth) throw ProtobufError("Protobuf description nests too deep at " + _route);
    const NetJson* tags = Member(desc, "__tags");
    if (!tags || !tags->is_object()) throw ProtobufError("Not found encode __tags at " + _route);
    static const NetJson kEmpty = NetJson::object();
    const NetJson& v = value.is_object() ? value : kEmpty;
    for (int tag = 1;; ++tag) {
        const NetJson* nameValue = Member(*tags, std::to_string(tag));
        if (!nameValue) break;
        const std::string name = Text(nameValue);
        const NetJson* field = Member(desc, name);
        if (!field) throw ProtobufError("Not found encode field " + name + " at " + _route);
        const std::string option = Text(Member(*field, "option"));
        const std::string type = Text(Member(*field, "type"));
        if (option == "required" || option == "optional") {
            if (const NetJson* present = Member(v, name)) {
                writeValue(desc, type, *present, depth);
            } else if (topLevel && option == "optional") {
                return;  // an absent optional field ends a top-level message
            } else if (Protobuf::Util::getField(type).mIsSimpleType) {
                writeValue(desc, type, Protobuf::Util::getInitTypeValue(type), depth);
            } else {
                writeValue(desc, type, NetJson::object(), depth);
            }
        } else if (option == "repeated") {
            const NetJson* list = Member(v, name);
            const uint32_t count = list && list->is_array() ? static_cast<uint32_t>(list->size()) : 0;
            const uint8_t le[4] = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
            writeBytes(le, 4);
            if (count > 0)
                for (const auto& element : *list) writeValue(desc, type, element, depth);
        }
    }
}

void MsgEncoder::writeValue(const NetJson& desc, const std::string& type, const NetJson& value, int depth) {
    const Protobuf::Field& field = Protobuf::Util::getField(type);
    auto writeInt = [&](uint64_t bits, size_t width) {
        uint8_t le[8];
        for (size_t i = 0; i < width; ++i) le[i] = static_cast<uint8_t>(bits >> (8 * i));
        writeBytes(le, width);
    };
    using T = Protobuf::Type;
    switch (field.mType) {
        case T::INT8: case T::UINT8: writeInt(static_cast<uint64_t>(AsInt(value, type)), 1); return;
        case T::INT16: case T::UINT16: writeInt(static_cast<uint64_t>(AsInt(value, type)), 2); return;
        case T::INT32: case T::UINT32: writeInt(static_cast<uint64_t>(AsInt(value, type)), 4); return;
        case T::INT64: case T::UINT64: writeInt(static_cast<uint64_t>(AsInt(value, type)), 8); return;
        case T::FLOAT: {
            const float f = static_cast<float>(AsDouble(value, type));
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            writeInt(bits, 4);
            return;
        }
        case T::DOUBLE: {
            const double d = AsDouble(value, type);
            uint64_t bits;
            std::memcpy(&bits, &d, 8);
            writeInt(bits, 8);
            return;
        }
        case T::BOOL: {
            const bool b = value.is_boolean() ? value.get<bool>() : AsInt(value, type) != 0;
            writeInt(b ? 1 : 0, 1);
            return;
        }
        case T::STRING: {
            const std::string s = value.is_string() ? value.get<std::string>() : NetJsonText(value);
            if (s.size() > WorkBufferSize) throw ProtobufError("A PACKET IS TOO LONG.");
            writeInt(static_cast<uint32_t>(s.size()), 4);
            writeBytes(s.data(), s.size());
            return;
        }
        case T::MESSAGE: {
            const NetJson* nested = FindMessage(desc, mProtos, type);
            if (!nested) throw ProtobufError("Not Found encode Protobuf type : " + type);
            encodeMessage(*nested, value, false, depth + 1);
            return;
        }
    }
}

// ---- decoder ----

struct MsgDecoder::Reader {
    std::span<const uint8_t> bytes;
    size_t offset = 0;
    size_t remaining() const { return bytes.size() - offset; }
    bool take(size_t n, uint64_t& out) {
        if (remaining() < n) return false;
        out = 0;
        for (size_t i = 0; i < n; ++i) out |= uint64_t(bytes[offset + i]) << (8 * i);
        offset += n;
        return true;
    }
};

MsgDecoder::MsgDecoder(NetJson protos) : mProtos(protos.is_object() ? std::move(protos) : NetJson::object()) {}

bool MsgDecoder::describes(const std::string& route) const { return Member(mProtos, route) != nullptr; }

NetJson MsgDecoder::decode(const std::string& route, std::span<const uint8_t> bytes) const {
    const NetJson* desc = Member(mProtos, route);
    if (!desc) throw ProtobufError("Not found decode __tags at " + route);
    Reader reader{bytes, 0};
    return decodeMessage(*desc, reader, route, 0);
}

NetJson MsgDecoder::decodeMessage(const NetJson& desc, Reader& reader, const std::string& route, int depth) const {
    if (depth > MaxDepth) throw ProtobufError("Protobuf description nests too deep at " + route);
    const NetJson* tags = Member(desc, "__tags");
    if (!tags || !tags->is_object()) throw ProtobufError("Not found decode __tags at " + route);
    NetJson out = NetJson::object();
    for (int tag = 1;; ++tag) {
        const NetJson* nameValue = Member(*tags, std::to_string(tag));
        if (!nameValue) break;
        const std::string name = Text(nameValue);
        const NetJson* field = Member(desc, name);
        if (!field) throw ProtobufError("Not found decode field " + name + " at " + route);
        const std::string option = Text(Member(*field, "option"));
        const std::string type = Text(Member(*field, "type"));
        if (option == "required" || option == "optional") {
            NetJson value;
            if (readValue(desc, type, reader, route, depth, value)) out[name] = std::move(value);
        } else if (option == "repeated") {
            uint64_t count = 0;
            if (!reader.take(4, count)) continue;
            // Every element takes at least one byte, so a count beyond the rest of the body is a lie.
            if (count > reader.remaining()) throw ProtobufError("repeated count exceeds the body at " + route);
            NetJson list = NetJson::array();
            for (uint64_t i = 0; i < count; ++i) {
                NetJson value;
                if (readValue(desc, type, reader, route, depth, value)) list.push_back(std::move(value));
                else list.push_back(nullptr);
            }
            out[name] = std::move(list);
        }
    }
    return out;
}

bool MsgDecoder::readValue(const NetJson& desc, const std::string& type, Reader& reader, const std::string& route,
                           int depth, NetJson& out) const {
    const Protobuf::Field& field = Protobuf::Util::getField(type);
    uint64_t raw = 0;
    using T = Protobuf::Type;
    switch (field.mType) {
        case T::INT8: if (!reader.take(1, raw)) return false; out = static_cast<int8_t>(raw); return true;
        case T::UINT8: if (!reader.take(1, raw)) return false; out = static_cast<uint8_t>(raw); return true;
        case T::INT16: if (!reader.take(2, raw)) return false; out = static_cast<int16_t>(raw); return true;
        case T::UINT16: if (!reader.take(2, raw)) return false; out = static_cast<uint16_t>(raw); return true;
        case T::INT32: if (!reader.take(4, raw)) return false; out = static_cast<int32_t>(raw); return true;
        case T::UINT32: if (!reader.take(4, raw)) return false; out = static_cast<uint32_t>(raw); return true;
        case T::INT64: if (!reader.take(8, raw)) return false; out = static_cast<int64_t>(raw); return true;
        case T::UINT64: if (!reader.take(8, raw)) return false; out = raw; return true;
        case T::FLOAT: {
            if (!reader.take(4, raw)) return false;
            float f;
            const auto bits = static_cast<uint32_t>(raw);
            std::memcpy(&f, &bits, 4);
            out = f;
            return true;
        }
        case T::DOUBLE: {
            if (!reader.take(8, raw)) return false;
            double d;
            std::memcpy(&d, &raw, 8);
            out = d;
            return true;
        }
        case T::BOOL: if (!reader.take(1, raw)) return false; out = raw != 0; return true;
        case T::STRING: {
            const size_t start = reader.offset;
            if (!reader.take(4, raw)) return false;
            const auto n = static_cast<int32_t>(raw);
            if (n < 1) {
                out = "";
                return true;
            }
            if (reader.remaining() < static_cast<size_t>(n)) {
                reader.offset = start;
                return false;
            }
            out = std::string(reinterpret_cast<const char*>(reader.bytes.data() + reader.offset), static_cast<size_t>(n));
            reader.offset += static_cast<size_t>(n);
            return true;
        }
        case T::MESSAGE: {
            const NetJson* nested = FindMessage(desc, mProtos, type);
            if (!nested) throw ProtobufError("Not Found decode Protobuf type : " + type);
            out = decodeMessage(*nested, reader, route, depth + 1);
            return true;
        }
    }
    return false;
}
