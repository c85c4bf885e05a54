// Tweens: ease curves, timing and completion, kill by target, destroyed targets and waits from routines.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

namespace {

// Checks ease curves and tweens without waiting in real time. The curves are compared as plain
// functions over a table. The other tests start tweens on scene components and advance time
// through a driver, then read the component's value, the completion count and the number of active
// tweens. Frame lengths are chosen so that each check falls at a known fraction of a tween, or
// well past its end.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// OUT_QUART shows why the inputs above 1 matter: at 0.5 it gives 1 - 0.5^4 = 0.9375, and at 1.5 it
// gives 1 - (-0.5)^4, the same 0.9375, so it falls back after its peak. IN_QUART at 1.5 keeps
// growing, to 1.5^4 = 5.0625.
const EaseCase kEaseCases[] = {
    {Ease::LINEAR, 0.3f, 0.3f},
    {Ease::OUT_SINE, 0.5f, 0.70710678f},
    {Ease::IN_SINE, 0.5f, 0.29289322f},
    {Ease::IN_OUT_SINE, 0.25f, 0.14644661f},
    {Ease::OUT_QUART, 0.5f, 0.9375f},
    {Ease::IN_QUART, 0.5f, 0.0625f},
    {Ease::OUT_QUINT, 0.5f, 0.96875f},
    {Ease::IN_OUT_QUINT, 0.75f, 0.984375f},
    {Ease::OUT_QUAD, 0.5f, 0.75f},
    // Evaluated without clamping: a damage number eases past its end.
    {Ease::OUT_QUART, 1.5f, 0.9375f},
    {Ease::IN_QUART, 1.5f, 5.0625f},
    {Ease::LINEAR, 2, 2},
};

class EaseCurves : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurves, MatchTheStandardFormulas) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
    EXPECT_NEAR(EvaluateEase(c.ease, 0), 0, 1e-6f);
    EXPECT_NEAR(EvaluateEase(c.ease, 1), 1, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, EaseCurves, ::testing::ValuesIn(kEaseCases));

class TweenTest : public ::testing::Test {
protected:
    engine::testing::TestDriver driver;
};

TEST_F(TweenTest, SliderValueReachesItsEndAndCompletesOnce) {
    SceneObject* o = SceneObject::Create("Hp");
    o->AddComponent<RectTransform>();
    auto* slider = o->AddComponent<Slider>();
    slider->SetValue(1);
    int completions = 0;
    UiTweens::SliderValue(*slider, 0.5f, 0.5f).SetEase(Ease::LINEAR).OnComplete([&] { ++completions; });
    driver.Frame(0.25);
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-5f);
    // Brings the total to 0.75 s for a 0.5 s tween, so time passes after the end, and a callback
    // that ran again would raise the count above 1.
    driver.RunFor(0.5, 0.1);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweensAndCanComplete) {
    SceneObject* a = SceneObject::Create("A");
    auto* ga = a->AddComponent<CanvasGroup>();
    SceneObject* b = SceneObject::Create("B");
    b->AddComponent<RectTransform>();
    int completed = 0;
    UiTweens::Alpha(*ga, 0, 1).OnComplete([&] { ++completed; });
    UiTweens::Scale(b->GetTransform(), {2, 2, 1}, 1);
    driver.Frame(0.1);
    // The component pointer is the key: only the alpha tween was started on it, so one tween is
    // killed and the scale tween on the other object's transform goes on.
    EXPECT_EQ(Tweens::Kill(ga), 1);
    EXPECT_FALSE(Tweens::IsTweening(ga));
    EXPECT_TRUE(Tweens::IsTweening(&b->GetTransform()));
    float alpha = ga->Alpha();
    driver.Frame(0.1);
    EXPECT_FLOAT_EQ(ga->Alpha(), alpha);
    EXPECT_EQ(completed, 0);
    // Killing with completion jumps to the end and runs the callback.
    TweenHandle h = UiTweens::Alpha(*ga, 0.25f, 1).OnComplete([&] { ++completed; });
    // No frame has run since this tween started, so only the kill itself can have moved alpha to
    // 0.25.
    h.Kill(true);
    EXPECT_FLOAT_EQ(ga->Alpha(), 0.25f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweenSilently) {
    SceneObject* o = SceneObject::Create("Band");
    auto* rt = o->AddComponent<RectTransform>();
    bool completed = false;
    UiTweens::AnchorMin(*rt, {-1, 0}, 1.5f).OnComplete([&] { completed = true; });
    driver.Frame(0.1);
    // The tween is 0.1 s into its 1.5 s. The 2 s run below passes the planned end, so a tween that
    // outlived its target would show up as a completion.
    DestroyImmediate(o);
    driver.RunFor(2, 0.1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, RoutineWaitsForCompletionAndDelayReadsTheStartLate) {
    SceneObject* o = SceneObject::Create("Toast");
    auto* group = o->AddComponent<CanvasGroup>();
    double resumedAt = -1;
    // The closure stays in a named local because a coroutine reaches its captures through the
    // closure object, which must still exist when the routine resumes.
    auto routine = [&]() -> Routine {
        TweenHandle fade = UiTweens::Alpha(*group, 0, 0.3f).SetDelay(0.5f);
        co_await fade.WaitForCompletion();
        resumedAt = driver.App().ScaledTime();
    };
    RoutineScheduler::Current().Start(nullptr, routine());
    driver.Frame(0.25);
    group->SetAlpha(0.5f); // changed during the delay: the tween starts from here
    driver.Frame(0.25);
    // The two 0.25 s frames use up the 0.5 s delay, so 0.15 s is half of the 0.3 s fade. Alpha has
    // then covered the eased half of the way from 0.5 to 0.
    driver.Frame(0.15);
    EXPECT_NEAR(group->Alpha(), 0.5f * (1 - EvaluateEase(kDefaultEase, 0.5f)), 1e-4f);
    driver.RunFor(0.5, 0.05);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    // Delay and fade end at 0.5 + 0.3 = 0.8 s. The upper limit leaves the routine a few 0.05 s
    // frames in which to resume.
    EXPECT_GT(resumedAt, 0.8);
    EXPECT_LT(resumedAt, 0.95);
}

} // namespace
