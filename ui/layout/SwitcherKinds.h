// The eighteen layout switcher kinds: their state records and their lists of stored properties.
#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "ui/layout/AdjustCellSizeGridLayout.h"
#include "ui/layout/ContentSizeFitterWithMax.h"
#include "ui/layout/LayoutElementFitParent.h"
#include "ui/layout/PropertySwitcher.h"

// State records. A new record is clean and holds zero, false or no reference except where a starting value is
// given. Toolkit enumerations are held in the toolkit's own form.

struct TextState : StateData {
    // Empty until something is captured; after that an empty string is a real value and clears the
    // label when the state is applied.
    std::string text;
    /// The font's asset name: the toolkit draws every label with its one font, so it is kept, not applied.
    std::string font;
    engine::Label::FontStyle fontStyle = engine::Label::FontStyle::NORMAL;
    // Zero is only a placeholder in a clean record; a capture replaces it with the label's own
    // size.
    int fontSize = 0;
    float lineSpacing = 0;
    bool supportRichText = false;
    engine::TextAlignment alignment = engine::TextAlignment::UPPER_LEFT;
    /// Kept, not applied: the toolkit always aligns by the text's metrics.
    bool alignByGeometry = false;
    engine::Label::HorizontalWrapMode horizontalOverflow = engine::Label::HorizontalWrapMode::WRAP;
    engine::Label::VerticalWrapMode verticalOverflow = engine::Label::VerticalWrapMode::TRUNCATE;
    // The two size limits below are stored and applied whether or not this is true, so a state
    // with the flag off still carries its limits.
    bool resizeTextForBestFit = false;
    int resizeTextMaxSize = 0;
    int resizeTextMinSize = 0;
    // Starts as Clear rather than an opaque colour; the clean flag keeps this value off the label
    // until a capture.
    engine::Color color = engine::Color::Clear();
    /// The material's asset name: kept, not applied (the toolkit draws with its one material).
    std::string material;
    bool raycastTarget = false;
};

// Refers to the sprite by name, so the record holds no sprite object and can be copied as plain
// values.
struct ImageState : StateData {
    /// The sprite's name.
    std::string sourceImage;
    engine::Color color = engine::Color::Clear();
    /// Kept, not applied (see TextState::material).
    std::string material;
    bool raycastTarget = false;
};

// Mixes plain settings with references to other components of the scene. The references are read
// through Get(), which gives null for an empty one.
struct ScrollRectState : StateData {
    // Each state can name a different content rectangle, so a layout may scroll one subtree in
    // portrait and another in landscape.
    engine::Ref<engine::RectTransform> content;
    bool horizontal = false;
    bool vertical = false;
    engine::ScrollRect::MovementType movementType = engine::ScrollRect::MovementType::UNRESTRICTED;
    float elasticity = 0;
    bool inertia = false;
    float decelerationRate = 0;
    float scrollSensitivity = 0;
    engine::Ref<engine::RectTransform> viewport;
    // The two scrollbars are switched independently of the two direction flags above; a state can
    // hold a bar for a direction that is turned off.
    engine::Ref<engine::Scrollbar> horizontalScrollbar;
    engine::Ref<engine::Scrollbar> verticalScrollbar;
};

// Starts with usable numbers, such as 100 by 100 cells, instead of zeros, so a new record already
// describes a visible grid before its first capture.
struct GridLayoutGroupState : StateData {
    engine::RectOffset padding;
    engine::Vector2 cellSize{100, 100};
    engine::Vector2 spacing{0, 0};
    engine::GridLayoutGroup::Corner startCorner = engine::GridLayoutGroup::Corner::UPPER_LEFT;
    engine::GridLayoutGroup::Axis startAxis = engine::GridLayoutGroup::Axis::HORIZONTAL;
    engine::TextAnchor childAlignment = engine::TextAnchor::UPPER_LEFT;
    engine::GridLayoutGroup::Constraint constraint = engine::GridLayoutGroup::Constraint::FLEXIBLE;
    // Stored and applied whatever the constraint is, so a FLEXIBLE state still carries a count.
    int constraintCount = 2;
};

// One record type serves both the horizontal and the vertical kind; a field added here must be
// added to LinearGroupProperties too, or it is neither captured nor applied.
struct LayoutGroupState : StateData {
    engine::RectOffset padding;
    float spacing = 0;
    engine::TextAnchor childAlignment = engine::TextAnchor::UPPER_LEFT;
    // The two control flags start false while the two expand flags below start true, so a new
    // record is not simply all zeros.
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
};

// Sizes are kept exactly as the component reports them: no value is clamped or treated as "unset"
// on the way in or out.
struct LayoutElementState : StateData {
    bool ignoreLayout = false;
    float minWidth = 0;
    float minHeight = 0;
    float preferredWidth = 0;
    float preferredHeight = 0;
    float flexibleWidth = 0;
    float flexibleHeight = 0;
};

struct ContentSizeFitterState : StateData {
    engine::ContentSizeFitter::FitMode horizontalFit = engine::ContentSizeFitter::FitMode::UNCONSTRAINED;
    engine::ContentSizeFitter::FitMode verticalFit = engine::ContentSizeFitter::FitMode::UNCONSTRAINED;
};

// Takes both fit modes, the id and the clean flag from its base, so only the two limits are new.
// The list of properties for this kind must still name the inherited modes itself.
struct ContentFitterMaxState : ContentSizeFitterState {
    float maxWidth = 0;
    float maxHeight = 0;
};

// The mode and the ratio form one setting: both are stored in each state, so changing the state
// never pairs one state's mode with another state's ratio.
struct AspectRatioFitterState : StateData {
    engine::AspectRatioFitter::AspectMode aspectMode = engine::AspectRatioFitter::AspectMode::NONE;
    float aspectRatio = 0;
};

// Starts at a zero resolution, which is only a placeholder; the clean flag keeps it from reaching
// the scaler before a capture.
struct CanvasScalerState : StateData {
    engine::Vector2 referenceResolution{0, 0};
    float matchWidthOrHeight = 0;
};

// Named Data where the other records are named State, but it is used in the same way, as the State
// type of the LayoutElementFitParent traits.
struct LayoutElementFitParentData : StateData {
    float aspectRatio = 0;
    bool updateMin = false;
    bool updatePreferred = false;
    /// The component's maxWitdh.
    float maxWidth = 0;
    float maxHeight = 0;
};

/// The record of both cell-size grid kinds, mirroring axisType, ratioMode, cellRatio and expandType.
struct AdjustGridLayoutCellSizeState : StateData {
    // Spelled axis here and in the property list, although the component's accessors speak of an
    // axis type.
    AdjustCellSizeGridLayout::AxisMode axis = AdjustCellSizeGridLayout::AxisMode::X;
    AdjustCellSizeGridLayout::RatioMode ratioMode = AdjustCellSizeGridLayout::RatioMode::FREE;
    // Starts at 1, unlike the aspect ratios of the other records, which start at 0.
    float cellRatio = 1;
    AdjustCellSizeGridLayout::ExpandMode expandType = AdjustCellSizeGridLayout::ExpandMode::CELL;
};

// Filled by RectTransform::Capture and written back by RectTransform::Apply instead of by
// per-property accessors, so a new field needs a line in both of them and an entry in Properties.
struct RectTransformSwitcherState : StateData {
    engine::Vector2 anchoredPosition{0, 0};
    /// The z of the 3D anchored position.
    float localPositionZ = 0;
    // Both anchors are one stored property, so they are always copied together, though Capture and
    // Apply handle min and max separately.
    Anchors anchors;
    engine::Vector2 pivot{0.5f, 0.5f};
    /// Euler angles in degrees.
    engine::Vector3 localRotation{0, 0, 0};
    // Starts at (1, 1, 1), unlike the scale in TransformState, which starts at zero.
    engine::Vector3 localScale{1, 1, 1};
    engine::Vector2 sizeDelta{0, 0};
    /// Used by the parent kind only; empty means the top of the scene.
    engine::Ref<engine::Transform> parent;
};

// Holds local values only, so their effect depends on the parent the object has when they are
// applied. This is why the parent kind moves the object before it sets them.
struct TransformState : StateData {
    engine::Vector3 localPosition{0, 0, 0};
    /// Degrees.
    engine::Vector3 localEulerAngles{0, 0, 0};
    // Starts at zero, which would shrink the object to nothing if applied; a clean state is never
    // applied, so a capture replaces it first.
    engine::Vector3 localScale{0, 0, 0};
    /// Used by the parent kind only; empty means the top of the scene.
    engine::Ref<engine::Transform> parent;
};

// Kind traits: what each kind switches, in the capture and apply order of its properties.

namespace switcher_kinds {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Traits carry no data of their own. They tell PropertySwitcher which component is switched, which
// record stores it, and how each property is read and written.
struct Text {
    using Target = engine::Label;
    using State = TextState;
    // Also the name RegisterKind registers the kind under, so it must differ from every other
    // kind's name.
    static constexpr std::string_view Name = "TextSwitcher";
    static constexpr std::string_view ListField = "textStates";
    // The return type is deduced from the tuple, so the body has to stay in the header where the
    // switcher template can see it.
    static auto Properties() {
        using L = engine::Label;
        using S = TextState;
        // A tuple is needed because each entry holds its own field type and its own lambdas. Font,
        // alignByGeometry and material have no accessors: they stay in the record and in copies of
        // a state but never reach the label.
        return std::tuple{
            Switched("text", &S::text, [](const L& t) { return t.Text(); }, [](L& t, const std::string& v) { t.SetText(v); }),
            StoredOnly("font", &S::font),
            Switched("fontStyle", &S::fontStyle, [](const L& t) { return t.GetFontStyle(); },
                     [](L& t, L::FontStyle v) { t.SetFontStyle(v); }),
            Switched("fontSize", &S::fontSize, [](const L& t) { return t.FontSize(); }, [](L& t, int v) { t.SetFontSize(v); }),
            Switched("lineSpacing", &S::lineSpacing, [](const L& t) { return t.LineSpacing(); },
                     [](L& t, float v) { t.SetLineSpacing(v); }),
            Switched("supportRichText", &S::supportRichText, [](const L& t) { return t.SupportRichText(); },
                     [](L& t, bool v) { t.SetSupportRichText(v); }),
            Switched("alignment", &S::alignment, [](const L& t) { return t.Alignment(); },
                     [](L& t, engine::TextAlignment v) { t.SetAlignment(v); }),
            StoredOnly("alignByGeometry", &S::alignByGeometry),
            Switched("horizontalOverflow", &S::horizontalOverflow, [](const L& t) { return t.HorizontalOverflow(); },
                     [](L& t, L::HorizontalWrapMode v) { t.SetHorizontalOverflow(v); }),
            Switched("verticalOverflow", &S::verticalOverflow, [](const L& t) { return t.VerticalOverflow(); },
                     [](L& t, L::VerticalWrapMode v) { t.SetVerticalOverflow(v); }),
            Switched("resizeTextForBestFit", &S::resizeTextForBestFit, [](const L& t) { return t.ResizeTextForBestFit(); },
                     [](L& t, bool v) { t.SetResizeTextForBestFit(v); }),
            Switched("resizeTextMaxSize", &S::resizeTextMaxSize, [](const L& t) { return t.ResizeTextMaxSize(); },
                     [](L& t, int v) { t.SetResizeTextMaxSize(v); }),
            Switched("resizeTextMinSize", &S::resizeTextMinSize, [](const L& t) { return t.ResizeTextMinSize(); },
                     [](L& t, int v) { t.SetResizeTextMinSize(v); }),
            Switched("color", &S::color, [](const L& t) { return t.GetColor(); }, [](L& t, Color v) { t.SetColor(v); }),
            StoredOnly("material", &S::material),
            Switched("raycastTarget", &S::raycastTarget, [](const L& t) { return t.RaycastTarget(); },
                     [](L& t, bool v) { t.SetRaycastTarget(v); }),
        };
    }
};

// Smaller than the text kind but built the same way: three properties reach the image and the
// material name is only kept.
struct Image {
    using Target = engine::Image;
    using State = ImageState;
    static constexpr std::string_view Name = "ImageSwitcher";
    static constexpr std::string_view ListField = "imageStates";
    static auto Properties() {
        using I = engine::Image;
        using S = ImageState;
        // The sprite is read and set by name through Sprite and SetSprite, so applying a state
        // hands over a string and leaves finding the picture to the image.
        return std::tuple{
            Switched("sourceImage", &S::sourceImage, [](const I& t) { return t.Sprite(); },
                     [](I& t, const std::string& v) { t.SetSprite(v); }),
            Switched("color", &S::color, [](const I& t) { return t.GetColor(); }, [](I& t, Color v) { t.SetColor(v); }),
            StoredOnly("material", &S::material),
            Switched("raycastTarget", &S::raycastTarget, [](const I& t) { return t.RaycastTarget(); },
                     [](I& t, bool v) { t.SetRaycastTarget(v); }),
        };
    }
};

// The only kind here that has a step after applying its properties, AfterUse.
struct ScrollRect {
    using Target = engine::ScrollRect;
    using State = ScrollRectState;
    static constexpr std::string_view Name = "ScrollRectSwitcher";
    static constexpr std::string_view ListField = "scrollRectStates";
    /// A fixed setting: each applied state in play mode puts the content back at its start.
    static constexpr bool ReturnContentToZeroOnUse = true;
    static auto Properties() {
        using R = engine::ScrollRect;
        using S = ScrollRectState;
        using RectRef = engine::Ref<engine::RectTransform>;
        using BarRef = engine::Ref<engine::Scrollbar>;
        // The four object links are turned from the raw pointers the component returns into
        // references when captured, and back with Get() when applied. An empty reference therefore
        // hands the setter null. The content entry comes first in the list and the scrollbars
        // last.
        return std::tuple{
            Switched("content", &S::content, [](const R& t) { return RectRef(t.Content()); },
                     [](R& t, const RectRef& v) { t.SetContent(v.Get()); }),
            Switched("horizontal", &S::horizontal, [](const R& t) { return t.Horizontal(); }, [](R& t, bool v) { t.SetHorizontal(v); }),
            Switched("vertical", &S::vertical, [](const R& t) { return t.Vertical(); }, [](R& t, bool v) { t.SetVertical(v); }),
            Switched("movementType", &S::movementType, [](const R& t) { return t.GetMovementType(); },
                     [](R& t, R::MovementType v) { t.SetMovementType(v); }),
            Switched("elasticity", &S::elasticity, [](const R& t) { return t.Elasticity(); }, [](R& t, float v) { t.SetElasticity(v); }),
            Switched("inertia", &S::inertia, [](const R& t) { return t.Inertia(); }, [](R& t, bool v) { t.SetInertia(v); }),
            Switched("decelerationRate", &S::decelerationRate, [](const R& t) { return t.DecelerationRate(); },
                     [](R& t, float v) { t.SetDecelerationRate(v); }),
            Switched("scrollSensitivity", &S::scrollSensitivity, [](const R& t) { return t.ScrollSensitivity(); },
                     [](R& t, float v) { t.SetScrollSensitivity(v); }),
            Switched("viewport", &S::viewport, [](const R& t) { return RectRef(t.Viewport()); },
                     [](R& t, const RectRef& v) { t.SetViewport(v.Get()); }),
            Switched("horizontalScrollbar", &S::horizontalScrollbar, [](const R& t) { return BarRef(t.HorizontalScrollbar()); },
                     [](R& t, const BarRef& v) { t.SetHorizontalScrollbar(v.Get()); }),
            Switched("verticalScrollbar", &S::verticalScrollbar, [](const R& t) { return BarRef(t.VerticalScrollbar()); },
                     [](R& t, const BarRef& v) { t.SetVerticalScrollbar(v.Get()); }),
        };
    }
    // Sets the normalized position to 0 on both axes, but only while playing. During authoring the
    // scroll position is left alone, so an author's view does not jump when the state changes.
    static void AfterUse(engine::ScrollRect& target, bool playing) {
        if (playing && ReturnContentToZeroOnUse) target.SetNormalizedPosition({0, 0});
    }
};

// Every field of the record has both accessors, so nothing in this kind is merely kept.
struct GridLayoutGroup {
    using Target = engine::GridLayoutGroup;
    using State = GridLayoutGroupState;
    static constexpr std::string_view Name = "GridLayoutGroupSwitcher";
    static constexpr std::string_view ListField = "gridStates";
    static auto Properties() {
        using G = engine::GridLayoutGroup;
        using S = GridLayoutGroupState;
        // The constraint precedes its count in the list. Both are separate entries, so a state
        // that changes only the count still sets the constraint again to its own stored value.
        return std::tuple{
            Switched("padding", &S::padding, [](const G& t) { return t.Padding(); }, [](G& t, engine::RectOffset v) { t.SetPadding(v); }),
            Switched("cellSize", &S::cellSize, [](const G& t) { return t.CellSize(); }, [](G& t, Vector2 v) { t.SetCellSize(v); }),
            Switched("spacing", &S::spacing, [](const G& t) { return t.Spacing(); }, [](G& t, Vector2 v) { t.SetSpacing(v); }),
            Switched("startCorner", &S::startCorner, [](const G& t) { return t.StartCorner(); },
                     [](G& t, G::Corner v) { t.SetStartCorner(v); }),
            Switched("startAxis", &S::startAxis, [](const G& t) { return t.StartAxis(); }, [](G& t, G::Axis v) { t.SetStartAxis(v); }),
            Switched("childAlignment", &S::childAlignment, [](const G& t) { return t.ChildAlignment(); },
                     [](G& t, engine::TextAnchor v) { t.SetChildAlignment(v); }),
            Switched("constraint", &S::constraint, [](const G& t) { return t.GetConstraint(); },
                     [](G& t, G::Constraint v) { t.SetConstraint(v); }),
            Switched("constraintCount", &S::constraintCount, [](const G& t) { return t.ConstraintCount(); },
                     [](G& t, int v) { t.SetConstraintCount(v); }),
        };
    }
};

/// The horizontal and the vertical kind share their record and properties.
template <class Group>
struct LinearGroupProperties {
    // Written once for both groups. The lambdas take the concrete Group type, so each kind gets
    // its own set of accessors, and both group types must offer every getter and setter used here.
    static auto Properties() {
        using S = LayoutGroupState;
        // The four child flags are independent entries. A state may, for instance, have
        // childControlWidth false and childForceExpandWidth true, exactly as a new record does.
        return std::tuple{
            Switched("padding", &S::padding, [](const Group& t) { return t.Padding(); },
                     [](Group& t, engine::RectOffset v) { t.SetPadding(v); }),
            Switched("spacing", &S::spacing, [](const Group& t) { return t.Spacing(); }, [](Group& t, float v) { t.SetSpacing(v); }),
            Switched("childAlignment", &S::childAlignment, [](const Group& t) { return t.ChildAlignment(); },
                     [](Group& t, engine::TextAnchor v) { t.SetChildAlignment(v); }),
            Switched("childControlWidth", &S::childControlWidth, [](const Group& t) { return t.ChildControlWidth(); },
                     [](Group& t, bool v) { t.SetChildControlWidth(v); }),
            Switched("childControlHeight", &S::childControlHeight, [](const Group& t) { return t.ChildControlHeight(); },
                     [](Group& t, bool v) { t.SetChildControlHeight(v); }),
            Switched("childForceExpandWidth", &S::childForceExpandWidth, [](const Group& t) { return t.ChildForceExpandWidth(); },
                     [](Group& t, bool v) { t.SetChildForceExpandWidth(v); }),
            Switched("childForceExpandHeight", &S::childForceExpandHeight,
                     [](const Group& t) { return t.ChildForceExpandHeight(); },
                     [](Group& t, bool v) { t.SetChildForceExpandHeight(v); }),
        };
    }
};

// Gets Properties from the base template and adds only the types and names that differ.
struct HorizontalLayoutGroup : LinearGroupProperties<engine::HorizontalLayoutGroup> {
    using Target = engine::HorizontalLayoutGroup;
    using State = LayoutGroupState;
    static constexpr std::string_view Name = "HorizontalLayoutGroupSwitcher";
    static constexpr std::string_view ListField = "horizontalLayoutGroupStates";
};

struct VerticalLayoutGroup : LinearGroupProperties<engine::VerticalLayoutGroup> {
    using Target = engine::VerticalLayoutGroup;
    using State = LayoutGroupState;
    static constexpr std::string_view Name = "VerticalLayoutGroupSwitcher";
    // Has no "vertical" in it, unlike the horizontal kind's field, so the two cannot be derived
    // from each other by swapping the direction.
    static constexpr std::string_view ListField = "layoutGroupStates";
};

// The record and the component have the same seven settings, all of them read and written
// directly.
struct LayoutElement {
    using Target = engine::LayoutElement;
    using State = LayoutElementState;
    static constexpr std::string_view Name = "LayoutElementSwitcher";
    // The text mentions a grid layout group although this kind switches a layout element. It is a
    // data name, so data written with it depends on this exact spelling.
    static constexpr std::string_view ListField = "gridLayoutGroupSwitcherStates";
    static auto Properties() {
        using E = engine::LayoutElement;
        using S = LayoutElementState;
        // Width and height are separate entries at each level (min, preferred, flexible), so a
        // state can differ from another in a single one of them.
        return std::tuple{
            Switched("ignoreLayout", &S::ignoreLayout, [](const E& t) { return t.IgnoreLayout(); },
                     [](E& t, bool v) { t.SetIgnoreLayout(v); }),
            Switched("minWidth", &S::minWidth, [](const E& t) { return t.MinWidth(); }, [](E& t, float v) { t.SetMinWidth(v); }),
            Switched("minHeight", &S::minHeight, [](const E& t) { return t.MinHeight(); }, [](E& t, float v) { t.SetMinHeight(v); }),
            Switched("preferredWidth", &S::preferredWidth, [](const E& t) { return t.PreferredWidth(); },
                     [](E& t, float v) { t.SetPreferredWidth(v); }),
            Switched("preferredHeight", &S::preferredHeight, [](const E& t) { return t.PreferredHeight(); },
                     [](E& t, float v) { t.SetPreferredHeight(v); }),
            Switched("flexibleWidth", &S::flexibleWidth, [](const E& t) { return t.FlexibleWidth(); },
                     [](E& t, float v) { t.SetFlexibleWidth(v); }),
            Switched("flexibleHeight", &S::flexibleHeight, [](const E& t) { return t.FlexibleHeight(); },
                     [](E& t, float v) { t.SetFlexibleHeight(v); }),
        };
    }
};

// Switches the two fit modes only; the variant with limits has its own traits below because its
// component is a different type.
struct ContentSizeFitter {
    using Target = engine::ContentSizeFitter;
    using State = ContentSizeFitterState;
    static constexpr std::string_view Name = "ContentSizeFitterSwitcher";
    static constexpr std::string_view ListField = "contentSizeFitterStates";
    static auto Properties() {
        using F = engine::ContentSizeFitter;
        using S = ContentSizeFitterState;
        return std::tuple{
            Switched("horizontalFit", &S::horizontalFit, [](const F& t) { return t.HorizontalFit(); },
                     [](F& t, F::FitMode v) { t.SetHorizontalFit(v); }),
            Switched("verticalFit", &S::verticalFit, [](const F& t) { return t.VerticalFit(); },
                     [](F& t, F::FitMode v) { t.SetVerticalFit(v); }),
        };
    }
};

// The leading :: on the target is needed: inside this namespace the plain name means these traits,
// not the component. Without it Target would name the struct that contains it.
struct ContentSizeFitterWithMax {
    using Target = ::ContentSizeFitterWithMax;
    using State = ContentFitterMaxState;
    static constexpr std::string_view Name = "ContentSizeFitterWithMaxSwitcher";
    // Equal to the field of the plain fitter kind. This causes no mix-up in registration, which
    // goes by Name, and the two kinds keep separate lists because they are separate classes.
    static constexpr std::string_view ListField = "contentSizeFitterStates";
    static auto Properties() {
        using F = ::ContentSizeFitterWithMax;
        using S = ContentFitterMaxState;
        using Mode = engine::ContentSizeFitter::FitMode;
        // Naming an inherited field through S gives a member pointer of the base record's type, so
        // Switched has to work with a member pointer whose class is not the kind's own State. The
        // two limits use one overloaded name each as getter and setter; the lambdas pick the
        // overload by whether an argument is passed.
        return std::tuple{
            Switched("horizontalFit", &S::horizontalFit, [](const F& t) { return t.HorizontalFit(); },
                     [](F& t, Mode v) { t.SetHorizontalFit(v); }),
            Switched("verticalFit", &S::verticalFit, [](const F& t) { return t.VerticalFit(); },
                     [](F& t, Mode v) { t.SetVerticalFit(v); }),
            Switched("maxWidth", &S::maxWidth, [](const F& t) { return t.maxWidth(); }, [](F& t, float v) { t.maxWidth(v); }),
            Switched("maxHeight", &S::maxHeight, [](const F& t) { return t.maxHeight(); }, [](F& t, float v) { t.maxHeight(v); }),
        };
    }
};

// Applies whichever mode a state stores along with its ratio, so a state with mode NONE still sets
// the ratio.
struct AspectRatioFitter {
    using Target = engine::AspectRatioFitter;
    using State = AspectRatioFitterState;
    static constexpr std::string_view Name = "AspectRatioFitterSwitcher";
    static constexpr std::string_view ListField = "aspectRatioFitterStates";
    static auto Properties() {
        using F = engine::AspectRatioFitter;
        using S = AspectRatioFitterState;
        // The mode comes before the ratio in the list, so the ratio is written while the new
        // state's mode is already in place.
        return std::tuple{
            Switched("aspectMode", &S::aspectMode, [](const F& t) { return t.GetAspectMode(); },
                     [](F& t, F::AspectMode v) { t.SetAspectMode(v); }),
            Switched("aspectRatio", &S::aspectRatio, [](const F& t) { return t.AspectRatio(); },
                     [](F& t, float v) { t.SetAspectRatio(v); }),
        };
    }
};

// Covers two settings of the scaler; anything else on the component keeps its value across state
// changes.
struct CanvasScaler {
    using Target = engine::CanvasScaler;
    using State = CanvasScalerState;
    static constexpr std::string_view Name = "CanvasScalerSwitcher";
    static constexpr std::string_view ListField = "canvasScalerStates";
    static auto Properties() {
        using C = engine::CanvasScaler;
        using S = CanvasScalerState;
        // Resolution and match are stored per state, so portrait can use, say, 1080 by 1920 and
        // landscape 1920 by 1080, each with its own match value.
        return std::tuple{
            Switched("referenceResolution", &S::referenceResolution, [](const C& t) { return t.ReferenceResolution(); },
                     [](C& t, Vector2 v) { t.SetReferenceResolution(v); }),
            Switched("matchWidthOrHeight", &S::matchWidthOrHeight, [](const C& t) { return t.MatchWidthOrHeight(); },
                     [](C& t, float v) { t.SetMatchWidthOrHeight(v); }),
        };
    }
};

// Uses :: for the same reason as ContentSizeFitterWithMax: the component has the same name as
// these traits.
struct LayoutElementFitParent {
    using Target = ::LayoutElementFitParent;
    using State = LayoutElementFitParentData;
    static constexpr std::string_view Name = "LayoutElementFitParentSwitcher";
    // Singular, unlike the list fields of the other kinds, though it names a list of states here
    // as well.
    static constexpr std::string_view ListField = "layoutState";
    static auto Properties() {
        using F = ::LayoutElementFitParent;
        using S = LayoutElementFitParentData;
        // The two update flags and the two limits are stored side by side; each is applied even
        // when a flag is false, so the limits of a state do not depend on its flags.
        return std::tuple{
            Switched("aspectRatio", &S::aspectRatio, [](const F& t) { return t.AspectRatio(); },
                     [](F& t, float v) { t.SetAspectRatio(v); }),
            Switched("updateMin", &S::updateMin, [](const F& t) { return t.UpdateMin(); }, [](F& t, bool v) { t.SetUpdateMin(v); }),
            Switched("updatePreferred", &S::updatePreferred, [](const F& t) { return t.UpdatePreferred(); },
                     [](F& t, bool v) { t.SetUpdatePreferred(v); }),
            Switched("maxWidth", &S::maxWidth, [](const F& t) { return t.MaxWidth(); }, [](F& t, float v) { t.SetMaxWidth(v); }),
            Switched("maxHeight", &S::maxHeight, [](const F& t) { return t.MaxHeight(); }, [](F& t, float v) { t.SetMaxHeight(v); }),
        };
    }
};

/// Both cell-size grid kinds; `KindName` tells them apart, they behave the same.
template <const std::string_view& KindName>
struct AdjustGrid {
    using Target = AdjustCellSizeGridLayout;
    using State = AdjustGridLayoutCellSizeState;
    // Copies the view that the template argument refers to, so RegisterKind can read the name as
    // it does for the other kinds.
    static constexpr std::string_view Name = KindName;
    // Shared by both grid kinds, which differ only in Name.
    static constexpr std::string_view ListField = "adjustGridStates";
    static auto Properties() {
        using A = AdjustCellSizeGridLayout;
        using S = AdjustGridLayoutCellSizeState;
        // The record names differ from the accessors: axis goes through CurrentAxisType and
        // expandType through CurrentExpandType. Keep the pairs together when editing, since the
        // quoted name and the field are what the state stores.
        return std::tuple{
            Switched("axis", &S::axis, [](const A& t) { return t.CurrentAxisType(); },
                     [](A& t, A::AxisMode v) { t.SetCurrentAxisType(v); }),
            Switched("ratioMode", &S::ratioMode, [](const A& t) { return t.CurrentRatioMode(); },
                     [](A& t, A::RatioMode v) { t.SetCurrentRatioMode(v); }),
            Switched("cellRatio", &S::cellRatio, [](const A& t) { return t.CurrentCellRatio(); },
                     [](A& t, float v) { t.SetCurrentCellRatio(v); }),
            Switched("expandType", &S::expandType, [](const A& t) { return t.CurrentExpandType(); },
                     [](A& t, A::ExpandMode v) { t.SetCurrentExpandType(v); }),
        };
    }
};
// A reference template argument needs an object with static storage. Being inline gives each name
// a single address in the whole program, so AdjustGrid is the same type wherever it is used, and
// two different names give two different types even though the rest of the code is shared.
inline constexpr std::string_view AdjustCellSizeGridLayoutName = "AdjustCellSizeGridLayoutSwitcher";
inline constexpr std::string_view AdjustGridLayoutCellSizeName = "AdjustGridLayoutCellSizeSwitcher";

/// The object's own rectangle transform, captured and applied in their own orders.
struct RectTransform {
    using Target = engine::RectTransform;
    using State = RectTransformSwitcherState;
    static constexpr std::string_view Name = "RectTransformSwitcher";
    static constexpr std::string_view ListField = "rectTransformStates";
    // The fields are StoredOnly because Capture and Apply move them as a group; accessors here
    // would bypass that order. The parent is KindOwned because only ParentSwitcher fills and uses
    // it, while the plain kind leaves it empty.
    static auto Properties() {
        using S = RectTransformSwitcherState;
        return std::tuple{
            StoredOnly("anchoredPosition", &S::anchoredPosition), StoredOnly("localPositionZ", &S::localPositionZ),
            StoredOnly("anchors", &S::anchors),                   StoredOnly("pivot", &S::pivot),
            StoredOnly("localRotation", &S::localRotation),       StoredOnly("localScale", &S::localScale),
            StoredOnly("sizeDelta", &S::sizeDelta),               KindOwned("parent", &S::parent),
        };
    }
    // The cast gives null when the object has a plain transform, so this kind needs an object with
    // a rectangle transform.
    static engine::RectTransform* FindTarget(Switcher& s) { return dynamic_cast<engine::RectTransform*>(&s.GetTransform()); }
    static void Capture(const engine::RectTransform& t, RectTransformSwitcherState& s);
    static void Apply(engine::RectTransform& t, const RectTransformSwitcherState& s);
};

/// The object's own transform, fetched on each use.
struct Transform {
    using Target = engine::Transform;
    using State = TransformState;
    static constexpr std::string_view Name = "TransformSwitcher";
    static constexpr std::string_view ListField = "transformStates";
    // Position, rotation and scale go through ordinary accessors, so this kind needs no Capture or
    // Apply of its own. The parent is left to ParentSwitcher, as in the rectangle kind.
    static auto Properties() {
        using T = engine::Transform;
        using S = TransformState;
        return std::tuple{
            Switched("localPosition", &S::localPosition, [](const T& t) { return t.LocalPosition(); },
                     [](T& t, Vector3 v) { t.SetLocalPosition(v); }),
            Switched("localEulerAngles", &S::localEulerAngles, [](const T& t) { return t.LocalEulerAngles(); },
                     [](T& t, Vector3 v) { t.SetLocalEulerAngles(v); }),
            Switched("localScale", &S::localScale, [](const T& t) { return t.LocalScale(); },
                     [](T& t, Vector3 v) { t.SetLocalScale(v); }),
            KindOwned("parent", &S::parent),
        };
    }
    // Takes the address of a reference, so unlike the rectangle kind it has no null case.
    static engine::Transform* FindTarget(Switcher& s) { return &s.GetTransform(); }
};

} // namespace switcher_kinds

using TextSwitcher = PropertySwitcher<switcher_kinds::Text>;
using ImageSwitcher = PropertySwitcher<switcher_kinds::Image>;
using ScrollRectSwitcher = PropertySwitcher<switcher_kinds::ScrollRect>;
using GridLayoutGroupSwitcher = PropertySwitcher<switcher_kinds::GridLayoutGroup>;
using HorizontalLayoutGroupSwitcher = PropertySwitcher<switcher_kinds::HorizontalLayoutGroup>;
using VerticalLayoutGroupSwitcher = PropertySwitcher<switcher_kinds::VerticalLayoutGroup>;
using LayoutElementSwitcher = PropertySwitcher<switcher_kinds::LayoutElement>;
using ContentSizeFitterSwitcher = PropertySwitcher<switcher_kinds::ContentSizeFitter>;
using ContentSizeFitterWithMaxSwitcher = PropertySwitcher<switcher_kinds::ContentSizeFitterWithMax>;
using AspectRatioFitterSwitcher = PropertySwitcher<switcher_kinds::AspectRatioFitter>;
using CanvasScalerSwitcher = PropertySwitcher<switcher_kinds::CanvasScaler>;
using LayoutElementFitParentSwitcher = PropertySwitcher<switcher_kinds::LayoutElementFitParent>;
using AdjustCellSizeGridLayoutSwitcher =
    PropertySwitcher<switcher_kinds::AdjustGrid<switcher_kinds::AdjustCellSizeGridLayoutName>>;
using AdjustGridLayoutCellSizeSwitcher =
    PropertySwitcher<switcher_kinds::AdjustGrid<switcher_kinds::AdjustGridLayoutCellSizeName>>;
using RectTransformSwitcher = PropertySwitcher<switcher_kinds::RectTransform>;
using TransformSwitcher = PropertySwitcher<switcher_kinds::Transform>;

/// A transform kind that also stores the object's parent: applying a state first moves the object under the
/// stored parent (the top of its scene when empty), keeping its world placement, then sets the stored values.
template <class Base>
class ParentSwitcher final : public Base {
public:
    // Stores the parent, then lets the base capture the values and mark the state not clean. An
    // object at the top of the scene stores an empty parent, which is a real value here and not a
    // missing one. An unknown currentStateId throws before anything is changed.
    void Write() override {
        auto& state = this->states[static_cast<size_t>(this->GetStateIndex(this->currentStateId))];
        engine::SceneObject* parent = this->Owner().Parent();
        state.parent = parent ? &parent->GetTransform() : nullptr;
        Base::Write();
    }

    // Moving the object comes before Base::Use because the stored values are local to the stored
    // parent, and a move that keeps the world placement rewrites the local values.
    void Use() override {
        const auto& state = this->states[static_cast<size_t>(this->GetStateIndex(this->currentStateId))];
        // The base would skip a clean state too, but only after the move below. Without this
        // check, a clean state with its empty parent would send the object to the top of the
        // scene.
        if (state.clean) return;
        engine::Transform* parent = state.parent.Get();
        // Without rotation or scale, an object at local x 10 under a parent at 100 stands at 110.
        // Moved under a parent at 50 it first gets local x 60, and then a stored 10 puts it at 60
        // in the world.
        this->Owner().SetParent(parent ? &parent->Owner() : nullptr, true);
        Base::Use();
    }

    // Copies the parent here and leaves the other properties and the clean flag to the base. Both
    // lookups come before the first write, so an unknown id throws with both states unchanged. The
    // set transfer and the authoring copy commands reach this through the virtual call.
    void CopyStateData(std::string_view fromId, std::string_view toId) override {
        const auto& from = this->states[static_cast<size_t>(this->GetStateIndex(fromId))];
        auto& to = this->states[static_cast<size_t>(this->GetStateIndex(toId))];
        to.parent = from.parent;
        Base::CopyStateData(fromId, toId);
    }
};

using RectTransformParentSwitcher = ParentSwitcher<RectTransformSwitcher>;
using TransformParentSwitcher = ParentSwitcher<TransformSwitcher>;

/// Registers the eighteen kinds as template kinds under their names; idempotent.
void RegisterSwitcherKinds();
