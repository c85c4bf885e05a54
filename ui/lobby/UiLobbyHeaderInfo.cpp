// The lobby top bar's refresh routines; the bar itself arrives with the lobby shell.
#include "ui/lobby/UiLobbyHeaderInfo.h"

void UiLobbyHeaderInfo::Refresh() {
    // PENDING: UpdateNickname, UpdateLevel, UpdateExp, UpdateRedGold, UpdateQuorelGold, UpdateDiamond,
    // UpdateSkillPoint, UpdateTokens, in this order (lobby shell issue).
}

void UiLobbyHeaderInfo::UpdateNickname() {
    // PENDING: the nickname label shows the player record's name (lobby shell issue).
}

void UiLobbyHeaderInfo::UpdateLevel() {
    // PENDING: the level label shows the record's level in plain decimal (lobby shell issue).
}

void UiLobbyHeaderInfo::UpdateExp() {
    // PENDING: the experience slider takes UiUtil::GetPlayerExpRate() (lobby shell issue).
}

void UiLobbyHeaderInfo::UpdateRedGold() {
    // PENDING: the RED_GOLD label group shows UserManager::RedGold with "{0:#,0}" (lobby shell issue).
}

void UiLobbyHeaderInfo::UpdateQuorelGold() {
    // PENDING: the GOLD label group shows UserManager::QuorelGold with "{0:#,0}" (lobby shell issue).
}

void UiLobbyHeaderInfo::UpdateDiamond() {
    // PENDING: the DIAMOND label group shows the record's diamonds with "{0:#,0}" (lobby shell issue).
}

void UiLobbyHeaderInfo::UpdateSkillPoint() {
    // PENDING: the SKILL_POINT label group shows the record's skill points with "{0:#,0}" (lobby shell issue).
}

void UiLobbyHeaderInfo::UpdateTokens() {
    // PENDING: the TOKEN label group shows tokens 500002, 500000 and 500001 in this order (lobby shell issue).
}

void UiLobbyHeaderInfo::UpdateItems() {
    // PENDING: the ITEM label group shows items 101 and 111 in this order (lobby shell issue).
}

void UiLobbyHeaderInfo::SetNetworkDisconnectState(bool isDisconnected) {
    // PENDING: shows or hides the network-disconnect mark (lobby shell issue).
    (void)isDisconnected;
}
