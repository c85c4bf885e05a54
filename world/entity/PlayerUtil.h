// PlayerUtil: player-character helpers shared by the world rules.
#pragma once

#include <string>
#include <string_view>

class Entity;

class PlayerUtil {
public:
    PlayerUtil() = delete;
    /// The clip a player character plays for a logical animation name (by its weapon class); any other entity plays
    /// the name unchanged. A name the clip table lacks is a table fault: it is logged and played unchanged, so the
    /// skill or state that asked goes on with the clip it had.
    static std::string ToPlayerAnimation(const Entity& entity, std::string_view animationName);
};
