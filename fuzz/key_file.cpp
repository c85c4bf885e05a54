// Fuzz target: any bytes as the key file (stream cipher and login token keys).
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzFolder.h"
#include "net/NetKeySettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::UseTemporaryApplication() / "keys.json";
    fuzz::WriteInput(file, data, size);
    (void)NetKeySettings::Load(file);
    return 0;
}
