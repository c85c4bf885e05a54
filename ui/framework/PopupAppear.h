// ScaleInHoldFadeOut: the banner and toast appearance, a group scaling in, held, then fading out.
#pragma once

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class CanvasGroup;
class RectTransform;
} // namespace engine

/// Shows `alpha` at once, scales `group` from 0 to 1 over `scaleIn` seconds, waits `fadeAt` seconds from the
/// start, fades `alpha` out over `fadeOut` seconds and ends when the fade has. A part that is gone is skipped.
engine::Routine ScaleInHoldFadeOut(engine::Ref<engine::RectTransform> group, engine::Ref<engine::CanvasGroup> alpha,
                                   float scaleIn, float fadeAt, float fadeOut);
