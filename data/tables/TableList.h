// The table list: every game data table, one line each, in the order the registry loads them.
#pragma once

// X(table class, row type, file name, asset id, registry property, area, key kind, key columns...):
//  - the row type is the class's name for its rows, the struct <class>_<row type> that the rows header of its area
//    declares with its columns (TABLE_ROW);
//  - the file name is the table's TABLE_NAME value and its asset (TableScriptableObject/<file name>), the asset id
//    that value's number;
//  - the registry property is TableManager's accessor of the table;
//  - the area names the rows header that declares the row type and, for a keyed table, makes its class
//    (TABLE_AREA_CLASSES): a unit sees the classes of the areas it includes, not all of them;
//  - the key: KEY and the column a row is found by, KEY2 and the two columns (the second within the first), or OWN
//    for a table whose class is written by hand beside its rows.
// The registry, its loader, the table names and every keyed class are made from this list (the area headers,
// TableManager), so adding a table is its columns and one line here.
#define TABLE_LIST(X) \
    X(AbilityTable,                AbilityData,                Ability,                0,  AbilityTableData,                ACTOR,          KEY, idx) \
    X(ActorTable,                  ActorData,                  Actor,                  1,  ActorTableData,                  ACTOR,          KEY, idx) \
    X(ActorStatusTable,            ActorStatusData,            ActorStatus,            2,  ActorStatusTableData,            ACTOR,          KEY, idx) \
    X(ActorCostumeTable,           ActorCostumeData,           ActorCostume,           3,  ActorCostumeTableData,           COSTUME,        KEY, idx) \
    X(AreaEffectTable,             AreaEffectData,             AreaEffect,             4,  AreaEffectTableData,             SKILL,          KEY, idx) \
    X(ArenaBattleCostTable,        ArenaBattleCostData,        ArenaBattleCost,        7,  ArenaBattleCostTableData,        IDLE_ARENA,     KEY, idx) \
    X(ArenaDailyRewardTable,       ArenaDailyRewardData,       ArenaDailyReward,       5,  ArenaDailyRewardTableData,       IDLE_ARENA,     KEY, rank) \
    X(ArenaSeasonRewardTable,      ArenaSeasonRewardData,      ArenaSeasonReward,      6,  ArenaSeasonRewardTableData,      IDLE_ARENA,     KEY, rank) \
    X(BuildingTable,               BuildingData,               Building,               12, BuildingTableData,               STAGE,          KEY, idx) \
    X(BattlePassTable,             BattlePassData,             BattlePass,             8,  BattlePassTableData,             QUEST,          KEY, idx) \
    X(BattlePassStepTable,         BattlePassStepData,         BattlePassStep,         9,  BattlePassStepTableData,         QUEST,          KEY2, battle_pass_idx, step) \
    X(BenefitTable,                BenefitData,                Benefit,                10, BenefitTableData,                ITEM,           KEY, idx) \
    X(BgmTable,                    BgmData,                    Bgm,                    11, BgmTableData,                    UI,             KEY, idx) \
    X(BlessScrollTable,            BlessScrollData,            BlessScroll,            13, BlessScrollTableData,            EQUIPMENT,      KEY, idx) \
    X(BlessOptionTable,            BlessOptionData,            BlessOption,            14, BlessOptionTableData,            EQUIPMENT,      KEY, Id) \
    X(CostumeTable,                CostumeData,                Costume,                15, CostumeTableData,                COSTUME,        KEY, idx) \
    X(CostumeMixRewardTable,       CostumeMixRewardData,       CostumeMixReward,       16, CostumeMixRewardTableData,       COSTUME,        KEY, idx) \
    X(CostumeMixCostTable,         CostumeMixCostData,         CostumeMixCost,         17, CostumeMixCostTableData,         COSTUME,        KEY, level) \
    X(CollectionSetTable,          CollectionSetData,          CollectionSet,          21, CollectionSetTableData,          COLLECTION,     KEY2, group, set_count) \
    X(CollectionGroupTable,        CollectionGroupData,        CollectionGroup,        22, CollectionGroupTableData,        COLLECTION,     KEY, group) \
    X(ChatChannelTable,            ChatChannelData,            ChatChannel,            18, ChatChannelTableData,            UI,             KEY, channel_name) \
    X(ContentsTable,               ContentsData,               Contents,               23, ContentsTableData,               UI,             KEY, idx) \
    X(CommonBattlePassTable,       CommonBattlePassData,       CommonBattlePass,       19, CommonBattlePassTableData,       QUEST,          KEY, idx) \
    X(CommonBattlePassRewardTable, CommonBattlePassRewardData, CommonBattlePassReward, 20, CommonBattlePassRewardTableData, QUEST,          KEY2, battle_pass_idx, step) \
    X(DailyQuestTable,             DailyQuestData,             DailyQuest,             24, DailyQuestTableData,             QUEST,          KEY, idx) \
    X(DailyQuestRewardTable,       DailyQuestRewardData,       DailyQuestReward,       25, DailyQuestRewardTableData,       QUEST,          KEY, idx) \
    X(EquipmentTable,              EquipmentData,              Equipment,              26, EquipmentTableData,              EQUIPMENT,      KEY, idx) \
    X(EquipBlessOptionTable,       EquipBlessOptionData,       EquipBlessOption,       27, EquipBlessOptionTableData,       EQUIPMENT,      KEY2, itemIdx, equip_type) \
    X(EquipEnhanceTable,           EquipEnhanceData,           EquipEnhance,           28, EquipEnhanceTableData,           EQUIPMENT,      KEY2, idx, level) \
    X(EquipEnhanceRatioTable,      EquipEnhanceRatioData,      EquipEnhanceRatio,      29, EquipEnhanceRatioTableData,      EQUIPMENT,      KEY2, grade, level) \
    X(EquipEnhanceCostTable,       EquipEnhanceCostData,       EquipEnhanceCost,       30, EquipEnhanceCostTableData,       EQUIPMENT,      KEY2, grade, level) \
    X(EquipMixCostTable,           EquipMixCostData,           EquipMixCost,           31, EquipMixCostTableData,           EQUIPMENT,      KEY, level) \
    X(EquipMixRewardTable,         EquipMixRewardData,         EquipMixReward,         32, EquipMixRewardTableData,         EQUIPMENT,      KEY, idx) \
    X(EquipUpgradeCostTable,       EquipUpgradeCostData,       EquipUpgradeCost,       33, EquipUpgradeCostTableData,       EQUIPMENT,      KEY, grade) \
    X(EquipUpgradeRewardTable,     EquipUpgradeRewardData,     EquipUpgradeReward,     34, EquipUpgradeRewardTableData,     EQUIPMENT,      KEY, idx) \
    X(EffectTable,                 EffectData,                 Effect,                 35, EffectTableData,                 SKILL,          KEY, idx) \
    X(EventBattlePassTable,        EventBattlePassData,        EventBattlePass,        36, EventBattlePassTableData,        QUEST,          KEY, idx) \
    X(EventBattlePassStepTable,    EventBattlePassStepData,    EventBattlePassStep,    37, EventBattlePassStepTableData,    QUEST,          KEY2, battle_pass_idx, step) \
    X(GachaTable,                  GachaData,                  Gacha,                  38, GachaTableData,                  GACHA_SHOP,     KEY, idx) \
    X(GachaGroupTable,             GachaGroupData,             GachaGroup,             39, GachaGroupTableData,             GACHA_SHOP,     KEY, idx) \
    X(GachaRewardTable,            GachaRewardData,            GachaReward,            40, GachaRewardTableData,            GACHA_SHOP,     KEY, idx) \
    X(GachaPercentTable,           GachaPercentData,           GachaPercent,           41, GachaPercentTableData,           GACHA_SHOP,     KEY, idx) \
    X(GuildMarkTable,              GuildMarkData,              GuildMark,              42, GuildMarkTableData,              UI,             KEY, idx) \
    X(ShopTable,                   ShopData,                   Shop,                   73, ShopTableData,                   GACHA_SHOP,     KEY, idx) \
    X(ShopProductTable,            ShopProductData,            ShopProduct,            74, ShopProductTableData,            GACHA_SHOP,     KEY, idx) \
    X(SkillAcquireTable,           SkillAcquireData,           SkillAcquire,           75, SkillAcquireTableData,           SKILL,          KEY, skill_idx) \
    X(SkillTable,                  SkillData,                  Skill,                  76, SkillTableData,                  SKILL,          KEY, idx) \
    X(SkillStanceTable,            SkillStanceData,            SkillStance,            79, SkillStanceTableData,            SKILL,          KEY, idx) \
    X(SkillAnimationTable,         SkillAnimationData,         SkillAnimation,         77, SkillAnimationTableData,         SKILL,          KEY, idx) \
    X(SkillEnhanceCostTable,       SkillEnhanceCostData,       SkillEnhanceCost,       78, SkillEnhanceCostTableData,       SKILL,          KEY, idx) \
    X(StageTable,                  StageData,                  Stage,                  80, StageTableData,                  STAGE,          KEY, idx) \
    X(StageJobRewardTable,         StageJobRewardData,         StageJobReward,         81, StageJobRewardTableData,         STAGE,          KEY2, stage_idx, job) \
    X(StatEnhanceCostTable,        StatEnhanceCostData,        StatEnhanceCost,        82, StatEnhanceCostTableData,        ACTOR,          KEY, idx) \
    X(SelectiveBoxTable,           SelectiveBoxData,           SelectiveBox,           83, SelectiveBoxTableData,           ITEM,           KEY, item_idx) \
    X(ItemTable,                   ItemData,                   Item,                   43, ItemTableData,                   ITEM,           KEY, idx) \
    X(IdleStageTable,              IdleStageData,              IdleStage,              44, IdleStageTableData,              STAGE,          KEY, idx) \
    X(IdleCommonRewardTable,       IdleCommonRewardData,       IdleCommonReward,       46, IdleCommonRewardTableData,       IDLE_ARENA,     KEY, stage_idx) \
    X(IdleRewardPackCostTable,     IdleRewardPackCostData,     IdleRewardPackCost,     45, IdleRewardPackCostTableData,     IDLE_ARENA,     KEY, count) \
    X(IdleRareRewardTable,         IdleRareRewardData,         IdleRareReward,         47, IdleRareRewardTableData,         IDLE_ARENA,     KEY2, stage_idx, job) \
    X(IdleRareRewardRatioTable,    IdleRareRewardRatioData,    IdleRareRewardRatio,    48, IdleRareRewardRatioTableData,    IDLE_ARENA,     KEY, stage_idx) \
    X(IdleSelectRewardTable,       IdleSelectRewardData,       IdleSelectReward,       49, IdleSelectRewardTableData,       IDLE_ARENA,     KEY2, stage_idx, select_category) \
    X(IdleSelectRewardRatioTable,  IdleSelectRewardRatioData,  IdleSelectRewardRatio,  50, IdleSelectRewardRatioTableData,  IDLE_ARENA,     KEY, stage_idx) \
    X(InfiniteTowerTable,          InfiniteTowerData,          InfiniteTower,          51, InfiniteTowerTableData,          STAGE,          KEY, idx) \
    X(RatioDestinyTable,           RatioDestinyData,           RatioDestiny,           72, RatioDestinyTableData,           EQUIPMENT,      KEY, idx) \
    X(PlayerLevelTable,            PlayerLevelData,            PlayerLevel,            64, PlayerLevelTableData,            ACTOR,          KEY, level) \
    X(PlayerSkillTable,            PlayerSkillData,            PlayerSkill,            65, PlayerSkillTableData,            SKILL,          KEY2, job, skill_idx) \
    X(ProjectileTable,             ProjectileData,             Projectile,             66, ProjectileTableData,             SKILL,          KEY, idx) \
    X(RaidTable,                   RaidData,                   Raid,                   71, RaidTableData,                   STAGE,          KEY, idx) \
    X(TokenTable,                  TokenData,                  Token,                  58, TokenTableData,                  ITEM,           KEY, idx) \
    X(TownTable,                   TownData,                   Town,                   59, TownTableData,                   STAGE,          KEY, idx) \
    X(TownDetailTable,             TownDetailData,             TownDetail,             60, TownDetailTableData,             TOWN_DETAIL,    OWN) \
    X(TutorialTable,               TutorialData,               Tutorial,               62, TutorialTable,                   UI,             KEY, idx) \
    X(TicketCostTable,             TicketCostData,             TicketCost,             61, TicketCostTableData,             GACHA_SHOP,     KEY, idx) \
    X(UiSoundTable,                UiSoundData,                UiSound,                63, UiSoundTableData,                UI,             KEY, category) \
    X(MonsterCardSetTable,         MonsterCardSetData,         MonsterCardSet,         53, MonsterCardTableSetData,         COLLECTION,     KEY, idx) \
    X(MonsterCardEnhanceCostTable, MonsterCardEnhanceCostData, MonsterCardEnhanceCost, 54, MonsterCardEnhanceCostTableData, COLLECTION,     KEY, idx) \
    X(MasteryEnhanceCostTable,     MasteryEnhanceCostData,     MasteryEnhanceCost,     55, MasteryEnhanceCostTableData,     SKILL,          KEY2, grade, level) \
    X(MainQuestTable,              MainQuestData,              MainQuest,              56, MainQuestTableData,              QUEST,          KEY2, group_idx, sequence) \
    X(NpcTable,                    NpcData,                    Npc,                    57, NpcTableData,                    STAGE,          KEY, idx) \
    X(VisualCostumeTable,          visual_costume_data,        VisualCostume,          85, VisualCostumeTableData,          VISUAL_COSTUME, OWN) \
    X(VisualEffectGroupTable,      VisualEffectGroupData,      VisualEffectGroup,      86, VisualEffectGroupTableData,      SKILL,          KEY, idx) \
    X(VisualEffectItemTable,       VisualEffectItemData,       VisualEffectItem,       87, VisualEffectItemTableData,       SKILL,          KEY, idx) \
    X(WeeklyQuestTable,            WeeklyQuestData,            WeeklyQuest,            88, WeeklyQuestTableData,            QUEST,          KEY, idx) \
    X(WeeklyQuestRewardTable,      WeeklyQuestRewardData,      WeeklyQuestReward,      89, WeeklyQuestRewardTableData,      QUEST,          KEY, idx) \
    X(WorldTable,                  WorldData,                  World,                  90, WorldTableData,                  STAGE,          KEY, idx) \
    X(WordFilterTable,             WordFilterData,             WordFilter,             91, WordFilterTableData,             UI,             KEY2, word_group, attr_fuckyou_idx)

// An area's selector passes its lines through while the area's rows header makes its classes, and drops them
// everywhere else; see TABLE_AREA_CLASSES in data/tables/TableClasses.h.
#define TABLE_IN_ACTOR(...)
// The macro takes any number of arguments because list lines differ in length: seven fields for
// OWN, eight for KEY, nine for KEY2. This area has both keyed kinds: CollectionSetTable is found
// by group and then set_count, CollectionGroupTable by group alone. The empty body leaves no token
// behind, not even a comma or semicolon. The accessor is a field of its own because it cannot be
// built from the class name: MonsterCardSetTable is reached through MonsterCardTableSetData.
#define TABLE_IN_COLLECTION(...)
// The area field decides where a table belongs, not the table's name: ActorCostumeTable is a line
// of this area and not of ACTOR, while VisualCostumeTable has an area to itself.
// CostumeMixCostTable is keyed by level and the other three tables by idx, so the same number
// passed to two lookups here can mean a level in one and a row number in the other.
#define TABLE_IN_COSTUME(...)
// The order of a KEY2 pair matters here: EquipEnhanceRatioTable and EquipEnhanceCostTable take
// grade, then level, so grade 3 at level 5 is the pair (3, 5), and (5, 3) asks for grade 5 at
// level 3. EquipEnhanceTable takes idx first instead of grade. Key columns must be spelled as the
// row struct declares them, case included: BlessOptionTable uses Id and EquipBlessOptionTable
// itemIdx, where most of the list has idx.
#define TABLE_IN_EQUIPMENT(...)
// Lines here show that asset ids do not set the load order: ShopTable has id 73 and
// TicketCostTable 61, yet ShopTable stands earlier in the list, so Initialize commits its rows
// count and messages first. The id does not enter the asset path either; FetchTableAsset builds
// that from the file name. Moving a line therefore changes the order of log messages, while
// changing the file name changes which asset is read.
#define TABLE_IN_GACHA_SHOP(...)
// IdleStageTable is not among these lines; it belongs to STAGE. The reward tables that split a
// stage further use KEY2 with stage_idx first: stage 12 and job 2 find a row of
// IdleRareRewardTable, while IdleRareRewardRatioTable takes stage 12 alone. The key is not idx
// throughout: the two arena reward tables go by rank and IdleRewardPackCostTable by count.
#define TABLE_IN_IDLE_ARENA(...)
// A line added to this area, as to any other, needs an unused asset id: a second line with 43,
// which ItemTable holds, fails the static_assert in TableManager.cpp, as does the id of
// LevelUpReward or one at MAX or above. SelectiveBoxTable is found by item_idx, not by a row
// number of its own.
#define TABLE_IN_ITEM(...)
// The lines of an area need not stand together: BattlePassTable is near the top of the list and
// WeeklyQuestRewardTable near its end, and selection keeps them in list order. The step and reward
// tables of the battle passes use battle_pass_idx, then step, so step 4 of pass 2 and step 4 of
// pass 3 are different keys. MainQuestTable likewise needs group_idx before sequence, since a
// sequence number alone does not name a row.
#define TABLE_IN_QUEST(...)
// Selection happens in the preprocessor, so the lines dropped here cost a unit no class and no
// run-time check. Two tables of this area have composite keys that start with something other than
// a skill: PlayerSkillTable goes by job and then skill_idx, MasteryEnhanceCostTable by grade and
// then level. SkillAcquireTable uses skill_idx alone.
#define TABLE_IN_SKILL(...)
// An empty selector does not keep a table from being loaded. The registry's own passes over the
// list, such as TABLE_NAME_ENTRY and TABLE_MANAGER_JOB in TableManager.cpp, ignore the area field,
// so kLoadOrder and the load jobs cover every line whichever selectors are empty.
// StageJobRewardTable is the one KEY2 table here, by stage_idx and then job; the others are found
// by idx.
#define TABLE_IN_STAGE(...)
// TownDetailTable is the area's only line and is marked OWN, so it names no key column. The
// registry still treats it like the keyed tables: Initialize loads and clears it through the same
// templates, and RowCountOf reads Infos.size(). The handwritten class must therefore keep an Infos
// member whose size() is its row count, or TableManager.cpp does not compile; a count of 0 gets
// the table reported as empty.
#define TABLE_IN_TOWN_DETAIL(...)
// TutorialTable's accessor has the same name as its class, which is why the registry's macros
// write ::Cls: inside TableManager the bare name would find the accessor. The idx key of BgmTable
// also matters outside the tables, because TableBgmLookup::Find passes the sound manager's music
// number straight to TryFindData and returns no track when no row has it.
#define TABLE_IN_UI(...)
// The other OWN area, again with a single line and the same need for an Infos member. Its row type
// is written visual_costume_data, so the struct is VisualCostumeTable_visual_costume_data; the
// field is used as spelled, and the case must match. A new area needs a selector beside these as
// well as a rows header, and its suffix must be the word used in the list's area field.
#define TABLE_IN_VISUAL_COSTUME(...)
