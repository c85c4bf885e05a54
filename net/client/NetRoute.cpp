/*
 * Writes a route to a stream or as a JSON string, empty when unset.
 */
#include "net/client/NetRoute.h"

#include <ostream>

#include "records/json/NetJson.h"

const std::string& NetRoute::Empty() {
    // Static, since str() hands out a reference to it.
    static const std::string empty;
    return empty;
}

std::ostream& operator<<(std::ostream& out, const NetRoute& route) { return out << route.str(); }

void to_json(NetJson& json, const NetRoute& route) { json = route.str(); }
