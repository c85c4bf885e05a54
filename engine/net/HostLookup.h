// Host-name lookup: every IPv4 and IPv6 address of a host, and the choice of the address to connect to.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AddressFamily : uint8_t { IPv4 = 4, IPv6 = 6 };

/// One IP address; IPv4 uses the first 4 bytes.
struct IpAddress {
    AddressFamily family = AddressFamily::IPv4;
    std::array<uint8_t, 16> bytes{};

    /// Parses a numeric IPv4 or IPv6 text; nothing for anything else.
    static std::optional<IpAddress> Parse(std::string_view text);
    /// The numeric text ("127.0.0.1", "::1").
    std::string ToString() const;
    bool operator==(const IpAddress&) const = default;
};

/// Outcome of a lookup: `ok` false when the resolver failed (then `error` says why).
struct HostLookupResult {
    bool ok = false;
    std::string error;
    std::vector<IpAddress> addresses;
};

class HostLookup {
public:
    /// All stream addresses of the host, in the resolver's order, without repeats. Blocks the calling thread.
    static HostLookupResult Resolve(const std::string& host);
    /// The first IPv4 address of the list, else the first IPv6 address, else nothing.
    static std::optional<IpAddress> PreferIPv4(std::span<const IpAddress> addresses);
};

} // namespace engine
