// The orientation object switch: refresh at the end of the frame after an enable or a turn.
#include "ui/layout/UiOrientationObjectSwitch.h"

#include "core/coroutine/CoroutineManager.h"
#include "core/platform/OrientationManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateLinks.h"
#include "engine/templates/TemplateValue.h"

// Shows one list of objects in portrait and the other in landscape. Enabling the component or an
// orientation event clears _isRefreshed and starts one routine on the CoroutineManager, and at the
// end of the frame that routine calls RefreshSwitch. _refreshRoutine holds the waiting routine, so
// several triggers in one frame share a single refresh. OnDisable undoes both the subscription and
// the routine.
void UiOrientationObjectSwitch::OnEnable() {
    _isRefreshed = false;
    engine::Ref<UiOrientationObjectSwitch> self(this);
    _orientationEvent = OrientationManager::Instance().AddEvent([self] {
        if (UiOrientationObjectSwitch* live = self.Get()) live->OnChangeOrientation();
    });
    if (!_refreshRoutine) StartRefresh();
}

void UiOrientationObjectSwitch::OnDisable() {
    // An id of 0 means no subscription. The IsNull test comes first so that Instance is not called
    // when the manager is absent, and the routine below is guarded the same way.
    if (_orientationEvent != 0 && !OrientationManager::IsNull()) OrientationManager::Instance().RemoveEvent(_orientationEvent);
    _orientationEvent = 0;
    if (_refreshRoutine && !CoroutineManager::IsNull()) CoroutineManager::Instance().StopRoutine(_refreshRoutine);
    _refreshRoutine = {};
}

void UiOrientationObjectSwitch::OnChangeOrientation() {
    _isRefreshed = false;
    // A waiting routine needs no restart, since RefreshSwitch reads the orientation only when it
    // runs.
    if (!_refreshRoutine) StartRefresh();
}

void UiOrientationObjectSwitch::StartRefresh() {
    _refreshRoutine = CoroutineManager::Instance().StartRoutine(Refresh(engine::Ref<UiOrientationObjectSwitch>(this)));
}

engine::Routine UiOrientationObjectSwitch::Refresh(engine::Ref<UiOrientationObjectSwitch> self) {
    co_await engine::WaitEndOfFrame{};
    // The routine belongs to the manager and not to this object, so the component is looked up
    // again after the wait.
    if (UiOrientationObjectSwitch* live = self.Get()) {
        // New refreshes start only while this handle is empty.
        live->_refreshRoutine = {};
        live->RefreshSwitch();
    }
}

void UiOrientationObjectSwitch::RefreshSwitch() {
    if (_isRefreshed) return;
    const bool portrait = OrientationManager::IsPortrait();
    auto& hide = portrait ? _landScapeObject : _portraitObject;
    auto& show = portrait ? _portraitObject : _landScapeObject;
    // Hiding comes before showing, so an object in both lists ends up active. Empty references are
    // skipped.
    for (auto& object : hide)
        if (engine::SceneObject* o = object.Get()) o->SetActive(false);
    for (auto& object : show)
        if (engine::SceneObject* o = object.Get()) o->SetActive(true);
    _isRefreshed = true;
}

void UiOrientationObjectSwitch::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    engine::Ref<UiOrientationObjectSwitch> self(this);
    // The flag paired with each key picks the list that its nodes are added to; a key missing from
    // the template is skipped.
    for (auto [key, portrait] : {std::pair{"_landScapeObject", false}, std::pair{"_portraitObject", true}}) {
        const engine::TemplateValue* list = p.Find(key);
        if (!list) continue;
        for (const engine::TemplateValue& item : list->Items()) {
            // A copy, not the binding itself: clang 14 (the fuzz build's compiler) cannot capture a binding.
            auto add = [self, portrait = portrait](engine::SceneObject* o) {
                if (UiOrientationObjectSwitch* live = self.Get())
                    (portrait ? live->_portraitObject : live->_landScapeObject).emplace_back(o);
            };
            engine::LinkTemplateNode<engine::SceneObject>(ctx, item.AsString(), key, add);
        }
    }
}
