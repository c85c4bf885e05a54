// The table list: every game data table, one line each, in the order the registry loads them.
#pragma once

// X(table class, row type, file name, asset id, registry property, key kind, key columns...):
//  - the row type is the class's name for its rows, the struct <class>_<row type> that the rows header of its area
//    declares with its columns (TABLE_ROW);
//  - the file name is the table's TABLE_NAME value and its asset (TableScriptableObject/<file name>), the asset id
//    that value's number;
//  - the registry property is TableManager's accessor of the table;
//  - the key: KEY and the column a row is found by, KEY2 and the two columns (the second within the first), or OWN
//    for a table whose class is written by hand beside its rows.
// The registry, its loader, the table names and every keyed class are made from this list (data/tables/Tables.h,
// TableManager), so adding a table is its columns and one line here.
#define TABLE_LIST(X) \
    X(AbilityTable,                AbilityData,                Ability,                0,  AbilityTableData,                KEY, idx) \
    X(ActorTable,                  ActorData,                  Actor,                  1,  ActorTableData,                  KEY, idx) \
    X(ActorStatusTable,            ActorStatusData,            ActorStatus,            2,  ActorStatusTableData,            KEY, idx) \
    X(ActorCostumeTable,           ActorCostumeData,           ActorCostume,           3,  ActorCostumeTableData,           KEY, idx) \
    X(AreaEffectTable,             AreaEffectData,             AreaEffect,             4,  AreaEffectTableData,             KEY, idx) \
    X(ArenaBattleCostTable,        ArenaBattleCostData,        ArenaBattleCost,        7,  ArenaBattleCostTableData,        KEY, idx) \
    X(ArenaDailyRewardTable,       ArenaDailyRewardData,       ArenaDailyReward,       5,  ArenaDailyRewardTableData,       KEY, rank) \
    X(ArenaSeasonRewardTable,      ArenaSeasonRewardData,      ArenaSeasonReward,      6,  ArenaSeasonRewardTableData,      KEY, rank) \
    X(BuildingTable,               BuildingData,               Building,               12, BuildingTableData,               KEY, idx) \
    X(BattlePassTable,             BattlePassData,             BattlePass,             8,  BattlePassTableData,             KEY, idx) \
    X(BattlePassStepTable,         BattlePassStepData,         BattlePassStep,         9,  BattlePassStepTableData,         KEY2, battle_pass_idx, step) \
    X(BenefitTable,                BenefitData,                Benefit,                10, BenefitTableData,                KEY, idx) \
    X(BgmTable,                    BgmData,                    Bgm,                    11, BgmTableData,                    KEY, idx) \
    X(BlessScrollTable,            BlessScrollData,            BlessScroll,            13, BlessScrollTableData,            KEY, idx) \
    X(BlessOptionTable,            BlessOptionData,            BlessOption,            14, BlessOptionTableData,            KEY, Id) \
    X(CostumeTable,                CostumeData,                Costume,                15, CostumeTableData,                KEY, idx) \
    X(CostumeMixRewardTable,       CostumeMixRewardData,       CostumeMixReward,       16, CostumeMixRewardTableData,       KEY, idx) \
    X(CostumeMixCostTable,         CostumeMixCostData,         CostumeMixCost,         17, CostumeMixCostTableData,         KEY, level) \
    X(CollectionSetTable,          CollectionSetData,          CollectionSet,          21, CollectionSetTableData,          KEY2, group, set_count) \
    X(CollectionGroupTable,        CollectionGroupData,        CollectionGroup,        22, CollectionGroupTableData,        KEY, group) \
    X(ChatChannelTable,            ChatChannelData,            ChatChannel,            18, ChatChannelTableData,            KEY, channel_name) \
    X(ContentsTable,               ContentsData,               Contents,               23, ContentsTableData,               KEY, idx) \
    X(CommonBattlePassTable,       CommonBattlePassData,       CommonBattlePass,       19, CommonBattlePassTableData,       KEY, idx) \
    X(CommonBattlePassRewardTable, CommonBattlePassRewardData, CommonBattlePassReward, 20, CommonBattlePassRewardTableData, KEY2, battle_pass_idx, step) \
    X(DailyQuestTable,             DailyQuestData,             DailyQuest,             24, DailyQuestTableData,             KEY, idx) \
    X(DailyQuestRewardTable,       DailyQuestRewardData,       DailyQuestReward,       25, DailyQuestRewardTableData,       KEY, idx) \
    X(EquipmentTable,              EquipmentData,              Equipment,              26, EquipmentTableData,              KEY, idx) \
    X(EquipBlessOptionTable,       EquipBlessOptionData,       EquipBlessOption,       27, EquipBlessOptionTableData,       KEY2, itemIdx, equip_type) \
    X(EquipEnhanceTable,           EquipEnhanceData,           EquipEnhance,           28, EquipEnhanceTableData,           KEY2, idx, level) \
    X(EquipEnhanceRatioTable,      EquipEnhanceRatioData,      EquipEnhanceRatio,      29, EquipEnhanceRatioTableData,      KEY2, grade, level) \
    X(EquipEnhanceCostTable,       EquipEnhanceCostData,       EquipEnhanceCost,       30, EquipEnhanceCostTableData,       KEY2, grade, level) \
    X(EquipMixCostTable,           EquipMixCostData,           EquipMixCost,           31, EquipMixCostTableData,           KEY, level) \
    X(EquipMixRewardTable,         EquipMixRewardData,         EquipMixReward,         32, EquipMixRewardTableData,         KEY, idx) \
    X(EquipUpgradeCostTable,       EquipUpgradeCostData,       EquipUpgradeCost,       33, EquipUpgradeCostTableData,       KEY, grade) \
    X(EquipUpgradeRewardTable,     EquipUpgradeRewardData,     EquipUpgradeReward,     34, EquipUpgradeRewardTableData,     KEY, idx) \
    X(EffectTable,                 EffectData,                 Effect,                 35, EffectTableData,                 KEY, idx) \
    X(EventBattlePassTable,        EventBattlePassData,        EventBattlePass,        36, EventBattlePassTableData,        KEY, idx) \
    X(EventBattlePassStepTable,    EventBattlePassStepData,    EventBattlePassStep,    37, EventBattlePassStepTableData,    KEY2, battle_pass_idx, step) \
    X(GachaTable,                  GachaData,                  Gacha,                  38, GachaTableData,                  KEY, idx) \
    X(GachaGroupTable,             GachaGroupData,             GachaGroup,             39, GachaGroupTableData,             KEY, idx) \
    X(GachaRewardTable,            GachaRewardData,            GachaReward,            40, GachaRewardTableData,            KEY, idx) \
    X(GachaPercentTable,           GachaPercentData,           GachaPercent,           41, GachaPercentTableData,           KEY, idx) \
    X(GuildMarkTable,              GuildMarkData,              GuildMark,              42, GuildMarkTableData,              KEY, idx) \
    X(ShopTable,                   ShopData,                   Shop,                   73, ShopTableData,                   KEY, idx) \
    X(ShopProductTable,            ShopProductData,            ShopProduct,            74, ShopProductTableData,            KEY, idx) \
    X(SkillAcquireTable,           SkillAcquireData,           SkillAcquire,           75, SkillAcquireTableData,           KEY, skill_idx) \
    X(SkillTable,                  SkillData,                  Skill,                  76, SkillTableData,                  KEY, idx) \
    X(SkillStanceTable,            SkillStanceData,            SkillStance,            79, SkillStanceTableData,            KEY, idx) \
    X(SkillAnimationTable,         SkillAnimationData,         SkillAnimation,         77, SkillAnimationTableData,         KEY, idx) \
    X(SkillEnhanceCostTable,       SkillEnhanceCostData,       SkillEnhanceCost,       78, SkillEnhanceCostTableData,       KEY, idx) \
    X(StageTable,                  StageData,                  Stage,                  80, StageTableData,                  KEY, idx) \
    X(StageJobRewardTable,         StageJobRewardData,         StageJobReward,         81, StageJobRewardTableData,         KEY2, stage_idx, job) \
    X(StatEnhanceCostTable,        StatEnhanceCostData,        StatEnhanceCost,        82, StatEnhanceCostTableData,        KEY, idx) \
    X(SelectiveBoxTable,           SelectiveBoxData,           SelectiveBox,           83, SelectiveBoxTableData,           KEY, item_idx) \
    X(ItemTable,                   ItemData,                   Item,                   43, ItemTableData,                   KEY, idx) \
    X(IdleStageTable,              IdleStageData,              IdleStage,              44, IdleStageTableData,              KEY, idx) \
    X(IdleCommonRewardTable,       IdleCommonRewardData,       IdleCommonReward,       46, IdleCommonRewardTableData,       KEY, stage_idx) \
    X(IdleRewardPackCostTable,     IdleRewardPackCostData,     IdleRewardPackCost,     45, IdleRewardPackCostTableData,     KEY, count) \
    X(IdleRareRewardTable,         IdleRareRewardData,         IdleRareReward,         47, IdleRareRewardTableData,         KEY2, stage_idx, job) \
    X(IdleRareRewardRatioTable,    IdleRareRewardRatioData,    IdleRareRewardRatio,    48, IdleRareRewardRatioTableData,    KEY, stage_idx) \
    X(IdleSelectRewardTable,       IdleSelectRewardData,       IdleSelectReward,       49, IdleSelectRewardTableData,       KEY2, stage_idx, select_category) \
    X(IdleSelectRewardRatioTable,  IdleSelectRewardRatioData,  IdleSelectRewardRatio,  50, IdleSelectRewardRatioTableData,  KEY, stage_idx) \
    X(InfiniteTowerTable,          InfiniteTowerData,          InfiniteTower,          51, InfiniteTowerTableData,          KEY, idx) \
    X(RatioDestinyTable,           RatioDestinyData,           RatioDestiny,           72, RatioDestinyTableData,           KEY, idx) \
    X(PlayerLevelTable,            PlayerLevelData,            PlayerLevel,            64, PlayerLevelTableData,            KEY, level) \
    X(PlayerSkillTable,            PlayerSkillData,            PlayerSkill,            65, PlayerSkillTableData,            KEY2, job, skill_idx) \
    X(ProjectileTable,             ProjectileData,             Projectile,             66, ProjectileTableData,             KEY, idx) \
    X(RaidTable,                   RaidData,                   Raid,                   71, RaidTableData,                   KEY, idx) \
    X(TokenTable,                  TokenData,                  Token,                  58, TokenTableData,                  KEY, idx) \
    X(TownTable,                   TownData,                   Town,                   59, TownTableData,                   KEY, idx) \
    X(TownDetailTable,             TownDetailData,             TownDetail,             60, TownDetailTableData,             OWN) \
    X(TutorialTable,               TutorialData,               Tutorial,               62, TutorialTable,                   KEY, idx) \
    X(TicketCostTable,             TicketCostData,             TicketCost,             61, TicketCostTableData,             KEY, idx) \
    X(UiSoundTable,                UiSoundData,                UiSound,                63, UiSoundTableData,                KEY, category) \
    X(MonsterCardSetTable,         MonsterCardSetData,         MonsterCardSet,         53, MonsterCardTableSetData,         KEY, idx) \
    X(MonsterCardEnhanceCostTable, MonsterCardEnhanceCostData, MonsterCardEnhanceCost, 54, MonsterCardEnhanceCostTableData, KEY, idx) \
    X(MasteryEnhanceCostTable,     MasteryEnhanceCostData,     MasteryEnhanceCost,     55, MasteryEnhanceCostTableData,     KEY2, grade, level) \
    X(MainQuestTable,              MainQuestData,              MainQuest,              56, MainQuestTableData,              KEY2, group_idx, sequence) \
    X(NpcTable,                    NpcData,                    Npc,                    57, NpcTableData,                    KEY, idx) \
    X(VisualCostumeTable,          visual_costume_data,        VisualCostume,          85, VisualCostumeTableData,          OWN) \
    X(VisualEffectGroupTable,      VisualEffectGroupData,      VisualEffectGroup,      86, VisualEffectGroupTableData,      KEY, idx) \
    X(VisualEffectItemTable,       VisualEffectItemData,       VisualEffectItem,       87, VisualEffectItemTableData,       KEY, idx) \
    X(WeeklyQuestTable,            WeeklyQuestData,            WeeklyQuest,            88, WeeklyQuestTableData,            KEY, idx) \
    X(WeeklyQuestRewardTable,      WeeklyQuestRewardData,      WeeklyQuestReward,      89, WeeklyQuestRewardTableData,      KEY, idx) \
    X(WorldTable,                  WorldData,                  World,                  90, WorldTableData,                  KEY, idx) \
    X(WordFilterTable,             WordFilterData,             WordFilter,             91, WordFilterTableData,             KEY2, word_group, attr_fuckyou_idx)
