// NetManagerUtil: the route table, every request name the client sends with its server route prefix.
#pragma once

#include <span>
#include <string_view>

class NetManager;

class NetManagerUtil {
public:
    struct RouteEntry {
        std::string_view name;
        std::string_view prefix;
    };
    /// The table in the order names are added.
    static std::span<const RouteEntry> Routes();
    /// Empties the manager's route table and adds every name with its prefix.
    static void RegisterPacketDestServer(NetManager& netManager);
};
