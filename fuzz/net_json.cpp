// Fuzz target: reply documents against the JSON library on the same text. The reader must refuse what the
// library refuses (and may refuse a byte-order mark, a NUL byte and nesting beyond its limit); otherwise every
// value, kind and key must read as the library reads it, and the view's own text must read back to the same
// value. The library's value must also be written by the codec's writer to exactly the library's text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "records/json/NetJson.h"
#include "records/json/NetReply.h"
#include "tests/support/ReplyComparison.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static NetReplyReader* reader = new NetReplyReader();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::string difference = reply_comparison::Compare(*reader, text); !difference.empty()) {
        std::fprintf(stderr, "%s\n", difference.c_str());
        std::abort();
    }
    const NetJson expected = NetJson::parse(text.begin(), text.end(), nullptr, false);
    if (expected.is_discarded()) return 0;
    std::vector<uint8_t> written;
    NetJsonAppendText(expected, written);
    if (std::string(written.begin(), written.end()) != NetJsonText(expected)) std::abort();
    return 0;
}
