// SkeletonRenderer: the scene component that holds a skeleton built from its data and turns its pose into a mesh.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonFwd.h"
#include "engine/assets/Fwd.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// Named colours the mesh is drawn with (the shader's tint inputs). A value type: a renderer keeps a copy of the
/// block last applied to it.
class MaterialPropertyBlock {
public:
    /// Colours held in the block itself. A fighter's tints are set and copied many times a second, so the usual
    /// few short names cost no allocation; more colours, or names too long for a short string, still work.
    static constexpr size_t InlineColors = 4;

    void SetColor(std::string_view name, Color color);
    /// The colour of that name, or none.
    std::optional<Color> GetColor(std::string_view name) const;
    bool Empty() const { return _count == 0; }
    void Clear();

private:
    struct Entry {
        std::string name;
        Color color;
    };

    /// The first `_count` (at most InlineColors) are in use; the names of the rest keep their storage for reuse.
    std::array<Entry, InlineColors> _inline;
    size_t _count = 0;
    /// Colours past the inline ones, in the order they were first set.
    std::vector<Entry> _more;
};

/// The triangles of a posed skeleton, in skeleton space: one quad (four vertices, two triangles) per slot that
/// shows a region attachment, in draw order.
struct SkeletonMesh {
    struct Vertex {
        Vector2 position;
        Vector2 uv;
        /// Skeleton, slot and attachment colours multiplied.
        Color color;
    };
    std::vector<Vertex> vertices;
    /// Three vertex indices per triangle.
    std::vector<uint32_t> triangles;
    /// Per quad: the texture it samples, or null for a rectangle of its colour.
    std::vector<std::shared_ptr<const Texture2D>> quadTextures;
};

/// Owns the skeleton it builds; shares the data. By default the mesh is rebuilt after every frame's updates;
/// a subclass that rebuilds it at times of its own overrides OnAfterUpdate. Drawing the mesh is the renderer's.
class SkeletonRenderer : public Component {
public:
    SkeletonRenderer();
    ~SkeletonRenderer() override;

    /// The data the skeleton is built from (not built until Initialize).
    void SetSkeletonData(SkeletonDataPtr data) { _data = std::move(data); }
    const SkeletonDataPtr& GetSkeletonData() const { return _data; }
    /// Builds the skeleton from the data in its setup pose, with its world transforms: when none is built yet, or
    /// always with `overwrite`. Without data the skeleton is dropped.
    void Initialize(bool overwrite);
    /// The built skeleton, or null.
    Skeleton* GetSkeleton() const { return _built; }

    /// Marks the mesh for rebuilding from the skeleton's world transforms, slots and colours (empty without a
    /// skeleton). The rebuilding itself waits for the next Mesh(): a world ticks its skeletons far more often than
    /// anything draws them (a headless run never does), and the pose drawn is the latest either way.
    void UpdateMesh() {
        GiveBackHeld();
        ++_meshUpdates;
        _meshStale = true;
    }
    /// The mesh, rebuilt first when UpdateMesh was called since the last read.
    const SkeletonMesh& Mesh() const;
    /// How many times the mesh was asked to be rebuilt.
    int64_t MeshUpdateCount() const {
        GiveBackHeld();
        return _meshUpdates;
    }

    /// Whether the mesh is drawn.
    bool IsMeshVisible() const { return _meshVisible; }
    void SetMeshVisible(bool visible) { _meshVisible = visible; }
    /// The property block the mesh is drawn with, as last applied.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _propertyBlock = block; }
    const MaterialPropertyBlock& PropertyBlock() const { return _propertyBlock; }
    /// Where the mesh goes in the drawing order: its sorting layer by name, then its order within the layer.
    void SetSorting(std::string layer, int order) {
        _sortingLayer = std::move(layer);
        _sortingOrder = order;
    }
    const std::string& SortingLayer() const { return _sortingLayer; }
    int SortingOrder() const { return _sortingOrder; }

protected:
    void OnAfterUpdate() override { UpdateMesh(); }

    /// Whoever holds this renderer's quiet steps, if anyone (see PoseHold): a subclass whose ticks a walk may hold
    /// sets it, and lets go of it before the renderer goes.
    void SetPoseHold(PoseHold* hold) { _hold = hold; }
    PoseHold* GetPoseHold() const { return _hold; }
    void GiveBackHeld() const {
        if (_hold) [[unlikely]]
            _hold->GiveBack();
    }
    /// Counts mesh updates asked for while held.
    void AddMeshUpdates(int64_t updates) {
        _meshUpdates += updates;
        if (updates > 0) _meshStale = true;
    }

private:
    void RebuildMesh() const;

    SkeletonDataPtr _data;
    // Rebuilt in place, so its place stays that of the renderer.
    std::optional<Skeleton> _skeleton;
    // Built on read: a cache of the skeleton's pose, so a const reader may fill it.
    mutable SkeletonMesh _mesh;
    std::string _sortingLayer{"Default"};
    int _sortingOrder = 0;
    MaterialPropertyBlock _propertyBlock;
    bool _meshVisible = true;
    // What every tick reads and marks comes last and starts a line of its own, so that it shares the line with
    // the first fields of a subclass that ticks as well (the rest of the line is left for them).
    alignas(64) int64_t _meshUpdates = 0;
    /// The skeleton held while there is one; asked for here, a tick need not read how the holder stands.
    Skeleton* _built = nullptr;
    PoseHold* _hold = nullptr;
    mutable bool _meshStale = false;
};

} // namespace engine
