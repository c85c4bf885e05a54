// Fuzz target: the rich-text decoder and line breaker over arbitrary bytes (other players' text is outside input).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ui/RichText.h"
#include "engine/ui/TextMeasure.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::RichTextStyle base;
    base.size = 24;
    engine::FallbackTextMeasurer measurer;
    for (bool interpret : {true, false}) {
        auto spans = engine::ParseRichText(text, base, interpret);
        // Wrapped and unwrapped layouts must both finish for any input.
        engine::LayoutRichText(spans, 0, 1, measurer);
        engine::LayoutRichText(spans, 120, 1.1f, measurer);
    }
    engine::StripRichText(engine::EscapeRichText(text));
    return 0;
}
