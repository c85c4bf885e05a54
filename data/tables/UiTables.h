// The rows of the contents, sound, music, chat channel, guild mark, tutorial and word filter tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/enums/ChatType.h"
#include "data/tables/SharedTableEnums.h"
#include "data/tables/TableEnums.h"
#include "data/tables/UiNotificationType.h"
#include "data/values/Reward.h"
#include "data/tables/TableClasses.h"

// Names the columns of seven row types once each, as a macro that applies X to every type and
// field name pair. TABLE_ROW takes such a list here and DEFINE_TABLE_ROW_FIELDS takes the same one
// in the source file, so both follow a single edit. At the end, TABLE_IN_UI is switched to pass
// its arguments through while TABLE_AREA_CLASSES expands, then switched back to drop them.
#define CONTENTSTABLE_CONTENTSDATA_COLUMNS(X) \
    X(UI_NOTIFICATION_TYPE, idx) \
    X(UI_NOTIFICATION_TYPE, prev_notification_type) \
    X(int32_t, clear_stage_idx) \
    X(std::string, contents_name) \
    X(YES_NO_TYPE, content_available) \
    X(std::string, content_lock_text)
// The list goes in by name, so the spelling must match the macro above. A column type holding a
// bare comma, such as a two-argument template, would split into extra arguments of X and needs an
// alias first.
TABLE_ROW(ContentsTable_ContentsData, CONTENTSTABLE_CONTENTSDATA_COLUMNS)

#define UISOUNDTABLE_UISOUNDDATA_COLUMNS(X) \
    X(UI_SOUND_CATEGORY, category) \
    X(std::string, fx_name)
TABLE_ROW(UiSoundTable_UiSoundData, UISOUNDTABLE_UISOUNDDATA_COLUMNS)

#define BGMTABLE_BGMDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::string, bgm_name) \
    X(bool, is_loop)
TABLE_ROW(BgmTable_BgmData, BGMTABLE_BGMDATA_COLUMNS)

#define CHATCHANNELTABLE_CHATCHANNELDATA_COLUMNS(X) \
    X(std::string, channel_name) \
    X(int32_t, max_user) \
    X(CHAT_CHANNEL, channel_type) \
    X(std::string, name_idx)
TABLE_ROW(ChatChannelTable_ChatChannelData, CHATCHANNELTABLE_CHATCHANNELDATA_COLUMNS)

#define GUILDMARKTABLE_GUILDMARKDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(SPRITE_ATLAS_TYPE, atlas_name) \
    X(std::string, icon_name)
TABLE_ROW(GuildMarkTable_GuildMarkData, GUILDMARKTABLE_GUILDMARKDATA_COLUMNS)

#define TUTORIALTABLE_TUTORIALDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::vector<Reward>, reward_list) \
    X(std::string, script_name) \
    X(int32_t, stage_idx) \
    X(int32_t, order) \
    X(UI_WINDOW_TYPE, window_type)
TABLE_ROW(TutorialTable_TutorialData, TUTORIALTABLE_TUTORIALDATA_COLUMNS)

#define WORDFILTERTABLE_WORDFILTERDATA_COLUMNS(X) \
    X(std::string, word_group) \
    X(int32_t, attr_fuckyou_idx) \
    X(std::string, word)
TABLE_ROW(WordFilterTable_WordFilterData, WORDFILTERTABLE_WORDFILTERDATA_COLUMNS)

#undef TABLE_IN_UI
#define TABLE_IN_UI(...) __VA_ARGS__
TABLE_AREA_CLASSES
#undef TABLE_IN_UI
#define TABLE_IN_UI(...)
