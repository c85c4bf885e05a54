// The resource header's slots and title; the header itself arrives with the lobby shell.
#include "ui/lobby/UiLobbyResourceHeader.h"

void UiLobbyResourceHeader::SetResourceHeader(RESOURCE_COIN_FLAG flag) {
    // PENDING: despawn every slot, then spawn one "UiResourceSlot" per set flag in the order RED_GOLD, DIAMOND,
    // SKILL_POINT, GOLD, FRIEND_TOKEN, MILEAGE_TOKEN, ARENA_TOKEN, TICKET_COSTUME, TICKET_EQUIPMENT (lobby shell issue).
    (void)flag;
}

void UiLobbyResourceHeader::UpdateResource(REWARD_TYPE type, int32_t tableId) {
    // PENDING: the slot of (type, tableId), when spawned, shows UserManager::GetRewardAmount anew (lobby shell issue).
    (void)type;
    (void)tableId;
}

void UiLobbyResourceHeader::SetTitle(std::string_view text) {
    // PENDING: an empty or blank text hides the title object, any other shows it with the text (lobby shell issue).
    (void)text;
}
