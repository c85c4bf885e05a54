#include "net/client/NetRoute.h"

#include <ostream>

#include "records/json/NetJson.h"

std::ostream& operator<<(std::ostream& out, const NetRoute& route) { return out << route.str(); }

void to_json(NetJson& json, const NetRoute& route) { json = route.str(); }
