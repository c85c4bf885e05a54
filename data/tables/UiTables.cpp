// Column lists of the contents, sound, music, chat channel, guild mark, tutorial and word filter tables.
#include "data/tables/UiTables.h"

DEFINE_TABLE_ROW_FIELDS(ContentsTable_ContentsData, CONTENTSTABLE_CONTENTSDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(UiSoundTable_UiSoundData, UISOUNDTABLE_UISOUNDDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(BgmTable_BgmData, BGMTABLE_BGMDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(ChatChannelTable_ChatChannelData, CHATCHANNELTABLE_CHATCHANNELDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(GuildMarkTable_GuildMarkData, GUILDMARKTABLE_GUILDMARKDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(TutorialTable_TutorialData, TUTORIALTABLE_TUTORIALDATA_COLUMNS)
DEFINE_TABLE_ROW_FIELDS(WordFilterTable_WordFilterData, WORDFILTERTABLE_WORDFILTERDATA_COLUMNS)

// The constructors, destructors and registry functions of the area's table classes.
#undef TABLE_IN_UI
#define TABLE_IN_UI(...) __VA_ARGS__
TABLE_AREA_CLASS_BODIES
