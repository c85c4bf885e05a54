// UiPage: a page selector with two arrows and a "current / max" label.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {
class Button;
class Label;
class TemplateBuildContext;
class TemplateValue;
} // namespace engine

/// Its label ("lbPage"), arrow objects ("arrowLeftInstance", "arrowRightInstance") and buttons
/// ("arrowLeftButton", "arrowRightButton") come from the template.
class UiPage : public engine::UiBehaviour {
public:
    static constexpr std::string_view _defalutPageFormat = "{0} / {1}";
    using PageChange = std::function<void(int32_t)>;

    /// Pages from `min` to `max` starting at `std`; rebinds both arrows; returns the control.
    UiPage* Init(int32_t std, int32_t min, int32_t max, std::string_view format);
    /// Clamped to min, then to max; the change callback is not invoked.
    void SetPage(int32_t page);
    /// Replaces the change callback.
    void SetEventOnPageChange(PageChange callback) { EventOnPageChange = std::move(callback); }
    /// Drops the change callback.
    void RemoveEventOnPageChange() { EventOnPageChange = nullptr; }
    /// While set, arrow clicks change nothing.
    void SetBannedPageChange(bool isBanned) { _isBannedChange = isBanned; }
    /// The arrow's interactable state until the next refresh.
    void SetActiveArrowL(bool isActive);
    void SetActiveArrowR(bool isActive);
    int32_t CurrentPage() const { return _currentPage; }

    /// An arrow press: one page back (-1) or on (+1), then the change callback with the page.
    void OnClickArrow(int32_t step);

    void ApplyTemplateSettings(const engine::TemplateValue& properties, engine::TemplateBuildContext& context);

private:
    void Refresh();

    engine::Ref<engine::Label> _lbPage;
    engine::Ref<engine::SceneObject> _arrowLeftInstance;
    engine::Ref<engine::SceneObject> _arrowRightInstance;
    engine::Ref<engine::Button> _arrowLeftButton;
    engine::Ref<engine::Button> _arrowRightButton;
    PageChange EventOnPageChange;
    int32_t _currentPage = 0;
    int32_t _minPage = 0;
    int32_t _maxPage = 0;
    std::string _pageFormat{_defalutPageFormat};
    bool _isBannedChange = false;
};
