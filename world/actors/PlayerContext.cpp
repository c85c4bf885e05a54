// PlayerContext: player characters.
#include "world/actors/PlayerContext.h"

Entity* PlayerContext::GetClient() const {
    // PENDING: the client entity recorded by CreatePlayer.
    return nullptr;
}

Entity* PlayerContext::CreateBattlePlayer(int32_t, int64_t, bool, const ActorStats&, std::span<NetBagData* const>,
                                          std::span<NetSkillData* const>, std::string_view, int32_t) {
    // PENDING: CreatePlayer without guild, the skill slots from the skill list, the battle state set.
    return nullptr;
}

Entity* PlayerContext::CreateIdlePlayer(int32_t, int64_t, bool) {
    // PENDING: CreatePlayer with the player's own stats and equipment, invincible, the idle state set.
    return nullptr;
}

Entity* PlayerContext::CreateTownPlayer(int32_t, int64_t, bool, std::span<NetBagData* const>, std::string_view,
                                        int32_t, std::string_view, int32_t) {
    // PENDING: CreatePlayer without stats, the town state set, town movement, no interpolation.
    return nullptr;
}

Entity* PlayerContext::CreateCostumeScenePlayer(int32_t, int64_t) {
    // PENDING: the reduced character of the costume preview.
    return nullptr;
}
