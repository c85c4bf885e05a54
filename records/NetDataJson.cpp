// NetDataJson: field-by-field JSON decoding and encoding of the server records, tolerant of wrong types.
#include "records/NetDataJson.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "data/enums/ResultCode.h"
#include "engine/base/Log.h"
#include "records/NetFullPlayerData.h"
#include "records/NetObjectDelta.h"
#include "records/json/NetJson.h"

namespace {

/// Logs a value of the wrong type and gives the line as an error, for the decoders that fail on it.
engine::Error ReportField(std::string_view record, std::string_view field, std::string_view expected, NetValue value) {
    std::string shown = value.Text();
    // Only the first 64 bytes of a longer value are shown, so a whole nested object or array
    // cannot fill the log.
    if (shown.size() > 64) shown = shown.substr(0, 64) + "...";
    std::string line = std::string(record) + "." + std::string(field) + ": expected " + std::string(expected) +
                       ", got " + shown + "; kept 0";
    engine::Log::Warning(line);
    // The line is moved out only after the log has used it.
    return engine::Error{std::move(line)};
}

// Accepts a JSON integer, a whole-numbered double or a text holding just a number, and gives
// nothing for the rest. For int32_t, 7, 7.0 and "7" all give 7, while 7.5, "7x" and 3000000000
// give nothing.
template <class Int> std::optional<Int> ToInteger(NetValue value) {
    if (const std::optional<int64_t> i = value.GetInt64()) {
        // This matters for the 32-bit fields: a plain cast of a larger number would silently store
        // a different one. For int64_t the test cannot fail.
        if (*i < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
            *i > static_cast<int64_t>(std::numeric_limits<Int>::max()))
            return std::nullopt;
        return static_cast<Int>(*i);
    }
    if (value.Kind() == NetValueKind::UINT64) return std::nullopt;  // beyond int64, so beyond every field
    if (value.Kind() == NetValueKind::DOUBLE) {
        const double d = *value.GetDouble();
        // Only integral values inside the range; the bounds test also rejects NaN.
        if (!(d >= static_cast<double>(std::numeric_limits<Int>::min()) &&
              d <= static_cast<double>(std::numeric_limits<Int>::max())))
            return std::nullopt;
        const Int i = static_cast<Int>(d);
        // Casting back shows a lost fraction: 7.5 becomes 7, which returns as 7.0 and differs, so
        // it is rejected.
        if (static_cast<double>(i) != d) return std::nullopt;
        return i;
    }
    if (const std::optional<std::string_view> text = value.GetString()) {
        Int parsed{};
        auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), parsed);
        // from_chars stops at the first character that does not belong to the number, so "12a"
        // parses as 12 but ends before the "a". Requiring the end of the text rejects it. Leading
        // spaces and a plus sign are refused by from_chars itself, and a number too large for Int
        // sets `ec`.
        if (ec != std::errc() || end != text->data() + text->size() || text->empty()) return std::nullopt;
        return parsed;
    }
    return std::nullopt;
}

// Each reader stores the value and returns true, or reports it and returns false with `out` unchanged.
bool ReadField(NetValue value, int32_t& out, std::string_view record, std::string_view field) {
    // The comma operator drops the error that ReportField returns; a single bad field needs only
    // the log line and the false.
    if (auto v = ToInteger<int32_t>(value)) out = *v;
    else return ReportField(record, field, "int32", value), false;
    return true;
}
bool ReadField(NetValue value, int64_t& out, std::string_view record, std::string_view field) {
    if (auto v = ToInteger<int64_t>(value)) out = *v;
    else return ReportField(record, field, "int64", value), false;
    return true;
}
bool ReadField(NetValue value, NET_DATA_TYPE& out, std::string_view record, std::string_view field) {
    // A number without an enumerator is kept as it is, which the enum's fixed int32_t type can
    // hold. Code that switches on a kind therefore needs a default branch.
    if (auto v = ToInteger<int32_t>(value)) out = static_cast<NET_DATA_TYPE>(*v);
    else return ReportField(record, field, "kind number", value), false;
    return true;
}
bool ReadField(NetValue value, std::string& out, std::string_view record, std::string_view field) {
    // A number is also accepted and kept as its text, so an id sent without quotes still reaches a
    // text field.
    if (const auto text = value.GetString()) out = std::string(*text);
    else if (value.IsNumber()) out = value.Text();
    else return ReportField(record, field, "text", value), false;
    return true;
}
bool ReadField(NetValue value, DateTime& out, std::string_view record, std::string_view field) {
    if (const auto text = value.GetString()) {
        if (auto parsed = DateTime::TryParse(std::string(*text))) {
            // NetDateText ends each date with a fixed Z, so a decoded date has to be brought to
            // UTC here for it to be written back as the same moment.
            out = parsed->ToUniversalTime().WithKind(DateTimeKind::Utc);
            return true;
        }
    }
    // Reached both for text that does not parse and for a value that is not text, such as a plain
    // number.
    ReportField(record, field, "date text", value);
    return false;
}

// One overload per field type lets NET_WRITE_FIELD use the same expression for each field. A
// record field of a new type needs a ReadField and a WriteField overload.
NetJson WriteField(int32_t v) { return v; }
NetJson WriteField(int64_t v) { return v; }
NetJson WriteField(const std::string& v) { return v; }
NetJson WriteField(NET_DATA_TYPE v) { return static_cast<int32_t>(v); }
NetJson WriteField(const DateTime& v) { return NetDateText(v); }

// The element as an object: objects as they are, texts holding an object read into `parsedHolder`.
NetValue AsObject(NetValue json, NetReply& parsedHolder) {
    if (json.IsObject()) return json;
    if (const auto text = json.GetString()) {
        if (engine::Result<NetReply> parsed = NetReply::Parse(*text); parsed && parsed->Root().IsObject()) {
            // The root is taken again from the holder after the move, because the local reply ends
            // with this block. The caller has to keep the holder for as long as it uses the
            // returned value.
            parsedHolder = std::move(*parsed);
            return parsedHolder.Root();
        }
    }
    // The callers recognise this empty value with Exists() and report it under their own record
    // name.
    return {};
}

/// The fields of one decode that were present but could not be read.
using UnreadableFields = std::vector<std::string_view>;

// Separates absent from unreadable. A missing or null key leaves `out` at its default without a
// word, while a value of the wrong type is logged by ReadField and its key is added to
// `unreadable`. The stored key is only a view, so it must outlive the list; the decoders pass
// string literals.
template <class T>
void ReadOptional(NetValue object, std::string_view key, T& out, std::string_view record,
                  UnreadableFields* unreadable = nullptr) {
    const NetValue value = object[key];
    if (!value.Exists() || value.IsNull()) return;
    if (!ReadField(value, out, record, key) && unreadable) unreadable->push_back(key);
}

// `_type` exists only on kind records; templates so the plain records' branch is discarded.
template <class T> void ReadKind(NetValue object, T& record, std::string_view recordName) {
    // No `unreadable` list is passed, so a bad "_type" is logged but never causes a list to skip
    // the element.
    if constexpr (std::is_base_of_v<NetData, T>) ReadOptional(object, "_type", record._type, recordName);
}

// The field's name serves as JSON key, as member and as the entry in `unreadable`, which is what
// RecordKeys is later compared with.
#define NET_READ_FIELD(type, name) ReadOptional(object, #name, decoded.name, recordName, unreadable);
// The fields are read into a local record that replaces `out` only at the end. Input that is no
// object thus returns an error and leaves `out` untouched, whereas a single unreadable field keeps
// its default and the decode still succeeds. `parsed` is declared beside `object` because `object`
// may point into it.
#define NET_DEFINE_RECORD_DECODER(Name, FIELDS, KIND)                                                   \
    engine::Result<void> DecodeNetRecordChecked(NetValue json, Name& out, UnreadableFields* unreadable) { \
        static constexpr std::string_view recordName = #Name;                                           \
        NetReply parsed;                                                                                \
        const NetValue object = AsObject(json, parsed);                                                 \
        if (!object.Exists()) return ReportField(recordName, "(record)", "JSON object", json);          \
        Name decoded{};                                                                                 \
        ReadKind(object, decoded, recordName);                                                          \
        FIELDS(NET_READ_FIELD)                                                                          \
        out = std::move(decoded);                                                                       \
        return {};                                                                                      \
    }
// Each record's decoder, reporting the fields it could not read to `unreadable` (when given).
NET_ALL_RECORDS(NET_DEFINE_RECORD_DECODER)
#undef NET_DEFINE_RECORD_DECODER
#undef NET_READ_FIELD

/// The fields a list element is found, matched or merged by. An element whose key field is there but cannot be
/// read would stand in the list under id 0 (another element's, or none), so a list skips it; records without an
/// entry here have no key.
template <class T> struct RecordKeys {
    // With no names the loop in UnreadableKey never runs, so an unreadable field cannot keep such
    // a record out of a list.
    static constexpr std::array<std::string_view, 0> names{};
};
// Takes one or more field names. With several, one unreadable name is enough to skip the element:
// a NetWorldInfo with a good worldIdx but an unreadable channelIndex is left out.
#define NET_RECORD_KEYS(Name, ...)                                    \
    template <> struct RecordKeys<Name> {                              \
        static constexpr std::string_view names[] = {__VA_ARGS__};     \
    };
// Each name must match the field name in the record's field list exactly. The comparison is by
// text, so a misspelled name still compiles but never matches, and the element would go into the
// list under id 0.
NET_RECORD_KEYS(NetBagData, "serial_code")
NET_RECORD_KEYS(NetBenefitData, "serial_code")
NET_RECORD_KEYS(NetItemAssembleData, "serial_code")
NET_RECORD_KEYS(NetMasteryData, "attr_idx")
NET_RECORD_KEYS(NetPlayerData, "pid")
NET_RECORD_KEYS(NetSkillData, "attr_idx")
NET_RECORD_KEYS(NetMonsterCardData, "attr_idx")
NET_RECORD_KEYS(NetCollectionData, "attr_idx")
NET_RECORD_KEYS(NetPortraitData, "attr_idx")
NET_RECORD_KEYS(NetBorderData, "attr_idx")
NET_RECORD_KEYS(NetStageClearData, "attr_idx")
NET_RECORD_KEYS(NetQuestData, "attr_group_idx")
NET_RECORD_KEYS(NetBattlePassData, "attr_idx")
NET_RECORD_KEYS(NetPlayHistoryData, "type")
NET_RECORD_KEYS(NetGachaHistoryData, "attr_idx")
NET_RECORD_KEYS(NetShopProductData, "attr_shop_product_idx")
NET_RECORD_KEYS(NetPlayerOverviewData, "pid")
NET_RECORD_KEYS(NetPlayerSnapshotData, "pid")
NET_RECORD_KEYS(NetGuildData, "guild_id")
NET_RECORD_KEYS(NetGuildBoardData, "serial_code")
NET_RECORD_KEYS(NetFriendData, "serial_code", "friend_pid")
NET_RECORD_KEYS(NetArenaRankData, "pid")
NET_RECORD_KEYS(NetArenaHistoryData, "serial_code")
NET_RECORD_KEYS(NetNotificationData, "type")
NET_RECORD_KEYS(NetSanctionData, "idx")
NET_RECORD_KEYS(NetStorageData, "serial_code")
NET_RECORD_KEYS(NetMailboxData, "serial_code")
NET_RECORD_KEYS(NetMailboxGuildInfoData, "guildId")
NET_RECORD_KEYS(NetMarketData, "serial_code")
NET_RECORD_KEYS(NetGuestBookData, "serial_code")
NET_RECORD_KEYS(NetGuildBoardBanData, "pid")
NET_RECORD_KEYS(NetGuildBoardAppointRoleData, "pid")
NET_RECORD_KEYS(NetGuildApplicantData, "pid")
NET_RECORD_KEYS(NetGuildInvitationData, "serial_code")
NET_RECORD_KEYS(NetGamePlayerInfo, "pid")
NET_RECORD_KEYS(NetRaidInfo, "roomId")
NET_RECORD_KEYS(NetWorldInfo, "worldIdx", "channelIndex")
NET_RECORD_KEYS(NetStringPairInfo, "first")
NET_RECORD_KEYS(NetIntStringPairInfo, "first")
NET_RECORD_KEYS(NetIntPairInfo, "first")
NET_RECORD_KEYS(NetMarketCategoryInfo, "attrIdx")
#undef NET_RECORD_KEYS

/// The first key field of `T` among `unreadable`, or empty when every key read.
template <class T> std::string_view UnreadableKey(const UnreadableFields& unreadable) {
    // Keys are tried in the order RecordKeys names them, so the log shows the first one when
    // several are unreadable.
    for (const std::string_view key : RecordKeys<T>::names)
        if (std::find(unreadable.begin(), unreadable.end(), key) != unreadable.end()) return key;
    return {};
}

/// Whether a list element may go into the list: it decoded, and its key fields (if any) read. A skipped
/// element with an unreadable key is logged.
template <class T> bool DecodeListElement(NetValue element, T& record, std::string_view recordName, std::string_view list) {
    UnreadableFields unreadable;
    // The decoder has already logged an element that is no object, so no second line is written.
    if (!DecodeNetRecordChecked(element, record, &unreadable)) return false;
    const std::string_view key = UnreadableKey<T>(unreadable);
    // Only a key that is present with a wrong type counts here. An element with a missing or null
    // key is accepted and keeps the default 0 or empty text.
    if (key.empty()) return true;
    engine::Log::Warning(std::string(recordName) + " in " + std::string(list) + ": an element whose key " +
                         std::string(key) + " cannot be read is skipped");
    return false;
}
// Mirrors ReadKind: a record not derived from NetData has no `_type`, and its JSON gets no such
// key.
template <class T> void WriteKind(NetJson& json, const T& record) {
    if constexpr (std::is_base_of_v<NetData, T>) json["_type"] = WriteField(record._type);
}

} // namespace

std::string NetDateText(const DateTime& value) {
    // The Z is written whatever the kind of `value`, which is not converted here, so the caller
    // must pass a UTC time.
    return value.ToString("yyyy-MM-ddTHH:mm:ss.fffZ");
}

#define NET_WRITE_FIELD(type, name) json[#name] = WriteField(record.name);
// Makes the encoder and the two decoders callable from outside. DecodeNetRecord passes no
// `unreadable` list, so unreadable fields are only logged. DecodeNetRecordList appends and never
// clears `out`; a missing or null list adds nothing, and a bad element is skipped while those
// after it are still read.
#define NET_DEFINE_RECORD_CODEC(Name, FIELDS, KIND)                                                     \
    engine::Result<void> DecodeNetRecord(NetValue json, Name& out) { return DecodeNetRecordChecked(json, out, nullptr); } \
    NetJson EncodeNetRecord(const Name& record) {                                                       \
        NetJson json = NetJson::object();                                                               \
        WriteKind(json, record);                                                                                      \
        FIELDS(NET_WRITE_FIELD)                                                                         \
        return json;                                                                                    \
    }                                                                                                   \
    void DecodeNetRecordList(NetValue reply, std::string_view key, std::vector<Name>& out) {            \
        const NetValue list = reply[key];                                                               \
        if (!list.Exists() || list.IsNull()) return;                                                    \
        if (!list.IsArray()) {                                                                          \
            ReportField(#Name, key, "array", list);                                                     \
            return;                                                                                     \
        }                                                                                               \
        for (const NetValue element : list.Elements()) {                                                \
            Name record{};                                                                              \
            if (DecodeListElement(element, record, #Name, key)) out.push_back(std::move(record));       \
        }                                                                                               \
    }
// A record entered in NET_ALL_RECORDS gets its whole codec from the two expansions in this file.
// If its lists are searched by a field, it also needs a RecordKeys entry.
NET_ALL_RECORDS(NET_DEFINE_RECORD_CODEC)
#undef NET_DEFINE_RECORD_CODEC
#undef NET_WRITE_FIELD

// ---- object deltas ----

namespace {
template <class T> void AppendDecoded(NetValue object, NetDataList& out, std::string_view recordName, std::string_view list) {
    // Each record is allocated on its own because the list mixes record types and owns them
    // through their NetData base. A rejected one is freed on return.
    auto record = std::make_unique<T>();
    if (DecodeListElement(object, *record, recordName, list)) out.push_back(std::move(record));
}
} // namespace

// Unlike the lists of a single record type, the elements here name their own type in "_type",
// which must be read before a record can be chosen. A bad element is left out and the loop goes
// on.
void DecodeObjectDeltaList(NetValue reply, std::string_view key, NetDataList& out) {
    const NetValue list = reply[key];
    if (!list.Exists() || list.IsNull()) return;
    if (!list.IsArray()) {
        ReportField("NetObjectDelta", key, "array", list);
        return;
    }
    for (const NetValue element : list.Elements()) {
        // Declared inside the loop so that each element sent as text has its own parsed reply,
        // alive until its record is decoded.
        NetReply parsed;
        const NetValue object = AsObject(element, parsed);
        if (!object.Exists()) {
            ReportField("NetObjectDelta", key, "JSON object", element);
            continue;
        }
        const NetValue kindValue = object["_type"];
        // An element without a kind is passed over without a log line, while a kind that is
        // present but unreadable, null included, is reported below.
        if (!kindValue.Exists()) continue;
        const std::optional<int32_t> kind = ToInteger<int32_t>(kindValue);
        if (!kind) {
            ReportField("NetObjectDelta", "_type", "kind number", kindValue);
            continue;
        }
        switch (static_cast<NET_DATA_TYPE>(*kind)) {
        case NET_DATA_TYPE::BAG:
        // Both kinds share one record type. The decoder also stores "_type", so a reader can still
        // tell 13 from 34 in the finished record.
        case NET_DATA_TYPE::PENDING_BAG: AppendDecoded<NetBagData>(object, out, "NetBagData", key); break;
        case NET_DATA_TYPE::BENEFIT: AppendDecoded<NetBenefitData>(object, out, "NetBenefitData", key); break;
        case NET_DATA_TYPE::ITEM_ASSEMBLE:
            AppendDecoded<NetItemAssembleData>(object, out, "NetItemAssembleData", key);
            break;
        // Other kinds are dropped without a log line. To deliver a further kind through deltas,
        // add a case for it here.
        default: break;
        }
    }
}

// The caller names the four keys, since replies may call these lists differently. Each list is
// read on its own, so a missing or malformed one does not stop the others. All four append, so an
// `out` that is used again keeps its earlier entries.
void DecodeObjectDelta(NetValue reply, NetObjectDelta& out, std::string_view insertedKey,
                       std::string_view updatedKey, std::string_view deletedKey, std::string_view propertiesKey) {
    DecodeObjectDeltaList(reply, insertedKey, out.insertedObjects);
    DecodeObjectDeltaList(reply, updatedKey, out.updatedObjects);
    DecodeObjectDeltaList(reply, deletedKey, out.deletedObjects);
    DecodeNetRecordList(reply, propertiesKey, out.updatedPlayerProperties);
}

// ---- full snapshot ----

namespace {
template <class T> void DecodeSingle(NetValue reply, std::string_view key, T& out) {
    const NetValue value = reply[key];
    if (!value.Exists() || value.IsNull()) return;
    // The result is ignored on purpose of the flow: a value that is no object has been logged by
    // then, and `out` keeps what it held.
    DecodeNetRecord(value, out);
}
} // namespace

// Reads the result code first, then the player record, which must be there, and then the lists and
// quests, which may be missing. An error means that the reply is no object or has no usable
// player.
engine::Result<void> DecodeFullPlayerData(NetValue reply, NetFullPlayerData& out) {
    if (!reply.IsObject()) return ReportField("NetFullPlayerData", "(reply)", "JSON object", reply);
    // Reset first so that a reused `out` does not keep the code of an earlier reply when the key
    // is missing or unreadable.
    out.resultCode = 0;
    ReadOptional(reply, "resultCode", out.resultCode, "NetFullPlayerData");
    // A refused request still counts as decoded, with nothing but the code filled in. Callers must
    // therefore check `resultCode` as well as the returned result before they use the player data.
    if (!IsOk(out.resultCode)) return {};

    const NetValue player = reply["player"];
    // A null or malformed "player" fails here just like a missing one, because neither can be read
    // as an object. Single unreadable fields inside it do not fail the snapshot; they keep their
    // defaults.
    if (!player.Exists() || !DecodeNetRecord(player, out.player)) {
        static constexpr std::string_view noPlayer = "NetFullPlayerData: the snapshot has no usable \"player\" record";
        engine::Log::Error(noPlayer);
        return engine::Error{std::string(noPlayer)};
    }
    // From here on nothing fails the snapshot: an unreadable list or element is logged and left
    // out. The lists are appended to, so `out` should arrive empty.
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
    // These are single objects rather than lists; when one is missing, `out` keeps the record it
    // came with.
    DecodeSingle(reply, "dailyQuest", out.dailyQuest);
    DecodeSingle(reply, "weeklyQuest", out.weeklyQuest);
    return {};
}
