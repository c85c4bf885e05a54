// The eight scene-object pool kinds: actors, tiles, backgrounds, buildings, projectiles, area and visual effects, UI.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "core/pools/BaseDynamicPool.h"
#include "core/pools/GameObjectPoolIds.h"
#include "engine/pool/SpawnPool.h"

/// What the kinds share: templates loaded on first spawn from the kind's folder and kept in `_instances`.
/// The kinds differ only in the values given to the constructor.
class TemplateDynamicPool : public BaseDynamicPool {
public:
    /// How the template of a name N is found.
    enum class TemplateLayout {
        OwnFolder,  ///< `_path` + N + "/" + N, from the bundle named N
        OneBundle,  ///< `_path` + N, from the one shared bundle `OneBundleKey`
    };
    /// The shared bundle of the UI kind.
    static constexpr std::string_view OneBundleKey = "uiprefabs";

    /// `reuse`: which waiting copy the kind's spawn pool hands out again (see engine::SpawnPool::ReuseOrder).
    TemplateDynamicPool(GameObjectPoolIds id, std::string path, std::string spawnPoolName, TemplateLayout layout,
                        engine::SpawnPool::ReuseOrder reuse = engine::SpawnPool::ReuseOrder::LongestWaiting);

    engine::Routine SetMemoryDynamicPool() override;
    /// Ignores `name`: the kind's own spawn pool name is used.
    engine::Routine StartAttach(std::string name) override;
    void AddNewMemoryDynamicPool() override;
    /// The template from `_instances`, else loaded (and kept) from the kind's load path; null when it is
    /// missing. A name not found is not looked up again until the asset store reports a change, so effects whose
    /// templates the content lacks cost no folder walk per spawn. The copy's local position is `position`.
    engine::Transform* SpawnMemoryDynamicPool(const std::string& name, engine::Vector3 position) override;
    using BaseDynamicPool::SpawnMemoryDynamicPool;
    /// Makes waiting copies of template `name` until `copies` of it exist (see SpawnPool::Reserve), so a world that
    /// knows how many it may show at once spawns them without making any; how many exist (0 for a missing
    /// template or without a spawn pool).
    size_t ReserveCopies(const std::string& name, size_t copies);
    /// How many copies of template `name` exist, out and waiting (0 for a template not loaded yet).
    size_t CopyCount(std::string_view name) const;
    /// How many copies of template `name` wait to be spawned (0 for a template not loaded yet).
    size_t WaitingCount(std::string_view name) const;

    GameObjectPoolIds PoolId() const { return _id; }
    const std::string& SpawnPoolName() const { return _spawnPoolName; }
    /// The template load path of `name`.
    std::string TemplatePath(std::string_view name) const;

    /// Loaded templates by name.
    DynamicPoolTemplates _instances;
    /// The template folder.
    std::string _path;

private:
    /// The template kept in `_instances`, else loaded and kept there; null when missing (remembered as a miss).
    /// Handed out where it is kept, so a spawn does not touch the template's shared count.
    const engine::SpawnTemplatePtr* FindTemplate(const std::string& name);

    GameObjectPoolIds _id;
    std::string _spawnPoolName;
    TemplateLayout _layout;
    engine::SpawnPool::ReuseOrder _reuse;
    /// Names not found while the asset store stood at `_missGeneration`.
    std::set<std::string, std::less<>> _misses;
    uint64_t _missGeneration = 0;
};

/// Characters and monsters.
class ActorDynamicPool final : public TemplateDynamicPool {
public:
    ActorDynamicPool()
        : TemplateDynamicPool(GameObjectPoolIds::Actor, "Prefab/Actor/", "Actor", TemplateLayout::OwnFolder) {}
};
/// Map tiles.
class TileDynamicPool final : public TemplateDynamicPool {
public:
    TileDynamicPool()
        : TemplateDynamicPool(GameObjectPoolIds::Tile, "Prefab/Tile/", "Tile", TemplateLayout::OwnFolder) {}
};
/// Backgrounds.
class BgDynamicPool final : public TemplateDynamicPool {
public:
    BgDynamicPool() : TemplateDynamicPool(GameObjectPoolIds::Bg, "Prefab/Bg/", "Bg", TemplateLayout::OwnFolder) {}
};
/// Town buildings.
class BuildingDynamicPool final : public TemplateDynamicPool {
public:
    BuildingDynamicPool()
        : TemplateDynamicPool(GameObjectPoolIds::Building, "Prefab/Building/", "Building", TemplateLayout::OwnFolder) {}
};
/// Projectiles.
class ProjectileDynamicPool final : public TemplateDynamicPool {
public:
    ProjectileDynamicPool()
        : TemplateDynamicPool(GameObjectPoolIds::Projectile, "Prefab/Projectile/", "Projectile",
                              TemplateLayout::OwnFolder) {}
};
/// Area effects.
class AreaEffectDynamicPool final : public TemplateDynamicPool {
public:
    AreaEffectDynamicPool()
        : TemplateDynamicPool(GameObjectPoolIds::AreaEffect, "Prefab/AreaEffect/", "AreaEffect",
                              TemplateLayout::OwnFolder) {}
};
/// Visual effects. A fight takes and gives back a few every tick, each for a second or so: the copy given back
/// last is reused first, while what its last showing touched (its object, skeleton and animation state) is still
/// in the cache, instead of the copy that has waited longest and gone cold.
class VisualEffectDynamicPool final : public TemplateDynamicPool {
public:
    VisualEffectDynamicPool()
        : TemplateDynamicPool(GameObjectPoolIds::VisualEffect, "Prefab/VisualEffect/", "VisualEffect",
                              TemplateLayout::OwnFolder, engine::SpawnPool::ReuseOrder::LastTakenBack) {}
};
/// The small UI slots of lists and popups.
class UiDynamicPool final : public TemplateDynamicPool {
public:
    UiDynamicPool() : TemplateDynamicPool(GameObjectPoolIds::Ui, "Prefab/Ui/", "Ui", TemplateLayout::OneBundle) {}
};
