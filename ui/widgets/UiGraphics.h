// NoDrawingGraphic and UiCutoutMask: a graphic that only catches pointers, and an image drawn outside masks.
#pragma once

#include "engine/ui/Graphic.h"

/// Draws nothing, yet takes part in pointer hit tests (an invisible touch area).
class NoDrawingGraphic : public engine::Graphic {};

/// An image shown everywhere except inside the mask above it (the stencil "not equal" of a cut-out).
class UiCutoutMask : public engine::Image {
protected:
    void OnCreate() override { SetMaskInverted(true); }
};
