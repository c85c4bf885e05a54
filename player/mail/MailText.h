// MailText: what a mail shows: its row and popup messages per kind, the guild a guild mail names, and the
// expiry and age texts.
#pragma once

#include <string>
#include <vector>

#include "core/time/DateTime.h"
#include "data/values/Reward.h"
#include "player/extensions/ExtensionsText.h"
#include "records/NetMailMarketData.h"

namespace MailText {

inline constexpr std::string_view GUILD_TEXT_FORMAT = "{0} 길드에서 당신을 초대했습니다!";
inline constexpr std::string_view GUILD_POPUP_TEXT_FORMAT = "{0} 길드에서 당신을 초대했습니다.";
inline constexpr std::string_view GUILD_BAN_TEXT_FORAMT = "{0} 길드에서 강퇴되었습니다.";
inline constexpr std::string_view UNLIMITED_TEXT = "무제한";
inline constexpr std::string_view ROW_EXPIRE_SUFFIX = "후 만료";
inline constexpr std::string_view POPUP_EXPIRE_SUFFIX = "후에 만료";
inline constexpr std::string_view AGE_SUFFIX = "전";
/// Expiry dates from this year on mean the mail never expires.
inline constexpr int UNLIMITED_YEAR = 2100;

/// The guild named by a guild mail's message JSON; a message that is no such JSON gives an empty guild (logged).
NetMailboxGuildInfoData GuildInfo(const NetMailboxData& mail);
/// The row's message: the guild texts for guild kinds, else the message when not blank, else the kind's text.
std::string RowMessage(const NetMailboxData& mail);
/// The receive popup's message: the guild texts for guild kinds, else the message when not blank, else the
/// arena daily rank text or nothing.
std::string PopupMessage(const NetMailboxData& mail);
/// "무제한" for never-expiring mails, else the time left with `suffix`; a past expiry counts as 0.
std::string ExpireText(const DateTime& expire, const DateTime& now, std::string_view suffix);
/// The time since registration with "전"; empty for a registration in the future.
std::string AgeText(const DateTime& registered, const DateTime& now);
/// The mail's one reward, or none for reward type NONE.
std::vector<Reward> ToRewardList(const NetMailboxData& mail);
/// A mail without a reward, or whose reward id exists in its table.
bool IsVailedMailData(const NetMailboxData& mail);
/// The item id of every selective box among `rewards`, once per unit.
std::vector<int32_t> SelectableBoxes(const std::vector<Reward>& rewards);

} // namespace MailText
