// The switcher's processing: missing states, the transfer between states sets, and applying the current state.
#include "ui/layout/Switcher.h"

#include "engine/loop/Application.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/TemplateValue.h"
#include "ui/layout/OrientationChangeHandler.h"

namespace {

using Handler = OrientationChangeHandler;

/// The copies that carry authored states from one set to another, in order.
struct Copy {
    // Views own nothing, so the id text must outlive the list that TransferenceCopies returns.
    std::string_view from, to;
};

// Widening to the combined set copies each state into two; narrowing picks one of two for each
// target. From PhoneTablet, for example, the PhoneId state fills both PortraitPhoneId and
// LandscapePhoneId.
std::vector<Copy> TransferenceCopies(StatesSet from, StatesSet to) {
    using S = StatesSet;
    if (from == S::PortraitLandscape && to == S::PortraitLandscapePhoneTablet)
        return {{Handler::PortraitId, Handler::PortraitPhoneId},
                {Handler::PortraitId, Handler::PortraitTabletId},
                {Handler::LandscapeId, Handler::LandscapePhoneId},
                {Handler::LandscapeId, Handler::LandscapeTabletId}};
    if (from == S::PhoneTablet && to == S::PortraitLandscapePhoneTablet)
        return {{Handler::PhoneId, Handler::PortraitPhoneId},
                {Handler::PhoneId, Handler::LandscapePhoneId},
                {Handler::TabletId, Handler::PortraitTabletId},
                {Handler::TabletId, Handler::LandscapeTabletId}};
    if (from == S::PortraitLandscapePhoneTablet && to == S::PortraitLandscape) {
        // The device the author previews on decides which of its two states survives.
        const bool tablet = Handler::IsTablet();
        return {{tablet ? Handler::PortraitTabletId : Handler::PortraitPhoneId, Handler::PortraitId},
                {tablet ? Handler::LandscapeTabletId : Handler::LandscapePhoneId, Handler::LandscapeId}};
    }
    if (from == S::PortraitLandscapePhoneTablet && to == S::PhoneTablet) {
        // The orientation at the moment of the change decides which pair survives; the other pair
        // stays in the state list but is not carried over.
        const bool landscape = Handler::IsLandscape();
        return {{landscape ? Handler::LandscapePhoneId : Handler::PortraitPhoneId, Handler::PhoneId},
                {landscape ? Handler::LandscapeTabletId : Handler::PortraitTabletId, Handler::TabletId}};
    }
    // A direct change between PortraitLandscape and PhoneTablet copies nothing, so the new set's
    // states stay as they were.
    return {};
}

} // namespace

// Without a current application this counts as playing, so Process captures nothing and Reset
// leaves the set alone.
bool Switcher::IsPlaying() {
    return !engine::Application::HasCurrent() || engine::Application::Current().IsPlaying();
}

void Switcher::OnCreate() { Process(); }

void Switcher::OnAfterUpdate() { Process(); }

// The order matters: the ids of the set need their states before the transfer looks them up, and
// the transfer must fill those states before Use applies one.
void Switcher::Process() {
    CreateMissingStates();
    StatesSetTransference();
    const std::string_view id = Handler::GetCurrentStateId(statesSet);
    if (id != currentStateId) {
        // Set before Use, because Use finds its state through currentStateId.
        currentStateId = std::string(id);
        Use();
    }
    // Runs after Use, so a newly chosen state reaches the target before it is captured again. A
    // state that is still clean takes over what the target shows now.
    if (!IsPlaying()) Write();
}

int Switcher::GetStateIndex(std::string_view id) {
    for (size_t i = 0; i < StateCount(); ++i) {
        if (StateAt(i).id == id) return static_cast<int>(i);
    }
    // Callers cast the result straight to an index, so a marker such as -1 would turn into a huge
    // index; throwing stops them first.
    throw SwitcherError("Not found current state index! Id = " + std::string(id));
}

bool Switcher::ContainsId(std::string_view id) {
    for (size_t i = 0; i < StateCount(); ++i) {
        if (StateAt(i).id == id) return true;
    }
    return false;
}

// Only adds. States of earlier sets stay in the list, where the transfer reads them as its
// sources.
void Switcher::CreateMissingStates() {
    for (const StateIdLabel& entry : Handler::GetStatesSetIdWithNames(statesSet)) {
        if (!ContainsId(entry.id)) AddState(entry.id);
    }
}

void Switcher::StatesSetTransference() {
    if (previousStatesSet == statesSet) return;
    // With no recorded set there is nothing to carry over, and the last choice is left as it is.
    if (!previousStatesSet) {
        previousStatesSet = statesSet;
        return;
    }
    for (const Copy& copy : TransferenceCopies(*previousStatesSet, statesSet)) CopyStateData(copy.from, copy.to);
    Handler::SetLastChoice(static_cast<int>(statesSet));
    // Recorded after the copies, so a copy that throws leaves the change pending for the next
    // Process.
    previousStatesSet = statesSet;
}

void Switcher::Reset() {
    if (IsPlaying() || StateCount() != 0) return;
    statesSet = static_cast<StatesSet>(Handler::LastChoice());
}

void Switcher::OnClickPhonePortraitToTabletPortrait() {
    CopyStateData(Handler::PortraitPhoneId, Handler::PortraitTabletId);
}
void Switcher::OnClickPhonePortraitToTabletLandscape() {
    CopyStateData(Handler::PortraitPhoneId, Handler::LandscapeTabletId);
}
void Switcher::OnClickPhoneLandscapeToTabletPortrait() {
    CopyStateData(Handler::LandscapePhoneId, Handler::PortraitTabletId);
}
void Switcher::OnClickPhoneLandscapeToTabletLandscape() {
    CopyStateData(Handler::LandscapePhoneId, Handler::LandscapeTabletId);
}

void Switcher::ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context) {
    const auto readSet = [&](std::string_view key, StatesSet& out) {
        const engine::TemplateValue* v = properties.Find(key);
        if (!v) return false;
        if (ParseStatesSet(v->AsString(), out)) return true;
        context.Error("property \"" + std::string(key) + "\" has an unknown states set \"" + v->AsString() + "\"");
        return false;
    };
    readSet("statesSet", statesSet);
    // The temporary keeps previousStatesSet empty when the property is missing or unknown;
    // otherwise the first Process could take it for a change of set.
    StatesSet previous{};
    if (readSet("previousStatesSet", previous)) previousStatesSet = previous;
    // If this id already matches the screen, the first Process does not call Use: the target is
    // taken to show that state.
    currentStateId = properties.GetString("currentStateId");
}
