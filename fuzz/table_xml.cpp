// Fuzz target: any bytes as a table file: the XML walk, every column parser of a wide row and the key map.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/tables/Tables.h"
#include "fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::UseTemporaryApplication();
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    size_t badCells = 0;
    bool ok = false;
    ItemTable table;
    table.SetRows(LoadTableRows<ItemTable::RowType>(table.TableName(), xml, &badCells, &ok));
    for (const auto& row : table.Infos) (void)table.TryFindData(row.idx);
    (void)table.TryFindData(-1);
    return 0;
}
