// The scale-in, hold and fade-out of the banner and toast windows, on the task runner's clock.
#include "ui/framework/PopupAppear.h"

#include "core/coroutine/CoroutineManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

engine::Routine ScaleInHoldFadeOut(engine::Ref<engine::RectTransform> group, engine::Ref<engine::CanvasGroup> alpha,
                                   float scaleIn, float fadeAt, float fadeOut) {
    if (engine::CanvasGroup* a = alpha.Get()) a->SetAlpha(1);
    if (engine::RectTransform* g = group.Get()) {
        g->SetLocalScale({0, 0, 1});
        engine::UiTweens::Scale(*g, {1, 1, 1}, scaleIn);
    }
    co_await CoroutineManager::Waitforseconds(fadeAt);
    if (engine::CanvasGroup* a = alpha.Get()) engine::UiTweens::Alpha(*a, 0, fadeOut);
    co_await CoroutineManager::Waitforseconds(fadeOut);
}
