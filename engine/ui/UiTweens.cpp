// UI tween shortcuts: getters and setters through Refs, so a destroyed widget ends its tween.
#include "engine/ui/UiTweens.h"

#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine::UiTweens {

namespace {
// Builds the tweens that move UI properties towards an end value. The functions below differ only
// in their getter and setter, small lambdas without captures that name the component's property.
// This template wraps both in closures that hold a Ref to the component, then passes them to
// `Tweens::To` with end value, duration and the component's address as target. The current value
// is read through the getter, so callers give no start value.
template <class T, class V, class Get, class Set>
TweenHandle Make(T& target, V end, float duration, Get get, Set set) {
    Ref<T> ref(&target);
    // Both closures test the Ref before using it. With the component gone the getter yields `V{}`,
    // which is 0 for a float, and the setter drops the value.
    return Tweens::To(std::function<V()>([ref, get] { return ref ? get(*ref.Get()) : V{}; }),
                      std::function<void(V)>([ref, set](V v) { if (ref) set(*ref.Get(), v); }), end, duration, &target);
}
} // namespace

TweenHandle SliderValue(Slider& s, float end, float duration) {
    return Make(s, end, duration, [](Slider& x) { return x.Value(); }, [](Slider& x, float v) { x.SetValue(v); });
}
TweenHandle Scale(Transform& t, Vector3 end, float duration) {
    return Make(t, end, duration, [](Transform& x) { return x.LocalScale(); }, [](Transform& x, Vector3 v) { x.SetLocalScale(v); });
}
TweenHandle Alpha(CanvasGroup& g, float end, float duration) {
    return Make(g, end, duration, [](CanvasGroup& x) { return x.Alpha(); }, [](CanvasGroup& x, float v) { x.SetAlpha(v); });
}
// Only the `a` of the colour is read and only a float is written, so no red, green or blue passes
// through the tween.
TweenHandle Alpha(Graphic& g, float end, float duration) {
    return Make(g, end, duration, [](Graphic& x) { return x.GetColor().a; }, [](Graphic& x, float v) { x.SetAlpha(v); });
}
TweenHandle AnchorMin(RectTransform& r, Vector2 end, float duration) {
    return Make(r, end, duration, [](RectTransform& x) { return x.AnchorMin(); }, [](RectTransform& x, Vector2 v) { x.SetAnchorMin(v); });
}
// Independent of the AnchorMin tween: moving both anchors takes two calls and gives two handles.
TweenHandle AnchorMax(RectTransform& r, Vector2 end, float duration) {
    return Make(r, end, duration, [](RectTransform& x) { return x.AnchorMax(); }, [](RectTransform& x, Vector2 v) { x.SetAnchorMax(v); });
}
TweenHandle AnchoredPosition(RectTransform& r, Vector2 end, float duration) {
    return Make(r, end, duration, [](RectTransform& x) { return x.AnchoredPosition(); },
                [](RectTransform& x, Vector2 v) { x.SetAnchoredPosition(v); });
}
TweenHandle NormalizedPosition(ScrollRect& s, Vector2 end, float duration) {
    return Make(s, end, duration, [](ScrollRect& x) { return x.NormalizedPosition(); },
                [](ScrollRect& x, Vector2 v) { x.SetNormalizedPosition(v); });
}
TweenHandle ScrollPosition(RecyclingScrollList& l, float end, float duration) {
    return Make(l, end, duration, [](RecyclingScrollList& x) { return x.ScrollPosition(); },
                [](RecyclingScrollList& x, float v) { x.SetScrollPosition(v); });
}

} // namespace engine::UiTweens
