// The game's scenes: what each contains, registered with the scene runtime by name.
#pragma once

namespace engine {
class SceneRuntime;
}

/// Registers "IntroScene", "TitleScene" and "MainScene".
void RegisterGameScenes(engine::SceneRuntime& scenes);
