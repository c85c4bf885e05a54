// Forward declarations of the UI module.
#pragma once

namespace engine {
// Names the UI classes and structs and the variadic Signal template without defining them, enough
// for a header that holds pointers or references; code that derives from one, calls a member or
// needs its size must include the defining header.
class RectTransform;
class UiBehaviour;
class Canvas;
class CanvasScaler;
class CanvasGroup;
class GraphicRaycaster;
class Graphic;
class Image;
class Label;
class Selectable;
class Button;
class Toggle;
class ToggleGroup;
class Slider;
class Scrollbar;
class ScrollRect;
class InputField;
class RectMask;
class Mask;
class SoftMask;
class LayoutElement;
class LayoutGroup;
class HorizontalLayoutGroup;
class VerticalLayoutGroup;
class GridLayoutGroup;
class ContentSizeFitter;
class AspectRatioFitter;
class RecyclingScrollList;
class RecyclingCellView;
class UiSystem;
class ITextMeasurer;
class ICameraProjection;
struct DrawList;
struct DrawCommand;
struct PointerEventData;
template <class... Args> class Signal;
} // namespace engine
