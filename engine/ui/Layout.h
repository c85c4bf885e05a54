// Layout queries and rebuilds: what an object's elements report, and the two-pass rebuild of a subtree.
#pragma once

#include "engine/ui/DrawList.h"

namespace engine {

class RectTransform;
class SceneObject;
class ILayoutElement;

/// Margins inside a layout group, integers as authored.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    constexpr int Horizontal() const { return left + right; }
    constexpr int Vertical() const { return top + bottom; }
    constexpr bool operator==(const RectOffset&) const = default;
};

/// Alignment of children in a group: the nine anchor points.
using TextAnchor = TextAlignment;

/// Reads the layout properties of an object: of the active, enabled layout elements on it, the highest
/// priority with a value >= 0 wins; among equal priorities the largest value.
namespace LayoutUtility {
/// axis 0 = horizontal, 1 = vertical.
float GetMinSize(const RectTransform& rect, int axis);
/// At least the minimum size.
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
inline float GetMinWidth(const RectTransform& r) { return GetMinSize(r, 0); }
inline float GetPreferredWidth(const RectTransform& r) { return GetPreferredSize(r, 0); }
inline float GetFlexibleWidth(const RectTransform& r) { return GetFlexibleSize(r, 0); }
inline float GetMinHeight(const RectTransform& r) { return GetMinSize(r, 1); }
inline float GetPreferredHeight(const RectTransform& r) { return GetPreferredSize(r, 1); }
inline float GetFlexibleHeight(const RectTransform& r) { return GetFlexibleSize(r, 1); }
/// One property by the priority rule; `fallback` when no element has an opinion.
float GetLayoutProperty(const RectTransform& rect, float (ILayoutElement::*property)() const, float fallback);
} // namespace LayoutUtility

namespace LayoutRebuilder {
/// Lays out the subtree of `rect` now, in the two-pass order: horizontal inputs (children first), horizontal
/// sizes (parents first, self-controllers before groups), vertical inputs, vertical sizes.
void ForceRebuildLayoutImmediate(RectTransform& rect);
/// Asks for a layout before the next draw.
void MarkLayoutForRebuild(RectTransform& rect);
/// Rebuilds every layout root below `root` (objects with controllers whose parent has no layout group).
void RebuildTree(SceneObject& root);
} // namespace LayoutRebuilder

} // namespace engine
