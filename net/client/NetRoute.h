// NetRoute: the route a received message came on, as a view of the codec's own copy or as a string.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

#include "records/json/NetJsonFwd.h"

/// The routes a connection sends and the routes of the server's dictionary are few, and the codec keeps one
/// copy of each, so a decoded message carries a pointer to that copy instead of a string of its own: a reply
/// then allocates and frees nothing for its route. Such a view is valid while its codec lives, which covers
/// the handling of the message it was decoded into; a copy of a route owns its string, so whatever keeps a
/// route for longer copies it. A route spelled out in a push is held as a string. Reads as a
/// `const std::string&`.
class NetRoute {
public:
    NetRoute() = default;
    explicit NetRoute(std::string own) : _own(std::move(own)) {}
    NetRoute(const NetRoute& other) : _own(other.str()) {}
    NetRoute(NetRoute&& other) noexcept : _kept(other._kept), _own(std::move(other._own)) {}
    NetRoute& operator=(const NetRoute& other) {
        if (this != &other) {
            _own = other.str();
            _kept = nullptr;
        }
        return *this;
    }
    NetRoute& operator=(NetRoute&& other) noexcept {
        _kept = other._kept;
        _own = std::move(other._own);
        return *this;
    }

    /// A view of `kept`, which outlives the message.
    static NetRoute Of(const std::string* kept) {
        NetRoute route;
        route._kept = kept;
        return route;
    }

    /// Holds `own` as a string of its own.
    void assign(std::string_view own) {
        _kept = nullptr;
        _own.assign(own);
    }

    const std::string& str() const { return _kept ? *_kept : _own; }
    operator const std::string&() const { return str(); }
    bool empty() const { return str().empty(); }
    size_t size() const { return str().size(); }

    friend bool operator==(const NetRoute& a, std::string_view b) { return std::string_view(a.str()) == b; }
    friend bool operator==(const NetRoute& a, const NetRoute& b) { return a.str() == b.str(); }
    friend std::ostream& operator<<(std::ostream& out, const NetRoute& route);

private:
    const std::string* _kept = nullptr;
    std::string _own;
};

void to_json(NetJson& json, const NetRoute& route);
