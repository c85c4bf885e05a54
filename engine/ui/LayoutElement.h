// LayoutElement: authored minimum, preferred and flexible sizes that override what the content reports.
#pragma once

#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

/// Values below 0 mean "not set". Priority 1 by default, above the content's own 0.
class LayoutElement : public UiBehaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    bool IgnoreLayout() const override { return _ignoreLayout; }
    // Marks the layout dirty even when the value stays the same, as do the other setters here.
    void SetIgnoreLayout(bool on) { _ignoreLayout = on; ui::MarkLayoutDirty(); }
    float MinWidth() const override { return _minWidth; }
    void SetMinWidth(float v) { _minWidth = v; ui::MarkLayoutDirty(); }
    float MinHeight() const override { return _minHeight; }
    void SetMinHeight(float v) { _minHeight = v; ui::MarkLayoutDirty(); }
    float PreferredWidth() const override { return _preferredWidth; }
    void SetPreferredWidth(float v) { _preferredWidth = v; ui::MarkLayoutDirty(); }
    float PreferredHeight() const override { return _preferredHeight; }
    void SetPreferredHeight(float v) { _preferredHeight = v; ui::MarkLayoutDirty(); }
    float FlexibleWidth() const override { return _flexibleWidth; }
    void SetFlexibleWidth(float v) { _flexibleWidth = v; ui::MarkLayoutDirty(); }
    float FlexibleHeight() const override { return _flexibleHeight; }
    void SetFlexibleHeight(float v) { _flexibleHeight = v; ui::MarkLayoutDirty(); }
    // At 1 this beats a layout group's 0 on the same object, property by property: a minimum width
    // of 80 here wins over the group's 120, although it is smaller.
    int LayoutPriority() const override { return _priority; }
    void SetLayoutPriority(int p) { _priority = p; ui::MarkLayoutDirty(); }

protected:
    // GetLayoutProperty and CollectChildren pass over a disabled component, so switching this one
    // on or off can change sizes and which children take part.
    void OnEnable() override { ui::MarkLayoutDirty(); }
    void OnDisable() override { ui::MarkLayoutDirty(); }

private:
    bool _ignoreLayout = false;
    // Being negative, -1 leaves the property to other elements. Zero is a real value and overrides
    // them.
    float _minWidth = -1, _minHeight = -1;
    float _preferredWidth = -1, _preferredHeight = -1;
    float _flexibleWidth = -1, _flexibleHeight = -1;
    int _priority = 1;
};

} // namespace engine
