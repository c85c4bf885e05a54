// Every reader goes through the value's text form, so a number and a text of its digits read alike.
#include "records/json/NetValueRead.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <type_traits>

namespace {

// Converts one value of a JSON object to a bool, integer or text, and reports a failure as an
// Error that names the key. The NetRead functions at the end look the key up and settle the absent
// case, with the integer ones passing this on to ReadInteger. Numbers that fit are taken directly;
// what remains goes through ValueText and is parsed in full or refused.
engine::Error ValueError(std::string_view key, std::string_view what) {
    return engine::Error{"value of " + std::string(key) + " " + std::string(what)};
}

// The text form the readers convert, as the server's values print: "True"/"False" for booleans.
engine::Result<std::string> ValueText(NetValue v, std::string_view key) {
    // Null is an error here, so a caller that accepts null has to test for it first, as
    // NetReadText does.
    if (v.IsNull()) return ValueError(key, "is null");
    if (const auto text = v.GetString()) return std::string(*text);
    if (const auto flag = v.GetBool()) return std::string(*flag ? "True" : "False");
    return v.Text();
}

// Tries the signed 64-bit form, then the unsigned kind, then the text. Absent gives 0, while a
// present null ends as the error from ValueText.
template <class T>
engine::Result<T> ReadInteger(NetValue v, std::string_view key) {
    if (!v.Exists()) return T{0};
    const auto notOfItsSize = [&] {
        // The pieces join to "is not an unsigned integer of its size" or "is not an integer of its
        // size".
        return ValueError(key, std::string("is not a") + (std::is_unsigned_v<T> ? "n unsigned" : "n") +
                                   " integer of its size");
    };
    if (const std::optional<int64_t> n = v.GetInt64()) {
        if constexpr (std::is_unsigned_v<T>) {
            // Must come before the cast below: -1 cast to uint64_t is 18446744073709551615, which
            // would pass the range check of a 64-bit reader.
            if (*n < 0) return ValueError(key, "is negative");
            if (static_cast<uint64_t>(*n) > std::numeric_limits<T>::max()) return notOfItsSize();
        } else {
            if (*n < std::numeric_limits<T>::min() || *n > std::numeric_limits<T>::max()) return notOfItsSize();
        }
        return static_cast<T>(*n);
    }
    if (v.Kind() == NetValueKind::UINT64) {
        if constexpr (std::is_same_v<T, uint64_t>) return *v.GetUInt64();
        return notOfItsSize();
    }
    // Texts (and everything else by its text form, which a fraction, an object or a boolean never passes).
    ENGINE_TRY_ASSIGN(const std::string text, ValueText(v, key));
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12" gives 12, but "12a" and "2.0" stop early and are
    // refused.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return notOfItsSize();
    return value;
}

} // namespace

engine::Result<bool> NetReadBool(NetValue source, std::string_view key) {
    const NetValue v = source[key];
    if (!v.Exists()) return false;
    if (const auto flag = v.GetBool()) return *flag;
    ENGINE_TRY_ASSIGN(std::string text, ValueText(v, key));
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "true") return true;
    if (text == "false") return false;
    return ValueError(key, "is not a boolean");
}

engine::Result<int32_t> NetReadInt32(NetValue source, std::string_view key) { return ReadInteger<int32_t>(source[key], key); }
engine::Result<int64_t> NetReadInt64(NetValue source, std::string_view key) { return ReadInteger<int64_t>(source[key], key); }
engine::Result<uint32_t> NetReadUInt32(NetValue source, std::string_view key) { return ReadInteger<uint32_t>(source[key], key); }
engine::Result<uint64_t> NetReadUInt64(NetValue source, std::string_view key) { return ReadInteger<uint64_t>(source[key], key); }

engine::Result<std::string> NetReadText(NetValue source, std::string_view key) {
    const NetValue v = source[key];
    if (!v.Exists() || v.IsNull()) return std::string();
    return ValueText(v, key);
}
