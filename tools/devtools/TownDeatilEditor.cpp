// The town editor: the town's placement in the preview world, the swaps and moves, the walk keys and the save.
#include "tools/devtools/TownDeatilEditor.h"

#include <algorithm>
#include <charconv>

#include "data/tables/ActorTables.h"
#include "data/tables/StageTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TownDetailTable.h"
#include "engine/base/Log.h"
#include "engine/files/XmlWriter.h"
#include "engine/input/Input.h"
#include "player/UserManager.h"
#include "player/battle/BattleDefinitionBuilder.h"
#include "world/driver/GM.h"
#include "world/ecs/EcsContexts.h"
#include "world/ecs/Entities.h"
#include "world/ecs/Entity.h"
#include "world/ecs/GameEventManager.h"
#include "world/entity/ActorTypes.h"
#include "world/entity/TransformComponent.h"
#include "world/events/TownEvents.h"
#include "world/town/BuildingContext.h"
#include "world/town/NpcContext.h"

namespace {

// Edits a town's layout in a preview world. LoadEntityWorld fills the id and name lists, makes the
// world and starts LoadData, which after a delay turns the chosen town's row into edit entries and
// rebuilds the sheet over them. A sheet write changes an entry's public fields, and the entry's
// handler then moves or replaces the live entity. SaveTown reads the entries, not the world, and
// writes them in place of that town's loaded row. Entries hold an entity as pointer, guid and
// generation and check all three again before using it.
constexpr float PlaceDelaySeconds = 1.0f;

/// The live entity of a kept pointer: a pooled entity reused since no longer counts.
Entity* Live(Entity* entity, uint32_t guid, uint32_t generation) {
    // The kept pointer is only compared, not dereferenced, until the guid lookup has returned the
    // same address. The generation then tells a reused object from the one that was stored.
    if (!entity || GM::IsNull() || !GM::GetWorld()) return nullptr;
    Entity* found = GM::FindEntity(guid);
    return found == entity && found->Generation() == generation ? found : nullptr;
}

// Accepts null so that callers can pass GetEntity() directly; an entity without a transform is
// left where it is. The height is fixed at 0, since a layout stores only a horizontal position.
void MoveTo(Entity* entity, int32_t x) {
    if (!entity) return;
    if (auto* transform = entity->GetComponent<TransformComponent>()) transform->SetPosition(x, 0);
}

/// The position of `value` in `list`, or -1.
template <class T>
int32_t IndexOf(const std::vector<T>& list, const T& value) {
    // The first match wins when a value occurs twice.
    const auto at = std::find(list.begin(), list.end(), value);
    return at == list.end() ? -1 : static_cast<int32_t>(at - list.begin());
}

// Writes placements as the table's cell text, in list order: id 7 at 120 and id 9 at -40 become
// "[7,120][9,-40]", and no placements give an empty cell. The member pointer picks the id field,
// so buildings and NPCs share this code.
template <class Data>
std::string PlacementCell(const std::vector<Data>& placements, int32_t Data::*id) {
    std::string cell;
    for (const Data& placement : placements)
        cell.append("[").append(std::to_string(placement.*id)).append(",").append(std::to_string(placement.PositionX)).append("]");
    return cell;
}

/// A whole number written in full ("12", "-3"); anything else is refused and `out` keeps its value.
bool ReadWhole(const std::string& text, int32_t& out) {
    int32_t value = 0;
    // from_chars stops at the first character it cannot use, so "12x" ends before the 'x' and
    // fails the end check. Leading spaces, a leading '+' and numbers beyond 32 bits are refused
    // too.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    out = value;
    return true;
}

// A walk takes two events, one with press true when the key goes down and one with false when it
// comes up. Notify comes last because it sends the event with the values set before it.
void Raise(DIRECTION_TYPE direction, bool press) {
    GM::GetGameEventManager().GetGameEvent<MoveActionEvent>().SetDirection(direction).SetIsPress(press).Notify();
}

} // namespace

// Takes over an entity that already exists and moves it to the position. The two lists must run in
// parallel, since the name is found at the index of the id. An id missing from the list is kept
// with an empty name, and a null entity is accepted and recorded with guid 0.
void TownDeatilEditor::BuildingEditData::SetBuildingData(Entity* entity, std::vector<int32_t> buildingIds,
                                                         std::vector<std::string> buildingPrefabs,
                                                         int32_t buildingTableId, int32_t positionX) {
    _entity = entity;
    _guid = entity ? entity->Guid() : 0;
    _generation = entity ? entity->Generation() : 0;
    _buildingIds = std::move(buildingIds);
    _buildingPrefabs = std::move(buildingPrefabs);
    BuildingTableId = buildingTableId;
    // The lookup uses the member lists because the parameters have been moved from by now.
    const int32_t at = IndexOf(_buildingIds, buildingTableId);
    BuildingPrefabName = at >= 0 && at < static_cast<int32_t>(_buildingPrefabs.size()) ? _buildingPrefabs[at] : "";
    PositionX = positionX;
    OnChangePositionX();
}

void TownDeatilEditor::BuildingEditData::OnChangePositionX() { MoveTo(GetEntity(), PositionX); }

// Turns the chosen name back into an id through the parallel lists: with ids {5, 8} and names
// {"Inn", "Forge"}, "Forge" is at index 1 and gives 8. The name and the contexts are checked
// before anything is destroyed, so a refused swap leaves the old entity standing.
void TownDeatilEditor::BuildingEditData::OnChangeBuildingId() {
    const int32_t at = IndexOf(_buildingPrefabs, BuildingPrefabName);
    if (at < 0 || at >= static_cast<int32_t>(_buildingIds.size()) || !GM::GetContexts()) {
        engine::Log::Warning("town editor: no building named '" + BuildingPrefabName + "'");
        return;
    }
    BuildingTableId = _buildingIds[at];
    BuildingContext& buildings = GM::GetContexts()->Building();
    // An entity that is gone or has been reused reads as null here, so only the one this entry
    // placed is destroyed.
    if (Entity* old = GetEntity()) buildings.DestroyBuilding(*old);
    _entity = buildings.CreateBuilding(BuildingTableId);
    // Guid and generation must be taken again with each new entity; with the old pair GetEntity
    // would return null and later moves would do nothing.
    _guid = _entity ? _entity->Guid() : 0;
    _generation = _entity ? _entity->Generation() : 0;
    // The new entity has not been given this entry's position yet, so it is moved there now.
    OnChangePositionX();
}

Entity* TownDeatilEditor::BuildingEditData::GetEntity() const { return Live(_entity, _guid, _generation); }

// Works as SetBuildingData does, with the name taken from the NPC lists: same index for id and
// name, an empty name for an unlisted id, and a null entity accepted.
void TownDeatilEditor::NpcEditData::SetNpcData(Entity* entity, std::vector<int32_t> npcIds,
                                               std::vector<std::string> npcNames, int32_t npcId, int32_t positionX) {
    _entity = entity;
    _guid = entity ? entity->Guid() : 0;
    _generation = entity ? entity->Generation() : 0;
    _npcIds = std::move(npcIds);
    _npcNames = std::move(npcNames);
    NpcId = npcId;
    const int32_t at = IndexOf(_npcIds, npcId);
    NpcName = at >= 0 && at < static_cast<int32_t>(_npcNames.size()) ? _npcNames[at] : "";
    PositionX = positionX;
    OnChangePositionX();
}

void TownDeatilEditor::NpcEditData::OnChangePositionX() { MoveTo(GetEntity(), PositionX); }

// Follows the same order as the building swap: resolve the name, destroy the old entity if it is
// still live, create the new one, record its identity, then restore the position.
void TownDeatilEditor::NpcEditData::OnChangeNpcId() {
    const int32_t at = IndexOf(_npcNames, NpcName);
    if (at < 0 || at >= static_cast<int32_t>(_npcIds.size()) || !GM::GetContexts()) {
        engine::Log::Warning("town editor: no NPC named '" + NpcName + "'");
        return;
    }
    NpcId = _npcIds[at];
    NpcContext& npcs = GM::GetContexts()->Npc();
    if (Entity* old = GetEntity()) npcs.DestroyNpc(*old);
    _entity = npcs.CreateNpc(NpcId);
    _guid = _entity ? _entity->Guid() : 0;
    _generation = _entity ? _entity->Generation() : 0;
    OnChangePositionX();
}

Entity* TownDeatilEditor::NpcEditData::GetEntity() const { return Live(_entity, _guid, _generation); }

// Builds the sheet before any town is loaded, so the town choice, the selection and the buttons
// can be used at once; fields for placed details come with the rebuild in LoadData.
TownDeatilEditor::TownDeatilEditor() { RebuildSheet(); }
// Defined here because the header only forward-declares TownDetailTable, and destroying the
// unique_ptr needs the complete type.
TownDeatilEditor::~TownDeatilEditor() = default;

TownDetailTable* TownDeatilEditor::GetTownDetailTable() {
    if (!_townDetailTable && !TableManager::IsNull()) {
        // A copy of the loaded rows: the editor's changes stay out of the game's registry until saved.
        const TownDetailTable* loaded = TableManager::Instance().TownDetailTableData();
        // Missing or empty rows leave the copy unset, so the next call tries again instead of
        // keeping an empty table.
        if (loaded && !loaded->Infos.empty()) {
            _townDetailTable = std::make_unique<TownDetailTable>();
            _townDetailTable->SetRows(loaded->Infos);
        }
    }
    return _townDetailTable.get();
}

// Fills the id and name lists in step, one entry in each per table row, because the edit entries
// match them by index. The lists are cleared first so that loading again does not double them.
void TownDeatilEditor::FillLists() {
    if (TableManager::IsNull()) return;
    TableManager& tables = TableManager::Instance();
    _townIds.clear();
    for (const auto& town : tables.TownTableData()->Infos) _townIds.push_back(town.idx);
    _buildingIds.clear();
    _buildingNames.clear();
    for (const auto& building : tables.BuildingTableData()->Infos) {
        _buildingIds.push_back(building.idx);
        _buildingNames.push_back(building.prefab_name);
    }
    _npcIds.clear();
    _npcNames.clear();
    const ActorTable* actors = tables.ActorTableData();
    for (const auto& npc : tables.NpcTableData()->Infos) {
        const auto* actor = actors->TryFindData(npc.idx);
        _npcIds.push_back(npc.idx);
        // An NPC without an actor row, or whose actor has no prefab name, is listed under its id
        // as text, so it can still be chosen.
        _npcNames.push_back(actor && !actor->prefab.empty() ? actor->prefab : std::to_string(npc.idx));
    }
}

// The tables come first, as the lists and the layout copy are read from them. The lists must be
// full before LoadData places anything, since each entry takes its own copy and finds its name
// there.
void TownDeatilEditor::LoadEntityWorld() {
    if (GM::IsNull() || GM::GetWorld() || GM::IsLockedWorld() || EditTownId == 0) return;
    TableManager::Instance().Initialize();
    FillLists();
    GetTownDetailTable();
    // A tool scene passes no title, which makes the store in a game: it is made here, where the preview first needs
    // the player's town (a player left in the data folder is read as the title would).
    UserManager::CreateInstance();
    UserManager& store = UserManager::Instance();
    // The battle definition is built from this store, so the player's town is set before the store
    // is handed over.
    store.SetPlayerTownId();
    GM::CreateTownPreviewWorld(BattleDefinitionBuilder::Town(store));
    // On this component, not the shared runner: a placement never reaches an editor that is gone.
    StartRoutine(LoadData());
}

// The town id is read after the wait, so a choice changed during that second decides which row is
// placed. From there on nothing suspends, so the reference to the row is not held across a wait.
engine::Routine TownDeatilEditor::LoadData() {
    co_await engine::WaitSeconds(PlaceDelaySeconds);
    const TownDetailTable* layouts = GetTownDetailTable();
    if (!layouts || !layouts->HasData(EditTownId)) {
        engine::Log::Warning("town editor: no layout for town " + std::to_string(EditTownId));
        co_return;
    }
    const auto& row = layouts->FindData(EditTownId);
    TownSize = row.TownSize;
    for (const auto& building : row.BuildingDatas) CreateBuilding(building);
    for (const auto& npc : row.NpcDatas) CreateNpc(npc);
    // The sheet has a group of fields per entry, so it is rebuilt once, after the last one is
    // added.
    RebuildSheet();
}

// Adds an entry but leaves the sheet alone; whoever calls this must rebuild the sheet afterwards
// for the entry to show. The entry is kept even if no entity was created, so its id and position
// still reach the saved file.
void TownDeatilEditor::CreateBuilding(const TownDetailBuildingData& data) {
    EcsContexts* contexts = GM::GetContexts();
    if (!contexts) return;
    BuildingEditData edit;
    edit.SetBuildingData(contexts->Building().CreateBuilding(data.BuildingId), _buildingIds, _buildingNames,
                         data.BuildingId, data.PositionX);
    Buildings.push_back(std::move(edit));
}

// The NPC counterpart of CreateBuilding, with the same need for a sheet rebuild afterwards.
void TownDeatilEditor::CreateNpc(const TownDetailNpcData& data) {
    EcsContexts* contexts = GM::GetContexts();
    if (!contexts) return;
    NpcEditData edit;
    edit.SetNpcData(contexts->Npc().CreateNpc(data.NpcId), _npcIds, _npcNames, data.NpcId, data.PositionX);
    Npcs.push_back(std::move(edit));
}

// Writes every row of the layout copy, not just the edited one, because the file is the whole
// table. Each row is copied before it is changed, so the rows in memory stay as loaded and saving
// again starts from the same data.
bool TownDeatilEditor::SaveTown() {
    const TownDetailTable* layouts = GetTownDetailTable();
    if (!layouts || SavePath.empty()) {
        engine::Log::Error("town editor: nothing to save (no layouts loaded or no save path)");
        return false;
    }
    engine::XmlWriter xml;
    (void)xml.StartElement("rows");
    bool shown = false;
    for (const auto& loaded : layouts->Infos) {
        auto row = loaded;
        // With nothing placed the loaded row is written as it was, so a save made before the
        // placement does not blank the town.
        if (row.Idx == EditTownId && (!Buildings.empty() || !Npcs.empty())) {
            shown = true;
            row.TownSize = TownSize;
            row.BuildingDatas.clear();
            for (const auto& building : Buildings) row.BuildingDatas.emplace_back(building.BuildingTableId, building.PositionX);
            row.NpcDatas.clear();
            for (const auto& npc : Npcs) row.NpcDatas.emplace_back(npc.NpcId, npc.PositionX);
        }
        (void)xml.StartElement("row");
        (void)xml.Element("Idx", std::to_string(row.Idx));
        (void)xml.Element("TownSize", std::to_string(row.TownSize));
        (void)xml.Element("BuildingDatas", PlacementCell(row.BuildingDatas, &TownDetailBuildingData::BuildingId));
        (void)xml.Element("NpcDatas", PlacementCell(row.NpcDatas, &TownDetailNpcData::NpcId));
        xml.EndElement();
    }
    xml.EndElement();
    std::error_code ec;
    // The error code keeps a filesystem error here from throwing; the result of the save alone
    // decides what is reported.
    if (SavePath.has_parent_path()) std::filesystem::create_directories(SavePath.parent_path(), ec);
    if (auto saved = xml.Save(SavePath); !saved.Ok()) {
        engine::Log::Error("town editor: cannot write " + SavePath.string() + ": " + saved.Error());
        return false;
    }
    engine::Log::Info("town editor: saved " + std::string(shown ? "the edited town to " : "the layouts to ") +
                      SavePath.string());
    return true;
}

// Sends an event only on the frame a key changes, not while it is held. Left and right are tested
// separately, so both can change in one frame.
void TownDeatilEditor::OnUpdate() {
    if (GM::IsNull() || !GM::GetWorld()) return;
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::LEFT_ARROW)) Raise(DIRECTION_TYPE::LEFT, true);
    else if (Input::GetKeyUp(KeyCode::LEFT_ARROW)) Raise(DIRECTION_TYPE::LEFT, false);
    if (Input::GetKeyDown(KeyCode::RIGHT_ARROW)) Raise(DIRECTION_TYPE::RIGHT, true);
    else if (Input::GetKeyUp(KeyCode::RIGHT_ARROW)) Raise(DIRECTION_TYPE::RIGHT, false);
}

// Starts from an empty sheet, which drops the callbacks made for the earlier entries. The
// callbacks capture this editor and an index, not a reference to an entry, so they survive the
// vectors reallocating but need the index to stay in range.
void TownDeatilEditor::RebuildSheet() {
    _sheet = PropertySheet();
    // The choices are empty until the lists are filled, so any whole number is accepted before the
    // first load; afterwards it must be a listed town. There is no change handler: choosing a town
    // places nothing until LoadEntityWorld is pressed.
    _sheet.AddField({"EditTownId",
                     [this] {
                         std::vector<std::string> ids;
                         for (int32_t id : _townIds) ids.push_back(std::to_string(id));
                         return ids;
                     },
                     [this] { return std::to_string(EditTownId); },
                     [this](const std::string& v) { return ReadWhole(v, EditTownId); }, nullptr});
    for (size_t i = 0; i < Buildings.size(); ++i) {
        const std::string name = "Building" + std::to_string(i);
        _sheet.AddField({name + ".Name", [this] { return _buildingNames; },
                         [this, i] { return Buildings[i].BuildingPrefabName; },
                         [this, i](const std::string& v) { Buildings[i].BuildingPrefabName = v; return true; },
                         [this, i] { Buildings[i].OnChangeBuildingId(); }});
        // Without choices the field takes any text that ReadWhole accepts. Refused text leaves the
        // position as it was, and the move does not run.
        _sheet.AddField({name + ".PositionX", nullptr, [this, i] { return std::to_string(Buildings[i].PositionX); },
                         [this, i](const std::string& v) { return ReadWhole(v, Buildings[i].PositionX); },
                         [this, i] { Buildings[i].OnChangePositionX(); }});
    }
    for (size_t i = 0; i < Npcs.size(); ++i) {
        const std::string name = "Npc" + std::to_string(i);
        _sheet.AddField({name + ".Name", [this] { return _npcNames; }, [this, i] { return Npcs[i].NpcName; },
                         [this, i](const std::string& v) { Npcs[i].NpcName = v; return true; }, [this, i] { Npcs[i].OnChangeNpcId(); }});
        _sheet.AddField({name + ".PositionX", nullptr, [this, i] { return std::to_string(Npcs[i].PositionX); },
                         [this, i](const std::string& v) { return ReadWhole(v, Npcs[i].PositionX); },
                         [this, i] { Npcs[i].OnChangePositionX(); }});
    }
    // The choices are the group names used above, such as "Building0" or "Npc2", without the
    // ".Name" or ".PositionX" part, so they match whole groups. They are counted afresh at each
    // request.
    _sheet.AddField({"Selected",
                     [this] {
                         std::vector<std::string> details;
                         for (size_t i = 0; i < Buildings.size(); ++i) details.push_back("Building" + std::to_string(i));
                         for (size_t i = 0; i < Npcs.size(); ++i) details.push_back("Npc" + std::to_string(i));
                         return details;
                     },
                     [this] { return Selected; },
                     [this](const std::string& v) {
                         Selected = v;
                         return true;
                     },
                     nullptr});
    _sheet.AddButton({"LoadEntityWorld", [this] { LoadEntityWorld(); }});
    _sheet.AddButton({"SaveTown", [this] { SaveTown(); }});
}
