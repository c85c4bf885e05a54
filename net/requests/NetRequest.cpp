// NetRequest: sending through the server client, matching replies to the send they answer, and the field readers.
#include "net/requests/NetRequest.h"

#include <charconv>
#include <limits>
#include <optional>

#include "engine/base/Log.h"
#include "net/NetManager.h"
#include "net/NetPacket.h"
#include "net/requests/NetRequestWatch.h"
#include "records/json/NetJson.h"
#include "records/json/NetValueRead.h"

// Carries a request from its body to its reply. A send fills the packet, which the object keeps
// for its next send, then opens a flight that the request owns while the watch and the reply
// callback hold it only weakly. Dropping that reference ends the send, so a late reply finds
// nothing to answer. A reply that does find its flight goes through the deliver function to the
// typed class, whose field table calls the readers below; the first error stops the reads after
// it.
engine::Result<int32_t> NetReadResultCode(NetValue root) { return NetReadInt32(root, "resultCode"); }

NetRequestBase::NetRequestBase(DeliverFunction deliver) : _deliver(deliver) {}

// Defined here because the header only forward-declares NET_PACKET, and deleting it through the
// unique_ptr needs the complete type.
NetRequestBase::~NetRequestBase() = default;

namespace {

void FillPacket(NET_PACKET& packet, const char* name, std::initializer_list<NetBodyField> body) {
    packet.Name = name;
    // The packet is reused, so the body starts from a fresh object; otherwise keys of an earlier
    // send would stay in it.
    packet.Message = NetJson::object();
    for (const NetBodyField& field : body) {
        NetJson& slot = packet.Message[std::string(field.key)];
        std::visit(
            [&slot](auto value) {
                // A text value is only a view of the caller's characters; the copy lets the kept
                // packet outlive them.
                if constexpr (std::is_same_v<decltype(value), std::string_view>) slot = std::string(value);
                else slot = value;
            },
            field.value);
    }
}

} // namespace

void NetRequestBase::SendRequest(const char* name, std::initializer_list<NetBodyField> body) {
    if (!_packet) _packet = std::make_unique<NET_PACKET>();
    FillPacket(*_packet, name, body);
    // Drops the bytes a binary send of the same object may have left in the packet.
    _packet->Plaintext.clear();
    StartFlight(false);
}

void NetRequestBase::SendBinaryRequest(const char* name, std::span<const uint8_t> bytes) {
    if (!_packet) _packet = std::make_unique<NET_PACKET>();
    FillPacket(*_packet, name, {});
    _packet->Plaintext.assign(bytes.begin(), bytes.end());
    StartFlight(true);
}

void NetRequestBase::StartFlight(bool binary) {
    // A new flight ends the earlier one: its reply, should it still come, finds no live flight.
    auto flight = std::make_shared<NetRequestFlight>();
    flight->request = this;
    // The request holds the lasting owning reference, so this assignment also releases the flight
    // of a send still waiting, and the weak references to that one expire.
    _flight = flight;
    NetRequestWatch::Instance().Watch(flight);
    std::weak_ptr<NetRequestFlight> weak = flight;
    // The server client answers every request on the main thread at a fixed step, never inside this call:
    // with the reply, or with a failure reply of its own (refused, connection lost, empty or malformed).
    NetManager::ResponseCallback deliver = [weak](const NetReply& data) {
        // The locked pointer keeps the flight alive through Deliver, although the reply handler
        // releases the request's own reference first.
        if (std::shared_ptr<NetRequestFlight> live = weak.lock()) live->request->Deliver(live.get(), data);
    };
    if (binary) NetManager::Instance().Send(_packet->Name, std::span<const uint8_t>(_packet->Plaintext), std::move(deliver));
    else NetManager::Instance().Send(*_packet, std::move(deliver));
}

void NetRequestBase::SendNotify(const char* name, std::initializer_list<NetBodyField> body) {
    if (!_packet) _packet = std::make_unique<NET_PACKET>();
    FillPacket(*_packet, name, body);
    _packet->Plaintext.clear();
    NetManager::Instance().Send(*_packet);
    // No flight was opened, so a taken object goes back here at once and must not be used after
    // the send.
    ReturnIfTaken();
}

void NetRequestBase::EndFlight() { _flight.reset(); }

void NetRequestBase::Deliver(const NetRequestFlight* flight, const NetReply& data) {
    // The watch holds overdue flights strongly while it answers them, so one can outlive its send;
    // comparing it with the current flight rejects it. The deliver function is null for notifies.
    if (_flight.get() != flight || !_deliver) return;
    _deliver(*this, data);
}

void NetRequestBase::ReturnIfTaken() {
    // Sent again from its own callback: it goes back after that send ends.
    if (!_taken || _flight) return;
    // Cleared before the return, so that the object's next user gets it unmarked and it is not
    // handed back a second time.
    _taken = false;
    InstancePoolManager::Instance().RemoveInstance(this);
}

void NetRequestBase::LogFailure(std::string_view name, std::string_view reason) {
    engine::Log::Warning("NetRequest " + std::string(name) + ": " + std::string(reason));
}

// ---- reply field readers ----

namespace {

template <class T>
engine::Result<T> ElementInteger(NetValue element, std::string_view key) {
    if (const std::optional<int64_t> n = element.GetInt64()) {
        // A number outside T's range is not cut down but falls through to the error: 2147483648
        // fails an int32_t list and fits an int64_t one.
        if (*n >= std::numeric_limits<T>::min() && *n <= std::numeric_limits<T>::max()) return static_cast<T>(*n);
    } else if (const std::optional<std::string_view> text = element.GetString()) {
        T value{};
        auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
        // The whole text must be one number: "12" gives 12, while "12a" stops before its end and
        // fails.
        if (ec == std::errc() && end == text->data() + text->size() && !text->empty()) return value;
    }
    return engine::Error{std::string(key) + " holds an element that is no integer of its size"};
}

template <class T>
engine::Result<void> ReadIntegerList(NetValue list, std::string_view key, std::vector<T>& field) {
    // ListValue hands over an absent value for a missing or null key, so the field keeps what it
    // holds.
    if (!list.Exists()) return {};
    // Read whole before appending, so an unreadable element leaves the list as it was.
    std::vector<T> read;
    read.reserve(list.Size());
    for (const NetValue element : list.Elements()) {
        ENGINE_TRY_ASSIGN(const T value, ElementInteger<T>(element, key));
        read.push_back(value);
    }
    field.insert(field.end(), read.begin(), read.end());
    return {};
}

/// Stores a value read by records/json/NetValueRead.h; on an error `field` stays as it was.
template <class T>
engine::Result<void> ReadInto(T& field, engine::Result<T> read) {
    ENGINE_TRY_ASSIGN(field, std::move(read));
    return {};
}

} // namespace

void NetReplyFieldReader::Int32(std::string_view key, int32_t& field) {
    Check([&] { return ReadInto(field, NetReadInt32(_root, key)); });
}

void NetReplyFieldReader::Int64(std::string_view key, int64_t& field) {
    Check([&] { return ReadInto(field, NetReadInt64(_root, key)); });
}

void NetReplyFieldReader::UInt64(std::string_view key, uint64_t& field) {
    Check([&] { return ReadInto(field, NetReadUInt64(_root, key)); });
}

void NetReplyFieldReader::Text(std::string_view key, std::string& field) {
    Check([&] { return ReadInto(field, NetReadText(_root, key)); });
}

void NetReplyFieldReader::Date(std::string_view key, DateTime& field) {
    Check([&]() -> engine::Result<void> {
        ENGINE_TRY_ASSIGN(const std::string text, NetReadText(_root, key));
        // An empty text is a valid "no date" and overwrites the field, whereas a text that does
        // not parse fails the reply and leaves the field as it was.
        if (text.empty()) {
            field = DateTime();
            return {};
        }
        const std::optional<DateTime> parsed = DateTime::TryParse(text);
        if (!parsed) return engine::Error{std::string(key) + " holds no date"};
        field = parsed->ToUniversalTime().WithKind(DateTimeKind::Utc);
        return {};
    });
}

void NetReplyFieldReader::Int32List(std::string_view key, std::vector<int32_t>& field) {
    Check([&]() -> engine::Result<void> {
        ENGINE_TRY_ASSIGN(const NetValue list, ListValue(key));
        return ReadIntegerList(list, key, field);
    });
}

void NetReplyFieldReader::Int64List(std::string_view key, std::vector<int64_t>& field) {
    Check([&]() -> engine::Result<void> {
        ENGINE_TRY_ASSIGN(const NetValue list, ListValue(key));
        return ReadIntegerList(list, key, field);
    });
}

void NetReplyFieldReader::Delta(std::string_view key, NetDataList& field) {
    Check([&]() -> engine::Result<void> {
        ENGINE_TRY_ASSIGN(const NetValue list, ListValue(key));
        // The decoder looks the key up again from the root; the list fetched above serves to
        // reject a non-array and to skip the call when there is nothing to append.
        if (list.Exists()) DecodeObjectDeltaList(_root, key, field);
        return {};
    });
}

bool NetReplyFieldReader::NoRecord(NetValue value) {
    if (!value.Exists() || value.IsNull()) return true;
    const std::optional<std::string_view> text = value.GetString();
    return text && text->empty();
}

engine::Result<NetValue> NetReplyFieldReader::ListValue(std::string_view key) const {
    const NetValue value = _root[key];
    // Null becomes the absent value here, so callers need to test only Exists().
    if (!value.Exists() || value.IsNull()) return NetValue();
    if (!value.IsArray()) return engine::Error{std::string(key) + " holds no array"};
    return value;
}
