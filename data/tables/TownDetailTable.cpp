// Town layouts: cell forms of placements and the lookups of the layout table.
#include "data/tables/TownDetailTable.h"

#include "data/values/CellTokens.h"

// Parses the building and NPC placements of a town's cells and finds towns by Idx through a key
// map built on the first lookup. The map holds positions in Infos and is dropped when the rows are
// replaced. AddData leaves it untouched, so rows appended after it is built are reached through
// Infos, not through FindData or HasData.
DEFINE_TABLE_ROW_FIELDS(TownDetailTable_TownDetailData, TOWNDETAILTABLE_TOWNDETAILDATA_COLUMNS)

namespace {
bool ReadPair(std::string_view text, std::string_view first, int32_t& a, int32_t& b, std::string* error) {
    CellTokens tokens(text, error);
    return tokens.ReadInt(0, first, a) && tokens.ReadInt(1, "position x", b);
}
} // namespace

bool TownDetailBuildingData::TryParse(std::string_view text, TownDetailBuildingData& out, std::string* error) {
    int32_t id = 0, x = 0;
    if (!ReadPair(text, "building id", id, x, error)) return false;
    // Assigned after both numbers were read, so a failed parse leaves out unchanged.
    out = {id, x};
    return true;
}

bool TownDetailNpcData::TryParse(std::string_view text, TownDetailNpcData& out, std::string* error) {
    int32_t id = 0, x = 0;
    if (!ReadPair(text, "npc id", id, x, error)) return false;
    out = {id, x};
    return true;
}

TownDetailTable::TownDetailTable() : TableRows("TownDetail") {}
TownDetailTable::~TownDetailTable() = default;

// The old positions would no longer match the new rows; the next lookup builds a fresh map.
void TownDetailTable::OnRowsReplaced() { _dataDictionary.reset(); }

const TownDetailTable::Map& TownDetailTable::GetDataDictionary() const {
    if (!_dataDictionary) {
        _dataDictionary.emplace(&Infos);
        _dataDictionary->Reserve(Infos.size());
        // A refused key is reported with its row number counted from 1, and the loop goes on.
        for (size_t i = 0; i < Infos.size(); ++i)
            if (!_dataDictionary->Add(Infos[i].Idx, static_cast<uint32_t>(i)))
                table_detail::ReportDuplicateKey(TableName(), KeyText(Infos[i].Idx), i + 1);
    }
    return *_dataDictionary;
}

const TownDetailTable::TownDetailData& TownDetailTable::FindData(int32_t idx) const {
    if (const TownDetailData* row = GetDataDictionary().Find(idx)) return *row;
    throw TableKeyNotFound(TableName(), KeyText(idx));
}

bool TownDetailTable::HasData(int32_t idx) const { return GetDataDictionary().Contains(idx); }

void TownDetailTable::AddData(TownDetailData data) { Infos.push_back(std::move(data)); }

// The constructors, destructors and registry functions of the area's table classes.
#undef TABLE_IN_TOWN_DETAIL
#define TABLE_IN_TOWN_DETAIL(...) __VA_ARGS__
TABLE_AREA_CLASS_BODIES
