// PlaceholderAtlas: the sprite names the content uses, by atlas, and generated art for atlases that have none.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/assets/Texture2D.h"

/// Sprite names by atlas name.
using SpriteNameSet = std::map<std::string, std::set<std::string>, std::less<>>;

/// One generated atlas: its index (our ".atlas" JSON) and its single page.
struct PlaceholderAtlas {
    std::string name;
    /// The index names the page "<name>_0.png".
    std::string pageName;
    std::string index;
    engine::Texture2D page;
};

/// Static. Used by the packer and by tests, so both see the same atlases.
class PlaceholderAtlases {
public:
    PlaceholderAtlases() = delete;

    /// Side of one sprite's cell on a generated page, pixels.
    static constexpr int CellSize = 128;

    /// Every sprite the content names: the sprites code asks for by name ("Texture/PlaceholderSprites.json"), the
    /// icon of every table row with an "atlas_name" and an "icon_name", and every "<Atlas>/<sprite>" text of the
    /// window and object templates (content/ui, content/Prefab) whose atlas is a known atlas name.
    static SpriteNameSet CollectSpriteNames(const std::filesystem::path& content);
    /// A page with one cell per sprite, drawn by the kind its atlas and name suggest, in the kind's colour and with
    /// no text: "grade_<n>" a frame in its grade's colour, "empty" a dark well, "damage_<n>" a digit, a currency its
    /// coin, gem, star or plus, a lobby tab its tab with the glyph of where it leads (lit when "_on"), something a
    /// player holds (equipment, costume, item, skill, card, guild mark) a tile of its kind with the kind's glyph,
    /// anything else a badge in a colour of its own (stable per name).
    static PlaceholderAtlas Make(std::string_view atlasName, const std::set<std::string>& spriteNames);
};
