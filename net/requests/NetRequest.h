// NetRequest: the family base of the game server's request objects: the body sent under the request name, the
// reply read into the object's own fields, and the completion of every send, exactly once.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "core/pool/InstancePoolManager.h"
#include "core/pool/PoolInstance.h"
#include "core/time/DateTime.h"
#include "data/enums/ResultCode.h"
#include "engine/base/Result.h"
#include "records/NetDataJson.h"
#include "records/NetObjectDelta.h"
#include "records/json/NetReply.h"

struct NET_PACKET;
struct NetRequestFlight;

/// One field of a request body: its key and an int32, int64 or text value.
struct NetBodyField {
    std::string_view key;
    std::variant<int32_t, int64_t, std::string_view> value;
};

/// "resultCode" read with the family's integer rule (0 when absent; an error for an unreadable value).
engine::Result<int32_t> NetReadResultCode(NetValue root);

/// What every request object shares. Objects are pooled and used again and again; main thread only.
///
/// Completion: a request sent with Send ends exactly once, on the main thread and never inside Send: with the
/// server's reply, or with a failure the client makes itself (refused by the server client, connection lost,
/// empty or unreadable reply, no reply within the watch's time-out). A server reply's fields are read (a
/// failure reads none), then the sender's callback runs once, and an object taken with Take() goes back to the
/// pool right after it. A reply that arrives after its request ended is ignored.
class NetRequestBase : public ReusePoolInstance {
public:
    NetRequestBase(const NetRequestBase&) = delete;
    NetRequestBase& operator=(const NetRequestBase&) = delete;

    /// Why the request ended without a usable server reply ("not connected", "no route", "connection lost",
    /// "empty reply", "time-out", "malformed reply: ..."); "" when the server's reply was read.
    std::string netError;

    /// True when the request ended without a usable server reply (netError says why).
    bool Failed() const { return !netError.empty(); }
    /// True between Send and the end of that send.
    bool InFlight() const { return _flight != nullptr; }
    /// The packet of the last Send (name and body), or null before the first; kept for diagnostics and tests.
    const NET_PACKET* Packet() const { return _packet.get(); }

protected:
    using DeliverFunction = void (*)(NetRequestBase& request, const NetReply& data);

    explicit NetRequestBase(DeliverFunction deliver);
    ~NetRequestBase() override;

    /// Builds the packet of `name` with `body` (keys in the given order) and sends it as a request; the reply,
    /// or the failure, reaches the member's OnResponse through the deliver function. A send while an earlier
    /// one of this object is still waiting replaces it: the earlier reply is ignored when it comes.
    void SendRequest(const char* name, std::initializer_list<NetBodyField> body);
    /// The same with a binary body (the packet's Plaintext, sent as it is; the reply is JSON).
    void SendBinaryRequest(const char* name, std::span<const uint8_t> bytes);
    /// Builds the packet and sends it as a notify (no reply); an object taken with Take() goes back at once.
    void SendNotify(const char* name, std::initializer_list<NetBodyField> body);
    /// Ends the current send: later replies of it are ignored and the watch forgets it.
    void EndFlight();
    /// Gives the object back to the pool when it was taken with Take() and is not waiting again; called once
    /// the sender's callback returned (also when it threw).
    void ReturnIfTaken();
    /// Logs a request's failure by name and reason (never the body, which may hold a login token).
    static void LogFailure(std::string_view name, std::string_view reason);

    bool _taken = false;

private:
    friend class NetRequestWatch;
    void StartFlight(bool binary);
    void Deliver(const NetRequestFlight* flight, const NetReply& data);

    DeliverFunction _deliver;
    std::shared_ptr<NetRequestFlight> _flight;
    std::unique_ptr<NET_PACKET> _packet;
};

/// Reads reply fields for a member's Fields(visitor) table: every reader converts the value's text form as the
/// game server's values print (a JSON string "1" is the number 1). A value present but unreadable, or a list
/// key that holds no array, fails the whole reply: the reader keeps that first error in Status() and reads no
/// later field.
class NetReplyFieldReader {
public:
    explicit NetReplyFieldReader(NetValue root) : _root(root) {}

    /// Ok, or why the reply cannot be read.
    const engine::Result<void>& Status() const { return _status; }
    /// The object the fields are read from.
    NetValue Root() const { return _root; }
    /// Runs `check` (returning an engine::Result<void>) unless the reply already failed; its error fails it.
    template <class F>
    void Check(F&& check) {
        if (_status.Ok()) _status = check();
    }

    void Int32(std::string_view key, int32_t& field);
    void Int64(std::string_view key, int64_t& field);
    void UInt64(std::string_view key, uint64_t& field);
    /// A text field: a string's content, a number's decimal text, an object's or array's compact text.
    void Text(std::string_view key, std::string& field);
    /// A date-time text, converted to UTC; absent or empty: the zero date.
    void Date(std::string_view key, DateTime& field);
    /// A nested record (an object, or a text holding one); absent, null or "": a fresh empty record.
    template <class R>
    void Record(std::string_view key, R& field) {
        Check([&]() -> engine::Result<void> {
            const NetValue value = _root[key];
            if (NoRecord(value)) {
                field = R{};
                return {};
            }
            R decoded{};
            if (!DecodeNetRecord(value, decoded)) return engine::Error{std::string(key) + " holds no record"};
            field = std::move(decoded);
            return {};
        });
    }
    /// A nested record the reply cannot do without: absent is an unreadable reply.
    template <class R>
    void RequiredRecord(std::string_view key, R& field) {
        Check([&]() -> engine::Result<void> {
            if (NoRecord(_root[key])) return engine::Error{std::string(key) + " is missing"};
            return {};
        });
        Record(key, field);
    }
    /// A list of records, appended in array order; absent or null leaves the list as it is.
    template <class R>
    void List(std::string_view key, std::vector<R>& field) {
        Check([&]() -> engine::Result<void> {
            ENGINE_TRY_ASSIGN(const NetValue list, ListValue(key));
            if (list.Exists()) DecodeNetRecordList(_root, key, field);
            return {};
        });
    }
    void Int32List(std::string_view key, std::vector<int32_t>& field);
    void Int64List(std::string_view key, std::vector<int64_t>& field);
    /// An object-delta list: elements of kind 13 and 34 (bag), 15 (benefit) and 25 (item assembly) by their
    /// own top-level "_type"; other kinds and elements without a kind are skipped.
    void Delta(std::string_view key, NetDataList& field);
    /// A property list ("updatedPlayerProperties" or its alternative key).
    void Properties(std::string_view key, std::vector<NetIntStringPairInfo>& field) { List(key, field); }

private:
    static bool NoRecord(NetValue value);
    /// The array under `key`, absent when the key is absent or null; an error for any other kind.
    engine::Result<NetValue> ListValue(std::string_view key) const;
    NetValue _root;
    engine::Result<void> _status;
};

/// Sets reply fields back to their reset values for Reuse: numbers 0, texts and dates empty, lists emptied.
/// Nested records are never reset: they keep an earlier reply's record until a successful reply replaces it.
class NetReplyFieldReset {
public:
    void Int32(std::string_view, int32_t& field) { field = 0; }
    void Int64(std::string_view, int64_t& field) { field = 0; }
    void UInt64(std::string_view, uint64_t& field) { field = 0; }
    void Text(std::string_view, std::string& field) { field.clear(); }
    void Date(std::string_view, DateTime& field) { field = DateTime(); }
    template <class R> void Record(std::string_view, R&) {}
    template <class R> void RequiredRecord(std::string_view, R&) {}
    template <class R> void List(std::string_view, std::vector<R>& field) { field.clear(); }
    void Int32List(std::string_view, std::vector<int32_t>& field) { field.clear(); }
    void Int64List(std::string_view, std::vector<int64_t>& field) { field.clear(); }
    void Delta(std::string_view, NetDataList& field) { field.clear(); }
    void Properties(std::string_view, std::vector<NetIntStringPairInfo>& field) { field.clear(); }
};

/// Base of every request member `Self` (a class named Net + the request name). Self declares:
/// - `static constexpr const char* Name` (the request name) and `RoutePrefix` (the route table's prefix);
/// - `int32_t resultCode` unless its replies carry none (then every reply's fields are read);
/// - its reply fields, named like their keys, and `template <class V> void Fields(V& v)` listing them in
///   reply order (`v.Int32("page", page); v.List("list", list); ...`);
/// - `Send(in_<key>..., Callback)` calling SendBody with the body fields in body order.
/// Reuse (run by the pool when it hands the object out again) resets resultCode, netError and every field the
/// table names except nested records.
template <class Self>
class NetRequest : public NetRequestBase {
public:
    /// The sender's callback; it gets the object itself, its reply fields read.
    using Callback = std::function<void(Self& request)>;

    /// A pooled object that goes back to the pool by itself once its callback returned; the caller must not
    /// return it. (Objects taken with InstancePoolManager::AddInstance directly are the caller's to return.)
    static Self* Take() {
        Self* request = InstancePoolManager::Instance().AddInstance<Self>();
        request->_taken = true;
        return request;
    }

    void Reuse() override {
        ResetResult();
        NetReplyFieldReset reset;
        Me().Fields(reset);
    }

    /// The reply handler: reads "resultCode" and, only when it is 1 (or for members without a result code,
    /// always unless the reply is a failure), the fields in table order; an unreadable reply becomes a failure
    /// (resultCode ERR_FAIL, the fields reset). Then calls the callback once and returns a taken object.
    void OnResponse(const NetReply& data) {
        EndFlight();
        Read(data.Root());
        Callback callback = std::move(_callback);
        _callback = nullptr;
        // The object goes back also when the callback throws (a table miss ends the handler).
        struct ReturnGuard {
            NetRequest* request;
            ~ReturnGuard() { request->ReturnIfTaken(); }
        } guard{this};
        if (callback) callback(Me());
    }

protected:
    NetRequest() : NetRequestBase(&DeliverTo) {}

    /// Stores the callback (replacing an earlier one) and sends the body under Self::Name.
    void SendBody(Callback callback, std::initializer_list<NetBodyField> body = {}) {
        _callback = std::move(callback);
        SendRequest(Self::Name, body);
    }
    /// Stores the callback and sends `bytes` as the binary body under Self::Name.
    void SendBytes(Callback callback, std::span<const uint8_t> bytes) {
        _callback = std::move(callback);
        SendBinaryRequest(Self::Name, bytes);
    }

private:
    static constexpr bool HasResultCode() {
        return requires(Self& s) { s.resultCode; };
    }
    Self& Me() { return static_cast<Self&>(*this); }
    static void DeliverTo(NetRequestBase& request, const NetReply& data) { static_cast<Self&>(request).OnResponse(data); }

    void ResetResult() {
        if constexpr (HasResultCode()) Me().resultCode = 0;
        netError.clear();
    }

    void Read(NetValue root) {
        netError.clear();
        if (const std::optional<std::string_view> error = root["netError"].GetString()) netError = *error;
        if (!root.IsObject()) {
            Malformed("no JSON object");
            return;
        }
        if (const engine::Result<void> read = ReadObject(root); !read) Malformed(read.Error());
    }

    engine::Result<void> ReadObject(NetValue root) {
        if constexpr (HasResultCode()) {
            ENGINE_TRY_ASSIGN(Me().resultCode, NetReadResultCode(root));
        }
        if (!netError.empty()) {
            // A failure the server client made: its code stands, and no field is read.
            if constexpr (HasResultCode())
                if (IsOk(Me().resultCode)) Me().resultCode = static_cast<int32_t>(RESULT_CODE::ERR_FAIL);
            LogFailure(Self::Name, netError);
            return {};
        }
        if constexpr (HasResultCode())
            if (!IsOk(Me().resultCode)) return {};
        NetReplyFieldReader reader(root);
        Me().Fields(reader);
        return reader.Status();
    }

    void Malformed(std::string_view what) {
        NetReplyFieldReset reset;
        Me().Fields(reset);
        if constexpr (HasResultCode()) Me().resultCode = static_cast<int32_t>(RESULT_CODE::ERR_FAIL);
        netError = "malformed reply: " + std::string(what);
        LogFailure(Self::Name, netError);
    }

    Callback _callback;
};

/// Base of the notify-only members: Send writes the body and sends it without a reply; nothing is stored, and
/// an object taken with Take() goes back to the pool right after the send. Reuse does nothing.
template <class Self>
class NetNotify : public NetRequestBase {
public:
    static Self* Take() {
        Self* request = InstancePoolManager::Instance().AddInstance<Self>();
        request->_taken = true;
        return request;
    }
    void Reuse() override {}

protected:
    NetNotify() : NetRequestBase(nullptr) {}
    void SendBody(std::initializer_list<NetBodyField> body = {}) { SendNotify(Self::Name, body); }
};

