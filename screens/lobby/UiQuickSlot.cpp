// The quick slots and their columns: taps, the rotation lock and the two-frame fold and unfold.
#include "screens/lobby/UiQuickSlot.h"

#include "core/platform/OrientationManager.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateEngineKinds.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/framework/MainUiController.h"
#include "ui/util/UiUtil.h"
#include "ui/widgets/WidgetTemplate.h"

void UiQuickSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "button", _button, ctx);
    // The template spells the kind by name. A new QUICK_SLOT_TYPE needs an entry here to be usable
    // in a template, and a case in Action to do something.
    _currentSlotType = engine::ReadTemplateEnum(p, "currentSlotType", _currentSlotType,
                                                {{"QUEST", QUICK_SLOT_TYPE::QUEST},
                                                 {"INVENTORY", QUICK_SLOT_TYPE::INVENTORY},
                                                 {"MAIL", QUICK_SLOT_TYPE::MAIL},
                                                 {"FRIEND", QUICK_SLOT_TYPE::FRIEND},
                                                 {"OVERVIEW", QUICK_SLOT_TYPE::OVERVIEW},
                                                 {"EVENT", QUICK_SLOT_TYPE::EVENT},
                                                 {"ROTATE", QUICK_SLOT_TYPE::ROTATE},
                                                 {"MAX", QUICK_SLOT_TYPE::MAX}},
                                                ctx);
}

void UiQuickSlot::OnStart() {
    engine::Button* button = _button.Get();
    if (!button) return;
    // Clearing first leaves exactly one handler from this slot, so a tap runs the action once. It
    // also drops whatever was attached to the button earlier.
    button->OnClick().RemoveAllListeners();
    engine::Ref<UiQuickSlot> self(this);
    button->OnClick().AddListener([self] { if (self) self->OnClickButton(); });
}

void UiQuickSlot::OnClickButton() {
    // The test sits in front of the virtual Action, so it holds for UiRotateQuickSlot too: that
    // slot needs a kind other than MAX to react to taps, although its own Action never reads the
    // kind.
    if (_currentSlotType == QUICK_SLOT_TYPE::MAX) return;
    Action();
}

void UiQuickSlot::Action() {
    switch (_currentSlotType) {
    case QUICK_SLOT_TYPE::QUEST:
    case QUICK_SLOT_TYPE::EVENT:
        // The quest and event popups belong to screens above the lobby: they are reached by their registry keys.
        if (MainUiController* root = UiUtil::GetMainUiController())
            if (UiBaseWindow* popup = root->WindowByKey(_currentSlotType == QUICK_SLOT_TYPE::QUEST ? "UiLobbyQuestPopupWindow"
                                                                                               : "UiEventPopupWindow"))
                popup->Open();
        break;
    case QUICK_SLOT_TYPE::INVENTORY:
        // The bag popup belongs to the inventory screens, above the lobby: it is reached by its registry key.
        if (MainUiController* root = UiUtil::GetMainUiController())
            if (UiBaseWindow* bag = root->WindowByKey("UiInventoryPopupWindow")) bag->Open();
        break;
    case QUICK_SLOT_TYPE::MAIL:
        // PENDING: Open() the main UI controller's UiMailBoxPopupWIndow (the mail screens).
        break;
    case QUICK_SLOT_TYPE::FRIEND:
        // The friend popup belongs to the friend screens, above the lobby: it is reached by its registry key.
        if (MainUiController* root = UiUtil::GetMainUiController())
            if (UiBaseWindow* friends = root->WindowByKey("UiFriendPopupWindow")) friends->Open();
        break;
    case QUICK_SLOT_TYPE::OVERVIEW:
        // The overview belongs to the town screens, above the lobby: it is reached by its registry key.
        if (MainUiController* root = UiUtil::GetMainUiController())
            if (UiBaseWindow* overview = root->WindowByKey("UiOverViewWindow")) overview->Open();
        break;
    // Rotation is done by UiRotateQuickSlot's override; a plain slot of this kind does nothing.
    case QUICK_SLOT_TYPE::ROTATE:
    case QUICK_SLOT_TYPE::MAX: break;
    }
}

void UiRotateQuickSlot::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    UiQuickSlot::ApplyTemplateSettings(p, ctx);
    WidgetTemplate::Link(*this, p, "textCurrentState", _textCurrentState, ctx);
}

void UiRotateQuickSlot::OnStart() {
    // The base wires the tap; the refresh then names the current lock before the first tap.
    UiQuickSlot::OnStart();
    RefreshOrientationState();
}

void UiRotateQuickSlot::Action() {
    OrientationManager::Instance().ChangeOrientationState();
    // The label is read back from the manager after the change, so it shows the state actually in
    // force.
    RefreshOrientationState();
}

void UiRotateQuickSlot::RefreshOrientationState() {
    engine::Label* label = _textCurrentState.Get();
    // IsNull is asked before Instance, so without a manager the label simply keeps its text.
    if (!label || OrientationManager::IsNull()) return;
    switch (OrientationManager::Instance().GetOrientationState()) {
    case ORIENTATION_STATE::AUTO: label->SetText("자동"); break;
    case ORIENTATION_STATE::PORTRAIT_LOCK: label->SetText("세로"); break;
    case ORIENTATION_STATE::LANDSCAPE_LOCK: label->SetText("가로"); break;
    case ORIENTATION_STATE::MAX: break;
    }
}

void UiQuickSlotScroll::ApplyTemplateSettings(const engine::TemplateValue& p, engine::TemplateBuildContext& ctx) {
    WidgetTemplate::Link(*this, p, "transformBgRect", _transformBgRect, ctx);
    WidgetTemplate::Link(*this, p, "transformMaskRect", _transformMaskRect, ctx);
    WidgetTemplate::Link(*this, p, "transformContentsRect", _transformContentsRect, ctx);
    WidgetTemplate::Link(*this, p, "gridContents", _gridContents, ctx);
    WidgetTemplate::Link(*this, p, "buttonExpand", _buttonExpand, ctx);
    engine::Ref<UiQuickSlotScroll> self(this);
    // The button is looked up once the build is done rather than here, where the link requested
    // above may not be filled yet.
    ctx.AfterBuild([self] {
        if (!self) return;
        if (engine::Button* expand = self->_buttonExpand.Get())
            expand->OnClick().AddListener([self] { if (self) self->OnClickExpand(); });
    });
}

void UiQuickSlotScroll::OnEnable() {
    // Each enable starts again from the orientation, so a fold or unfold made by hand does not
    // outlive hiding the column.
    SetState(OrientationManager::IsPortrait() ? STATE_TYPE::EXPAND : STATE_TYPE::FOLD);
}

// Drops a size change still waiting for its frames; OnEnable requests a fresh one.
void UiQuickSlotScroll::OnDisable() { StopAllRoutines(); }

void UiQuickSlotScroll::OnDestroy() {
    // The event exists only after Initialize, so the flag keeps an unset id from being removed.
    // The manager may already be gone at teardown, hence the IsNull test.
    if (_isInitialize && !OrientationManager::IsNull()) OrientationManager::Instance().RemoveEvent(_orientationEvent);
}

void UiQuickSlotScroll::SetState(STATE_TYPE state) {
    // Measuring comes before any routine can write sizes; otherwise an unfolded size could be
    // taken for the folded one.
    if (!_isInitialize) Initialize();
    // Stopping the pending routine makes the latest request win instead of letting two apply in
    // turn.
    StopAllRoutines();
    if (Owner().ActiveInHierarchy()) StartRoutine(ChangeState(state));
}

void UiQuickSlotScroll::Initialize() {
    if (const engine::RectTransform* mask = _transformMaskRect.Get()) _foldedMaskHeight = mask->RectSize().y;
    if (const engine::RectTransform* bg = _transformBgRect.Get()) _foldedBgHeight = bg->RectSize().y;
    // Must run while _isInitialize is still false, since ResizeScroll then takes its first-time
    // branch; the flag is set last for that reason.
    ResizeScroll();
    engine::Ref<UiQuickSlotScroll> self(this);
    _orientationEvent = OrientationManager::Instance().AddEvent([self] { if (self) self->OnChangeOrientation(); });
    _isInitialize = true;
}

void UiQuickSlotScroll::ResizeScroll() {
    const engine::GridLayoutGroup* grid = _gridContents.Get();
    if (!grid) return;
    const auto n = static_cast<float>(grid->Owner().ChildCount());
    // Slots plus the gaps between them: 5 slots of 100 with a spacing of 10 give 540. A contents z
    // of -20 then makes the mask height 560.
    const float length = grid->CellSize().x * n + grid->Spacing().x * (n - 1);
    const engine::RectTransform* contents = _transformContentsRect.Get();
    const float depth = contents ? contents->AnchoredPosition3D().z : 0.0f;
    const float maskHeight = length - depth;
    if (!_isInitialize) {
        // The first time, the rects still have their template sizes. With a background of 200, a
        // mask of 160 and a new mask height of 540, the unfolded background is 200 + 540 - 160 +
        // 30 = 610.
        const float bgHeight = _transformBgRect ? _transformBgRect->RectSize().y : 0.0f;
        const float currentMask = _transformMaskRect ? _transformMaskRect->RectSize().y : 0.0f;
        _expandedMaskHeight = maskHeight;
        // The background keeps its margin around the mask, plus room for the expand button.
        _expandedBgHeight = bgHeight + _expandedMaskHeight - currentMask + 30.0f;
        return;
    }
    // Later the rects may be unfolded, so the stored sizes are shifted instead of measured again:
    // a mask going from 540 to 650 takes the background from 610 to 720. The old mask height is
    // needed here, so it is overwritten afterwards. The rects themselves change at the next
    // SetState.
    _expandedBgHeight += maskHeight - _expandedMaskHeight;
    _expandedMaskHeight = maskHeight;
}

void UiQuickSlotScroll::OnChangeOrientation() {
    // Turning the device overrides a fold or unfold made by hand.
    SetState(OrientationManager::IsPortrait() ? STATE_TYPE::EXPAND : STATE_TYPE::FOLD);
}

void UiQuickSlotScroll::OnClickExpand() {
    // _currentState changes only when the routine finishes, so two quick taps on a folded column
    // both ask for EXPAND rather than cancelling out.
    SetState(_currentState == STATE_TYPE::EXPAND ? STATE_TYPE::FOLD : STATE_TYPE::EXPAND);
}

void UiQuickSlotScroll::ApplySizes(float maskHeight, float bgHeight) {
    engine::RectTransform* bg = _transformBgRect.Get();
    // The width is read once and given to both rects, so the mask is as wide as the background and
    // only the heights differ between states.
    const float width = bg ? bg->RectSize().x : 0.0f;
    if (engine::RectTransform* mask = _transformMaskRect.Get()) {
        mask->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::HORIZONTAL, width);
        mask->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::VERTICAL, maskHeight);
    }
    if (bg) {
        bg->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::HORIZONTAL, width);
        bg->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::VERTICAL, bgHeight);
    }
}

engine::Routine UiQuickSlotScroll::ChangeState(STATE_TYPE state) {
    // Two end-of-frames: the frame's layout has settled before the sizes are read and written.
    co_await engine::WaitEndOfFrame{};
    co_await engine::WaitEndOfFrame{};
    // The heights are read after the wait, so a ResizeScroll made meanwhile is taken into account.
    switch (state) {
    case STATE_TYPE::EXPAND: ApplySizes(_expandedMaskHeight, _expandedBgHeight); break;
    case STATE_TYPE::FOLD: ApplySizes(_foldedMaskHeight, _foldedBgHeight); break;
    case STATE_TYPE::MAX: co_return;
    }
    // Recorded only once the sizes are applied; a routine stopped during the wait, or a MAX
    // request, leaves the previous state standing.
    _currentState = state;
}
