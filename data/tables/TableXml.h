// The parse options every table file is read with, shared by the row loader and the load benchmark's bare parse.
#pragma once

#include <pugixml.hpp>

namespace table_detail {
/// Default options, with a cell's text kept in the cell element itself rather than in a text node of its own.
inline constexpr unsigned int kTableParseOptions = pugi::parse_default | pugi::parse_embed_pcdata;
} // namespace table_detail
