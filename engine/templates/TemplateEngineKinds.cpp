// Factories of the toolkit's widgets: each makes its component and applies the authored properties.
#include "engine/templates/TemplateEngineKinds.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateEnums.h"
#include "engine/templates/TemplateLinks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RecyclingScrollList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// Shared by the factories whose component is a Graphic. Each setter receives the authored value,
// with the component's current value as fallback, so a property left out keeps what the component
// was constructed with. Most factories below follow this pattern.
void ApplyGraphic(Graphic& g, const TemplateValue& p) {
    g.SetColor(p.GetColor("color", g.GetColor()));
    g.SetRaycastTarget(p.GetBool("raycastTarget", g.RaycastTarget()));
    g.SetMaskInverted(p.GetBool("maskInverted", g.MaskInverted()));
}

Component* MakeGraphic(SceneObject& o, const TemplateValue& p, TemplateBuildContext&) {
    auto* g = o.AddComponent<Graphic>();
    ApplyGraphic(*g, p);
    return g;
}

// Image has its own enumerations without a table in TemplateEnums.h, so the names are listed at
// the call and the overload taking a list is used. Matching is exact: "sliced" is not "SLICED", so
// it reports an error through the context and the image keeps its current type.
Component* MakeImage(SceneObject& o, const TemplateValue& p, TemplateBuildContext& ctx) {
    auto* image = o.AddComponent<Image>();
    ApplyGraphic(*image, p);
    // Passed without a fallback to the current sprite, unlike the properties around it.
    image->SetSprite(p.GetString("sprite"));
    image->SetType(ReadTemplateEnum(p, "type", image->GetType(),
                                    {{"SIMPLE", Image::Type::SIMPLE}, {"SLICED", Image::Type::SLICED},
                                     {"TILED", Image::Type::TILED}, {"FILLED", Image::Type::FILLED}},
                                    ctx));
    image->SetFillMethod(ReadTemplateEnum(p, "fillMethod", image->GetFillMethod(),
                                          {{"HORIZONTAL", Image::FillMethod::HORIZONTAL},
                                           {"VERTICAL", Image::FillMethod::VERTICAL},
                                           {"RADIAL_90", Image::FillMethod::RADIAL_90},
                                           {"RADIAL_180", Image::FillMethod::RADIAL_180},
                                           {"RADIAL_360", Image::FillMethod::RADIAL_360}},
                                          ctx));
    // Fill amount and origin are applied whatever type was chosen, so a template may author them
    // on an image that is not FILLED.
    image->SetFillAmount(p.GetFloat("fillAmount", image->FillAmount()));
    image->SetFillOrigin(p.GetInt("fillOrigin", image->FillOrigin()));
    image->SetPreserveAspect(p.GetBool("preserveAspect", image->PreserveAspect()));
    return image;
}

// The render mode is read by name from the list given here; an unknown name reports an error and
// leaves the mode as constructed. Sorting order and the override flag are set independently of
// each other and of the mode.
Component* MakeCanvas(SceneObject& o, const TemplateValue& p, TemplateBuildContext& ctx) {
    auto* canvas = o.AddComponent<Canvas>();
    canvas->SetRenderMode(ReadTemplateEnum(p, "renderMode", canvas->GetRenderMode(),
                                           {{"SCREEN_SPACE_OVERLAY", Canvas::RenderMode::SCREEN_SPACE_OVERLAY},
                                            {"SCREEN_SPACE_CAMERA", Canvas::RenderMode::SCREEN_SPACE_CAMERA},
                                            {"WORLD_SPACE", Canvas::RenderMode::WORLD_SPACE}},
                                           ctx));
    canvas->SetSortingOrder(p.GetInt("sortingOrder", canvas->SortingOrder()));
    canvas->SetOverrideSorting(p.GetBool("overrideSorting", canvas->OverrideSorting()));
    return canvas;
}

// Reference resolution, match mode and match weight are all stored regardless of scaleMode.
// Authoring them together with CONSTANT_PIXEL_SIZE is therefore accepted without an error.
Component* MakeCanvasScaler(SceneObject& o, const TemplateValue& p, TemplateBuildContext& ctx) {
    auto* scaler = o.AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(ReadTemplateEnum(p, "scaleMode", scaler->UiScaleMode(),
                                            {{"CONSTANT_PIXEL_SIZE", CanvasScaler::ScaleMode::CONSTANT_PIXEL_SIZE},
                                             {"SCALE_WITH_SCREEN_SIZE", CanvasScaler::ScaleMode::SCALE_WITH_SCREEN_SIZE},
                                             {"CONSTANT_PHYSICAL_SIZE", CanvasScaler::ScaleMode::CONSTANT_PHYSICAL_SIZE}},
                                            ctx));
    scaler->SetReferenceResolution(p.GetVector2("referenceResolution", scaler->ReferenceResolution()));
    scaler->SetScreenMatchMode(ReadTemplateEnum(p, "screenMatchMode", scaler->GetScreenMatchMode(),
                                                {{"MATCH_WIDTH_OR_HEIGHT", CanvasScaler::ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT},
                                                 {"EXPAND", CanvasScaler::ScreenMatchMode::EXPAND},
                                                 {"SHRINK", CanvasScaler::ScreenMatchMode::SHRINK}},
                                                ctx));
    scaler->SetMatchWidthOrHeight(p.GetFloat("matchWidthOrHeight", scaler->MatchWidthOrHeight()));
    return scaler;
}

// Needs no build context: it has neither enumerations to report on nor other nodes to link, and
// the same holds for the other factories that leave that parameter unnamed.
Component* MakeCanvasGroup(SceneObject& o, const TemplateValue& p, TemplateBuildContext&) {
    auto* group = o.AddComponent<CanvasGroup>();
    group->SetAlpha(p.GetFloat("alpha", group->Alpha()));
    group->SetInteractable(p.GetBool("interactable", group->Interactable()));
    group->SetBlocksRaycasts(p.GetBool("blocksRaycasts", group->BlocksRaycasts()));
    group->SetIgnoreParentGroups(p.GetBool("ignoreParentGroups", group->IgnoreParentGroups()));
    return group;
}

Component* MakeMask(SceneObject& o, const TemplateValue& p, TemplateBuildContext&) {
    auto* mask = o.AddComponent<Mask>();
    mask->SetShowMaskGraphic(p.GetBool("showMaskGraphic", mask->ShowMaskGraphic()));
    return mask;
}

// Softness is applied at once, but clearRect names another node, which may not have been built
// yet, so its lookup is deferred with AfterBuild.
Component* MakeSoftMask(SceneObject& o, const TemplateValue& p, TemplateBuildContext& ctx) {
    auto* mask = o.AddComponent<SoftMask>();
    mask->SetSoftness(p.GetFloat("softness", mask->Softness()));
    if (const std::string clear = p.GetString("clearRect"); !clear.empty()) {
        // The callback runs later, so it holds a Ref that can be tested instead of a raw pointer
        // to a mask that may be gone by then. The name is copied, while ctx is captured by
        // reference and so must outlive the callback.
        Ref<SoftMask> ref(mask);
        ctx.AfterBuild([ref, clear, &ctx] {
            SceneObject* node = ctx.FindNode(clear);
            RectTransform* rect = node ? node->GetComponent<RectTransform>() : nullptr;
            // A missing node and a node without a RectTransform give the same error. The rectangle
            // is checked before the mask, so a wrong name is reported even when the mask no longer
            // exists.
            if (!rect) ctx.Error("SoftMask: no node \"" + clear + "\" for clearRect");
            else if (ref) ref->SetClearRect(rect);
        });
    }
    return mask;
}


// The enumerations here have tables in TemplateEnums.h, so the four-argument ReadTemplateEnum
// finds the names from the type of the fallback. A new value only needs an entry in that table,
// not a change here.
Component* MakeLabel(SceneObject& o, const TemplateValue& p, TemplateBuildContext& ctx) {
    auto* label = o.AddComponent<Label>();
    ApplyGraphic(*label, p);
    label->SetFontSize(p.GetInt("fontSize", label->FontSize()));
    label->SetFontStyle(ReadTemplateEnum(p, "fontStyle", label->GetFontStyle(), ctx));
    label->SetAlignment(ReadTemplateEnum(p, "alignment", label->Alignment(), ctx));
    label->SetLineSpacing(p.GetFloat("lineSpacing", label->LineSpacing()));
    label->SetSupportRichText(p.GetBool("richText", label->SupportRichText()));
    label->SetHorizontalOverflow(ReadTemplateEnum(p, "horizontalOverflow", label->HorizontalOverflow(), ctx));
    label->SetVerticalOverflow(ReadTemplateEnum(p, "verticalOverflow", label->VerticalOverflow(), ctx));
    // The size limits are set even when best fit is off, so code that turns it on later finds the
    // authored limits.
    label->SetResizeTextForBestFit(p.GetBool("bestFit", label->ResizeTextForBestFit()));
    label->SetResizeTextMinSize(p.GetInt("bestFitMinSize", label->ResizeTextMinSize()));
    label->SetResizeTextMaxSize(p.GetInt("bestFitMaxSize", label->ResizeTextMaxSize()));
    // Only a non-empty name is applied, so leaving it out keeps the label's own sprite asset. The
    // text below is set in any case, and last, when style, overflow and sprite asset are already
    // in place.
    if (const std::string asset = p.GetString("spriteAsset"); !asset.empty()) label->SetSpriteAsset(asset);
    label->SetText(p.GetString("text"));
    return label;
}

/// Interactable flag, transition and the target graphic (a node name; default: the graphic on the same node).
void ApplySelectable(Selectable& s, const TemplateValue& p, TemplateBuildContext& ctx) {
    // Expects a component already added to its node, since the deferred part below asks for its
    // Owner().
    s.SetInteractable(p.GetBool("interactable", s.Interactable()));
    s.SetTransition(ReadTemplateEnum(p, "transition", s.GetTransition(),
                                     {{"NONE", Selectable::Transition::NONE},
                                      {"COLOR_TINT", Selectable::Transition::COLOR_TINT}},
                                     ctx));
    const std::string target = p.GetString("targetGraphic");
    Ref<Selectable> ref(&s);
    // Deferred for two reasons: a named target may be built later, and even the default graphic on
    // the same node may be added after this component.
    ctx.AfterBuild([ref, target, &ctx] {
        Selectable* self = ref.Get();
        if (!self) return;
        // An empty name means the component's own node. A given name that is not found leaves node
        // null, and there is no falling back to the own node in that case.
        SceneObject* node = target.empty() ? &self->Owner() : ctx.FindNode(target);
        Graphic* g = node ? node->GetComponent<Graphic>() : nullptr;
        // Only an explicitly named target is an error. A selectable without targetGraphic on a
        // node without a Graphic simply stays without a target.
        if (!g && !target.empty()) ctx.Error("no graphic node \"" + target + "\" for targetGraphic");
        // A target graphic that is already set by the time this runs is kept, so code that
        // assigned one earlier wins over the template.
        if (g && !self->TargetGraphic()) self->SetTargetGraphic(g);
    });
}

Component* MakeButton(SceneObject& o, const TemplateValue& p, TemplateBuildContext& ctx) {
    auto* button = o.AddComponent<Button>();
    ApplySelectable(*button, p, ctx);
    return button;
}

// Sets the start state at once and links the check graphic and group after the build.
// ApplySelectable registers its own deferred callback for the target graphic, separate from the
// one here.
Component* MakeToggle(SceneObject& o, const TemplateValue& p, TemplateBuildContext& ctx) {
    auto* toggle = o.AddComponent<Toggle>();
    ApplySelectable(*toggle, p, ctx);
    // The start state is authored data and not a user action, so it is set without notifying. A
    // missing isOn means off, whatever the component started with.
    toggle->SetIsOnWithoutNotify(p.GetBool("isOn", false));
    Ref<Toggle> ref(toggle);
    const std::string group = p.GetString("group");
    const std::string check = p.GetString("checkGraphic");
    ctx.AfterBuild([ref, group, check, &ctx] {
        Toggle* self = ref.Get();
        if (!self) return;
        // The two links are independent: an unknown checkGraphic is reported, and the group is
        // still looked up and joined.
        if (!check.empty()) {
            SceneObject* node = ctx.FindNode(check);
            Graphic* g = node ? node->GetComponent<Graphic>() : nullptr;
            if (g) self->SetCheckGraphic(g);
            else ctx.Error("no graphic node \"" + check + "\" for checkGraphic");
        }
        if (!group.empty()) {
            SceneObject* node = ctx.FindNode(group);
            // The name must lead to a node that itself carries a ToggleGroup; its parents and
            // children are not searched here.
            ToggleGroup* g = node ? node->GetComponent<ToggleGroup>() : nullptr;
            if (g) self->SetGroup(g);
            else ctx.Error("no toggle group node \"" + group + "\"");
        }
    });
    return toggle;
}

/// Value range and start value, direction, and the fill and handle rectangles (node names).
Component* MakeSlider(SceneObject& o, const TemplateValue& p, TemplateBuildContext& ctx) {
    auto* slider = o.AddComponent<Slider>();
    ApplySelectable(*slider, p, ctx);
    // Keep the range and the whole-number flag ahead of the start value, so that the value is set
    // with the final limits in place. For a slider authored with minValue 10, maxValue 20 and
    // value 15, both limits are already stored when 15 arrives.
    slider->SetMinValue(p.GetFloat("minValue", slider->MinValue()));
    slider->SetMaxValue(p.GetFloat("maxValue", slider->MaxValue()));
    slider->SetWholeNumbers(p.GetBool("wholeNumbers", slider->WholeNumbers()));
    slider->SetDirection(ReadTemplateEnum(p, "direction", slider->Direction(),
                                          {{"LEFT_TO_RIGHT", SliderDirection::LEFT_TO_RIGHT},
                                           {"RIGHT_TO_LEFT", SliderDirection::RIGHT_TO_LEFT},
                                           {"BOTTOM_TO_TOP", SliderDirection::BOTTOM_TO_TOP},
                                           {"TOP_TO_BOTTOM", SliderDirection::TOP_TO_BOTTOM}},
                                          ctx));
    // Without an authored value this writes back what Value() returns at this point, after the
    // range was applied. Nothing is notified in either case.
    slider->SetValueWithoutNotify(p.GetFloat("value", slider->Value()));
    Ref<Slider> ref(slider);
    const std::string fill = p.GetString("fillRect");
    const std::string handle = p.GetString("handleRect");
    ctx.AfterBuild([ref, fill, handle, &ctx] {
        Slider* self = ref.Get();
        if (!self) return;
        // Handles both rectangles with one body; isFill picks the setter and the property name in
        // the error. With fillRect "Bar" and no handleRect, the first pass links Bar as the fill
        // and the second is skipped because its name is empty.
        for (const auto& [name, isFill] : {std::pair{fill, true}, std::pair{handle, false}}) {
            if (name.empty()) continue;
            SceneObject* node = ctx.FindNode(name);
            RectTransform* rect = node ? node->GetComponent<RectTransform>() : nullptr;
            if (!rect) ctx.Error("no rect node \"" + name + "\" for " + (isFill ? "fillRect" : "handleRect"));
            else if (isFill) self->SetFillRect(rect);
            else self->SetHandleRect(rect);
        }
    });
    return slider;
}

// Toggles join from their side: MakeToggle looks this component up by node name after the build,
// so the group needs no list of members and may be authored after its toggles.
Component* MakeToggleGroup(SceneObject& o, const TemplateValue& p, TemplateBuildContext&) {
    auto* group = o.AddComponent<ToggleGroup>();
    group->SetAllowSwitchOff(p.GetBool("allowSwitchOff", false));
    return group;
}

// Without a "padding" property the result is a default RectOffset. The braces fill it by position,
// so the order left, right, top, bottom must stay in step with that type's fields.
RectOffset ReadPadding(const TemplateValue& p) {
    const TemplateValue* v = p.Find("padding");
    if (!v) return {};
    return {v->GetInt("left"), v->GetInt("right"), v->GetInt("top"), v->GetInt("bottom")};
}

// The part common to linear and grid groups. Padding is always written, so a group without
// authored padding gets the default RectOffset and not the one it was constructed with.
void ApplyLayoutGroup(LayoutGroup& g, const TemplateValue& p, TemplateBuildContext& ctx) {
    g.SetPadding(ReadPadding(p));
    g.SetChildAlignment(ReadTemplateEnum(p, "childAlignment", g.ChildAlignment(), ctx));
}

// One body for the horizontal and the vertical group, which offer the same setters and differ only
// in type. The grid has its own factory because its spacing is a Vector2 instead of a float.
template <class G>
Component* MakeLinearGroup(SceneObject& o, const TemplateValue& p, TemplateBuildContext& ctx) {
    auto* g = o.AddComponent<G>();
    ApplyLayoutGroup(*g, p, ctx);
    g->SetSpacing(p.GetFloat("spacing", g->Spacing()));
    g->SetChildForceExpandWidth(p.GetBool("childForceExpandWidth", g->ChildForceExpandWidth()));
    g->SetChildForceExpandHeight(p.GetBool("childForceExpandHeight", g->ChildForceExpandHeight()));
    g->SetChildControlWidth(p.GetBool("childControlWidth", g->ChildControlWidth()));
    g->SetChildControlHeight(p.GetBool("childControlHeight", g->ChildControlHeight()));
    g->SetReverseArrangement(p.GetBool("reverseArrangement", g->ReverseArrangement()));
    return g;
}

// The constraint count is stored even when the constraint is FLEXIBLE, and no check ties the two
// together here.
Component* MakeGridGroup(SceneObject& o, const TemplateValue& p, TemplateBuildContext& ctx) {
    auto* g = o.AddComponent<GridLayoutGroup>();
    ApplyLayoutGroup(*g, p, ctx);
    g->SetCellSize(p.GetVector2("cellSize", g->CellSize()));
    g->SetSpacing(p.GetVector2("spacing", g->Spacing()));
    g->SetStartCorner(ReadTemplateEnum(p, "startCorner", g->StartCorner(), ctx));
    g->SetStartAxis(ReadTemplateEnum(p, "startAxis", g->StartAxis(), ctx));
    g->SetConstraint(ReadTemplateEnum(p, "constraint", g->GetConstraint(), ctx));
    g->SetConstraintCount(p.GetInt("constraintCount", g->ConstraintCount()));
    return g;
}

// Both axes use the same FitMode table but are read separately, so a bad name for one reports an
// error and leaves the other as authored.
Component* MakeContentSizeFitter(SceneObject& o, const TemplateValue& p, TemplateBuildContext& ctx) {
    auto* f = o.AddComponent<ContentSizeFitter>();
    f->SetHorizontalFit(ReadTemplateEnum(p, "horizontalFit", f->HorizontalFit(), ctx));
    f->SetVerticalFit(ReadTemplateEnum(p, "verticalFit", f->VerticalFit(), ctx));
    return f;
}

// Mode and ratio are independent properties; a ratio authored without a mode is stored while the
// mode stays as constructed.
Component* MakeAspectRatioFitter(SceneObject& o, const TemplateValue& p, TemplateBuildContext& ctx) {
    auto* f = o.AddComponent<AspectRatioFitter>();
    f->SetAspectMode(ReadTemplateEnum(p, "aspectMode", f->GetAspectMode(), ctx));
    f->SetAspectRatio(p.GetFloat("aspectRatio", f->AspectRatio()));
    return f;
}

/// Links the property `key` (a node name or path) to the component T on that node once the tree exists.
template <class T, class Setter>
void LinkNode(const TemplateValue& p, std::string_view key, TemplateBuildContext& ctx, Setter set) {
    // The name is read from the template now, while the setter is kept for later. It must
    // therefore own what it captures: a reference to a local of the factory would dangle when the
    // setter runs.
    LinkTemplateNode<T>(ctx, p.GetString(key), key, std::move(set));
}

/// Movement and the content, viewport and scrollbar nodes.
Component* MakeScrollRect(SceneObject& o, const TemplateValue& p, TemplateBuildContext& ctx) {
    auto* s = o.AddComponent<ScrollRect>();
    s->SetHorizontal(p.GetBool("horizontal", s->Horizontal()));
    s->SetVertical(p.GetBool("vertical", s->Vertical()));
    s->SetMovementType(ReadTemplateEnum(p, "movementType", s->GetMovementType(), ctx));
    s->SetElasticity(p.GetFloat("elasticity", s->Elasticity()));
    s->SetInertia(p.GetBool("inertia", s->Inertia()));
    s->SetDecelerationRate(p.GetFloat("decelerationRate", s->DecelerationRate()));
    s->SetScrollSensitivity(p.GetFloat("scrollSensitivity", s->ScrollSensitivity()));
    // Each setter below copies this Ref and tests it first, so a scroll rect destroyed before the
    // links are resolved is skipped.
    Ref<ScrollRect> ref(s);
    LinkNode<RectTransform>(p, "content", ctx, [ref](RectTransform* r) { if (ref) ref->SetContent(r); });
    LinkNode<RectTransform>(p, "viewport", ctx, [ref](RectTransform* r) { if (ref) ref->SetViewport(r); });
    LinkNode<Scrollbar>(p, "horizontalScrollbar", ctx, [ref](Scrollbar* b) { if (ref) ref->SetHorizontalScrollbar(b); });
    LinkNode<Scrollbar>(p, "verticalScrollbar", ctx, [ref](Scrollbar* b) { if (ref) ref->SetVerticalScrollbar(b); });
    return s;
}

/// Direction, insets, spacing and look-ahead; it lives beside the node's ScrollRect.
Component* MakeRecyclingScrollList(SceneObject& o, const TemplateValue& p, TemplateBuildContext& ctx) {
    auto* l = o.AddComponent<RecyclingScrollList>();
    l->SetDirection(ReadTemplateEnum(p, "direction", l->Direction(), ctx));
    // Padding is replaced only when the template has the property; otherwise the list keeps its
    // own values. When present, all four sides are overwritten, including those the template
    // leaves out.
    if (const TemplateValue* pad = p.Find("padding")) {
        l->paddingLeft = pad->GetInt("left");
        l->paddingRight = pad->GetInt("right");
        l->paddingTop = pad->GetInt("top");
        l->paddingBottom = pad->GetInt("bottom");
    }
    l->spacing = p.GetFloat("spacing", l->spacing);
    l->lookAheadBefore = p.GetFloat("lookAheadBefore", l->lookAheadBefore);
    l->lookAheadAfter = p.GetFloat("lookAheadAfter", l->lookAheadAfter);
    return l;
}

// Uses fixed fallbacks instead of the component's current values, so the result depends on the
// template alone. With only minWidth 40 authored, the minimum width is 40, the other five sizes
// are -1 and the priority is 1.
Component* MakeLayoutElement(SceneObject& o, const TemplateValue& p, TemplateBuildContext&) {
    auto* e = o.AddComponent<LayoutElement>();
    e->SetIgnoreLayout(p.GetBool("ignoreLayout", false));
    e->SetMinWidth(p.GetFloat("minWidth", -1));
    e->SetMinHeight(p.GetFloat("minHeight", -1));
    e->SetPreferredWidth(p.GetFloat("preferredWidth", -1));
    e->SetPreferredHeight(p.GetFloat("preferredHeight", -1));
    e->SetFlexibleWidth(p.GetFloat("flexibleWidth", -1));
    e->SetFlexibleHeight(p.GetFloat("flexibleHeight", -1));
    e->SetLayoutPriority(p.GetInt("layoutPriority", 1));
    return e;
}

/// The shown text and the placeholder (node names), the character limit and the line type.
Component* MakeInputField(SceneObject& o, const TemplateValue& p, TemplateBuildContext& ctx) {
    auto* field = o.AddComponent<InputField>();
    ApplySelectable(*field, p, ctx);
    field->SetCharacterLimit(p.GetInt("characterLimit", field->CharacterLimit()));
    field->SetLineType(ReadTemplateEnum(p, "lineType", field->GetLineType(),
                                        {{"SINGLE_LINE", InputField::LineType::SINGLE_LINE},
                                         {"MULTI_LINE_NEWLINE", InputField::LineType::MULTI_LINE_NEWLINE}},
                                        ctx));
    Ref<InputField> ref(field);
    const std::string text = p.GetString("textComponent");
    const std::string placeholder = p.GetString("placeholder");
    ctx.AfterBuild([ref, text, placeholder, &ctx] {
        InputField* self = ref.Get();
        if (!self) return;
        if (!text.empty()) {
            SceneObject* node = ctx.FindNode(text);
            // The text component must be a Label, while the placeholder below may be any Graphic,
            // such as an Image. Each is looked up and reported separately.
            Label* label = node ? node->GetComponent<Label>() : nullptr;
            if (label) self->SetTextComponent(label);
            else ctx.Error("no label node \"" + text + "\" for textComponent");
        }
        if (!placeholder.empty()) {
            SceneObject* node = ctx.FindNode(placeholder);
            Graphic* g = node ? node->GetComponent<Graphic>() : nullptr;
            if (g) self->SetPlaceholder(g);
            else ctx.Error("no graphic node \"" + placeholder + "\" for placeholder");
        }
    });
    return field;
}

} // namespace

// Ties the kind names that templates use to the factories above. The strings are part of the
// template format: changing one breaks the templates that name it. A new widget needs a factory
// and a line here.
void RegisterEngineTemplateKinds() {
    TemplateKinds::Register("Graphic", MakeGraphic);
    TemplateKinds::Register("Image", MakeImage);
    TemplateKinds::Register("Canvas", MakeCanvas);
    TemplateKinds::Register("CanvasScaler", MakeCanvasScaler);
    TemplateKinds::Register("CanvasGroup", MakeCanvasGroup);
    // No properties to read, so a lambda is enough. Its return type is written out because it
    // would otherwise be deduced as GraphicRaycaster*, unlike the signature of the named
    // factories.
    TemplateKinds::Register("GraphicRaycaster",
                            [](SceneObject& o, const TemplateValue&, TemplateBuildContext&) -> Component* {
                                return o.AddComponent<GraphicRaycaster>();
                            });
    TemplateKinds::Register("RectMask", [](SceneObject& o, const TemplateValue&, TemplateBuildContext&) -> Component* {
        return o.AddComponent<RectMask>();
    });
    TemplateKinds::Register("Mask", MakeMask);
    TemplateKinds::Register("SoftMask", MakeSoftMask);
    TemplateKinds::Register("Label", MakeLabel);
    TemplateKinds::Register("Button", MakeButton);
    TemplateKinds::Register("Toggle", MakeToggle);
    TemplateKinds::Register("ToggleGroup", MakeToggleGroup);
    TemplateKinds::Register("Slider", MakeSlider);
    // Each line instantiates the shared template for one group type, which gives two separate
    // factories.
    TemplateKinds::Register("HorizontalLayoutGroup", MakeLinearGroup<HorizontalLayoutGroup>);
    TemplateKinds::Register("VerticalLayoutGroup", MakeLinearGroup<VerticalLayoutGroup>);
    TemplateKinds::Register("GridLayoutGroup", MakeGridGroup);
    TemplateKinds::Register("ContentSizeFitter", MakeContentSizeFitter);
    TemplateKinds::Register("LayoutElement", MakeLayoutElement);
    TemplateKinds::Register("InputField", MakeInputField);
    TemplateKinds::Register("AspectRatioFitter", MakeAspectRatioFitter);
    TemplateKinds::Register("ScrollRect", MakeScrollRect);
    TemplateKinds::Register("RecyclingScrollList", MakeRecyclingScrollList);
}

} // namespace engine
