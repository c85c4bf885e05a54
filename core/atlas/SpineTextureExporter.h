// SpineTextureExporter: developer tool that writes every sprite of a sprite sheet out as its own PNG file.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/Component.h"

/// Runs once, when the component is created. The sheet is an atlas index among the built-in resources, its page
/// images beside it; each sprite becomes persistent data folder + "/" + sprite name + ".png".
class SpineTextureExporter : public engine::Component {
public:
    SpineTextureExporter() = default;
    explicit SpineTextureExporter(std::string spritePath) : SpritePath(std::move(spritePath)) {}

    /// Built-in resources path of the sprite sheet.
    std::string SpritePath{"sprite_sheet"};

    /// Writes every sprite of the sheet, replacing files of the same name; returns how many were written. A sprite
    /// whose name is no plain file name, whose page cannot be read or whose rectangle lies outside its page is
    /// logged and skipped.
    int ExportSprites();
    /// True when `name` can stand as a file name inside the output folder: not empty, not "." or "..", and without
    /// '/', '\\' or NUL.
    static bool IsSafeFileName(std::string_view name);

protected:
    void OnCreate() override;
    bool WantsFrameCalls() const override { return false; }
};
