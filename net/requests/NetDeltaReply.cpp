// The range check of delta elements and nested bag entries: every integer field of the record kinds a delta
// list keeps, by the records' own field lists.
#include "net/requests/NetDeltaReply.h"

#include <charconv>
#include <limits>
#include <string>

#include "records/json/NetValueRead.h"

namespace {

/// True when `value` is a number, or a text of decimal digits, that no value of Int can hold. Other values
/// (fractions inside the range, words, objects) are left to the record decoder, which logs them.
template <class Int>
bool BeyondRange(NetValue value) {
    if (const std::optional<int64_t> i = value.GetInt64())
        return *i < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
               *i > static_cast<int64_t>(std::numeric_limits<Int>::max());
    if (value.Kind() == NetValueKind::UINT64) return true;
    if (value.Kind() == NetValueKind::DOUBLE) {
        const double d = *value.GetDouble();
        return !(d >= static_cast<double>(std::numeric_limits<Int>::min()) &&
                 d < static_cast<double>(std::numeric_limits<Int>::max()) + 1.0);
    }
    if (const std::optional<std::string_view> text = value.GetString()) {
        std::string_view digits = *text;
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
        Int parsed{};
        const char* begin = text->data() + (text->front() == '+' ? 1 : 0);
        const auto [end, ec] = std::from_chars(begin, text->data() + text->size(), parsed);
        return ec == std::errc::result_out_of_range;
    }
    return false;
}

template <class T>
engine::Result<void> CheckField(NetValue record, const char* field, std::string_view where) {
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        using Int = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        const NetValue value = record[field];
        if (value.Exists() && BeyondRange<Int>(value))
            return engine::Error{std::string(where) + "." + field + " is beyond its range: " + value.Text()};
    }
    return {};
}

#define NET_CHECK_FIELD(type, name) ENGINE_TRY(CheckField<type>(record, #name, where));

engine::Result<void> CheckBag(NetValue record, std::string_view where) {
    NET_BAG_DATA_FIELDS(NET_CHECK_FIELD)
    return {};
}
engine::Result<void> CheckBenefit(NetValue record, std::string_view where) {
    NET_BENEFIT_DATA_FIELDS(NET_CHECK_FIELD)
    return {};
}
engine::Result<void> CheckItemAssemble(NetValue record, std::string_view where) {
    NET_ITEM_ASSEMBLE_DATA_FIELDS(NET_CHECK_FIELD)
    return {};
}

#undef NET_CHECK_FIELD

/// The document of a value read as text (an object or array arrives as its compact text; a record may also
/// come as a text holding one).
NetReply Document(NetValue reply, std::string_view key) {
    const engine::Result<std::string> text = NetReadText(reply, key);
    if (!text || text->empty()) return {};
    engine::Result<NetReply> parsed = NetReply::Parse(*text);
    return parsed.Ok() ? std::move(*parsed) : NetReply();
}

} // namespace

engine::Result<void> NetCheckDeltaRanges(NetValue reply, std::string_view key) {
    const NetReply list = Document(reply, key);
    for (const NetValue element : list.Root().Elements()) {
        const NetValue kind = element["_type"];
        if (!kind.Exists()) continue;
        if (BeyondRange<int32_t>(kind)) return engine::Error{std::string(key) + "._type is beyond its range"};
        switch (static_cast<NET_DATA_TYPE>(kind.GetInt64().value_or(0))) {
        case NET_DATA_TYPE::BAG:
        case NET_DATA_TYPE::PENDING_BAG: ENGINE_TRY(CheckBag(element, key)); break;
        case NET_DATA_TYPE::BENEFIT: ENGINE_TRY(CheckBenefit(element, key)); break;
        case NET_DATA_TYPE::ITEM_ASSEMBLE: ENGINE_TRY(CheckItemAssemble(element, key)); break;
        default: break;
        }
    }
    return {};
}

engine::Result<void> NetCheckBagRanges(NetValue reply, std::string_view key) {
    const NetReply record = Document(reply, key);
    if (record.Root().IsObject()) return CheckBag(record.Root(), key);
    return {};
}
