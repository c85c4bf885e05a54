// TitleUiController: the title scene's window parent and its character-creation popup.
#pragma once

#include "engine/base/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Transform;
}
class UiTitleCreateCharacterPopupwindow;

/// Sits on the title scene manager's object.
class TitleUiController : public engine::Behaviour {
public:
    /// The registered popup, else a new inactive one under the title canvas; cached, with its creation event sent to
    /// the online facade (OnlineManager::SendCreatePlayer). Null without its template.
    UiTitleCreateCharacterPopupwindow* GetUiTitleCreateCharacterPopupwindow();
    void SetTitleCanvas(engine::Transform* canvas) { _titleCanvas = canvas; }
    engine::Transform* TitleCanvas() const { return _titleCanvas.Get(); }

private:
    engine::Ref<engine::Transform> _titleCanvas;
    engine::Ref<UiTitleCreateCharacterPopupwindow> _uiTitleCreateCharacterPopupwindow;
};
