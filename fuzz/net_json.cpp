// Fuzz target: the codec's JSON reader and writer against the reference model. Any text must read to exactly
// what NetJson::parse gives (values, number kinds, key order, rejections), and any value read must be written to
// exactly NetJsonText's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "net/client/NetJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NetJsonReader* reader = new NetJsonReader();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const NetJson expected = NetJson::parse(text, nullptr, false);
    const NetJson got = reader->parse(std::span<const uint8_t>(data, size));
    if (expected.is_discarded() != got.is_discarded()) std::abort();
    if (expected.is_discarded()) return 0;
    // Text comparison also tells number kinds and key order apart, which == on values does not.
    const std::string reference = NetJsonText(expected);
    if (NetJsonText(got) != reference) std::abort();
    std::vector<uint8_t> written;
    NetJsonAppendText(got, written);
    if (std::string(written.begin(), written.end()) != reference) std::abort();
    return 0;
}
