// UiUtil's long-press tooltip text and reward description lines.
#include "data/tables/CostumeTables.h"
#include "data/tables/EquipmentTables.h"
#include "data/tables/ItemTables.h"
#include "data/tables/SkillTables.h"
#include "data/values/StatParam.h"
#include "ui/widgets/UiUtilReward.h"

#include <string>

#include "core/util/StringUtil.h"
#include "data/extensions/Extensions.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "player/extensions/ExtensionsText.h"

namespace {

// Builds the rich text of a reward's tooltip: a heading with name, grade and stats where the type
// has them, followed by its description. ToTooltipText writes the heading into the shared string
// builder and then lets AppendRewradDescription add to the same string. The description can also
// be built alone, into the caller's string or the shared one. Small helpers write one block each
// and bring their own line breaks, except StatLines, whose callers add them.
const TableManager& Tables() { return TableManager::Instance(); }

void NameLine(std::string& out, std::string_view name) {
    // Heading at 150 percent size, with a blank line after it.
    out += Extensions::ToSizePercent(name, 150);
    out += "\n\n";
}

void GradeLine(std::string& out, int32_t grade) {
    out += Extensions::ToGradeText(Extensions::ToITEM_GRADE_TYPE(grade));
    out += "\n";
}

void MixLine(std::string& out, int32_t mixable) {
    // Only the value 1 counts as mixable; any other number gives the red text.
    out += mixable == 1 ? Extensions::ToColor("합성 가능", "blue") : Extensions::ToColor("합성 불가", "red");
    out += "\n";
}

/// "{0} +{1}" per stat with its name and value text, a line break between two.
template <class Stats, class Value>
void StatLines(std::string& out, const Stats& stats, Value value) {
    // `value` picks the number out of a stat, because costume and equipment stats keep it in
    // different fields. Two stats give two lines with one break between them and none at the end;
    // an empty list adds nothing.
    for (size_t i = 0; i < stats.size(); ++i) {
        if (i > 0) out += "\n";
        out += Extensions::ToText(stats[i].StatType);
        out += " +";
        out += Extensions::ToText(stats[i].StatType, value(stats[i]));
    }
}

} // namespace

std::string& UiUtil::AppendRewradDescription(const Reward& reward, std::string* builder) {
    // With a caller's string the text is added after what it already holds. With null the result
    // refers to the shared builder, so it lasts only until the builder is next fetched.
    std::string& out = builder ? *builder : StringUtil::GetStringBuilder();
    switch (reward.RewardType) {
    case REWARD_TYPE::RED_GOLD:
    case REWARD_TYPE::GOLD: out += "반짝반짝 금화이다.\n다양한 곳에 사용 할 수 있을 것 같다."; break;
    case REWARD_TYPE::DIAMOND: out += "반짝반짝 다이아이다.\n다양한 곳에 사용 할 수 있을 것 같다."; break;
    case REWARD_TYPE::ITEM: {
        const auto& row = Tables().ItemTableData()->FindData(reward.Index);
        // The item row must exist. Item types without a case add no description.
        switch (row.item_type) {
        case ITEM_TYPE::RESOURCE_BOX:
            // A parameter that does not read is logged by the parser; the box then gets no sentence.
            if (const auto param = TableUtil::ParseItemParam(row.param)) {
                out += "\n여신의 힘을 빌려 즉시 자동사냥 ";
                // The second part of the parsed parameter is the number of hours: a value of 4
                // puts "4 시간" into the sentence.
                out += std::to_string(param->second);
                out += " 시간의 수익을 획득합니다.";
            }
            break;
        case ITEM_TYPE::SELECTIVE_BOX:
            // An item without a box row adds nothing, not even the closing sentence.
            if (const auto* box = TableUtil::FindSelectableBoxTableData(row.idx)) {
                out += "\n";
                // Lists the choices one per line, by name only, since amounts are switched off.
                out += ToText(box->reward_list, "\n", false);
                out += "\n\n중에 하나를 선택 할 수 있습니다.";
            }
            break;
        case ITEM_TYPE::NONE:
        case ITEM_TYPE::BLESS_SCROLL:
        case ITEM_TYPE::MONSTER_CARD:
            out += "\n";
            out += row.item_description;
            break;
        default: break;
        }
        break;
    }
    case REWARD_TYPE::SKILL_POINT: out += "스킬을 레벨업 하는 데 사용이 가능하다."; break;
    case REWARD_TYPE::STAT_POINT: out += "스테이터스를 올리는데 사용이 가능하다."; break;
    case REWARD_TYPE::EXP: out += "모으면 강해질 것 같다."; break;
    case REWARD_TYPE::TOKEN:
        out += Tables().TokenTableData()->FindData(reward.Index).desc;
        out += "\n";
        break;
    // Costumes, equipment and skills end up here and add nothing; their tooltip text is written
    // entirely by ToTooltipText.
    default: break;
    }
    return out;
}

std::string UiUtil::ToTooltipText(const Reward& reward) {
    std::string& out = StringUtil::GetStringBuilder();
    const TableManager& t = Tables();
    switch (reward.RewardType) {
    case REWARD_TYPE::RED_GOLD: NameLine(out, "쿼렐골드"); break;
    case REWARD_TYPE::GOLD: NameLine(out, "금화"); break;
    case REWARD_TYPE::DIAMOND: NameLine(out, "다이아몬드"); break;
    case REWARD_TYPE::COSTUME: {
        const auto& row = t.CostumeTableData()->FindData(reward.Index);
        NameLine(out, row.name_idx);
        GradeLine(out, row.grade);
        out += Extensions::ToEquipTypeText(row.equip_type);
        out += "\n\n";
        // Costume stats carry their number in Amount, equipment stats in ParamValue, hence the two
        // different lambdas.
        StatLines(out, row.stat_list, [](const Stat& s) { return s.Amount; });
        out += "\n\n";
        MixLine(out, row.mixable);
        break;
    }
    case REWARD_TYPE::EQUIPMENT: {
        const auto& row = t.EquipmentTableData()->FindData(reward.Index);
        NameLine(out, row.name_idx);
        GradeLine(out, row.grade);
        out += Extensions::ToEquipTypeText(row.equip_type);
        out += "\n\n직업\t";
        out += Extensions::ToText(row.require_job);
        out += "\n\n";
        StatLines(out, row.stat_list, [](const StatParam& s) { return s.ParamValue; });
        out += "\n\n";
        MixLine(out, row.mixable);
        break;
    }
    case REWARD_TYPE::ITEM: {
        const auto& row = t.ItemTableData()->FindData(reward.Index);
        NameLine(out, row.item_name);
        GradeLine(out, row.grade);
        // The line appears only for the value 1; nothing is written for items that cannot be
        // traded.
        if (row.tradeable == 1) out += "교환 가능\n";
        break;
    }
    case REWARD_TYPE::SKILL: {
        const auto& row = t.SkillTableData()->FindData(reward.Index);
        // Skills have a smaller heading, 120 percent instead of 150, and no grade line.
        out += Extensions::ToSizePercent(row.name, 120);
        out += "\n";
        out += row.description;
        break;
    }
    // Points, experience and tokens have no heading, so their tooltip is the description alone.
    default: break;
    }
    // `out` must be passed: with null the function would fetch the shared builder again, which
    // empties it and loses the heading.
    AppendRewradDescription(reward, &out);
    // Returned by value, so the caller keeps its own copy when the shared builder is reused.
    return out;
}
