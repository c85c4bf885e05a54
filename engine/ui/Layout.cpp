// Layout property resolution and the two-pass rebuild.
#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

namespace {
// Resolves an object's layout sizes from its competing elements and lays out subtrees in four
// recursive walks. RebuildTree looks for layout roots and hands them to
// ForceRebuildLayoutImmediate, which gathers horizontal inputs, sets horizontal sizes, then does
// the same vertically. Input walks run from children to parents and control walks from parents to
// children, with the step to run passed in as a lambda. The vertical inputs must follow the
// horizontal sizes, because a height can depend on the width just set.
template <class T>
void Collect(const SceneObject& o, std::vector<T*>& out) {
    out.clear();
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        Component* c = o.ComponentAt(i);
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
}

RectTransform* AsRect(SceneObject& o) { return o.GetComponent<RectTransform>(); }

template <class Fn>
void PerformLayoutCalculation(SceneObject& o, Fn&& action) {
    if (!o.ActiveInHierarchy() || !AsRect(o)) return;
    std::vector<ILayoutElement*> elements;
    Collect(o, elements);
    std::vector<ILayoutGroup*> groups;
    Collect(o, groups);
    // The walk ends at an object with neither an element nor a group, so elements below such a
    // plain object are not asked in this pass.
    if (elements.empty() && groups.empty()) return;
    // Children first: a parent's sizes are made of its children's.
    for (size_t i = 0; i < o.ChildCount(); ++i) PerformLayoutCalculation(*o.Child(i), action);
    for (ILayoutElement* e : elements) action(*e);
}

template <class Fn>
void PerformLayoutControl(SceneObject& o, Fn&& action) {
    if (!o.ActiveInHierarchy() || !AsRect(o)) return;
    std::vector<ILayoutController*> controllers;
    Collect(o, controllers);
    // Controllers below an object without one are not reached from here; RebuildRoots finds them
    // as roots of their own.
    if (controllers.empty()) return;
    // Parents first, and an object's own size before it places its children.
    for (ILayoutController* c : controllers) {
        if (dynamic_cast<ILayoutSelfController*>(c)) action(*c);
    }
    for (ILayoutController* c : controllers) {
        if (!dynamic_cast<ILayoutSelfController*>(c)) action(*c);
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) PerformLayoutControl(*o.Child(i), action);
}

bool HasActiveGroup(const SceneObject* o) {
    if (!o) return false;
    for (size_t i = 0; i < o->ComponentCount(); ++i) {
        Component* c = o->ComponentAt(i);
        if (c->IsActiveAndEnabled() && dynamic_cast<ILayoutGroup*>(c)) return true;
    }
    return false;
}

bool HasController(const SceneObject& o) {
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        Component* c = o.ComponentAt(i);
        if (c->IsActiveAndEnabled() && dynamic_cast<ILayoutController*>(c)) return true;
    }
    return false;
}

void RebuildRoots(SceneObject& o) {
    if (!o.ActiveInHierarchy()) return;
    // Under a parent with an active group, this object is laid out by that group's rebuild, so it
    // is not a root itself.
    if (auto* rt = AsRect(o); rt && HasController(o) && !HasActiveGroup(o.Parent())) {
        LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) RebuildRoots(*o.Child(i));
}
} // namespace

namespace LayoutUtility {

float GetLayoutProperty(const RectTransform& rect, float (ILayoutElement::*property)() const, float fallback) {
    float value = fallback;
    // Starting at the lowest int lets an element of negative priority still take part.
    int best = INT_MIN;
    const SceneObject& o = rect.Owner();
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        Component* c = o.ComponentAt(i);
        if (!c->IsActiveAndEnabled()) continue;
        auto* e = dynamic_cast<ILayoutElement*>(c);
        if (!e) continue;
        int priority = e->LayoutPriority();
        if (priority < best) continue;
        float v = (e->*property)();
        // A negative value is skipped before `best` is raised, so a lower priority can still
        // answer. With -1 at priority 1 and 120 at priority 0, the result is 120; with 80 at
        // priority 1, it is 80.
        if (v < 0) continue;
        if (priority > best) {
            value = v;
            best = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

float GetMinSize(const RectTransform& rect, int axis) {
    return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::MinWidth : &ILayoutElement::MinHeight, 0);
}

float GetPreferredSize(const RectTransform& rect, int axis) {
    float min = GetMinSize(rect, axis);
    float preferred = GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::PreferredWidth : &ILayoutElement::PreferredHeight, 0);
    // The two properties are resolved separately and may come from different elements, so a
    // minimum of 90 lifts a preferred size of 60 to 90.
    return std::max(min, preferred);
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
    return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::FlexibleWidth : &ILayoutElement::FlexibleHeight, 0);
}

} // namespace LayoutUtility

namespace LayoutRebuilder {

void ForceRebuildLayoutImmediate(RectTransform& rect) {
    SceneObject& o = rect.Owner();
    PerformLayoutCalculation(o, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    PerformLayoutControl(o, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    PerformLayoutCalculation(o, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    PerformLayoutControl(o, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

// The rect is not used: the request names no subtree.
void MarkLayoutForRebuild(RectTransform&) { ui::MarkLayoutDirty(); }

void RebuildTree(SceneObject& root) { RebuildRoots(root); }

} // namespace LayoutRebuilder

} // namespace engine
