// UiDynamicLayout: a row on wide screens and a column on tall ones (or the reverse), by swapping layout groups.
#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class HorizontalLayoutGroup;
class HorizontalOrVerticalLayoutGroup;
class TemplateBuildContext;
class TemplateValue;
class VerticalLayoutGroup;
} // namespace engine

/// The settings a created layout group gets.
struct LayoutGroupData {
    engine::RectOffset padding;
    float spacing = 0;
    engine::TextAnchor childAlignment = engine::TextAnchor::UPPER_LEFT;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
};

/// Each frame compares the screen size with the one it last applied; after a change it waits for the end of the
/// frame and then keeps the horizontal or the vertical group on its object by the screen's width-to-height ratio.
class UiDynamicLayout : public engine::UiBehaviour {
public:
    enum class LAYOUT_TYPE : int32_t { NORMAL = 0, REVERSE = 1, MAX = 2 };

    LayoutGroupData horizontalLayoutData;
    LayoutGroupData verticalLayoutData;
    /// Width over height separating the two layouts.
    float aspectTreshold = 1.0f;
    /// NORMAL: the horizontal group above the threshold; REVERSE: at or below it.
    LAYOUT_TYPE _currentLayoutType = LAYOUT_TYPE::NORMAL;
    /// The screen size last applied.
    engine::Vector2 currentResolution{0, 0};
    engine::Ref<engine::HorizontalLayoutGroup> existingHorizontalLayout;
    engine::Ref<engine::VerticalLayoutGroup> existingVerticalLayout;

    /// Applies the layout for a screen of that size and rebuilds the object's layout at once.
    void OnResolutionChanged(int width, int height);

    /// Reads "horizontalLayoutData", "verticalLayoutData" (group settings), "aspectTreshold", "layoutType".
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    bool WantsFrameCalls() const override { return true; }

private:
    engine::Routine ApplyAtEndOfFrame(int width, int height);
    void UseHorizontal();
    void UseVertical();
    engine::RoutineHandle _pending;
};
