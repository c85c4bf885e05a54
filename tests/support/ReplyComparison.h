// Differential check of reply documents against the JSON library: shared by the reply tests and the fuzz target.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "records/json/NetJson.h"
#include "records/json/NetReply.h"

namespace reply_comparison {

// The deepest nesting of arrays and objects in a text, counted outside strings.
inline size_t Nesting(std::string_view text) {
    size_t depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// Texts the JSON library takes and the reader refuses on purpose: a byte-order mark, a NUL byte (where the
// library stops reading), nesting deeper than the reader allows.
inline bool RefusedOnPurpose(std::string_view text) {
    return text.starts_with("\xEF\xBB\xBF") || text.find('\0') != std::string_view::npos ||
           Nesting(text) > NetReplyReader::MaxDepth;
}

// "" when the view reads exactly what the library reads, else where they differ.
inline std::string Difference(NetValue view, const NetJson& json, const std::string& at) {
    const auto differ = [&](const std::string& what) { return at + ": " + what + " (" + view.Text() + " vs " + NetJsonText(json) + ")"; };
    switch (json.type()) {
        case NetJson::value_t::object: {
            if (!view.IsObject()) return differ("not an object");
            // The library keeps each key once, at its first place, with its last value.
            std::unordered_map<std::string_view, size_t> firstPlace;
            std::string order;
            for (const NetMember& m : view.Members())
                if (firstPlace.emplace(m.key, firstPlace.size()).second) order += std::string(m.key) + '\n';
            std::string expected;
            for (auto it = json.begin(); it != json.end(); ++it) expected += it.key() + '\n';
            if (order != expected) return differ("keys or their order differ");
            for (auto it = json.begin(); it != json.end(); ++it)
                if (std::string d = Difference(view[it.key()], it.value(), at + "." + it.key()); !d.empty()) return d;
            return {};
        }
        case NetJson::value_t::array: {
            if (!view.IsArray() || view.Size() != json.size()) return differ("not an array of the same length");
            size_t i = 0;
            for (const NetValue item : view.Elements()) {
                if (std::string d = Difference(item, json[i], at + "[" + std::to_string(i) + "]"); !d.empty()) return d;
                ++i;
            }
            return {};
        }
        case NetJson::value_t::string:
            return view.GetString() == std::string_view(json.get_ref<const std::string&>()) ? "" : differ("strings differ");
        case NetJson::value_t::boolean: return view.GetBool() == json.get<bool>() ? "" : differ("booleans differ");
        case NetJson::value_t::null: return view.IsNull() ? "" : differ("not null");
        case NetJson::value_t::number_unsigned: {
            const uint64_t u = json.get<uint64_t>();
            const auto kind = u > uint64_t(INT64_MAX) ? NetValueKind::UINT64 : NetValueKind::INT64;
            return view.Kind() == kind && view.GetUInt64() == u ? "" : differ("unsigned integers differ");
        }
        case NetJson::value_t::number_integer:
            return view.Kind() == NetValueKind::INT64 && view.GetInt64() == json.get<int64_t>() ? "" : differ("integers differ");
        case NetJson::value_t::number_float:
            return view.Kind() == NetValueKind::DOUBLE &&
                           std::bit_cast<uint64_t>(*view.GetDouble()) == std::bit_cast<uint64_t>(json.get<double>())
                       ? ""
                       : differ("doubles differ");
        default: return differ("a value the library does not read from text");
    }
}

/// "" when the reader and the JSON library agree on `text`: both refuse it, or the reader refuses it on
/// purpose, or both read the same values and kinds, the same keys in the same first order with the last value
/// of a repeated key, and the view's own text reads back to the same value.
inline std::string Compare(NetReplyReader& reader, std::string_view text) {
    const NetJson expected = NetJson::parse(text.begin(), text.end(), nullptr, false);
    const engine::Result<NetReply> got =
        reader.Read(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    if (!got) {
        if (expected.is_discarded() || RefusedOnPurpose(text)) return {};
        return "the library reads it, the reader refuses it: " + got.Error();
    }
    if (expected.is_discarded()) return "the reader reads it, the library refuses it";
    if (std::string d = Difference(got->Root(), expected, "$"); !d.empty()) return d;
    const NetJson written = NetJson::parse(got->Root().Text(), nullptr, false);
    if (written.is_discarded() || NetJsonText(written) != NetJsonText(expected)) return "the view's text reads back differently";
    return {};
}

} // namespace reply_comparison
