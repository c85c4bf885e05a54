// The town menu fold-out: sliding by the content's own width, folding on rotation.
#include "screens/town/UiTownMenuExpand.h"

#include <string>

#include "core/platform/OrientationManager.h"
#include "engine/templates/TemplateValue.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/widgets/WidgetTemplate.h"

// Slides the menu's content between an anchored x of 0 and its own width. The button and a screen
// rotation both end in SetState, whose first call also subscribes to orientation changes;
// OnDestroy ends that subscription with the id kept in _orientationEvent.
void UiTownMenuExpand::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "transformContentsRect", _transformContentsRect, ctx);
    WidgetTemplate::Link(*this, p, "buttonExpand", _buttonExpand, ctx);
    // Only the exact text "RIGHT" gives RIGHT; any other text, "right" included, gives LEFT.
    _expandDirection = p.GetString("expandDirection") == "RIGHT" ? DIRECTION_TYPE::RIGHT : DIRECTION_TYPE::LEFT;
}

void UiTownMenuExpand::OnCreate() {
    _currentState = STATE_TYPE::FOLD;
    engine::Ref<UiTownMenuExpand> self(this);
    if (engine::Button* button = _buttonExpand.Get())
        button->OnClick().AddListener([self] { if (self) self.Get()->OnClickExpand(); });
}

void UiTownMenuExpand::Initialize() {
    engine::Ref<UiTownMenuExpand> self(this);
    _orientationEvent = OrientationManager::Instance().AddEvent([self] {
        if (self) self.Get()->OnChangeOrientation();
    });
    _isInitialize = true;
}

void UiTownMenuExpand::SetState(STATE_TYPE state) {
    // Subscribing waits for the first state change, so a panel that was never used does not react
    // to rotation.
    if (!_isInitialize) Initialize();
    engine::RectTransform* content = _transformContentsRect.Get();
    if (state == STATE_TYPE::EXPAND) {
        if (content) {
            const float width = content->RectSize().x;
            // A content 300 wide goes to x = -300 for LEFT and 300 for RIGHT. The position is set,
            // not added to, so a repeated EXPAND slides no further.
            const float x = _expandDirection == DIRECTION_TYPE::RIGHT ? width : -width;
            content->SetAnchoredPosition({x, content->AnchoredPosition().y});
        }
        _currentState = STATE_TYPE::EXPAND;
    } else if (state == STATE_TYPE::FOLD) {
        if (content) content->SetAnchoredPosition({0, content->AnchoredPosition().y});
        _currentState = STATE_TYPE::FOLD;
    }
}

void UiTownMenuExpand::OnClickExpand() {
    SetState(_currentState == STATE_TYPE::EXPAND ? STATE_TYPE::FOLD : STATE_TYPE::EXPAND);
}

void UiTownMenuExpand::OnDestroy() {
    // An id of 0 means no subscription, and the manager may already be gone.
    if (_orientationEvent != 0 && !OrientationManager::IsNull()) OrientationManager::Instance().RemoveEvent(_orientationEvent);
    _orientationEvent = 0;
}
