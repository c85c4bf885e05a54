// PlayerUtil: animation naming of player characters.
#include "world/actors/PlayerUtil.h"

std::string PlayerUtil::ToPlayerAnimation(const Entity& entity, std::string_view animationName) {
    (void)entity;
    // PENDING: for an entity with a PlayerComponent, the clip of its weapon type for the name.
    return std::string(animationName);
}
