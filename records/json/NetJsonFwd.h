// Forward declaration of the server client's JSON type, for headers that only pass it by reference.
#pragma once

#include <nlohmann/json_fwd.hpp>

using NetJson = nlohmann::ordered_json;
