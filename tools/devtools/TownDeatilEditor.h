// TownDeatilEditor: places a town's buildings and NPCs in the town preview world, swaps and moves them, walks the
// character with the arrow keys, and saves the layout as a town detail table file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "tools/devtools/PropertySheet.h"

class Entity;
class TownDetailTable;
struct TownDetailBuildingData;
struct TownDetailNpcData;

/// Place in the town preview scene. The id and name lists are filled from the loaded tables when a town loads.
class TownDeatilEditor : public engine::Behaviour {
public:
    static constexpr const char* TOWN_DETAIL_TABLE_PATH = "TableScriptableObject/TownDetail";
    static constexpr const char* TOWN_TABLE_PATH = "TableScriptableObject/Town";
    static constexpr const char* BUILDING_TABLE_PATH = "TableScriptableObject/Building";
    static constexpr const char* ACTOR_TABLE_PATH = "TableScriptableObject/Actor";

    /// One placed building: its entity, the editor's id and name lists, and the chosen id, name and position.
    class BuildingEditData {
    public:
        std::string BuildingPrefabName;
        int32_t BuildingTableId = 0;
        int32_t PositionX = 0;
        void SetBuildingData(Entity* entity, std::vector<int32_t> buildingIds, std::vector<std::string> buildingPrefabs,
                             int32_t buildingTableId, int32_t positionX);
        /// Moves the entity to (PositionX, 0).
        void OnChangePositionX();
        /// Replaces the entity by one of the building named BuildingPrefabName, at the same position; a name not
        /// in the list changes nothing.
        void OnChangeBuildingId();
        Entity* GetEntity() const;

    private:
        Entity* _entity = nullptr;
        uint32_t _guid = 0;
        uint32_t _generation = 0;
        std::vector<int32_t> _buildingIds;
        std::vector<std::string> _buildingPrefabs;
    };

    /// One placed NPC, as BuildingEditData.
    class NpcEditData {
    public:
        std::string NpcName;
        int32_t NpcId = 0;
        int32_t PositionX = 0;
        void SetNpcData(Entity* entity, std::vector<int32_t> npcIds, std::vector<std::string> npcNames, int32_t npcId,
                        int32_t positionX);
        void OnChangePositionX();
        void OnChangeNpcId();
        Entity* GetEntity() const;

    private:
        Entity* _entity = nullptr;
        uint32_t _guid = 0;
        uint32_t _generation = 0;
        std::vector<int32_t> _npcIds;
        std::vector<std::string> _npcNames;
    };

    TownDeatilEditor();
    ~TownDeatilEditor() override;

    int32_t EditTownId = 0;
    int32_t TownSize = 0;
    std::vector<BuildingEditData> Buildings;
    std::vector<NpcEditData> Npcs;
    /// Where SaveTown writes the table file (in the tables' own format).
    std::filesystem::path SavePath;

    /// Loads the tables, makes the town preview world and places the town's row a second later; nothing while a
    /// world exists or with no town chosen.
    void LoadEntityWorld();
    /// Writes the town detail table with the shown town's row as edited (every other row as loaded); false with a
    /// log line when nothing is loaded or the file cannot be written.
    bool SaveTown();
    /// The town layouts, loaded from the tables on first use; null before the tables are loaded.
    TownDetailTable* GetTownDetailTable();
    /// Waits a second, then places the chosen town's buildings and NPCs.
    engine::Routine LoadData();
    void CreateBuilding(const TownDetailBuildingData& data);
    void CreateNpc(const TownDetailNpcData& data);

    const std::vector<int32_t>& TownIds() const { return _townIds; }
    /// EditTownId and TownSize, the placed details ("Building0", "Npc3", ...) and the Load and Save buttons.
    PropertySheet& Sheet() { return _sheet; }
    /// The sheet's entry the panel shows as selected ("" for none).
    std::string Selected;

protected:
    void OnUpdate() override;

private:
    void FillLists();
    void RebuildSheet();

    std::unique_ptr<TownDetailTable> _townDetailTable;
    std::vector<int32_t> _townIds;
    std::vector<int32_t> _buildingIds;
    std::vector<std::string> _buildingNames;
    std::vector<int32_t> _npcIds;
    std::vector<std::string> _npcNames;
    PropertySheet _sheet;
};
