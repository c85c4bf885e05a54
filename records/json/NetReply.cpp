// Reply documents on simdjson's DOM: views wrap its element handles, documents are pooled and shared by count,
// and the reader parses in place when the text has padding behind it.
#include "records/json/NetReply.h"

#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <mutex>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "records/json/NetJson.h"
#include "records/json/NetSmallRead.h"

namespace dom = simdjson::dom;

/// One pooled document and the count of replies sharing it.
struct NetReplySlot {
    std::atomic<uint32_t> refs{0};
    dom::document document;
    /// The pool the slot goes back to; none for documents read on their own. The pool lives until every
    /// slot it handed out is back (it holds itself meanwhile).
    NetReplyPool* pool = nullptr;
    /// Where the slot goes back first: the mailbox of the reader that took it (none without one).
    NetReplyPool::Mailbox* mailbox = nullptr;
};

struct NetReplyPool::Mailbox {
    /// Null while empty, a document, or Closed once its reader is gone. A thread letting a slot go puts it
    /// here only into an empty box (one compare-exchange); the reader alone empties it, by a plain store after
    /// it read the slot, since no one else writes a box that is not empty.
    std::atomic<NetReplySlot*> slot{nullptr};
    /// A reader has it (under the pool's lock).
    bool open = false;
};

namespace {

/// The kind of each tape word's type byte.
struct TapeKinds {
    NetValueKind kind[256];
    constexpr TapeKinds() : kind() {
        kind['['] = NetValueKind::ARRAY;
        kind['{'] = NetValueKind::OBJECT;
        kind['l'] = NetValueKind::INT64;
        kind['u'] = NetValueKind::UINT64;
        kind['d'] = NetValueKind::DOUBLE;
        kind['"'] = NetValueKind::STRING;
        kind['t'] = NetValueKind::BOOLEAN;
        kind['f'] = NetValueKind::BOOLEAN;
        kind['n'] = NetValueKind::NULL_VALUE;
    }
};
constexpr TapeKinds KindOfTapeWord;

} // namespace

struct NetValueAccess {
    /// Where a value lies: its document and the index of its word on the tape (a parser's element is only that).
    using Tape = simdjson::internal::tape_ref;
    static_assert(sizeof(Tape) == sizeof(dom::element));

    template <class T>
    static NetValue::Handle Store(const T& handle) {
        // A handle is 16 bytes aligned to 8. If the parser's element or iterator types outgrew
        // that, the build stops here instead of the copy below running past the buffer.
        static_assert(sizeof(T) <= sizeof(NetValue::Handle::bytes) && alignof(T) <= 8);
        // Store and Load move the object as raw bytes, which the language allows for trivially
        // copyable types; Load also needs a default-constructed T to copy into.
        static_assert(std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T>);
        NetValue::Handle out;
        std::memcpy(out.bytes, &handle, sizeof(T));
        return out;
    }
    template <class T>
    static T Load(const NetValue::Handle& handle) {
        T out;
        std::memcpy(static_cast<void*>(&out), handle.bytes, sizeof(T));
        return out;
    }

    /// The value at word `index` of `document`'s tape.
    static NetValue Wrap(const dom::document* document, size_t index) {
        NetValue value;
        value._document = document;
        value._at = index | uint64_t(KindOfTapeWord.kind[document->tape[index] >> 56]) << 56;
        return value;
    }
    static NetValue Wrap(dom::element element) {
        const Tape at = Load<Tape>(Store(element));
        return Wrap(at.doc, at.json_index);
    }
    static Tape At(const NetValue& value) {
        return Tape(static_cast<const dom::document*>(value._document), value._at & simdjson::internal::JSON_VALUE_MASK);
    }
    static dom::element Element(const NetValue& value) { return Load<dom::element>(Store(At(value))); }


    template <class Iterator, class Wrapped>
    static Iterator MakeIterator(Wrapped at) {
        Iterator it;
        it._at = Store(at);
        return it;
    }
    template <class Wrapped, class Iterator>
    static Wrapped Position(const Iterator& it) {
        return Load<Wrapped>(it._at);
    }
};

namespace {

using Access = NetValueAccess;

// Skips the parser's type check, so callers must have seen kind OBJECT first; ArrayOf needs ARRAY
// in the same way.
dom::object ObjectOf(const NetValue& value) { return Access::Element(value).get_object().value_unsafe(); }
dom::array ArrayOf(const NetValue& value) { return Access::Element(value).get_array().value_unsafe(); }

// simdjson saturates stored counts at this value; larger containers are counted by walking them.
constexpr size_t SaturatedCount = 0xFFFFFF;

// Copies runs of plain bytes in one append and breaks them at characters that need an escape. For
// a"b the quote at index 1 flushes a, writes the escaped quote and moves the run's start to 2; the
// append after the loop adds b.
void AppendQuoted(std::string_view text, std::string& out) {
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned on purpose: where char is signed, UTF-8 bytes from 0x80 up would be negative,
        // pass for control characters and be escaped byte by byte.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text, plain, i - plain);
        plain = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case 0x08: out += "\\b"; break;
            case 0x09: out += "\\t"; break;
            case 0x0A: out += "\\n"; break;
            case 0x0C: out += "\\f"; break;
            case 0x0D: out += "\\r"; break;
            default: {
                const char escape[6] = {'\\', 'u', '0', '0', Hex[c >> 4], Hex[c & 0xF]};
                out.append(escape, 6);
            }
        }
    }
    // When the last character was an escaped one, the run starts at text.size(), which append
    // accepts and adds nothing for.
    out.append(text, plain, std::string_view::npos);
    out += '"';
}

template <class Integer>
void AppendInteger(Integer value, std::string& out) {
    // The longest 64-bit values, -9223372036854775808 and 18446744073709551615, take 20 characters
    // each, so to_chars cannot run out of room and its error code is not looked at.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, static_cast<size_t>(end - digits));
}

// Writes depth first straight into one growing string, one call level per level of nesting. Each
// branch may take the value unchecked because the switch has just established its type.
void AppendElement(dom::element element, std::string& out) {
    switch (element.type()) {
        case dom::element_type::OBJECT: {
            out += '{';
            bool first = true;
            const dom::object object = element.get_object().value_unsafe();
            for (const auto field : object) {
                if (!first) out += ',';
                first = false;
                AppendQuoted(field.key, out);
                out += ':';
                AppendElement(field.value, out);
            }
            out += '}';
            return;
        }
        case dom::element_type::ARRAY: {
            out += '[';
            bool first = true;
            const dom::array array = element.get_array().value_unsafe();
            for (const auto item : array) {
                if (!first) out += ',';
                first = false;
                AppendElement(item, out);
            }
            out += ']';
            return;
        }
        case dom::element_type::STRING: AppendQuoted(element.get_string().value_unsafe(), out); return;
        case dom::element_type::INT64: AppendInteger(element.get_int64().value_unsafe(), out); return;
        case dom::element_type::UINT64: AppendInteger(element.get_uint64().value_unsafe(), out); return;
        // Doubles exactly as the client's JSON writer writes them ("1.0", "1e+20").
        case dom::element_type::DOUBLE: out += NetJsonText(NetJson(element.get_double().value_unsafe())); return;
        case dom::element_type::BOOL: out += element.get_bool().value_unsafe() ? "true" : "false"; return;
        case dom::element_type::NULL_VALUE: out += "null"; return;
    }
}

// The digits of an integer token beyond the 64-bit ranges (simdjson refuses those; JavaScript and the client's
// JSON library read them as doubles).
bool BeyondInt64Ranges(std::string_view token) {
    const bool negative = !token.empty() && token[0] == '-';
    const std::string_view digits = negative ? token.substr(1) : token;
    // A lone minus sign or a number with a leading zero is left as it is, so the parser still
    // refuses it instead of a rewrite hiding the mistake.
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return false;  // not a valid integer anyway
    const std::string_view limit = negative ? "9223372036854775808" : "18446744073709551615";
    // Without leading zeros, more digits means a larger number, and at equal length the text order
    // is the numeric order. 18446744073709551616 has 20 digits like the limit and compares
    // greater, so it is beyond; 9223372036854775808 has 19 and still fits unsigned.
    if (digits.size() != limit.size()) return digits.size() > limit.size();
    return digits > limit;
}

// The text with every integer beyond the 64-bit ranges given an exponent ("e0"), so it reads as the double
// it means; nothing when the text has no such integer.
std::optional<std::string> WithWideIntegersAsDoubles(std::string_view text) {
    // Out stays empty until the first wide integer is found; copied marks how much of the text it
    // already holds. [18446744073709551616,1] becomes [18446744073709551616e0,1].
    std::string out;
    bool changed = false;
    size_t copied = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character too, so an escaped quote does not end the string.
            // With a backslash as the last byte, i passes the end and the loop condition stops the
            // scan.
            if (c == '\\') i += 2;
            else {
                if (c == '"') inString = false;
                ++i;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            ++i;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        bool integer = true;
        // Takes the whole run of number characters, even a malformed one. Stopping at the point or
        // the e would make the digits after it look like an integer of their own, and a long
        // fraction would get an exponent in the wrong place.
        while (end < text.size()) {
            const char d = text[end];
            if (d >= '0' && d <= '9') {
                ++end;
            } else if (d == '.' || d == 'e' || d == 'E' || d == '+' || d == '-') {
                integer = false;
                ++end;
            } else {
                break;
            }
        }
        if (integer && BeyondInt64Ranges(text.substr(i, end - i))) {
            out.append(text, copied, end - copied);
            out += "e0";
            copied = end;
            changed = true;
        }
        i = end;
    }
    if (!changed) return std::nullopt;
    out.append(text, copied, std::string_view::npos);
    return out;
}

// Sizes buffers for a text of `size` bytes with room to grow up to `kept` (the largest size worth keeping), so
// texts a little longer than the last one do not reallocate each time.
size_t GrownCapacity(size_t current, size_t size, size_t kept) {
    // The largest of the need, twice the current size and 1024, the last two capped at kept. With
    // kept 8192, a text of 1500 bytes on a capacity of 1024 gives 2048, and a text of 20000 gives
    // exactly 20000. When kept equals the text's size, as for a reader without a pool, the result
    // is that size.
    return std::max({size, std::min(current * 2, kept), std::min<size_t>(1024, kept)});
}

// Whether the `key.size()` bytes at `name` are `key`'s, compared a word at a time where the key has one (keys
// are a few bytes long; a call to memcmp would cost more than the compare).
bool SameKey(const uint8_t* name, std::string_view key) {
    const size_t n = key.size();
    const char* const k = key.data();
    const auto same = [&](size_t at, auto word) {
        decltype(word) a, b;
        std::memcpy(&a, name + at, sizeof a);
        std::memcpy(&b, k + at, sizeof b);
        return a == b;
    };
    if (n >= 8) {
        for (size_t at = 0; at + 8 < n; at += 8)
            if (!same(at, uint64_t{})) return false;
        return same(n - 8, uint64_t{});
    }
    if (n >= 4) return same(0, uint32_t{}) && same(n - 4, uint32_t{});
    for (size_t i = 0; i < n; ++i)
        if (name[i] != static_cast<uint8_t>(k[i])) return false;
    return true;
}

} // namespace

// ---- NetValue ----

NetValue NetValue::operator[](std::string_view key) const {
    if (Kind() != NetValueKind::OBJECT) return {};
    // Straight over the tape: a member is its key's word, then its value's words; an object's opening word
    // holds the index after its closing word.
    const Access::Tape at = Access::At(*this);
    const uint64_t* const tape = at.doc->tape.get();
    const uint8_t* const strings = at.doc->string_buf.get();
    const size_t close = static_cast<uint32_t>(tape[at.json_index]) - 1;
    size_t found = 0;
    for (size_t i = at.json_index + 1; i < close;) {
        const uint8_t* const name = strings + (tape[i] & simdjson::internal::JSON_VALUE_MASK);
        uint32_t length;
        std::memcpy(&length, name, sizeof length);
        // Lengths rule out most members before the bytes are compared.
        if (length == key.size() && SameKey(name + 4, key)) found = i + 1;
        const uint64_t value = tape[i + 1];
        switch (value >> 56) {
            case '{':
            case '[': i = static_cast<uint32_t>(value); break;
            case 'l':
            case 'u':
            case 'd': i += 3; break;
            default: i += 2;
        }
    }
    return found ? Access::Wrap(at.doc, found) : NetValue();
}

NetValue NetValue::At(size_t index) const {
    if (Kind() != NetValueKind::ARRAY) return {};
    size_t i = 0;
    for (const auto item : ArrayOf(*this))
        if (i++ == index) return Access::Wrap(item);
    return {};
}

size_t NetValue::Size() const {
    if (Kind() == NetValueKind::ARRAY) {
        const size_t stored = ArrayOf(*this).size();
        if (stored < SaturatedCount) return stored;
        size_t n = 0;
        for (auto it = Elements().begin(); it != Elements().end(); ++it) ++n;
        return n;
    }
    if (Kind() == NetValueKind::OBJECT) {
        const size_t stored = ObjectOf(*this).size();
        if (stored < SaturatedCount) return stored;
        size_t n = 0;
        for (auto it = Members().begin(); it != Members().end(); ++it) ++n;
        return n;
    }
    return 0;
}

uint64_t NetValue::NumberBits() const {
    const Access::Tape at = Access::At(*this);
    uint64_t bits;
    std::memcpy(&bits, &at.doc->tape[at.json_index + 1], sizeof bits);
    return bits;
}

bool NetValue::IsTrue() const {
    const Access::Tape at = Access::At(*this);
    return (at.doc->tape[at.json_index] >> 56) == 't';
}

std::optional<std::string_view> NetValue::GetString() const {
    if (Kind() != NetValueKind::STRING) return std::nullopt;
    // A string's word holds the offset of its 32-bit length in the string buffer; its bytes follow.
    const Access::Tape at = Access::At(*this);
    const uint8_t* const text = at.doc->string_buf.get() + (at.doc->tape[at.json_index] & simdjson::internal::JSON_VALUE_MASK);
    uint32_t length;
    std::memcpy(&length, text, sizeof length);
    return std::string_view(reinterpret_cast<const char*>(text + sizeof length), length);
}

std::string NetValue::Text() const {
    std::string out;
    AppendText(out);
    return out;
}

void NetValue::AppendText(std::string& out) const {
    if (Kind() != NetValueKind::ABSENT) AppendElement(Access::Element(*this), out);
}

NetValue::Range<NetValue::ElementIterator> NetValue::Elements() const {
    if (Kind() != NetValueKind::ARRAY) return {};
    const dom::array array = ArrayOf(*this);
    return {Access::MakeIterator<ElementIterator>(array.begin()), Access::MakeIterator<ElementIterator>(array.end())};
}

NetValue::Range<NetValue::MemberIterator> NetValue::Members() const {
    if (Kind() != NetValueKind::OBJECT) return {};
    const dom::object object = ObjectOf(*this);
    return {Access::MakeIterator<MemberIterator>(object.begin()), Access::MakeIterator<MemberIterator>(object.end())};
}

NetValue NetValue::ElementIterator::operator*() const {
    return Access::Wrap(*Access::Position<dom::array::iterator>(*this));
}

NetValue::ElementIterator& NetValue::ElementIterator::operator++() {
    // The parser's iterator exists just for this step: it is copied out of the handle, advanced
    // and stored back.
    auto at = Access::Position<dom::array::iterator>(*this);
    ++at;
    _at = Access::Store(at);
    return *this;
}

bool NetValue::ElementIterator::operator==(const ElementIterator& other) const {
    // Compares the raw bytes of the handles. That works because a handle starts zeroed, so bytes
    // the parser's iterator does not fill are equal on both sides.
    return std::memcmp(_at.bytes, other._at.bytes, sizeof _at.bytes) == 0;
}

NetMember NetValue::MemberIterator::operator*() const {
    const auto at = Access::Position<dom::object::iterator>(*this);
    // The key is a view into the document like the value, so both are valid as long as a reply
    // holds that document.
    return {at.key(), Access::Wrap(at.value())};
}

NetValue::MemberIterator& NetValue::MemberIterator::operator++() {
    auto at = Access::Position<dom::object::iterator>(*this);
    ++at;
    _at = Access::Store(at);
    return *this;
}

bool NetValue::MemberIterator::operator==(const MemberIterator& other) const {
    return std::memcmp(_at.bytes, other._at.bytes, sizeof _at.bytes) == 0;
}

// ---- NetReply ----

// The mailbox's ways first, here where the reader and the replies call them; past the mailbox, the pool's lock.

inline NetReplySlot* NetReplyPool::Take(Mailbox* mine) {
    if (mine) {
        NetReplySlot* const held = mine->slot.load(std::memory_order_acquire);
        if (held) {
            mine->slot.store(nullptr, std::memory_order_relaxed);
            return held;
        }
    }
    return TakeKept(mine);
}

inline void NetReplyPool::Give(NetReplySlot* slot) {
    if (slot->mailbox && slot->document.capacity() <= _limits.maxCapacity) {
        NetReplySlot* empty = nullptr;
        if (slot->mailbox->slot.compare_exchange_strong(empty, slot, std::memory_order_release, std::memory_order_relaxed))
            return;
    }
    GiveKept(slot);
}

NetReply::NetReply(const NetReply& other) : _slot(other._slot), _root(other._root) {
    // Relaxed is enough for adding: the reply copied from holds a count already, so the slot
    // cannot go back to its pool meanwhile.
    if (_slot) _slot->refs.fetch_add(1, std::memory_order_relaxed);
}

NetReply& NetReply::operator=(const NetReply& other) {
    // Assigning a reply to itself must do nothing: Release would clear the very _slot that is read
    // next, and the document's remaining count would have no holder left to let it go.
    if (this != &other) {
        if (other._slot) other._slot->refs.fetch_add(1, std::memory_order_relaxed);
        Release();
        _slot = other._slot;
        _root = other._root;
    }
    return *this;
}

NetReply& NetReply::operator=(NetReply&& other) noexcept {
    if (this != &other) {
        // Lets go of the old document before taking over the other's. The count is not touched for
        // the one that moves, since the other reply is emptied and its share passes here.
        Release();
        _slot = other._slot;
        _root = other._root;
        other._slot = nullptr;
        other._root = {};
    }
    return *this;
}

void NetReply::Release() {
    NetReplySlot* slot = _slot;
    _slot = nullptr;
    _root = {};
    if (!slot) return;
    // The only holder needs no atomic count down: no other can copy the reply meanwhile.
    if (slot->refs.load(std::memory_order_acquire) != 1 && slot->refs.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    if (NetReplyPool* pool = slot->pool) pool->Give(slot);
    else delete slot;
}

engine::Result<NetReply> NetReply::Parse(std::string_view text) {
    // The reader ends with this call, but the document does not: its slot has no pool, so the last
    // reply holding it deletes it.
    NetReplyReader reader(nullptr);
    return reader.Read(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

NetReply NetReply::FromJson(const NetJson& value) {
    const std::string text = NetJsonText(value);
    engine::Result<NetReply> read = Parse(text);
    // The client's writer only writes texts the reader reads.
    ENGINE_ASSERT(read.Ok(), "NetReply::FromJson: the written text did not read back");
    return read.Ok() ? std::move(*read) : NetReply();
}

NetJson ToNetJson(NetValue value) {
    // The getters' results are used without a check because each case asks for exactly the kind
    // the switch found. Arrays and objects convert their children by recursion.
    switch (value.Kind()) {
    case NetValueKind::ABSENT:
    case NetValueKind::NULL_VALUE: return nullptr;
    case NetValueKind::BOOLEAN: return *value.GetBool();
    case NetValueKind::INT64: return *value.GetInt64();
    case NetValueKind::UINT64: return *value.GetUInt64();
    case NetValueKind::DOUBLE: return *value.GetDouble();
    case NetValueKind::STRING: return std::string(*value.GetString());
    case NetValueKind::ARRAY: {
        NetJson out = NetJson::array();
        auto& elements = out.get_ref<NetJson::array_t&>();
        elements.reserve(value.Size());
        for (NetValue element : value.Elements()) elements.push_back(ToNetJson(element));
        return out;
    }
    case NetValueKind::OBJECT: {
        NetJson out = NetJson::object();
        // Appended to the member list directly: the object's own insert looks for the key first, member by member.
        using Members = NetJson::object_t::Container;
        Members& members = out.get_ref<NetJson::object_t&>();
        members.reserve(value.Size());
        // Maps each key to its index in members. The keys are views into the document, which the
        // caller's reply must keep alive during the conversion.
        std::unordered_map<std::string_view, size_t> at;
        at.reserve(value.Size());
        for (const NetMember member : value.Members()) {
            // A new key records the index it is about to be appended at; a repeated one finds its
            // earlier index and replaces the value there. {"a":1,"b":2,"a":3} gives a 3, then b 2.
            const auto [place, added] = at.emplace(member.key, members.size());
            if (added) members.emplace_back(std::string(member.key), ToNetJson(member.value));
            else members[place->second].second = ToNetJson(member.value);
        }
        return out;
    }
    }
    return nullptr;
}

// ---- NetReplyPool ----

namespace {

// The pool's lock is held for a push or a pop: a flag taken with one exchange and let go with a plain store
// costs half what a mutex's lock and unlock do, and a reply is taken and given back once each.
class SpinLock {
public:
    void lock() {
        // After a failed exchange the inner loop just reads the flag, which does not contend for
        // writing it, and yields so the holder can run. The exchange is tried again once the flag
        // looks free; its acquire pairs with the release in unlock.
        while (_held.exchange(true, std::memory_order_acquire))
            while (_held.load(std::memory_order_relaxed)) std::this_thread::yield();
    }
    void unlock() { _held.store(false, std::memory_order_release); }

private:
    std::atomic<bool> _held{false};
};

// What a closed mailbox holds: never empty, so no slot is put into it again.
NetReplySlot ClosedMark;
NetReplySlot* const Closed = &ClosedMark;

} // namespace

struct NetReplyPool::State {
    mutable SpinLock mutex;
    std::vector<NetReplySlot*> free;
    /// Slots handed out and not yet back, and readers taking from the pool. A slot in a reader's mailbox
    /// counts as out: it is handed from a reply to the next one without the lock, and counted back in when
    /// its reader goes.
    size_t out = 0;
    size_t readers = 0;
    /// The readers' mailboxes (kept while the pool lives, so a late slot finds its box; reused by the next
    /// reader), and how many are open: each may hold a document, so the free list keeps as many fewer.
    std::vector<std::unique_ptr<Mailbox>> mailboxes;
    size_t open = 0;
    /// The pool itself while a reader takes from it or a slot is out. Counting those under the lock that each
    /// take and give holds anyway spares every reply two atomic counts of a shared pointer of its own.
    std::shared_ptr<NetReplyPool> self;
};

std::shared_ptr<NetReplyPool> NetReplyPool::Create(Limits limits) {
    // The constructor is private, so make_shared cannot reach it. The pool has to be owned by a
    // shared_ptr, because Attach calls shared_from_this.
    return std::shared_ptr<NetReplyPool>(new NetReplyPool(limits));
}

NetReplyPool::NetReplyPool(Limits limits) : _limits(limits), _state(std::make_unique<State>()) {}

NetReplyPool::~NetReplyPool() {
    // Every reader is gone, so every mailbox is closed and its document in the free list or freed.
    for (NetReplySlot* slot : _state->free) delete slot;
}

NetReplyPool::Mailbox* NetReplyPool::Attach() {
    std::shared_ptr<NetReplyPool> self = shared_from_this();
    std::lock_guard lock(_state->mutex);
    ++_state->readers;
    if (!_state->self) _state->self = std::move(self);
    if (_state->open >= _limits.maxDocuments) return nullptr;
    Mailbox* mine = nullptr;
    for (const auto& box : _state->mailboxes)
        if (!box->open) mine = box.get();
    if (!mine) mine = _state->mailboxes.emplace_back(std::make_unique<Mailbox>()).get();
    mine->open = true;
    ++_state->open;
    // A slot let go late towards this box's last reader may still land here: any slot of the pool will do.
    mine->slot.store(nullptr, std::memory_order_release);
    return mine;
}

void NetReplyPool::Detach(Mailbox* mine) {
    std::shared_ptr<NetReplyPool> let;  // let go once the lock is: it may be the pool's last holder
    NetReplySlot* const held = mine ? mine->slot.exchange(Closed, std::memory_order_acq_rel) : nullptr;
    bool kept = false;
    {
        std::lock_guard lock(_state->mutex);
        if (mine) {
            mine->open = false;
            --_state->open;
        }
        if (held) {
            if (_state->free.size() + _state->open < _limits.maxDocuments) {
                _state->free.push_back(held);
                kept = true;
            }
            --_state->out;
        }
        if (--_state->readers == 0 && _state->out == 0) let = std::move(_state->self);
    }
    if (held && !kept) delete held;
}

size_t NetReplyPool::FreeCount() const {
    std::lock_guard lock(_state->mutex);
    size_t count = _state->free.size();
    for (const auto& box : _state->mailboxes) {
        const NetReplySlot* const held = box->slot.load(std::memory_order_acquire);
        if (held && held != Closed) ++count;
    }
    return count;
}

size_t NetReplyPool::LargestFreeCapacity() const {
    // Not the mailboxes': their readers may take and grow those documents meanwhile.
    std::lock_guard lock(_state->mutex);
    size_t largest = 0;
    for (const NetReplySlot* slot : _state->free) largest = std::max(largest, slot->document.capacity());
    return largest;
}

NetReplySlot* NetReplyPool::TakeKept(Mailbox* mine) {
    NetReplySlot* slot = nullptr;
    {
        std::lock_guard lock(_state->mutex);
        ++_state->out;
        if (!_state->free.empty()) {
            slot = _state->free.back();
            _state->free.pop_back();
        }
    }
    if (!slot) slot = new NetReplySlot();
    slot->pool = this;
    slot->mailbox = mine;
    return slot;
}

void NetReplyPool::GiveKept(NetReplySlot* slot) {
    const bool small = slot->document.capacity() <= _limits.maxCapacity;
    bool kept = false;
    std::shared_ptr<NetReplyPool> let;  // let go once the lock is: it may be the pool's last holder
    {
        std::lock_guard lock(_state->mutex);
        if (small && _state->free.size() + _state->open < _limits.maxDocuments) {
            _state->free.push_back(slot);
            kept = true;
        }
        if (--_state->out == 0 && _state->readers == 0) let = std::move(_state->self);
    }
    if (!kept) delete slot;
}

// ---- NetReplyReader ----

static_assert(NetReplyReader::Padding >= simdjson::SIMDJSON_PADDING);

struct NetReplyReader::Impl {
    dom::parser parser;
    NetReplyPool::Mailbox* mailbox = nullptr;
};

NetReplyReader::NetReplyReader(std::shared_ptr<NetReplyPool> pool) : _pool(std::move(pool)), _impl(std::make_unique<Impl>()) {
    if (_pool) _impl->mailbox = _pool->Attach();
}

NetReplyReader::~NetReplyReader() {
    if (_pool) _pool->Detach(_impl->mailbox);
}

engine::Result<NetReply> NetReplyReader::Read(std::span<const uint8_t> text, bool padded) {
    engine::Result<NetReply> read{NetReply()};
    std::string error;
    if (!ReadInto(*read, text, padded, error)) read = engine::Error{std::move(error)};
    return read;
}

namespace {

// The full parser's read of a text the one-pass reader left into `document` (grown up to `kept` text bytes for
// reuse): false, with `error` set, when it holds no document. Out of the reader's way: its buffers and its
// error texts would make every read pay for their room.
[[gnu::noinline]] bool ReadWhole(dom::parser& reused, dom::document& document, std::span<const uint8_t> text, bool padded,
                                 size_t kept, std::string& error) {
    const auto fail = [&](std::string why) {
        error = std::move(why);
        return false;
    };
    if (document.capacity() < text.size()) {
        if (document.allocate(GrownCapacity(document.capacity(), text.size(), kept)) != simdjson::SUCCESS)
            return fail("the reply of " + std::to_string(text.size()) + " bytes does not fit in memory");
        if (net_small_read::Read(document, text.data(), text.size(), padded)) return true;
    }

    std::optional<dom::parser> large;
    dom::parser* parser = &reused;
    if (text.size() > NetReplyReader::ReusedCapacity) {
        parser = &large.emplace();
        if (parser->allocate(text.size(), NetReplyReader::MaxDepth) != simdjson::SUCCESS)
            return fail("the reply of " + std::to_string(text.size()) + " bytes does not fit in memory");
    } else if (parser->capacity() < text.size() || parser->capacity() == 0) {
        if (parser->allocate(GrownCapacity(parser->capacity(), text.size(), NetReplyReader::ReusedCapacity),
                             NetReplyReader::MaxDepth) != simdjson::SUCCESS)
            return fail("the reply of " + std::to_string(text.size()) + " bytes does not fit in memory");
    }

    dom::element root;
    simdjson::error_code parsed = parser->parse_into_document(document, text.data(), text.size(), !padded).get(root);
    if (parsed == simdjson::NUMBER_ERROR) {
        const std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());
        if (std::optional<std::string> widened = WithWideIntegersAsDoubles(view)) {
            if (document.capacity() < widened->size() && document.allocate(widened->size()) != simdjson::SUCCESS)
                return fail("the reply does not fit in memory");
            if (parser->capacity() < widened->size()) {
                if (!large) parser = &large.emplace();  // the reused buffers stay at their size
                if (parser->allocate(widened->size(), NetReplyReader::MaxDepth) != simdjson::SUCCESS)
                    return fail("the reply does not fit in memory");
            }
            if (parser->parse_into_document(document, widened->data(), widened->size(), true).get(root) == simdjson::SUCCESS)
                parsed = simdjson::SUCCESS;
        }
    }
    if (parsed != simdjson::SUCCESS) return fail(std::string("not a JSON text: ") + simdjson::error_message(parsed));
    return true;
}

} // namespace

bool NetReplyReader::ReadInto(NetReply& reply, std::span<const uint8_t> text, bool padded, std::string& error) {
    if (reply._slot) reply.Release();
    // An empty body may have no bytes at all (a null pointer), which must not reach the parser's copy.
    if (text.empty()) {
        error = std::string("not a JSON text: ") + simdjson::error_message(simdjson::EMPTY);
        return false;
    }
    NetReplySlot* slot = _pool ? _pool->Take(_impl->mailbox) : new NetReplySlot();
    slot->refs.store(1, std::memory_order_relaxed);
    reply._slot = slot;  // given back on a failure
    dom::document& document = slot->document;
    const bool read = document.capacity() >= text.size() && text.size() <= net_small_read::MaxSize &&
                      net_small_read::Read(document, text.data(), text.size(), padded);
    if (!read &&
        !ReadWhole(_impl->parser, document, text, padded, _pool ? _pool->GetLimits().maxCapacity : text.size(), error)) {
        reply.Release();
        return false;
    }
    reply._root = NetValueAccess::Wrap(document.root());
    return true;
}
