// The layout contracts: elements report sizes, controllers set them, in two passes per axis.
#pragma once

namespace engine {

/// Something that reports how big it wants to be. Negative values mean "no opinion".
/// The layout system asks CalculateLayoutInputHorizontal before the horizontal sizes and
/// CalculateLayoutInputVertical before the vertical ones (children before parents).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    /// Among the elements of one object, the highest priority that has an opinion wins.
    virtual int LayoutPriority() const { return 0; }
};

/// Something that sets rectangles: SetLayoutHorizontal runs before SetLayoutVertical (parents before children).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// A controller of its children (layout groups).
class ILayoutGroup : public ILayoutController {};

/// A controller of its own rectangle (fitters); runs before the groups of the same object.
class ILayoutSelfController : public ILayoutController {};

/// An element that can ask its parent's group to leave it alone.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

} // namespace engine
