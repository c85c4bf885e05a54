// The page selector: clamping, arrow states, label and arrow clicks.
#include "ui/widgets/UiPage.h"

#include <algorithm>

#include "engine/text/TextFormat.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "ui/widgets/WidgetTemplate.h"

// Keeps a page number inside a range and mirrors it in two arrow buttons and a label. Init stores
// the range and format and binds the arrows, so the template links must be set before it runs.
// Init, SetPage and arrow presses all end in Refresh, which clamps the number and redraws, but
// only an arrow press reports the page to the change callback.
void UiPage::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "lbPage", _lbPage, ctx);
    WidgetTemplate::Link(*this, p, "arrowLeftInstance", _arrowLeftInstance, ctx);
    WidgetTemplate::Link(*this, p, "arrowRightInstance", _arrowRightInstance, ctx);
    WidgetTemplate::Link(*this, p, "arrowLeftButton", _arrowLeftButton, ctx);
    WidgetTemplate::Link(*this, p, "arrowRightButton", _arrowRightButton, ctx);
}

UiPage* UiPage::Init(int32_t std, int32_t min, int32_t max, std::string_view format) {
    _minPage = min;
    _maxPage = max;
    _currentPage = std;
    engine::Ref<UiPage> self(this);
    if (engine::Button* left = _arrowLeftButton.Get()) {
        // Clearing first keeps a repeated Init from stacking handlers, which would move two pages
        // per press. It also drops listeners that other code put on the button.
        left->OnClick().RemoveAllListeners();
        left->OnClick().AddListener([self] { if (self) self->OnClickArrow(-1); });
    }
    if (engine::Button* right = _arrowRightButton.Get()) {
        right->OnClick().RemoveAllListeners();
        right->OnClick().AddListener([self] { if (self) self->OnClickArrow(1); });
    }
    _pageFormat = std::string(format);
    Refresh();
    return this;
}

void UiPage::SetPage(int32_t page) {
    _currentPage = page;
    Refresh();
}

void UiPage::SetActiveArrowL(bool isActive) {
    if (engine::Button* left = _arrowLeftButton.Get()) left->SetInteractable(isActive);
}

void UiPage::SetActiveArrowR(bool isActive) {
    if (engine::Button* right = _arrowRightButton.Get()) right->SetInteractable(isActive);
}

void UiPage::Refresh() {
    // Min first, then max: with max below min the max wins.
    if (_currentPage < _minPage) _currentPage = _minPage;
    if (_currentPage > _maxPage) _currentPage = _maxPage;
    // With pages 1 to 5, a request for 7 becomes 5, so left is enabled and right disabled. A
    // single-page range disables both.
    SetActiveArrowL(_minPage < _currentPage);
    SetActiveArrowR(_currentPage < _maxPage);
    if (engine::Label* label = _lbPage.Get())
        label->SetText(_pageFormat.empty() ? std::to_string(_currentPage)
                                           : engine::Format(_pageFormat, _currentPage, _maxPage));
}

void UiPage::OnClickArrow(int32_t step) {
    if (_isBannedChange) return;
    _currentPage += step;
    Refresh();
    // Runs after Refresh, so the callback receives the clamped page.
    if (EventOnPageChange) EventOnPageChange(_currentPage);
}
