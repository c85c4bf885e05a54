// The speech box: its text and its placement by the step's two pivot kinds.
#include "screens/tutorial/UiTutorialDialogue.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "screens/tutorial/TutorialData.h"

// Binds the box's rectangle and label once on creation, then for each step turns the two pivot
// kinds into one normalised point that serves as both pivot and anchor.
void UiTutorialDialogue::OnCreate() {
    _rectThis = Owner().GetComponent<engine::RectTransform>();
    if (engine::SceneObject* label = Owner().Find("_textDialogue")) _textDialogue = label->GetComponent<engine::Label>();
    if (!_textDialogue) engine::Log::Error("UiTutorialDialogue: no _textDialogue label below " + Owner().Name());
}

engine::Vector2 UiTutorialDialogue::PlacementOf(const TutorialDialogueData& record) {
    using H = TutorialDialogueData::HEIGHT_PIVOT_TYPE;
    using W = TutorialDialogueData::WIDTH_PIVOT_TYPE;
    float x = 0;
    switch (record.WidthPivotType) {
    case W::LEFT: x = 0.0f; break;
    case W::CENTER: x = 0.5f; break;
    case W::RIGHT: x = 1.0f; break;
    }
    // The vertical axis runs upwards, so TOP is 1 and BOTTOM 0; RIGHT with TOP gives (1, 1).
    float y = 0;
    switch (record.HeightPivotType) {
    case H::TOP: y = 1.0f; break;
    case H::MIDDLE: y = 0.5f; break;
    case H::BOTTOM: y = 0.0f; break;
    }
    return {x, y};
}

void UiTutorialDialogue::SetDialogue(const TutorialDialogueData& record) {
    if (engine::Label* label = _textDialogue.Get()) label->SetText(record.DialogueText);
    engine::RectTransform* rect = _rectThis.Get();
    if (!rect) return;
    const engine::Vector2 point = PlacementOf(record);
    rect->SetPivot(point);
    // With both anchors on the pivot's point, the box keeps its own size and the same point of box
    // and parent coincide.
    rect->SetAnchors(point, point);
    // Clears the vertical shift the overlay's Arrange may have left from an earlier step.
    rect->SetAnchoredPosition({0, 0});
}
