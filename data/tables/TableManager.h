// TableManager: the registry of the game data tables, loaded once at start-up and read-only afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "data/tables/ActorTables.h"
#include "data/tables/CollectionTables.h"
#include "data/tables/CostumeTables.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/GachaShopTables.h"
#include "data/tables/IdleArenaTables.h"
#include "data/tables/ItemTables.h"
#include "data/tables/QuestTables.h"
#include "data/tables/SkillTables.h"
#include "data/tables/StageTables.h"
#include "data/tables/TownDetailTable.h"
#include "data/tables/UiTables.h"
#include "data/tables/VisualCostumeTable.h"
#include "engine/assets/Asset.h"

// The loaded tables in load order: X(table class, asset name, property, constness of the property).
#define TABLE_MANAGER_TABLES(X) \
    X(AbilityTable, Ability, AbilityTableData, const) \
    X(ActorTable, Actor, ActorTableData, const) \
    X(ActorStatusTable, ActorStatus, ActorStatusTableData, const) \
    X(ActorCostumeTable, ActorCostume, ActorCostumeTableData, const) \
    X(AreaEffectTable, AreaEffect, AreaEffectTableData, const) \
    X(ArenaBattleCostTable, ArenaBattleCost, ArenaBattleCostTableData, const) \
    X(ArenaDailyRewardTable, ArenaDailyReward, ArenaDailyRewardTableData, const) \
    X(ArenaSeasonRewardTable, ArenaSeasonReward, ArenaSeasonRewardTableData, const) \
    X(BuildingTable, Building, BuildingTableData, const) \
    X(BattlePassTable, BattlePass, BattlePassTableData, const) \
    X(BattlePassStepTable, BattlePassStep, BattlePassStepTableData, const) \
    X(BenefitTable, Benefit, BenefitTableData, const) \
    X(BgmTable, Bgm, BgmTableData, const) \
    X(BlessScrollTable, BlessScroll, BlessScrollTableData, const) \
    X(BlessOptionTable, BlessOption, BlessOptionTableData, const) \
    X(CostumeTable, Costume, CostumeTableData, const) \
    X(CostumeMixRewardTable, CostumeMixReward, CostumeMixRewardTableData, const) \
    X(CostumeMixCostTable, CostumeMixCost, CostumeMixCostTableData, const) \
    X(CollectionSetTable, CollectionSet, CollectionSetTableData, const) \
    X(CollectionGroupTable, CollectionGroup, CollectionGroupTableData, const) \
    X(ChatChannelTable, ChatChannel, ChatChannelTableData, const) \
    X(ContentsTable, Contents, ContentsTableData, const) \
    X(CommonBattlePassTable, CommonBattlePass, CommonBattlePassTableData, const) \
    X(CommonBattlePassRewardTable, CommonBattlePassReward, CommonBattlePassRewardTableData, const) \
    X(DailyQuestTable, DailyQuest, DailyQuestTableData, const) \
    X(DailyQuestRewardTable, DailyQuestReward, DailyQuestRewardTableData, const) \
    X(EquipmentTable, Equipment, EquipmentTableData, const) \
    X(EquipBlessOptionTable, EquipBlessOption, EquipBlessOptionTableData, const) \
    X(EquipEnhanceTable, EquipEnhance, EquipEnhanceTableData, const) \
    X(EquipEnhanceRatioTable, EquipEnhanceRatio, EquipEnhanceRatioTableData, const) \
    X(EquipEnhanceCostTable, EquipEnhanceCost, EquipEnhanceCostTableData, const) \
    X(EquipMixCostTable, EquipMixCost, EquipMixCostTableData, const) \
    X(EquipMixRewardTable, EquipMixReward, EquipMixRewardTableData, const) \
    X(EquipUpgradeCostTable, EquipUpgradeCost, EquipUpgradeCostTableData, const) \
    X(EquipUpgradeRewardTable, EquipUpgradeReward, EquipUpgradeRewardTableData, const) \
    X(EffectTable, Effect, EffectTableData, const) \
    X(EventBattlePassTable, EventBattlePass, EventBattlePassTableData, const) \
    X(EventBattlePassStepTable, EventBattlePassStep, EventBattlePassStepTableData, const) \
    X(GachaTable, Gacha, GachaTableData, const) \
    X(GachaGroupTable, GachaGroup, GachaGroupTableData, const) \
    X(GachaRewardTable, GachaReward, GachaRewardTableData, const) \
    X(GachaPercentTable, GachaPercent, GachaPercentTableData, const) \
    X(GuildMarkTable, GuildMark, GuildMarkTableData, const) \
    X(ShopTable, Shop, ShopTableData, const) \
    X(ShopProductTable, ShopProduct, ShopProductTableData, const) \
    X(SkillAcquireTable, SkillAcquire, SkillAcquireTableData, const) \
    X(SkillTable, Skill, SkillTableData, const) \
    X(SkillStanceTable, SkillStance, SkillStanceTableData, const) \
    X(SkillAnimationTable, SkillAnimation, SkillAnimationTableData, const) \
    X(SkillEnhanceCostTable, SkillEnhanceCost, SkillEnhanceCostTableData, const) \
    X(StageTable, Stage, StageTableData, const) \
    X(StageJobRewardTable, StageJobReward, StageJobRewardTableData, const) \
    X(StatEnhanceCostTable, StatEnhanceCost, StatEnhanceCostTableData, const) \
    X(SelectiveBoxTable, SelectiveBox, SelectiveBoxTableData, const) \
    X(ItemTable, Item, ItemTableData, const) \
    X(IdleStageTable, IdleStage, IdleStageTableData, const) \
    X(IdleCommonRewardTable, IdleCommonReward, IdleCommonRewardTableData, const) \
    X(IdleRewardPackCostTable, IdleRewardPackCost, IdleRewardPackCostTableData, const) \
    X(IdleRareRewardTable, IdleRareReward, IdleRareRewardTableData, const) \
    X(IdleRareRewardRatioTable, IdleRareRewardRatio, IdleRareRewardRatioTableData, const) \
    X(IdleSelectRewardTable, IdleSelectReward, IdleSelectRewardTableData, const) \
    X(IdleSelectRewardRatioTable, IdleSelectRewardRatio, IdleSelectRewardRatioTableData, const) \
    X(InfiniteTowerTable, InfiniteTower, InfiniteTowerTableData, const) \
    X(RatioDestinyTable, RatioDestiny, RatioDestinyTableData, const) \
    X(PlayerLevelTable, PlayerLevel, PlayerLevelTableData, const) \
    X(PlayerSkillTable, PlayerSkill, PlayerSkillTableData, const) \
    X(ProjectileTable, Projectile, ProjectileTableData, const) \
    X(RaidTable, Raid, RaidTableData, const) \
    X(TokenTable, Token, TokenTableData, const) \
    X(TownTable, Town, TownTableData, const) \
    X(TownDetailTable, TownDetail, TownDetailTableData, ) \
    X(TutorialTable, Tutorial, TutorialTable, const) \
    X(TicketCostTable, TicketCost, TicketCostTableData, const) \
    X(UiSoundTable, UiSound, UiSoundTableData, const) \
    X(MonsterCardSetTable, MonsterCardSet, MonsterCardTableSetData, const) \
    X(MonsterCardEnhanceCostTable, MonsterCardEnhanceCost, MonsterCardEnhanceCostTableData, const) \
    X(MasteryEnhanceCostTable, MasteryEnhanceCost, MasteryEnhanceCostTableData, const) \
    X(MainQuestTable, MainQuest, MainQuestTableData, const) \
    X(NpcTable, Npc, NpcTableData, const) \
    X(VisualCostumeTable, VisualCostume, VisualCostumeTableData, const) \
    X(VisualEffectGroupTable, VisualEffectGroup, VisualEffectGroupTableData, const) \
    X(VisualEffectItemTable, VisualEffectItem, VisualEffectItemTableData, const) \
    X(WeeklyQuestTable, WeeklyQuest, WeeklyQuestTableData, const) \
    X(WeeklyQuestRewardTable, WeeklyQuestReward, WeeklyQuestRewardTableData, const) \
    X(WorldTable, World, WorldTableData, const) \
    X(WordFilterTable, WordFilter, WordFilterTableData, const)

/// What the registry is created with.
struct TableManagerDef {
    /// The asset of a table by its path (TABLE_PATH and the table's name), or null when the run has none. The
    /// tables do not know where their bytes come from: the shell hands them the resource loader's assets, tests
    /// hand them fixture folders. Without a source every table stays empty (logged).
    std::function<engine::AssetPtr(std::string_view path)> tableSource;
    /// Threads that parse the tables at Initialize: 0 lets the machine decide (serial on two cores or fewer, at
    /// most four), 1 parses on the calling thread only. The result and the log read the same either way.
    unsigned loadThreads = 0;
};

/// Every table has a property that is never null: before Initialize, and for a table whose asset is missing,
/// it holds an empty table whose FindData fails with TableKeyNotFound. A table object keeps its address for the
/// whole run; a second Initialize replaces its rows.
class TableManager : public MonoSingleton<TableManager> {
public:
    /// Path prefix of every table asset.
    static constexpr std::string_view TABLE_PATH = "TableScriptableObject/";
    /// Name of the asset bundle holding all table assets.
    static constexpr std::string_view TableScriptableObjectOneKey = "tablescriptableobject";

    /// Table asset names; the name of a value is its asset's file name. Numbers are the asset ids.
    enum class TABLE_NAME : int32_t {
        Ability = 0,
        Actor = 1,
        ActorStatus = 2,
        ActorCostume = 3,
        AreaEffect = 4,
        ArenaDailyReward = 5,
        ArenaSeasonReward = 6,
        ArenaBattleCost = 7,
        BattlePass = 8,
        BattlePassStep = 9,
        Benefit = 10,
        Bgm = 11,
        Building = 12,
        BlessScroll = 13,
        BlessOption = 14,
        Costume = 15,
        CostumeMixReward = 16,
        CostumeMixCost = 17,
        ChatChannel = 18,
        CommonBattlePass = 19,
        CommonBattlePassReward = 20,
        CollectionSet = 21,
        CollectionGroup = 22,
        Contents = 23,
        DailyQuest = 24,
        DailyQuestReward = 25,
        Equipment = 26,
        EquipBlessOption = 27,
        EquipEnhance = 28,
        EquipEnhanceRatio = 29,
        EquipEnhanceCost = 30,
        EquipMixCost = 31,
        EquipMixReward = 32,
        EquipUpgradeCost = 33,
        EquipUpgradeReward = 34,
        Effect = 35,
        EventBattlePass = 36,
        EventBattlePassStep = 37,
        Gacha = 38,
        GachaGroup = 39,
        GachaReward = 40,
        GachaPercent = 41,
        GuildMark = 42,
        Item = 43,
        IdleStage = 44,
        IdleRewardPackCost = 45,
        IdleCommonReward = 46,
        IdleRareReward = 47,
        IdleRareRewardRatio = 48,
        IdleSelectReward = 49,
        IdleSelectRewardRatio = 50,
        InfiniteTower = 51,
        LevelUpReward = 52,
        MonsterCardSet = 53,
        MonsterCardEnhanceCost = 54,
        MasteryEnhanceCost = 55,
        MainQuest = 56,
        Npc = 57,
        Token = 58,
        Town = 59,
        TownDetail = 60,
        TicketCost = 61,
        Tutorial = 62,
        UiSound = 63,
        PlayerLevel = 64,
        PlayerSkill = 65,
        Projectile = 66,
        Raid = 71,
        RatioDestiny = 72,
        Shop = 73,
        ShopProduct = 74,
        SkillAcquire = 75,
        Skill = 76,
        SkillAnimation = 77,
        SkillEnhanceCost = 78,
        SkillStance = 79,
        Stage = 80,
        StageJobReward = 81,
        StatEnhanceCost = 82,
        SelectiveBox = 83,
        VisualCostume = 85,
        VisualEffectGroup = 86,
        VisualEffectItem = 87,
        WeeklyQuest = 88,
        WeeklyQuestReward = 89,
        World = 90,
        WordFilter = 91,
        MAX = 92,
    };

    /// Made by CreateInstance(definition) at start-up, or without a source by the first Instance().
    explicit TableManager(TableManagerDef definition = {});
    ~TableManager() override;

    /// Loads every table, synchronously: assets are fetched and rows, messages and counts committed in load
    /// order, while the parsing may run on a few threads (TableManagerDef::loadThreads). A missing asset leaves
    /// its table empty (logged); a cell that does not parse is logged with table, row and column and its row is
    /// skipped.
    void Initialize();
    /// Loads one table asset from the registry's source into `into`; false (table emptied, logged) when the source
    /// has no such asset.
    template <class T>
    static bool GetTableByScriptableObject(TABLE_NAME table, T& into);
    /// The asset name of a value ("Item"); empty for values that name no asset.
    static std::string_view TableNameOf(TABLE_NAME table);
    /// The order in which Initialize loads the tables.
    static std::span<const TABLE_NAME> LoadOrder();
    /// Tables whose asset was missing at the last Initialize.
    std::span<const TABLE_NAME> MissingTables() const { return _missing; }
    /// Tables whose asset was there but held no rows at the last Initialize.
    std::span<const TABLE_NAME> EmptyTables() const { return _empty; }
    /// Tables that held rows but lost some to cells that did not parse at the last Initialize.
    std::span<const TABLE_NAME> PartialTables() const { return _partial; }
    /// Tables that hold rows since the last Initialize: what the player can play with.
    size_t LoadedTableCount() const { return LoadOrder().size() - _missing.size() - _empty.size(); }
    /// Tables loaded whole at the last Initialize: every row of their file kept.
    size_t WholeTableCount() const { return LoadedTableCount() - _partial.size(); }
    /// Cells reported (rows skipped) at the last Initialize.
    size_t BadCellCount() const { return _badCells; }
    /// Rows the tables hold since the last Initialize.
    size_t LoadedRowCount() const { return _loadedRows; }
    /// One line on the last Initialize: tables loaded whole of all, how many of the others lost rows, were
    /// missing or empty (those that occurred), and the rows kept beside those skipped.
    std::string LoadSummary() const;

#define TABLE_MANAGER_PROPERTY(Cls, Name, Prop, Const) \
    Const ::Cls* Prop() const { return static_cast<::Cls*>(_##Cls.get()); }
    TABLE_MANAGER_TABLES(TABLE_MANAGER_PROPERTY)
#undef TABLE_MANAGER_PROPERTY

private:
#define TABLE_MANAGER_MEMBER(Cls, Name, Prop, Const) table_detail::TableHolder _##Cls;
    TABLE_MANAGER_TABLES(TABLE_MANAGER_MEMBER)
#undef TABLE_MANAGER_MEMBER
    TableManagerDef _definition;
    std::vector<TABLE_NAME> _missing;
    std::vector<TABLE_NAME> _empty;
    std::vector<TABLE_NAME> _partial;
    size_t _badCells = 0;
    size_t _loadedRows = 0;
};
