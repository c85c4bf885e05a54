// Swapping the row and column groups by the screen's aspect ratio.
#include "ui/layout/UiDynamicLayout.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateEnums.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSize.h"

namespace {

// Swaps the object between a row and a column layout group as the screen's shape changes. OnUpdate
// notices a size that differs from currentResolution and starts a routine, which calls
// OnResolutionChanged at the end of the frame. That picks UseHorizontal or UseVertical, and each
// drops the opposite group and adds its own if it is missing. The two group references record what
// the object holds, so they must change together with the components.
void Configure(engine::HorizontalOrVerticalLayoutGroup& group, const LayoutGroupData& data) {
    group.SetPadding(data.padding);
    group.SetSpacing(data.spacing);
    group.SetChildAlignment(data.childAlignment);
    group.SetChildControlWidth(data.childControlWidth);
    group.SetChildControlHeight(data.childControlHeight);
    group.SetChildForceExpandWidth(data.childForceExpandWidth);
    group.SetChildForceExpandHeight(data.childForceExpandHeight);
}

/// The group leaves the layout at once; the object loses it at the end of the frame.
void Drop(engine::Component* group) {
    if (!group) return;
    group->SetEnabled(false);
    engine::Destroy(group);
}

// An absent block gives the defaults of LayoutGroupData, and an absent "padding" or
// "childAlignment" keeps the default already in data.
LayoutGroupData ReadGroupData(const engine::TemplateValue* v, engine::TemplateBuildContext& ctx) {
    LayoutGroupData data;
    if (!v) return data;
    if (const engine::TemplateValue* pad = v->Find("padding"))
        data.padding = {pad->GetInt("left"), pad->GetInt("right"), pad->GetInt("top"), pad->GetInt("bottom")};
    data.spacing = v->GetFloat("spacing");
    data.childAlignment = engine::ReadTemplateEnum(*v, "childAlignment", data.childAlignment, ctx);
    data.childControlWidth = v->GetBool("childControlWidth");
    data.childControlHeight = v->GetBool("childControlHeight");
    data.childForceExpandWidth = v->GetBool("childForceExpandWidth");
    data.childForceExpandHeight = v->GetBool("childForceExpandHeight");
    return data;
}

} // namespace

void UiDynamicLayout::OnCreate() {
    // Groups already on the object are adopted, so a second of the same kind is not added. An
    // adopted group keeps its own settings, because Configure runs only on groups created here.
    existingHorizontalLayout = GetComponent<engine::HorizontalLayoutGroup>();
    existingVerticalLayout = GetComponent<engine::VerticalLayoutGroup>();
}

void UiDynamicLayout::OnUpdate() {
    const int width = engine::ScreenSize::Width();
    const int height = engine::ScreenSize::Height();
    // currentResolution starts at 0 by 0, so the first frame with a real screen size counts as a
    // change.
    if (static_cast<float>(width) == currentResolution.x && static_cast<float>(height) == currentResolution.y) return;
    // A routine still waiting carries the older size, so it is stopped before its replacement
    // starts.
    if (_pending) StopRoutine(_pending);
    _pending = StartRoutine(ApplyAtEndOfFrame(width, height));
}

engine::Routine UiDynamicLayout::ApplyAtEndOfFrame(int width, int height) {
    co_await engine::WaitEndOfFrame{};
    // The wait is over, so the handle is emptied before the work begins and neither OnUpdate nor
    // OnDisable tries to stop this routine later.
    _pending = {};
    OnResolutionChanged(width, height);
}

void UiDynamicLayout::OnResolutionChanged(int width, int height) {
    // OnUpdate compares against this value; without the update it would start a new routine every
    // frame.
    currentResolution = {static_cast<float>(width), static_cast<float>(height)};
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    switch (_currentLayoutType) {
    case LAYOUT_TYPE::NORMAL:
        // With the threshold at 1.0, 1920 by 1080 gives about 1.78 and a row, while 1080 by 1920
        // gives 0.56 and a column. A ratio equal to the threshold gives a column here and a row
        // under REVERSE.
        if (ratio > aspectTreshold) UseHorizontal();
        else UseVertical();
        break;
    case LAYOUT_TYPE::REVERSE:
        if (ratio <= aspectTreshold) UseHorizontal();
        else UseVertical();
        break;
    // Other values, such as MAX, leave both groups as they are; the rebuild below still runs.
    default: break;
    }
    if (engine::RectTransform* rect = GetRectTransform()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

void UiDynamicLayout::UseHorizontal() {
    Drop(existingVerticalLayout.Get());
    // Emptying the reference makes a later switch back add a fresh group instead of counting on
    // the one being destroyed.
    existingVerticalLayout.Reset();
    if (existingHorizontalLayout) return;
    auto* group = Owner().AddComponent<engine::HorizontalLayoutGroup>();
    Configure(*group, horizontalLayoutData);
    existingHorizontalLayout = group;
}

void UiDynamicLayout::UseVertical() {
    Drop(existingHorizontalLayout.Get());
    existingHorizontalLayout.Reset();
    if (existingVerticalLayout) return;
    auto* group = Owner().AddComponent<engine::VerticalLayoutGroup>();
    Configure(*group, verticalLayoutData);
    existingVerticalLayout = group;
}

void UiDynamicLayout::OnDisable() {
    // Destruction passes through here too; the routine would be stopped with the object anyway, but a later
    // enable must not find a stale handle.
    if (_pending) StopRoutine(_pending);
    _pending = {};
}

void UiDynamicLayout::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    horizontalLayoutData = ReadGroupData(p.Find("horizontalLayoutData"), ctx);
    verticalLayoutData = ReadGroupData(p.Find("verticalLayoutData"), ctx);
    // The current threshold is passed as the fallback, so a template without this key leaves it
    // unchanged.
    aspectTreshold = p.GetFloat("aspectTreshold", aspectTreshold);
    // The names are matched exactly, in capitals. An unknown one is reported and the current type
    // stays.
    if (const engine::TemplateValue* type = p.Find("layoutType")) {
        const std::string& name = type->AsString();
        if (name == "NORMAL") _currentLayoutType = LAYOUT_TYPE::NORMAL;
        else if (name == "REVERSE") _currentLayoutType = LAYOUT_TYPE::REVERSE;
        else ctx.Error("UiDynamicLayout: unknown layoutType \"" + name + "\"");
    }
}
