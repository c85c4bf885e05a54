// IntroSceneManager: the logo scene; installs the error capture, applies stored volumes, then the title.
#pragma once

#include "shell/scene/BaseSceneManager.h"

namespace engine {
class SceneObject;
}

class IntroSceneManager : public BaseSceneManager {
public:
    /// The logo image's object; its alpha fades in during the logo task.
    engine::SceneObject* _logo = nullptr;
    /// The logo's current alpha (0 hidden, 1 shown).
    float LogoAlpha() const { return _logoAlpha; }

protected:
    void OnCreate() override;

private:
    engine::Routine LogoTask();
    engine::Routine FadeLogo(float seconds);
    void ApplyLogoAlpha();
    float _logoAlpha = 0;
};
