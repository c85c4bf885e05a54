// The guild mark lookup shared by the guild screens.
#include "screens/guild/GuildScreenUtil.h"

#include "core/atlas/AtlasManager.h"
#include "data/tables/TableUtil.h"
#include "data/tables/UiTables.h"
#include "engine/base/Log.h"

// Turns a guild mark id into an image name in two steps: the table row, then the atlas sprite that
// row names. Either step can fail and give an empty string, but only a missing row is logged.
std::string GuildScreenUtil::MarkImage(int32_t markId) {
    const GuildMarkTable::GuildMarkData* row = TableUtil::FindGuildMarkTableData(markId);
    if (!row) {
        engine::Log::Warning("guild mark " + std::to_string(markId) + " is not in the GuildMark table");
        return {};
    }
    const std::optional<engine::AtlasSprite> sprite = AtlasManager::Instance().GetSprite(row->atlas_name, row->icon_name);
    return sprite ? sprite->ImageName() : std::string();
}
