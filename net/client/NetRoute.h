// NetRoute: the route a received message came on, as a view of the codec's own copy or as a string of its own.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "records/json/NetJsonFwd.h"

/// The routes a connection sends and the routes of the server's dictionary and pushes are few, and the codec
/// keeps one copy of each (up to a limit), so a decoded message carries a pointer to that copy instead of a
/// string of its own: a message then allocates and frees nothing for its route, and moves as two words. Such a
/// view is valid while its codec lives, which covers the handling of the message it was decoded into; a copy of
/// a route owns its string, so whatever keeps a route for longer copies it. Reads as a `const std::string&`.
class NetRoute {
public:
    NetRoute() = default;
    explicit NetRoute(std::string own) : _own(std::make_unique<std::string>(std::move(own))), _route(_own.get()) {}
    NetRoute(const NetRoute& other) : NetRoute(other.str()) {}
    NetRoute(NetRoute&& other) noexcept : _own(std::move(other._own)), _route(other._route) { other._route = nullptr; }
    NetRoute& operator=(const NetRoute& other) {
        if (this != &other) *this = NetRoute(other.str());
        return *this;
    }
    NetRoute& operator=(NetRoute&& other) noexcept {
        if (this != &other) {
            _own = std::move(other._own);
            _route = other._route;
            other._route = nullptr;
        }
        return *this;
    }

    /// A view of `kept`, which outlives the message.
    static NetRoute Of(const std::string* kept) {
        NetRoute route;
        route._route = kept;
        return route;
    }

    const std::string& str() const { return _route ? *_route : Empty(); }
    operator const std::string&() const { return str(); }
    bool empty() const { return str().empty(); }
    size_t size() const { return str().size(); }

    friend bool operator==(const NetRoute& a, std::string_view b) { return std::string_view(a.str()) == b; }
    friend bool operator==(const NetRoute& a, const NetRoute& b) { return a.str() == b.str(); }
    friend std::ostream& operator<<(std::ostream& out, const NetRoute& route);

private:
    static const std::string& Empty();
    /// The string when the route is not a view; `_route` then points at it.
    std::unique_ptr<std::string> _own;
    const std::string* _route = nullptr;
};

void to_json(NetJson& json, const NetRoute& route);
