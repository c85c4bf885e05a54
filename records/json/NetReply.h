// NetReply and NetValue: a read-only JSON document received from the game server, and views of its values.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/Result.h"
#include "records/json/NetJsonFwd.h"

class NetReply;
class NetReplyPool;
struct NetReplySlot;

/// What a value is. Integers that fit 64 signed bits are INT64 (also the non-negative ones, and "-0"); larger
/// ones up to 2^64 - 1 are UINT64; integers beyond those ranges, fractions and exponents are DOUBLE.
enum class NetValueKind : uint8_t {
    ABSENT = 0,  ///< no such value: a missing key, an index past the end, a reply without a document
    NULL_VALUE = 1,
    BOOLEAN = 2,
    INT64 = 3,
    UINT64 = 4,
    DOUBLE = 5,
    STRING = 6,
    ARRAY = 7,
    OBJECT = 8,
};

struct NetMember;

/// A view of one value inside a NetReply's document: cheap to copy, valid while a NetReply holding that
/// document lives. Reading never throws; a read of the wrong kind gives nothing.
class NetValue {
public:
    /// An absent value.
    NetValue() = default;

    NetValueKind Kind() const { return static_cast<NetValueKind>(_at >> 56); }
    bool Exists() const { return Kind() != NetValueKind::ABSENT; }
    bool IsNull() const { return Kind() == NetValueKind::NULL_VALUE; }
    bool IsBool() const { return Kind() == NetValueKind::BOOLEAN; }
    bool IsInteger() const { return Kind() == NetValueKind::INT64 || Kind() == NetValueKind::UINT64; }
    bool IsNumber() const { return IsInteger() || Kind() == NetValueKind::DOUBLE; }
    bool IsString() const { return Kind() == NetValueKind::STRING; }
    bool IsArray() const { return Kind() == NetValueKind::ARRAY; }
    bool IsObject() const { return Kind() == NetValueKind::OBJECT; }

    /// The member under `key`. When a key repeats, the last one counts, as the server's JSON.parse reads it.
    /// Absent when this is no object or has no such member.
    NetValue operator[](std::string_view key) const;
    /// The element at `index` of an array; absent past the end or when this is no array.
    NetValue At(size_t index) const;
    /// The element count of an array or the member count of an object (repeated keys counted each time); else 0.
    size_t Size() const;

    // The kind is checked and the optional made here, in the caller: an optional returned from a call comes
    // back through memory, its flag stored as a byte and loaded as part of a word, which stalls the load.
    std::optional<bool> GetBool() const {
        if (!IsBool()) return std::nullopt;
        return IsTrue();
    }
    /// INT64 values; nothing for UINT64 (beyond int64) and every other kind.
    std::optional<int64_t> GetInt64() const {
        if (Kind() != NetValueKind::INT64) return std::nullopt;
        return static_cast<int64_t>(NumberBits());
    }
    /// UINT64 values and non-negative INT64 values; nothing for negative ones and every other kind.
    std::optional<uint64_t> GetUInt64() const {
        if (Kind() == NetValueKind::UINT64) return NumberBits();
        if (Kind() == NetValueKind::INT64) {
            const auto v = static_cast<int64_t>(NumberBits());
            if (v >= 0) return static_cast<uint64_t>(v);
        }
        return std::nullopt;
    }
    /// Any number as a double.
    std::optional<double> GetDouble() const {
        switch (Kind()) {
            case NetValueKind::INT64: return static_cast<double>(static_cast<int64_t>(NumberBits()));
            case NetValueKind::UINT64: return static_cast<double>(NumberBits());
            case NetValueKind::DOUBLE: return std::bit_cast<double>(NumberBits());
            default: return std::nullopt;
        }
    }
    /// A string's content (escapes decoded, UTF-8), viewed in the document.
    std::optional<std::string_view> GetString() const;

    /// Compact JSON text of the value: strings escaped and numbers written as the client's JSON writer writes
    /// them, members in document order (a repeated key written each time); "" for an absent value.
    std::string Text() const;
    /// Appends Text() to `out`.
    void AppendText(std::string& out) const;

    class ElementIterator;
    class MemberIterator;
    template <class Iterator>
    struct Range {
        Iterator first, last;
        Iterator begin() const { return first; }
        Iterator end() const { return last; }
    };
    /// The elements of an array in order; empty for any other kind.
    Range<ElementIterator> Elements() const;
    /// The members of an object in document order, repeated keys included; empty for any other kind.
    Range<MemberIterator> Members() const;

    /// Storage of the parser's own element handle (a document pointer and a position), kept opaque so the
    /// parser's header stays out of the many headers that read replies.
    struct Handle {
        alignas(8) unsigned char bytes[16]{};
    };

private:
    friend class NetReply;
    friend struct NetValueAccess;
    /// The 64 bits a number keeps after its word on the tape.
    uint64_t NumberBits() const;
    /// Whether a boolean is true.
    bool IsTrue() const;
    /// Two words, so a value is passed and returned in registers.
    const void* _document = nullptr;
    /// The value's index on its document's tape, with its kind in the top byte.
    uint64_t _at = 0;
};

/// One member of an object.
struct NetMember {
    std::string_view key;
    NetValue value;
};

class NetValue::ElementIterator {
public:
    NetValue operator*() const;
    ElementIterator& operator++();
    bool operator==(const ElementIterator& other) const;

private:
    friend struct NetValueAccess;
    Handle _at;
};

class NetValue::MemberIterator {
public:
    NetMember operator*() const;
    MemberIterator& operator++();
    bool operator==(const MemberIterator& other) const;

private:
    friend struct NetValueAccess;
    Handle _at;
};

/// A reply or push as received: one read-only JSON document. Copies share the document (nothing is copied
/// but a count), moves hand it over; the last holder gives the document back to its pool. Safe to read from
/// several threads and to hand from one thread to another.
class NetReply {
public:
    /// A reply without a document: its root is absent.
    NetReply() = default;
    NetReply(const NetReply& other);
    NetReply(NetReply&& other) noexcept : _slot(other._slot), _root(other._root) { other._slot = nullptr; other._root = {}; }
    NetReply& operator=(const NetReply& other);
    NetReply& operator=(NetReply&& other) noexcept;
    ~NetReply() {
        if (_slot) Release();
    }

    /// The document's root value; absent without a document.
    NetValue Root() const { return _root; }
    /// Root()[key].
    NetValue operator[](std::string_view key) const { return _root[key]; }
    bool HasDocument() const { return _slot != nullptr; }

    /// Reads a text with a reader of its own (nothing pooled): for texts read rarely, such as a record held
    /// in a string or a cache file. The error names what the parser refused.
    static engine::Result<NetReply> Parse(std::string_view text);
    /// The document of a value the client makes itself (a failure reply, a test's reply): its compact text,
    /// read back.
    static NetReply FromJson(const NetJson& value);

private:
    friend class NetReplyReader;
    NetReply(NetReplySlot* slot, NetValue root) : _slot(slot), _root(root) {}
    void Release();

    NetReplySlot* _slot = nullptr;
    NetValue _root;
};

/// The value as a client-side JSON value, in time linear in its size whatever its shape (the object model's own
/// parser searches every object on each insert). A repeated key keeps its first place and its last value, as
/// that parser does. Absent gives null.
NetJson ToNetJson(NetValue value);

/// Keeps released documents for the next replies, so a steady stream of replies allocates nothing. Holds at
/// most `maxDocuments`, and only documents sized for texts up to `maxCapacity` bytes: a document grown by one
/// large snapshot is freed when released instead of pinning its memory for good. Locked: replies are released
/// on any thread; the document a reader's last reply let go waits in that reader's mailbox for its next reply,
/// handed over without the lock.
class NetReplyPool : public std::enable_shared_from_this<NetReplyPool> {
public:
    struct Limits {
        size_t maxDocuments = 8;
        /// In text bytes; a document takes about ten bytes of memory per text byte it is sized for.
        size_t maxCapacity = 8 * 1024;
    };

    static std::shared_ptr<NetReplyPool> Create(Limits limits);
    static std::shared_ptr<NetReplyPool> Create() { return Create(Limits{}); }
    ~NetReplyPool();
    NetReplyPool(const NetReplyPool&) = delete;
    NetReplyPool& operator=(const NetReplyPool&) = delete;

    const Limits& GetLimits() const { return _limits; }
    /// Documents kept for reuse now, those in readers' mailboxes included.
    size_t FreeCount() const;
    /// The largest capacity (text bytes) among the kept documents outside the mailboxes (whose readers may
    /// take and grow them at any time; a mailbox only ever holds a document within the cap).
    size_t LargestFreeCapacity() const;

private:
    friend class NetReplyReader;
    friend class NetReply;
    friend struct NetReplySlot;
    explicit NetReplyPool(Limits limits);
    /// The one document a reader's next reply can take without the pool's lock: handed in by whichever thread
    /// lets it go (one compare-exchange there), taken by its reader alone (none here).
    struct Mailbox;
    /// A reader takes from the pool from now on, or no more: while one does or a slot is out, the pool holds
    /// itself, so slots need no shared pointer of their own. Attach gives the reader its mailbox (none once
    /// the readers' mailboxes would hold as many documents as the pool keeps).
    Mailbox* Attach();
    void Detach(Mailbox* mine);
    /// The document in `mine`, else a kept document or a new one; the slot holds the pool until it comes back.
    NetReplySlot* Take(Mailbox* mine);
    void Give(NetReplySlot* slot);
    /// Take and Give past the mailbox, under the lock.
    NetReplySlot* TakeKept(Mailbox* mine);
    void GiveKept(NetReplySlot* slot);

    struct State;
    Limits _limits;
    std::unique_ptr<State> _state;
};

/// Reads JSON texts into documents of its pool. Strict JSON (RFC 8259, UTF-8 checked); nesting deeper than
/// MaxDepth is refused. An integer beyond the 64-bit ranges reads as a double, as JavaScript and the client's
/// JSON library read it. Not locked: one per user (the codec of one connection, under the connection lock).
class NetReplyReader {
public:
    /// Readable bytes a padded text has after its end; the reader then reads the text in place.
    static constexpr size_t Padding = 64;
    static constexpr size_t MaxDepth = 1024;
    /// Texts up to this size reuse the reader's parse buffers; a larger one gets buffers of its own, freed
    /// when it is read (a parser keeps about four bytes per byte of the largest text it has read).
    static constexpr size_t ReusedCapacity = 64 * 1024;

    explicit NetReplyReader(std::shared_ptr<NetReplyPool> pool = NetReplyPool::Create());
    ~NetReplyReader();
    NetReplyReader(const NetReplyReader&) = delete;
    NetReplyReader& operator=(const NetReplyReader&) = delete;

    /// The document `text` holds, or why it holds none. `padded`: Padding readable bytes follow the text in
    /// the same buffer (their values do not matter), so no copy is made.
    engine::Result<NetReply> Read(std::span<const uint8_t> text, bool padded = false);
    /// The same into `reply` (whatever it held is let go first): no reply is moved on the way out, for a
    /// caller that reads a reply per received message. Empty and false, with `error` set, when the text holds
    /// no document.
    bool ReadInto(NetReply& reply, std::span<const uint8_t> text, bool padded, std::string& error);
    const std::shared_ptr<NetReplyPool>& Pool() const { return _pool; }

private:
    struct Impl;
    std::shared_ptr<NetReplyPool> _pool;
    std::unique_ptr<Impl> _impl;
};
