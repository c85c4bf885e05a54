// PlayerUtil: player-character helpers shared by the world rules.
#pragma once

#include <string>
#include <string_view>

class Entity;

class PlayerUtil {
public:
    PlayerUtil() = delete;
    /// The clip a player character plays for a logical animation name (by its weapon); any other entity plays
    /// the name unchanged.
    static std::string ToPlayerAnimation(const Entity& entity, std::string_view animationName) {
        (void)entity;
        return std::string(animationName); // PENDING: the weapon's clip name for a player character.
    }
};
