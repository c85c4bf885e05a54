// LayoutElement: authored minimum, preferred and flexible sizes that override what the content reports.
#pragma once

#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

/// Values below 0 mean "not set". Priority 1 by default, above the content's own 0.
class LayoutElement : public UiBehaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    bool IgnoreLayout() const override { return ignoreLayout_; }
    void SetIgnoreLayout(bool on) { ignoreLayout_ = on; ui::MarkLayoutDirty(); }
    float MinWidth() const override { return minWidth_; }
    void SetMinWidth(float v) { minWidth_ = v; ui::MarkLayoutDirty(); }
    float MinHeight() const override { return minHeight_; }
    void SetMinHeight(float v) { minHeight_ = v; ui::MarkLayoutDirty(); }
    float PreferredWidth() const override { return preferredWidth_; }
    void SetPreferredWidth(float v) { preferredWidth_ = v; ui::MarkLayoutDirty(); }
    float PreferredHeight() const override { return preferredHeight_; }
    void SetPreferredHeight(float v) { preferredHeight_ = v; ui::MarkLayoutDirty(); }
    float FlexibleWidth() const override { return flexibleWidth_; }
    void SetFlexibleWidth(float v) { flexibleWidth_ = v; ui::MarkLayoutDirty(); }
    float FlexibleHeight() const override { return flexibleHeight_; }
    void SetFlexibleHeight(float v) { flexibleHeight_ = v; ui::MarkLayoutDirty(); }
    int LayoutPriority() const override { return priority_; }
    void SetLayoutPriority(int p) { priority_ = p; ui::MarkLayoutDirty(); }

protected:
    void OnEnable() override { ui::MarkLayoutDirty(); }
    void OnDisable() override { ui::MarkLayoutDirty(); }

private:
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    int priority_ = 1;
};

} // namespace engine
