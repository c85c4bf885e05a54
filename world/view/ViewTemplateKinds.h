// The world view's components that scene templates (backgrounds, tiles) can name.
#pragma once

/// Registers "SpriteRenderer", "Parallax", "ParallaxBg" and "StageBg" in the current run's kind registry; once per
/// run, so callers ask for it before spawning a world template.
void RegisterViewTemplateKinds();
