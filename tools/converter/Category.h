// A column of a table sheet: the name its name row gives it and where it stands.
#pragma once

#include <string>

namespace XmlConverter {

/// One exported column: `CategoryName` (whitespace removed) and `Index`, its zero-based column in the sheet.
struct Category {
    std::string CategoryName;
    int Index = 0;

    bool operator==(const Category&) const = default;
};

} // namespace XmlConverter
