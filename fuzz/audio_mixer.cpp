// Fuzz target: any bytes as an audio mixer description (JSON from a downloaded bundle).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/AudioMixer.h"
#include "fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseTemporaryApplication();
    std::string error;
    (void)engine::AudioMixer::FromJson(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    return 0;
}
