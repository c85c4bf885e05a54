// SpawnPool: the registry of named pools, spawning with reuse, and taking copies back.
#include "engine/pool/SpawnPool.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "engine/loop/Application.h"
#include "engine/pool/SpawnTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Hands out copies of templates and takes them back for reuse. Between calls a copy's record sits
// either in _spawned or on the shelf for its template's identity: Spawn takes the longest waiting
// live one or instantiates a new one, and Despawn shelves it again. Objects may die elsewhere, so
// records hold a Ref and Prune drops the dead before counts are taken. A Shelf reference lasts
// only until ShelfFor adds another shelf, since shelves live in a vector.
constexpr size_t kNotOut = SIZE_MAX;
/// The named pools of one run, kept by the Application. Entries of destroyed pools test false through their Ref
/// and are replaced by the next Create.
struct PoolRegistry {
    std::map<std::string, Ref<SpawnPool>, std::less<>> pools;
};
std::map<std::string, Ref<SpawnPool>, std::less<>>& Registry() { return ApplicationStore<PoolRegistry>().pools; }
} // namespace

SpawnPool* SpawnPool::Create(std::string_view name) {
    if (name.empty() || Exists(name)) return nullptr;
    SceneObject* object = SceneObject::Create(std::string(name));
    auto* pool = object->AddComponent<SpawnPool>();
    pool->_poolName = std::string(name);
    Registry().insert_or_assign(std::string(name), Ref<SpawnPool>(pool));
    return pool;
}

SpawnPool* SpawnPool::Find(std::string_view name) {
    auto& pools = Registry();
    auto it = pools.find(name);
    return it == pools.end() ? nullptr : it->second.Get();
}

void SpawnPool::OnDestroy() {
    auto& pools = Registry();
    // The name alone is not enough: by now the entry may belong to a newer pool of the same name,
    // which must stay registered.
    if (auto it = pools.find(_poolName); it != pools.end() && it->second.Get() == this) pools.erase(it);
}

void SpawnPool::CloseUpOut() const {
    std::erase_if(_spawned, [](const Copy& c) { return !c.raw; });
    _holes = 0;
    _outFrom = 0;
}

void SpawnPool::Prune() const {
    // Holes and copies destroyed elsewhere alike: neither has a live object.
    std::erase_if(_spawned, [](const Copy& c) { return !c.object; });
    _holes = 0;
    _outFrom = 0;
    for (Shelf& shelf : _shelves) {
        // Turned so the longest waiting is first, then closed up over the dead; the room stays as it was.
        std::rotate(shelf.ring.begin(), shelf.ring.begin() + static_cast<std::ptrdiff_t>(shelf.head), shelf.ring.end());
        size_t kept = 0;
        for (size_t i = 0; i < shelf.count; ++i) {
            if (!shelf.ring[i].object) continue;
            if (kept != i) shelf.ring[kept] = std::move(shelf.ring[i]);
            ++kept;
        }
        for (size_t i = kept; i < shelf.ring.size(); ++i) shelf.ring[i] = {};
        shelf.count = kept;
        shelf.head = 0;
    }
}

SpawnPool::Shelf* SpawnPool::FindShelf(const void* identity) const {
    for (Shelf& shelf : _shelves)
        if (shelf.identity == identity) return &shelf;
    return nullptr;
}

SpawnPool::Shelf& SpawnPool::ShelfFor(const SpawnTemplatePtr& tmpl) {
    if (Shelf* shelf = FindShelf(tmpl->Identity())) return *shelf;
    Shelf& shelf = _shelves.emplace_back();
    shelf.identity = tmpl->Identity();
    return shelf;
}

void SpawnPool::Regrow(Shelf& shelf, size_t room) {
    std::vector<Copy> ring(room);
    // Waiting copies may wrap: with 4 places, head 3 and count 2 they sit at 3 and 0, and land at
    // 0 and 1. An empty ring has count 0, so the modulo by zero is never reached.
    for (size_t i = 0; i < shelf.count; ++i) ring[i] = std::move(shelf.ring[(shelf.head + i) % shelf.ring.size()]);
    shelf.ring = std::move(ring);
    shelf.head = 0;
}

void SpawnPool::MakeRoom(Shelf& shelf, size_t copies) {
    // Grown by half again, so a pool that makes copies one by one resizes its rings only now and then.
    if (shelf.ring.size() < copies) Regrow(shelf, std::max(copies, shelf.ring.size() + shelf.ring.size() / 2));
    size_t all = _spawned.size();
    for (const Shelf& s : _shelves) all += s.count;
    _spawned.reserve(all);
}

void SpawnPool::Shelve(Shelf& shelf, Copy copy) {
    // Only a copy that came in from outside the room made for it (never the case for copies this pool made).
    if (shelf.count == shelf.ring.size()) Regrow(shelf, shelf.ring.size() * 2 + 1);
    shelf.ring[(shelf.head + shelf.count) % shelf.ring.size()] = std::move(copy);
    ++shelf.count;
}

SceneObject* SpawnPool::Unshelve(Shelf& shelf, Copy& copy, ReuseOrder order) {
    while (shelf.count > 0) {
        if (order == ReuseOrder::LastTakenBack) {
            copy = std::move(shelf.ring[(shelf.head + shelf.count - 1) % shelf.ring.size()]);
        } else {
            copy = std::move(shelf.ring[shelf.head]);
            shelf.head = (shelf.head + 1) % shelf.ring.size();
        }
        --shelf.count;
        if (SceneObject* object = copy.object.Get()) return object;
    }
    return nullptr;
}

size_t SpawnPool::FindSpawned(const SceneObject* instance) const {
    for (size_t i = _outFrom; i < _spawned.size(); ++i)
        if (_spawned[i].raw == instance && _spawned[i].object) return i;
    return kNotOut;
}

Transform* SpawnPool::Spawn(const SpawnTemplatePtr& tmpl, Vector3 position, Vector3 eulerAngles, SceneObject* parent) {
    if (!tmpl) return nullptr;
    SceneObject* home = parent ? parent : &Owner();
    Shelf& shelf = ShelfFor(tmpl);
    Copy copy;
    SceneObject* object = Unshelve(shelf, copy, _reuseOrder);
    if (object) {
        object->SetParent(home, false);
    } else {
        object = tmpl->Instantiate(home);
        if (!object) return nullptr;
        copy = {tmpl, Ref<SceneObject>(object), object};
        MakeRoom(shelf, CopyCount(tmpl) + 1);
    }
    Transform& transform = object->GetTransform();
    transform.SetPosition(position);
    transform.SetLocalEulerAngles(eulerAngles);
    object->SetActive(true);
    // Room was made for every copy out; holes are closed up rather than the list grown past it.
    if (_holes > 0 && _spawned.size() == _spawned.capacity()) CloseUpOut();
    _spawned.push_back(std::move(copy));
    return &transform;
}

size_t SpawnPool::Reserve(const SpawnTemplatePtr& tmpl, size_t copies) {
    if (!tmpl) return 0;
    size_t have = CopyCount(tmpl);
    Shelf& shelf = ShelfFor(tmpl);
    MakeRoom(shelf, std::max(have, copies));
    while (have < copies) {
        SceneObject* object = tmpl->Instantiate(&Owner());
        if (!object) break;
        object->SetActive(false);
        Shelve(shelf, {tmpl, Ref<SceneObject>(object), object});
        ++have;
    }
    // The first call could count only the copies that existed then. For an empty pool and copies =
    // 10 it sizes the ring to 10 but reserves nothing in _spawned; now ten are waiting, so it
    // reserves 10.
    MakeRoom(shelf, have);
    return have;
}

bool SpawnPool::IsSpawned(const SceneObject* instance) const {
    return instance && FindSpawned(instance) != kNotOut;
}

bool SpawnPool::Despawn(SceneObject* instance) { return Despawn(instance, nullptr); }

bool SpawnPool::Despawn(SceneObject* instance, SceneObject* parent) {
    if (!instance) return false;
    const size_t at = FindSpawned(instance);
    if (at == kNotOut) return false;
    Copy copy = std::move(_spawned[at]);
    _spawned[at] = {};
    ++_holes;
    if (at == _outFrom)
        while (_outFrom < _spawned.size() && !_spawned[_outFrom].raw) ++_outFrom;
    // Nothing left out: the list is emptied (its room kept) instead of walked past its holes.
    if (_holes == _spawned.size()) CloseUpOut();
    instance->SetActive(false);
    SceneObject* home = parent ? parent : &Owner();
    if (instance->Parent() != home) instance->SetParent(home, false);
    Shelf& shelf = ShelfFor(copy.source);
    Shelve(shelf, std::move(copy));
    return true;
}

size_t SpawnPool::SpawnedCount() const {
    Prune();
    return _spawned.size();
}

SceneObject* SpawnPool::Spawned(size_t index) const {
    Prune();
    return index < _spawned.size() ? _spawned[index].object.Get() : nullptr;
}

size_t SpawnPool::WaitingCount() const {
    Prune();
    size_t n = 0;
    for (const Shelf& shelf : _shelves) n += shelf.count;
    return n;
}

size_t SpawnPool::WaitingCount(const SpawnTemplatePtr& tmpl) const {
    if (!tmpl) return 0;
    Prune();
    const Shelf* shelf = FindShelf(tmpl->Identity());
    return shelf ? shelf->count : 0;
}

size_t SpawnPool::CopyCount(const SpawnTemplatePtr& tmpl) const {
    if (!tmpl) return 0;
    // Must come first: it prunes _spawned too, so the count below sees live copies only.
    const size_t waiting = WaitingCount(tmpl);
    return waiting + static_cast<size_t>(std::count_if(_spawned.begin(), _spawned.end(), [&](const Copy& c) {
               return c.source->Identity() == tmpl->Identity();
           }));
}

} // namespace engine
