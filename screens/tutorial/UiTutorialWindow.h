// UiTutorialWindow: the overlay the tutorial steps put over the game: a dimming layer with a hole over one
// element, a click marker, a speech box, a tap catcher over the whole screen and a skip button.
#pragma once

#include <functional>

#include "engine/base/Object.h"
#include "engine/base/Math.h"
#include "engine/ui/Signal.h"
#include "ui/framework/UiBaseWindow.h"

namespace engine {
class Button;
class RectTransform;
} // namespace engine
class UiNotifyTarget;
class TutorialDialogueData;
class UiTutorialDialogue;

/// Made once from its template under the tutorial layer and reused by every tutorial. The template's soft mask
/// leaves `_rectSoftMaskTarget` undimmed; this window only moves and sizes that rectangle.
class UiTutorialWindow : public UiBaseWindow {
public:
    /// Where Open parks the hole and the marker: off the screen.
    static constexpr engine::Vector3 OffScreen{-1000, -1000, 0};
    /// The toast of a refused skip.
    static constexpr std::string_view SkipRefusedText = "해당 튜토리얼은 건너 뛰실수 없습니다.";

    using UiBaseWindow::Open;
    /// The base open, then the hole and the marker off the screen and every tap callback dropped. A highlight
    /// still set comes back with the next frame.
    void Open() override;
    /// The base quit, then the highlight is forgotten.
    void Quit() override;

    /// Shows the speech box and fills it from the record.
    void SetTutorialDialogue(const TutorialDialogueData& record);
    void SetEnableDialogue(bool shown);
    void SetEnableFocusClick(bool shown);
    /// Opens the overlay when it is not on screen, then highlights the target's rectangle.
    void AddChildTarget(UiNotifyTarget& target);
    /// Releases the highlight; the marker is hidden at once when it sits under the target, else next frame.
    void RemoveChildTarget(UiNotifyTarget& target);
    /// Collapses the hole at the world origin.
    void ClearTarget();
    /// The tap catcher: calls the tap callbacks when there are any.
    void OnClickWindow();
    /// The skip button: asks the runner; closes on yes, shows the refusal toast on no.
    void OnClickSkip();

    /// Called when the player taps the overlay; emptied by every Open.
    engine::Signal<> OnClickNotify;

    UiTutorialDialogue* TutorialDialogue() const { return _tutorialDialogue.Get(); }
    engine::RectTransform* RectFocusClick() const { return _rectFocusClick.Get(); }
    engine::RectTransform* RectSoftMaskTarget() const { return _rectSoftMaskTarget.Get(); }
    engine::RectTransform* CurrentFocusTarget() const { return _currentFocusTarget.Get(); }
    engine::Button* ButtonWindow() const { return _buttonWindow.Get(); }
    engine::Button* ButtonSkip() const { return _buttonSkip.Get(); }

    /// The band the world's fighters stand in, with their plates (scene units above the ground line).
    static constexpr float FighterBandBottom = -0.3f;
    static constexpr float FighterBandTop = 2.9f;

protected:
    void OnCreate() override;
    /// The hole follows the highlighted element (position, size and scale) one frame at a time; then the speech
    /// box, the skip button and the marker are placed so that none covers another, the element or the fighters.
    void OnUpdate() override;
    bool WantsFrameCalls() const override { return true; }

private:
    /// Places the speech box, the skip button and the marker (TutorialLayout).
    void Arrange();

    engine::Ref<UiTutorialDialogue> _tutorialDialogue;
    engine::Ref<engine::RectTransform> _rectFocusClick;
    engine::Ref<engine::RectTransform> _rectSoftMaskTarget;
    engine::Ref<engine::RectTransform> _currentFocusTarget;
    engine::Ref<engine::Button> _buttonWindow;
    engine::Ref<engine::Button> _buttonSkip;
    engine::Ref<engine::RectTransform> _rectSkip;
    engine::Ref<engine::RectTransform> _imageFocusClick; // the marker's picture, placed beside the target
};
