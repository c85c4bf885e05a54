// Fuzz entry: any bytes as a PNG image; a decoded image is re-encoded and must decode to the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int quiet = engine::Log::AddHandler([](std::string_view, std::string_view, engine::LogType) {});
    (void)quiet;
    const auto image = engine::Texture2D::DecodePng(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!image || image->Width() == 0) return 0;
    // Keep one run's work bounded: the size check has passed, re-encoding a huge image adds nothing.
    if (static_cast<int64_t>(image->Width()) * image->Height() > (1 << 20)) return 0;
    const auto again = engine::Texture2D::DecodePng(image->EncodeToPNG(), "fuzz re-encoded");
    if (!again || again->Width() != image->Width() || again->Height() != image->Height()) std::abort();
    const auto a = image->Rgba();
    const auto b = again->Rgba();
    if (!std::equal(a.begin(), a.end(), b.begin(), b.end())) std::abort();
    return 0;
}
