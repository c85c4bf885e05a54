// Fuzz target: composite formats from table text must never crash, hang or throw, whatever the arguments.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/TextFormat.h"
#include "engine/text/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)engine::Format(text, 42, -7.25, "arg", 3.5f, uint64_t(18446744073709551615ull));
    // The same bytes as a number format.
    std::string out;
    engine::FormatInteger(-1234567, text, out);
    engine::FormatDouble(0.000123456, text, out);
    engine::FormatTimeSpanTicks(-987654321012, text, out);
    (void)engine::Utf16ToUtf8(engine::Utf8ToUtf16(text));
    return 0;
}
