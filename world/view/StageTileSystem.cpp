// StageTileSystem: making and dropping the tiles at the two ends of the row.
#include "world/view/StageTileSystem.h"

#include "core/pools/GameObjectPoolManager.h"
#include "core/singleton/SingletonRoot.h"
#include "engine/scene/Transform.h"
#include "world/ecs/Entity.h"
#include "world/entity/TransformComponent.h"
#include "world/view/ViewTemplateKinds.h"

// Keeps a row of pooled tiles around the first listed entity. Initialize makes tiles 0 to 2; each
// update turns the entity's x into a tile index and adds or drops at most one tile at either end.
// The map holds tiles by index and the two bounds mark the row's ends, so the create and destroy
// helpers change both together.
void StageTileSystem::Initialize(EcsContexts& contexts) {
    ReactiveSystem::Initialize(contexts);
    for (int32_t i = 0; i < 3; ++i) CreateTileInstance(i);
}

void StageTileSystem::CreateTileInstance(int32_t i) {
    engine::Transform* tile = nullptr;
    // A world run without scenes (rule tests) keeps only the indices.
    if (SingletonRoot::IsRunning()) {
        RegisterViewTemplateKinds();
        tile = GameObjectPoolManager::Instance().SpawnTilePrefab(
            "Forest00", {static_cast<float>(i) * static_cast<float>(_tileSize) * 0.01f, 0, 0});
    }
    // Stored even when null, so the row's bookkeeping runs the same without scenes.
    _tileInstances[i] = tile;
    if (i < _minIndex) _minIndex = i;
    if (i > _maxIndex) _maxIndex = i;
}

void StageTileSystem::DestroyTileInstance(int32_t i) {
    const auto it = _tileInstances.find(i);
    if (it == _tileInstances.end()) return;
    if (engine::Transform* tile = it->second.Get()) GameObjectPoolManager::Instance().DespawnTilePrefab(tile);
    _tileInstances.erase(it);
    if (i == _minIndex) _minIndex = i + 1;
    if (i == _maxIndex) _maxIndex = i - 1;
}

void StageTileSystem::UpdateTarget(Entity& entity) {
    const auto* transform = entity.GetComponent<TransformComponent>();
    if (!transform) return;
    const int32_t a = transform->Position().x / _tileSize; // toward zero, as the row's indices are counted
    // With bounds 0 and 2 and a at 0, this call adds tiles -1 and 3. The dropping limits lie
    // beyond the adding ones, so stepping back and forth across one tile edge does not keep
    // despawning and respawning the same tile.
    if (_minIndex < a - 3)
        DestroyTileInstance(_minIndex);
    else if (_minIndex >= a)
        CreateTileInstance(a - 1);
    if (_maxIndex < a + 3)
        CreateTileInstance(a + 3);
    else if (_maxIndex > a + 5)
        DestroyTileInstance(_maxIndex);
}

void StageTileSystem::Execute(const std::vector<Entity*>& entities) {
    for (size_t i = 0; i < entities.size(); ++i) UpdateTarget(*entities.front());
}

void StageTileSystem::Clear() {
    ReactiveSystem::Clear();
    for (auto& [index, tile] : _tileInstances)
        if (engine::Transform* t = tile.Get()) GameObjectPoolManager::Instance().DespawnTilePrefab(t);
    _tileInstances.clear();
}
