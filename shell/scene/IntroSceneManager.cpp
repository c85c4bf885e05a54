// The intro scene: error capture, stored volumes, and the logo before the title.
#include "shell/scene/IntroSceneManager.h"

#include "core/audio/SoundManager.h"
#include "core/coroutine/CoroutineManager.h"
#include "core/log/LogManager.h"
#include "core/options/GameOptionUtil.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "shell/scene/SceneController.h"

// Starts the run: sets up the log, marks the intro as the current scene type, applies the stored
// sound volumes and shows the logo before the title. LogoTask waits 0.5 s, starts FadeLogo beside
// itself and loads the title 2 s later. The one-second fade thus ends about 1.5 s in, leaving the
// full logo up for about another second.
void IntroSceneManager::OnCreate() {
    BaseSceneManager::OnCreate();
    LogManager::Instance().InitializeLog();
    SceneController::SetSceneType(SceneController::SCENE_TYPE::IntroScene);
    // On the task runner, so the load of the title scene does not end the task that asks for it.
    CoroutineManager::Instance().StartRoutine(LogoTask());
    SoundManager::Instance().SetEffectVolume(GameOptionUtil::EffectSound_Volume());
    SoundManager::Instance().SetMusicVolume(GameOptionUtil::BGM_Volume());
    ApplyLogoAlpha();
}

engine::Routine IntroSceneManager::LogoTask() {
    co_await CoroutineManager::Waitforseconds(0.5f);
    CoroutineManager::Instance().StartRoutine(FadeLogo(1.0f));
    co_await CoroutineManager::Waitforseconds(2.0f);
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
}

engine::Routine IntroSceneManager::FadeLogo(float seconds) {
    // The fade runs on the shared task runner, so it can outlast this scene; the Ref ends the loop
    // once the manager is destroyed.
    engine::Ref<IntroSceneManager> self(this);
    double start = engine::Time::Now();
    while (self) {
        float t = static_cast<float>((engine::Time::Now() - start) / seconds);
        // Alpha follows elapsed time, not frame count: 0.25 s into a one-second fade gives 0.25.
        // The clamp makes the last step exactly 1.
        self->_logoAlpha = t >= 1 ? 1.0f : t;
        self->ApplyLogoAlpha();
        if (t >= 1) break;
        co_await engine::NextFrame{};
    }
}

void IntroSceneManager::ApplyLogoAlpha() {
    if (!_logo) return;
    if (auto* image = _logo->GetComponent<engine::Image>()) {
        engine::Color c = image->GetColor();
        c.a = _logoAlpha;
        image->SetColor(c);
    }
}
