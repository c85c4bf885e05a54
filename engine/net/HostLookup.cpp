// Host lookup over getaddrinfo, keeping both address families so the caller can prefer IPv4.
#include "engine/net/HostLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace engine {

// Turns numeric text or a host name into IpAddress values and picks one to connect to. Parse and
// ToString convert through inet_pton and inet_ntop without any lookup, while Resolve blocks in
// getaddrinfo and copies its list into the result. PreferIPv4 then chooses from such a list.
std::optional<IpAddress> IpAddress::Parse(std::string_view text) {
    // inet_pton needs a terminating zero, which a string_view does not promise, hence the copy.
    std::string s(text);
    IpAddress a;
    if (inet_pton(AF_INET, s.c_str(), a.bytes.data()) == 1) {
        a.family = AddressFamily::IPv4;
        return a;
    }
    if (inet_pton(AF_INET6, s.c_str(), a.bytes.data()) == 1) {
        a.family = AddressFamily::IPv6;
        return a;
    }
    return std::nullopt;
}

std::string IpAddress::ToString() const {
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(family == AddressFamily::IPv4 ? AF_INET : AF_INET6, bytes.data(), text, sizeof text);
    return text;
}

HostLookupResult HostLookup::Resolve(const std::string& host) {
    HostLookupResult result;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &list);
    if (rc != 0) {
        result.error = gai_strerror(rc);
        return result;
    }
    result.ok = true;
    for (addrinfo* it = list; it; it = it->ai_next) {
        IpAddress a;
        if (it->ai_family == AF_INET) {
            a.family = AddressFamily::IPv4;
            // Only the first 4 bytes are filled; the other 12 stay zero from the initialiser, so
            // comparing whole arrays below still finds equal IPv4 addresses.
            std::memcpy(a.bytes.data(), &reinterpret_cast<sockaddr_in*>(it->ai_addr)->sin_addr, 4);
        } else if (it->ai_family == AF_INET6) {
            a.family = AddressFamily::IPv6;
            std::memcpy(a.bytes.data(), &reinterpret_cast<sockaddr_in6*>(it->ai_addr)->sin6_addr, 16);
        } else {
            continue;
        }
        if (std::find(result.addresses.begin(), result.addresses.end(), a) == result.addresses.end())
            result.addresses.push_back(a);
    }
    freeaddrinfo(list);
    return result;
}

// Two passes, so an IPv4 address wins even when IPv6 ones precede it; within a family the list's
// order decides.
std::optional<IpAddress> HostLookup::PreferIPv4(std::span<const IpAddress> addresses) {
    for (const auto& a : addresses)
        if (a.family == AddressFamily::IPv4) return a;
    for (const auto& a : addresses)
        if (a.family == AddressFamily::IPv6) return a;
    return std::nullopt;
}

} // namespace engine
