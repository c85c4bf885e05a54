// Fuzz target: any bytes as the settings file (the environment asset) and as a client version text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/environment/SystemEnvironment.h"
#include "fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseTemporaryApplication();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto environment = SystemEnvironment::FromJson(text, "fuzz")) {
        (void)environment->ClientVersionInfo.FullVersion();
        (void)environment->DebugReportServerURL();
    }
    (void)SystemEnvironment::VersionInfo::Parse(text);
    return 0;
}
