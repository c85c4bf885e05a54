// Fuzz target: any bytes as the server override file (a host line and a port line).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/NetManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parsed = NetManager::ParseServerOverride(std::string_view(reinterpret_cast<const char*>(data), size));
    // An accepted override always names a host and a port a socket can take.
    if (parsed && (parsed->host.empty() || parsed->port < 1 || parsed->port > 65535)) __builtin_trap();
    return 0;
}
