// UiOrientationObjectSwitch: one set of objects shown in portrait, another in landscape.
#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class SceneObject;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// Refreshes one end of frame after each enable and each orientation change of the orientation manager, at most
/// one refresh pending; the refresh runs on the shared task runner, so it is not stopped by this object's own
/// routines. Listens to the orientation manager only while enabled.
class UiOrientationObjectSwitch : public engine::UiBehaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> _landScapeObject;
    std::vector<engine::Ref<engine::SceneObject>> _portraitObject;
    /// The objects match the orientation last seen.
    bool _isRefreshed = false;

    /// Shows the set of the current orientation (portrait: height at least width) unless already refreshed.
    void RefreshSwitch();
    /// Whether a refresh waits for the end of a frame.
    bool RefreshPending() const { return static_cast<bool>(_refreshRoutine); }

    /// Reads "_landScapeObject" and "_portraitObject" (lists of node names or paths).
    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsFrameCalls() const override { return false; }

private:
    void OnChangeOrientation();
    void StartRefresh();
    static engine::Routine Refresh(engine::Ref<UiOrientationObjectSwitch> self);
    engine::RoutineHandle _refreshRoutine;
    int _orientationEvent = 0;
};
