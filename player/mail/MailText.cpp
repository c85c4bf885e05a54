// The mail texts: messages per kind, the guild JSON of guild mails, expiry and age, and the mail's reward.
#include "player/mail/MailText.h"

#include <algorithm>

#include "core/time/TimeManager.h"
#include "core/util/StringUtil.h"
#include "data/enums/BagType.h"
#include "data/tables/IdleArenaTables.h"
#include "data/tables/ItemTables.h"
#include "data/tables/TableManager.h"
#include "data/tables/TableUtil.h"
#include "engine/base/Log.h"
#include "engine/text/TextFormat.h"
#include "player/extensions/ExtensionsStat.h"
#include "records/NetDataJson.h"
#include "records/json/NetReply.h"

namespace MailText {
namespace {

constexpr std::string_view COUPON_ROW_TEXT = "쿠폰 보상입니다.";
constexpr std::string_view ARENA_ROW_TEXT = "아레나에서 달성하신 일일 보상입니다.";
constexpr std::string_view ARENA_RANK_TEXT = "오늘의 아레나에서 {0} 위 권을 달성했습니다.\n아래와 같은 보상을 지급합니다.";
constexpr std::string_view ARENA_DAILY_TEXT = "오늘의 아레나 보상입니다.";

bool IsGuildKind(MAIL_TYPE type) { return type == MAIL_TYPE::INVITE_GUILD || type == MAIL_TYPE::BAN_GUILD; }

// Callers test IsGuildKind first, since any type other than BAN_GUILD gets an invitation text.
// `popup` picks between the two invitation wordings and does not affect the ban text. The JSON is
// parsed again on every call.
std::string GuildText(const NetMailboxData& mail, bool popup) {
    const std::string name = GuildInfo(mail).guildName;
    if (Extensions::ToMailType(mail.mail_type) == MAIL_TYPE::BAN_GUILD) return engine::Format(GUILD_BAN_TEXT_FORAMT, name);
    return engine::Format(popup ? GUILD_POPUP_TEXT_FORMAT : GUILD_TEXT_FORMAT, name);
}

// The rank is worked out backwards from the reward: the first row whose first reward has the
// mail's amount and id supplies it. A match with rank 10 fills 10 into the rank text.
std::string ArenaDailyText(const NetMailboxData& mail) {
    for (const auto& row : TableManager::Instance().ArenaDailyRewardTableData()->Infos) {
        // front() needs a non-empty list, so rows without rewards are passed over first.
        if (row.reward_list.empty()) continue;
        const Reward& first = row.reward_list.front();
        if (first.Amount != mail.reward_amount || first.Index != mail.reward_idx) continue;
        if (row.rank != 0) return engine::Format(ARENA_RANK_TEXT, row.rank);
        // A matching row of rank 0 ends the search, and the general text is used without trying
        // later rows.
        break;
    }
    return std::string(ARENA_DAILY_TEXT);
}

} // namespace

// Reading takes two steps, parsing the text and then decoding the record, and each logs its own
// failure with the mail's serial code.
NetMailboxGuildInfoData GuildInfo(const NetMailboxData& mail) {
    NetMailboxGuildInfoData info;
    engine::Result<NetReply> parsed = NetReply::Parse(mail.message);
    if (parsed) {
        if (engine::Result<void> decoded = DecodeNetRecord(parsed->Root(), info); decoded) return info;
        else engine::Log::Warning("mail " + std::to_string(mail.serial_code) + ": guild info unreadable: " + decoded.Error());
    } else {
        engine::Log::Warning("mail " + std::to_string(mail.serial_code) + ": guild info is no JSON: " + parsed.Error());
    }
    // A fresh record is returned instead of `info`, which a failed decode may have left partly
    // filled.
    return NetMailboxGuildInfoData{};
}

std::string RowMessage(const NetMailboxData& mail) {
    const MAIL_TYPE type = Extensions::ToMailType(mail.mail_type);
    // Guild kinds must be handled before the blank test: their message holds JSON, which would
    // otherwise be shown as it is.
    if (IsGuildKind(type)) return GuildText(mail, false);
    if (!StringUtil::IsEmptyOrWhiteSpace(mail.message)) return mail.message;
    switch (type) {
    case MAIL_TYPE::COUPON_REWARD: return std::string(COUPON_ROW_TEXT);
    case MAIL_TYPE::ARENA_DAILY_REWARD:
    case MAIL_TYPE::ARENA_SEASON_REWARD: return std::string(ARENA_ROW_TEXT);
    default: return {};
    }
}

std::string PopupMessage(const NetMailboxData& mail) {
    const MAIL_TYPE type = Extensions::ToMailType(mail.mail_type);
    if (IsGuildKind(type)) return GuildText(mail, true);
    if (!StringUtil::IsEmptyOrWhiteSpace(mail.message)) return mail.message;
    // Only the daily arena reward has a fallback here. A coupon or season reward with a blank
    // message gives an empty popup, although RowMessage has a text for both.
    if (type == MAIL_TYPE::ARENA_DAILY_REWARD) return ArenaDailyText(mail);
    return {};
}

std::string ExpireText(const DateTime& expire, const DateTime& now, std::string_view suffix) {
    if (expire.Year() >= UNLIMITED_YEAR) return std::string(UNLIMITED_TEXT);
    // A mail that expired 30 seconds ago would give -30, so the lower bound turns it into 0 before
    // formatting.
    return TimeManager::GetRemainTimeText(std::max(0.0, (expire - now).TotalSeconds()), suffix);
}

std::string AgeText(const DateTime& registered, const DateTime& now) {
    const double seconds = (now - registered).TotalSeconds();
    // Unlike ExpireText, a negative span is not raised to 0 but gives no text at all. A span of
    // exactly 0 is still formatted.
    return seconds >= 0 ? TimeManager::GetRemainTimeText(seconds, AGE_SUFFIX) : std::string();
}

std::vector<Reward> ToRewardList(const NetMailboxData& mail) {
    const auto type = static_cast<REWARD_TYPE>(mail.reward_type);
    if (type == REWARD_TYPE::NONE) return {};
    return {Reward(type, mail.reward_idx, mail.reward_amount)};
}

bool IsVailedMailData(const NetMailboxData& mail) {
    const auto type = static_cast<REWARD_TYPE>(mail.reward_type);
    // NONE is accepted before the reward is looked at, so mails that carry only text count as
    // valid.
    return type == REWARD_TYPE::NONE || Extensions::IsVailedReward(Reward(type, mail.reward_idx, mail.reward_amount));
}

std::vector<int32_t> SelectableBoxes(const std::vector<Reward>& rewards) {
    std::vector<int32_t> boxes;
    for (const Reward& reward : rewards) {
        if (reward.RewardType != REWARD_TYPE::ITEM) continue;
        const auto* item = TableUtil::FindItemTableData(reward.Index);
        if (!item || item->item_type != ITEM_TYPE::SELECTIVE_BOX) continue;
        // A selective box with amount 3 adds its id three times. An amount of 0 or less adds
        // nothing.
        for (int32_t i = 0; i < reward.Amount; ++i) boxes.push_back(reward.Index);
    }
    return boxes;
}

} // namespace MailText
