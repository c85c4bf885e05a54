// Fuzz target: any bytes as a sprite atlas description (JSON from a downloaded bundle).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/SpriteAtlas.h"
#include "fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseTemporaryApplication();
    (void)engine::SpriteAtlas::FromJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    return 0;
}
