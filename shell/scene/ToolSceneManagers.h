// The developer tool scenes: the costume preview and the town preview, each with its manager and tool.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "shell/scene/BaseSceneManager.h"
#include "tools/devtools/CostumePreviewEditor.h"
#include "tools/devtools/TownDeatilEditor.h"

namespace engine {
class SceneRuntime;
}

/// What the command line hands a tool scene: its presets ("Field=Value" sets a field, a bare name presses a
/// button), applied in order once the tool has its world; the town to show and where the town editor saves.
struct ToolSceneDef {
    std::vector<std::string> presets;
    int32_t townId = 1;
    std::filesystem::path townSavePath;
};

/// Loads the tables, waits a frame and makes the costume preview world; then applies the presets to the tool.
class CostumePreviewSceneManager : public BaseSceneManager {
public:
    static constexpr std::string_view SceneName = "CostumePreviewScene";
    ToolSceneDef definition;
    engine::Ref<CostumePreviewEditor> editor;
    engine::Routine StartTask() override;
};

/// Chooses the town, loads it through the town editor and applies the presets once it is placed.
class TownPreviewSceneManager : public BaseSceneManager {
public:
    static constexpr std::string_view SceneName = "TownPreviewScene";
    ToolSceneDef definition;
    engine::Ref<TownDeatilEditor> editor;
    engine::Routine StartTask() override;
};

/// Registers "CostumePreviewScene" and "TownPreviewScene" (each with its tool and an on-screen property panel).
void RegisterToolScenes(engine::SceneRuntime& scenes, ToolSceneDef definition);
