// Tween shortcuts for UI properties: slider value, scale, alpha, anchors, positions and scroll positions.
#pragma once

#include "engine/anim/Tween.h"
#include "engine/base/Math.h"

namespace engine {

class Slider;
class Transform;
class CanvasGroup;
class Graphic;
class RectTransform;
class ScrollRect;
class RecyclingScrollList;

/// Each tween targets the component it moves, so Tweens::Kill(component) stops it.
namespace UiTweens {
TweenHandle SliderValue(Slider& slider, float end, float duration);
TweenHandle Scale(Transform& transform, Vector3 end, float duration);
TweenHandle Alpha(CanvasGroup& group, float end, float duration);
TweenHandle Alpha(Graphic& graphic, float end, float duration);
TweenHandle AnchorMin(RectTransform& rect, Vector2 end, float duration);
TweenHandle AnchorMax(RectTransform& rect, Vector2 end, float duration);
TweenHandle AnchoredPosition(RectTransform& rect, Vector2 end, float duration);
TweenHandle NormalizedPosition(ScrollRect& scroll, Vector2 end, float duration);
TweenHandle ScrollPosition(RecyclingScrollList& list, float end, float duration);
} // namespace UiTweens

} // namespace engine
