// Manifest records: hash text and the four fields of a bundle file name.
#include "shell/bundle/AssetBundlePatchInfo.h"

#include <charconv>
#include <vector>

#include "engine/base/Log.h"

namespace {
// Returns -1 for a character that is no hexadecimal digit, which Parse takes as a refusal.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12x" stops early at the x and gives no value.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}
} // namespace

std::optional<Hash128> Hash128::Parse(std::string_view hex) {
    if (hex.size() != 32) return std::nullopt;
    Hash128 hash;
    for (size_t i = 0; i < 32; ++i) {
        const int d = HexDigit(hex[i]);
        if (d < 0) return std::nullopt;
        uint64_t& half = i < 16 ? hash.High : hash.Low;
        // Four bits per digit, so sixteen digits fill one half exactly and the first digit ends in
        // its top bits.
        half = (half << 4) | static_cast<uint64_t>(d);
    }
    return hash;
}

std::string Hash128::ToString() const {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(32, '0');
    // Counts digits from the low end: i = 0 writes places 15 and 31, i = 15 writes places 0 and
    // 16.
    for (int i = 0; i < 16; ++i) {
        out[static_cast<size_t>(15 - i)] = digits[(High >> (4 * i)) & 15];
        out[static_cast<size_t>(31 - i)] = digits[(Low >> (4 * i)) & 15];
    }
    return out;
}

AssetBundlePatchInfo::AssetBundlePatchInfo(std::string fullName, Hash128 hash, uint64_t size)
    : FullName(std::move(fullName)), HashCode(hash), FileSize(size) {
    std::vector<std::string_view> fields;
    std::string_view rest = FullName;
    while (true) {
        // "hero.3.0.bundle" gives hero, 3, 0 and bundle; without a further dot, substr takes the
        // rest.
        const size_t dot = rest.find('.');
        fields.push_back(rest.substr(0, dot));
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    if (fields.size() != 4) {
        engine::Log::Error("잘못된 에셋번들입니다  : " + FullName);
        return;
    }
    FileName = std::string(fields[0]);
    if (auto type = ParseInt(fields[1])) Type = static_cast<AssetBundleType>(*type);
    const auto flag = ParseInt(fields[2]);
    // A flag that is not a number counts as not static, the same as a nonzero one.
    IsStatic = flag && *flag == 0;
}
