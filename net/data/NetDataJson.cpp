// NetDataJson: field-by-field JSON decoding and encoding of the server records, tolerant of wrong types.
#include "net/data/NetDataJson.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/base/Log.h"
#include "net/client/NetJson.h"
#include "net/data/NetFullPlayerData.h"
#include "net/data/NetObjectDelta.h"

namespace {

// Turns server JSON into typed records and back, logging values of the wrong type instead of
// failing the whole reply. Field lists expanded by macros give each record a decoder, an encoder
// and a list decoder, which choose the `ReadField` and `WriteField` overloads by member type.
// Object deltas add a step that picks the record type from `_type`, and the full snapshot is put
// together from the same decoders. An unreadable field keeps its default, and an unreadable list
// element is skipped. A snapshot without a usable player record is refused.
void ReportField(std::string_view record, std::string_view field, std::string_view expected, const NetJson& value) {
    std::string shown = NetJsonText(value);
    // Limits the logged text to 64 bytes and three dots, as the value may be a whole nested object
    // or array.
    if (shown.size() > 64) shown = shown.substr(0, 64) + "...";
    engine::Log::Warning(std::string(record) + "." + std::string(field) + ": expected " + std::string(expected) +
                         ", got " + shown + "; kept 0");
}

// Accepts integers, floats with an integral value and decimal text; everything else, booleans and
// null included, gives nullopt. A value outside the range of `Int` is refused rather than wrapped:
// 3000000000 has no `int32_t` result.
template <class Int> std::optional<Int> ToInteger(const NetJson& value) {
    if (value.is_number_integer()) {
        // Unsigned values are tested first, and compared as unsigned: read as `int64_t`, one above
        // the signed maximum could turn negative and pass the range test.
        if (value.is_number_unsigned()) {
            const uint64_t u = value.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<Int>::max())) return std::nullopt;
            return static_cast<Int>(u);
        }
        const int64_t i = value.get<int64_t>();
        if (i < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
            i > static_cast<int64_t>(std::numeric_limits<Int>::max()))
            return std::nullopt;
        return static_cast<Int>(i);
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Only integral values inside the range; the bounds test also rejects NaN.
        if (!(d >= static_cast<double>(std::numeric_limits<Int>::min()) &&
              d <= static_cast<double>(std::numeric_limits<Int>::max())))
            return std::nullopt;
        const Int i = static_cast<Int>(d);
        // Converting back finds a lost fraction: 3.0 returns 3, while 3.5 becomes 3, differs from
        // 3.5 and is refused.
        if (static_cast<double>(i) != d) return std::nullopt;
        return i;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        Int parsed{};
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // The whole text must be the number. "-7" gives -7, while "42a", " 42", "+42" and the
        // empty text are refused, as are digits that overflow `Int`.
        if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
        return parsed;
    }
    return std::nullopt;
}

// Like the other overloads, leaves `out` untouched on failure. The record decoders pass a member
// of a fresh record, so its initial value stays.
void ReadField(const NetJson& value, int32_t& out, std::string_view record, std::string_view field) {
    if (auto v = ToInteger<int32_t>(value)) out = *v;
    else ReportField(record, field, "int32", value);
}
void ReadField(const NetJson& value, int64_t& out, std::string_view record, std::string_view field) {
    if (auto v = ToInteger<int64_t>(value)) out = *v;
    else ReportField(record, field, "int64", value);
}
void ReadField(const NetJson& value, NET_DATA_TYPE& out, std::string_view record, std::string_view field) {
    // Any `int32_t` is taken, even one that matches no enumerator, so code that switches on the
    // kind needs a default branch.
    if (auto v = ToInteger<int32_t>(value)) out = static_cast<NET_DATA_TYPE>(*v);
    else ReportField(record, field, "kind number", value);
}
void ReadField(const NetJson& value, std::string& out, std::string_view record, std::string_view field) {
    // A number is accepted where text is expected and kept as its JSON text, so 15 becomes "15".
    // Booleans, arrays and objects are reported.
    if (value.is_string()) out = value.get<std::string>();
    else if (value.is_number()) out = NetJsonText(value);
    else ReportField(record, field, "text", value);
}
void ReadField(const NetJson& value, DateTime& out, std::string_view record, std::string_view field) {
    if (value.is_string()) {
        if (auto parsed = DateTime::TryParse(value.get_ref<const std::string&>())) {
            // Converted to universal time first and then marked as UTC, so decoded dates share one
            // kind whatever offset the text carried. Text that does not parse falls through to the
            // same report as a value that is not text.
            out = parsed->ToUniversalTime().WithKind(DateTimeKind::Utc);
            return;
        }
    }
    ReportField(record, field, "date text", value);
}

NetJson WriteField(int32_t v) { return v; }
NetJson WriteField(int64_t v) { return v; }
NetJson WriteField(const std::string& v) { return v; }
// Kinds are written as plain numbers, the form that the matching `ReadField` takes back.
NetJson WriteField(NET_DATA_TYPE v) { return static_cast<int32_t>(v); }
NetJson WriteField(const DateTime& v) { return NetDateText(v); }

// The element as an object: objects as they are, texts holding an object parsed (without exceptions).
const NetJson* AsObject(const NetJson& json, NetJson& parsedHolder) {
    if (json.is_object()) return &json;
    if (json.is_string()) {
        // With exceptions switched off, broken text gives a discarded value, which is not an
        // object and so ends in the null return. The result points into `parsedHolder`, so the
        // caller must keep the holder alive while using it.
        parsedHolder = NetJson::parse(json.get_ref<const std::string&>(), nullptr, false);
        if (parsedHolder.is_object()) return &parsedHolder;
    }
    return nullptr;
}

// A missing key and an explicit null both leave `out` as it was, without a warning; a value that
// is present but of the wrong type is reported by `ReadField`.
template <class T> void ReadOptional(const NetJson& object, std::string_view key, T& out, std::string_view record) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    ReadField(*it, out, record, key);
}

// `_type` exists only on kind records; templates so the plain records' branch is discarded.
template <class T> void ReadKind(const NetJson& object, T& record, std::string_view recordName) {
    if constexpr (std::is_base_of_v<NetData, T>) ReadOptional(object, "_type", record._type, recordName);
}
template <class T> void WriteKind(NetJson& json, const T& record) {
    if constexpr (std::is_base_of_v<NetData, T>) json["_type"] = WriteField(record._type);
}

} // namespace

std::string NetDateText(const DateTime& value) {
    // The pattern has three fraction digits, so anything finer than a millisecond is not written.
    // The Z marks UTC, but no `ToUniversalTime` is called here, so pass a UTC value, as the date
    // `ReadField` produces.
    return value.ToString("yyyy-MM-ddTHH:mm:ss.fffZ");
}

// The member name is also the JSON key, so renaming a record member changes what is read and
// written. The expansion relies on the locals `object`, `decoded` and `recordName` of the decoder
// below.
#define NET_READ_FIELD(type, name) ReadOptional(*object, #name, decoded.name, recordName);
#define NET_WRITE_FIELD(type, name) json[#name] = WriteField(record.name);
// The decoder fills a fresh record and moves it into `out` at the end: on success, fields absent
// from the JSON hold defaults rather than old values, and on failure `out` is unchanged. The list
// decoder appends without clearing, and drops an element that is not an object while keeping its
// neighbours, so three elements with a bad second one add two records.
#define NET_DEFINE_RECORD_CODEC(Name, FIELDS, KIND)                                                     \
    bool DecodeNetRecord(const NetJson& json, Name& out) {                                              \
        static constexpr std::string_view recordName = #Name;                                           \
        NetJson parsed;                                                                                 \
        const NetJson* object = AsObject(json, parsed);                                                 \
        if (object == nullptr) {                                                                        \
            ReportField(recordName, "(record)", "JSON object", json);                                   \
            return false;                                                                               \
        }                                                                                               \
        Name decoded{};                                                                                 \
        ReadKind(*object, decoded, recordName);                                                           \
        FIELDS(NET_READ_FIELD)                                                                          \
        out = std::move(decoded);                                                                       \
        return true;                                                                                    \
    }                                                                                                   \
    NetJson EncodeNetRecord(const Name& record) {                                                       \
        NetJson json = NetJson::object();                                                               \
        WriteKind(json, record);                                                                                      \
        FIELDS(NET_WRITE_FIELD)                                                                         \
        return json;                                                                                    \
    }                                                                                                   \
    void DecodeNetRecordList(const NetJson& reply, std::string_view key, std::vector<Name>& out) {      \
        if (!reply.is_object()) return;                                                                 \
        auto it = reply.find(key);                                                                      \
        if (it == reply.end() || it->is_null()) return;                                                 \
        if (!it->is_array()) {                                                                          \
            ReportField(#Name, key, "array", *it);                                                      \
            return;                                                                                     \
        }                                                                                               \
        for (const NetJson& element : *it) {                                                            \
            Name record{};                                                                              \
            if (DecodeNetRecord(element, record)) out.push_back(std::move(record));                     \
        }                                                                                               \
    }
// Expands the codec for the records in the shared list; a record missing from that list has no
// decoder for the functions below to call.
NET_ALL_RECORDS(NET_DEFINE_RECORD_CODEC)
#undef NET_DEFINE_RECORD_CODEC

// ---- object deltas ----

namespace {
template <class T> void AppendDecoded(const NetJson& object, NetDataList& out) {
    auto record = std::make_unique<T>();
    // The record joins the list only when decoding succeeds, and the list then owns it; otherwise
    // the `unique_ptr` frees it here.
    if (DecodeNetRecord(object, *record)) out.push_back(std::move(record));
}
} // namespace

// Appends to `out` in the order of the array. Elements may be of different kinds, so each is
// inspected before its record type is known.
void DecodeObjectDeltaList(const NetJson& reply, std::string_view key, NetDataList& out) {
    if (!reply.is_object()) return;
    auto it = reply.find(key);
    if (it == reply.end() || it->is_null()) return;
    if (!it->is_array()) {
        ReportField("NetObjectDelta", key, "array", *it);
        return;
    }
    for (const NetJson& element : *it) {
        // Declared inside the loop because `object` may point into it when the element is text
        // holding an object.
        NetJson parsed;
        const NetJson* object = AsObject(element, parsed);
        if (object == nullptr) {
            ReportField("NetObjectDelta", key, "JSON object", element);
            continue;
        }
        auto kindIt = object->find("_type");
        // An element without `_type` is passed over silently, while a `_type` that is present but
        // not a number, null included, is reported. Number text is accepted, because `ToInteger`
        // parses it.
        if (kindIt == object->end()) continue;
        const std::optional<int32_t> kind = ToInteger<int32_t>(*kindIt);
        if (!kind) {
            ReportField("NetObjectDelta", "_type", "kind number", *kindIt);
            continue;
        }
        switch (static_cast<NET_DATA_TYPE>(*kind)) {
        case NET_DATA_TYPE::BAG:
        // Both bag kinds use one record type.
        case NET_DATA_TYPE::PENDING_BAG: AppendDecoded<NetBagData>(*object, out); break;
        case NET_DATA_TYPE::BENEFIT: AppendDecoded<NetBenefitData>(*object, out); break;
        case NET_DATA_TYPE::ITEM_ASSEMBLE: AppendDecoded<NetItemAssembleData>(*object, out); break;
        // Kinds without a case are skipped without a log line, so a new kind needs its own case
        // here before its objects show up in a delta.
        default: break;
        }
    }
}

// The four parts are independent: a missing key leaves its list as it was, and a malformed one
// does not stop the others. Properties share one record type, so they need no choice by `_type`.
void DecodeObjectDelta(const NetJson& reply, NetObjectDelta& out, std::string_view insertedKey,
                       std::string_view updatedKey, std::string_view deletedKey, std::string_view propertiesKey) {
    DecodeObjectDeltaList(reply, insertedKey, out.insertedObjects);
    DecodeObjectDeltaList(reply, updatedKey, out.updatedObjects);
    DecodeObjectDeltaList(reply, deletedKey, out.deletedObjects);
    DecodeNetRecordList(reply, propertiesKey, out.updatedPlayerProperties);
}

// ---- full snapshot ----

namespace {
// Calls `find` without checking the type, so `reply` must already be known to be an object. A
// missing, null or unusable record leaves `out` as it was; the unusable one is logged by the
// decoder, which is why its result is not tested here.
template <class T> void DecodeSingle(const NetJson& reply, std::string_view key, T& out) {
    auto it = reply.find(key);
    if (it == reply.end() || it->is_null()) return;
    DecodeNetRecord(*it, out);
}
} // namespace

// True means the reply could be read, not that the snapshot is filled: with a `resultCode` other
// than 1 it returns before touching the player or the lists. Callers must check `out.resultCode`
// as well.
bool DecodeFullPlayerData(const NetJson& reply, NetFullPlayerData& out) {
    if (!reply.is_object()) {
        ReportField("NetFullPlayerData", "(reply)", "JSON object", reply);
        return false;
    }
    // Cleared first because `ReadOptional` leaves the value alone when the key is missing; a 1
    // left from an earlier reply would otherwise pass for success.
    out.resultCode = 0;
    ReadOptional(reply, "resultCode", out.resultCode, "NetFullPlayerData");
    if (out.resultCode != 1) return true;

    auto playerIt = reply.find("player");
    // The end test must come first, as the iterator may not be dereferenced there. A null player
    // also fails, because it is not an object.
    if (playerIt == reply.end() || !DecodeNetRecord(*playerIt, out.player)) {
        engine::Log::Error("NetFullPlayerData: the snapshot has no usable \"player\" record");
        return false;
    }
    // The lists are appended to, so `out` should arrive with empty lists; decoding two snapshots
    // into one object would keep the entries of both. A missing or malformed list does not fail
    // the snapshot.
    DecodeNetRecordList(reply, "itemList", out.itemList);
    DecodeNetRecordList(reply, "equipmentList", out.equipmentList);
    DecodeNetRecordList(reply, "costumeList", out.costumeList);
    DecodeNetRecordList(reply, "tokenList", out.tokenList);
    DecodeNetRecordList(reply, "skillList", out.skillList);
    DecodeNetRecordList(reply, "masteryList", out.masteryList);
    DecodeNetRecordList(reply, "stageClearList", out.stageClearList);
    DecodeNetRecordList(reply, "questList", out.questList);
    DecodeNetRecordList(reply, "benefitList", out.benefitList);
    DecodeNetRecordList(reply, "battlePassList", out.battlePassList);
    DecodeNetRecordList(reply, "portraitList", out.portraitList);
    DecodeNetRecordList(reply, "borderList", out.borderList);
    DecodeNetRecordList(reply, "monsterCardList", out.monsterCardList);
    DecodeNetRecordList(reply, "collectionList", out.collectionList);
    DecodeNetRecordList(reply, "itemAssembleList", out.itemAssembleList);
    DecodeNetRecordList(reply, "playHistoryList", out.playHistoryList);
    // Single records rather than arrays, and optional: without them the snapshot still succeeds
    // and the members keep their earlier values.
    DecodeSingle(reply, "dailyQuest", out.dailyQuest);
    DecodeSingle(reply, "weeklyQuest", out.weeklyQuest);
    return true;
}
