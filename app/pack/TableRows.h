// Reading one sample table's rows straight from its XML file, for the generators of pack.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables/Table.h"
#include "engine/assets/BuiltInResources.h"

namespace pack {

/// The rows of tables/<name>.xml; false with `error` set when the file cannot be read or is no table file.
template <class Row>
bool ReadRows(const std::filesystem::path& tables, std::string_view name, std::vector<Row>& rows, std::string& error) {
    std::string text;
    const std::filesystem::path file = tables / (std::string(name) + ".xml");
    if (!engine::ReadWholeFile(file, text)) {
        error = "cannot read " + file.string();
        return false;
    }
    bool ok = false;
    rows = LoadTableRows<Row>(name, text, nullptr, &ok);
    if (!ok) error = file.string() + " is not a table file";
    return ok;
}

} // namespace pack
