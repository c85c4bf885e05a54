// AtlasManager: the process-wide sprite atlas cache, by atlas type and sprite name, and the late-binding answerer.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/atlas/SpriteAtlasType.h"
#include "core/singleton/MonoSingleton.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/routine/Routine.h"

/// Main thread only. Atlases are loaded once (through the resource loader) and kept for the run.
class AtlasManager : public MonoSingleton<AtlasManager> {
public:
    static constexpr std::string_view _atlasPath = "Texture/";
    static constexpr std::string_view _pathSeparator = "/";
    static constexpr std::string_view _cloneString = "(Clone)";

    /// The sprite of that name (a copy), or no value for NONE, MAX, an atlas that cannot be loaded or a missing name.
    std::optional<engine::AtlasSprite> GetSprite(SPRITE_ATLAS_TYPE atlas, std::string_view spriteName);
    /// The atlas from the cache, else loaded into it; null when it cannot be loaded.
    engine::SpriteAtlasPtr GetSpriteAltas(SPRITE_ATLAS_TYPE atlas);
    /// As above by exact value name; null for a name that is no value name.
    engine::SpriteAtlasPtr GetSpriteAltas(std::string_view name);
    bool IsCachedSpriteAtlas(SPRITE_ATLAS_TYPE atlas) const;
    /// How many atlases the cache holds.
    size_t CachedAtlasCount() const { return _nameMappingAtlas.size(); }
    /// Loads the atlas and caches it; false when the loader has no atlas there.
    bool AddAtlas(SPRITE_ATLAS_TYPE atlas);
    /// "Texture/" + name + "/" + name.
    static std::string GetAtlasPath(SPRITE_ATLAS_TYPE atlas);
    /// The exact value name of `name`, or no value.
    static std::optional<SPRITE_ATLAS_TYPE> ParseAtlasName(std::string_view name);

    /// The engine's late-binding request: answered at once when cached, else queued behind one load task.
    void OnRequestLateBindingAtlas(std::string_view atlasName, engine::SpriteAtlasRequests::Callback callback);
    /// Loads the atlas (under bundles, once its bundle is registered) and serves the queued callbacks.
    engine::Routine LoadAtlas(SPRITE_ATLAS_TYPE atlas);

    /// Number of loader calls made so far (each AddAtlas is one).
    int LoadCount() const { return _loadCount; }
    /// Whether a load task for the atlas is running.
    bool IsLoading(SPRITE_ATLAS_TYPE atlas) const { return _requestAtlasCoroutine.contains(static_cast<int>(atlas)); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::map<int, engine::SpriteAtlasPtr> _nameMappingAtlas;
    std::map<int, std::vector<engine::SpriteAtlasRequests::Callback>> _requestAtalsCBList;
    std::map<int, engine::RoutineHandle> _requestAtlasCoroutine;
    int _handlerId = 0;
    int _loadCount = 0;
};
