// UiTutorialDialogue: the tutorial overlay's speech box, placed in the corner or edge its step names.
#pragma once

#include "engine/base/Object.h"
#include "engine/base/Math.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Label;
class RectTransform;
} // namespace engine
class TutorialDialogueData;

/// Added by the overlay to its speech-box node; binds its own rectangle and the "_textDialogue" label below it.
class UiTutorialDialogue : public engine::UiBehaviour {
public:
    /// Writes the speech and moves the box flush into the named corner, edge or centre of its parent, at the
    /// size the template gives it.
    void SetDialogue(const TutorialDialogueData& record);
    /// The pivot and anchor point of a placement; a value outside the three known ones gives 0 on its axis.
    static engine::Vector2 PlacementOf(const TutorialDialogueData& record);

    engine::RectTransform* RectThis() const { return _rectThis.Get(); }
    engine::Label* TextDialogue() const { return _textDialogue.Get(); }

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::RectTransform> _rectThis;
    engine::Ref<engine::Label> _textDialogue;
};
