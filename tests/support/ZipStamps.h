// ZipStamps: the time, date and name fields of each local header of a zip file, read from its bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_support {

struct ZipStamp {
    std::string name;
    uint16_t dosTime = 0;
    uint16_t dosDate = 0;
};

/// Walks the local file headers from the start of the file; stops at the first bytes that are not one.
inline std::vector<ZipStamp> ReadZipStamps(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto u16 = [&](size_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
    };
    auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at)) | (static_cast<uint32_t>(u16(at + 2)) << 16); };
    std::vector<ZipStamp> stamps;
    size_t at = 0;
    while (at + 30 <= bytes.size() && bytes.compare(at, 4, "PK\x03\x04") == 0) {
        const uint16_t nameLength = u16(at + 26);
        const uint16_t extraLength = u16(at + 28);
        if (at + 30 + nameLength > bytes.size()) break;
        stamps.push_back({bytes.substr(at + 30, nameLength), u16(at + 10), u16(at + 12)});
        at += 30 + nameLength + extraLength + u32(at + 18);
    }
    return stamps;
}

} // namespace test_support
