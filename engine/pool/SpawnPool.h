// SpawnPool: a named pool of scene-object copies that are spawned, taken back inactive and reused.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/pool/Fwd.h"
#include "engine/scene/Component.h"

namespace engine {

class SceneObject;

/// A component whose scene object holds the pool's waiting (inactive) copies as children. Copies are never
/// destroyed by the pool and there is no limit: each template's copies grow to the largest number out at once.
/// Pools made with Create are registered by name; a pool added with AddComponent is a private, unnamed pool.
/// A copy destroyed by someone else simply drops out of the pool. Main thread only.
class SpawnPool : public Component {
public:
    /// Creates a pool named `name` on a new root object of that name and registers it; nullptr (nothing made)
    /// when the name is empty or a live pool already has it.
    static SpawnPool* Create(std::string_view name);
    /// The live registered pool of that name, or nullptr.
    static SpawnPool* Find(std::string_view name);
    /// Whether a live pool of that name is registered.
    static bool Exists(std::string_view name) { return Find(name) != nullptr; }

    /// The registered name ("" for unnamed pools).
    const std::string& PoolName() const { return _poolName; }

    /// Which waiting copy of a template Spawn reuses: the one that has waited longest (the default), or the one
    /// taken back last, whose memory its last use most likely left in the cache. Copies of one template are alike
    /// once taken back, so the order only decides which object shows up.
    enum class ReuseOrder { LongestWaiting, LastTakenBack };
    void SetReuseOrder(ReuseOrder order) { _reuseOrder = order; }
    ReuseOrder GetReuseOrder() const { return _reuseOrder; }

    /// A copy of `tmpl`: a waiting copy of the same template when there is one (see ReuseOrder), else a new one. It is placed
    /// under `parent` (the pool's own object when null) at world `position` and `eulerAngles`, then activated.
    /// nullptr when `tmpl` is null or makes nothing.
    Transform* Spawn(const SpawnTemplatePtr& tmpl, Vector3 position, Vector3 eulerAngles = {},
                     SceneObject* parent = nullptr);
    /// Makes waiting copies of `tmpl` until `copies` of it exist, out and waiting together, so that many can be out at
    /// once without making a new one; the pool's lists are sized for them too. A pool that is never asked keeps
    /// making copies only on demand. Returns how many copies of `tmpl` exist (fewer when the template makes
    /// nothing); never removes copies.
    size_t Reserve(const SpawnTemplatePtr& tmpl, size_t copies);
    /// Whether `instance` is out: spawned by this pool and not despawned since.
    bool IsSpawned(const SceneObject* instance) const;
    /// Takes back a copy that is out: deactivates it and moves it under the pool's object (world placement not
    /// kept). False, and nothing done, for anything else.
    bool Despawn(SceneObject* instance);
    /// As Despawn, moving the copy under `parent` instead (the pool's object when null).
    bool Despawn(SceneObject* instance, SceneObject* parent);

    /// Number of copies out.
    size_t SpawnedCount() const;
    /// The copy out at `index`, in spawn order (0 .. SpawnedCount()-1); nullptr outside.
    SceneObject* Spawned(size_t index) const;
    /// Number of copies waiting to be reused, of every template.
    size_t WaitingCount() const;
    /// Number of copies waiting of this template.
    size_t WaitingCount(const SpawnTemplatePtr& tmpl) const;
    /// Number of copies of this template, out and waiting.
    size_t CopyCount(const SpawnTemplatePtr& tmpl) const;

protected:
    bool WantsFrameCalls() const override { return false; }
    void OnDestroy() override;

private:
    struct Copy {
        SpawnTemplatePtr source;
        Ref<SceneObject> object;
        /// Compared before `object`'s liveness, so looking for one copy does not visit every other's record.
        SceneObject* raw = nullptr;
    };
    /// The waiting copies of one template, longest waiting at the head, last taken back at the tail: a ring whose
    /// room covers every copy of the template, so taking a copy back and reusing it never allocates.
    struct Shelf {
        const void* identity = nullptr;
        std::vector<Copy> ring;
        size_t head = 0;
        size_t count = 0;
    };
    /// Drops copies destroyed elsewhere from every list, keeping the order of the rest.
    void Prune() const;
    Shelf* FindShelf(const void* identity) const;
    Shelf& ShelfFor(const SpawnTemplatePtr& tmpl);
    /// Moves the shelf's waiting copies, longest waiting first, into a ring of `room` places.
    static void Regrow(Shelf& shelf, size_t room);
    /// Room on the template's shelf for all its copies and in the out list for every copy.
    void MakeRoom(Shelf& shelf, size_t copies);
    static void Shelve(Shelf& shelf, Copy copy);
    /// The live copy of the shelf that `order` reuses, or nullptr; dead ones met on the way are dropped.
    static SceneObject* Unshelve(Shelf& shelf, Copy& copy, ReuseOrder order);
    /// The index of `instance` in the out list, or SIZE_MAX when it is not out.
    size_t FindSpawned(const SceneObject* instance) const;

    /// Drops the holes of the out list, keeping the order of the rest.
    void CloseUpOut() const;

    std::string _poolName;
    /// The copies out, in the order they went out. A copy taken back leaves a hole (an empty entry) where it stood,
    /// closed up when the list is read or has no room left: copies mostly come back in the order they went, so
    /// erasing each in place moved nearly every other one.
    mutable std::vector<Copy> _spawned;
    /// Holes in `_spawned`, and where its first live entry may stand (every entry before it is a hole).
    mutable size_t _holes = 0;
    mutable size_t _outFrom = 0;
    mutable std::vector<Shelf> _shelves;
    ReuseOrder _reuseOrder = ReuseOrder::LongestWaiting;
};

} // namespace engine
