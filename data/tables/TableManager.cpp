// Table registry: loading each table asset through the resource loader, in load order.
#include "data/tables/TableManager.h"

#include <array>

#include "data/tables/TableUtil.h"
#include "engine/assets/Asset.h"
#include "engine/base/Log.h"

namespace {
struct TableNameEntry {
    TableManager::TABLE_NAME Value;
    std::string_view Name;
};
#define TABLE_NAME_ENTRY(Cls, Name, Prop, Const) TableNameEntry{TableManager::TABLE_NAME::Name, #Name},
constexpr TableNameEntry kLoadOrder[] = {TABLE_MANAGER_TABLES(TABLE_NAME_ENTRY)};
#undef TABLE_NAME_ENTRY
constexpr auto kLoadOrderValues = [] {
    std::array<TableManager::TABLE_NAME, std::size(kLoadOrder)> values{};
    for (size_t i = 0; i < values.size(); ++i) values[i] = kLoadOrder[i].Value;
    return values;
}();
} // namespace

TableManager::TableManager(TableManagerDef definition) : _definition(std::move(definition)) {
#define TABLE_MANAGER_CREATE(Cls, Name, Prop, Const) _##Cls = std::make_unique<::Cls>();
    TABLE_MANAGER_TABLES(TABLE_MANAGER_CREATE)
#undef TABLE_MANAGER_CREATE
}

TableManager::~TableManager() = default;

std::string_view TableManager::TableNameOf(TABLE_NAME table) {
    for (const auto& e : kLoadOrder)
        if (e.Value == table) return e.Name;
    // LevelUpReward names an asset that no table loads.
    return table == TABLE_NAME::LevelUpReward ? std::string_view("LevelUpReward") : std::string_view();
}

std::span<const TableManager::TABLE_NAME> TableManager::LoadOrder() { return kLoadOrderValues; }

template <class T>
bool TableManager::GetTableByScriptableObject(TABLE_NAME table, T& into) {
    const std::string name(TableNameOf(table));
    const std::string path = std::string(TABLE_PATH) + name;
    const TableManagerDef& definition = Instance()._definition;
    engine::AssetPtr asset = definition.tableSource ? definition.tableSource(path) : nullptr;
    if (!asset || asset->Kind() != engine::AssetKind::DataAsset) {
        engine::Log::Error("Table asset " + path + (asset ? " is not a data asset" : " not found") + "; the " + name +
                           " table is empty");
        into.SetRows({});
        return false;
    }
    size_t bad = 0;
    into.SetRows(LoadTableRows<typename T::RowType>(into.TableName(), asset->Bytes(), &bad));
    Instance()._badCells += bad;
    return true;
}

void TableManager::Initialize() {
    _missing.clear();
    _badCells = 0;
#define TABLE_MANAGER_LOAD(Cls, Name, Prop, Const) \
    if (!GetTableByScriptableObject(TABLE_NAME::Name, *_##Cls)) _missing.push_back(TABLE_NAME::Name);
    TABLE_MANAGER_TABLES(TABLE_MANAGER_LOAD)
#undef TABLE_MANAGER_LOAD
    TableUtil::CheckWeightedPickTables();
    if (!_missing.empty())
        engine::Log::Warning("Tables loaded with " + std::to_string(_missing.size()) + " of " +
                             std::to_string(std::size(kLoadOrder)) + " missing");
}
