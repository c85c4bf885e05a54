// The collection set-complete notice: its queue, pause and resume, and the appearance that plays each notice.
#include "screens/collection/UiCollectionNotifyWindow.h"

#include "core/coroutine/CoroutineManager.h"
#include "data/tables/CollectionTables.h"
#include "data/tables/TableManager.h"
#include "engine/anim/Tween.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "ui/widgets/UiCollectionWidgets.h"

// Plays completed-set notices one at a time from a queue of (group, count) pairs. Refresh takes
// pairs from the front until Play finds one in the tables; SetSetStatus then opens the window,
// fills the labels and starts the Appearance coroutine, which calls Refresh again at its end. The
// coroutine handle is what marks a notice as playing, and _current keeps its pair so that a pause
// or a hide can put it back at the front.
void UiCollectionNotifyWindow::OnCreate() {
    UiStaticPopupWindow::OnCreate();
    _textMessage = BindNode<engine::Label>("_textMessage");
    _textStatus = BindNode<engine::Label>("_textStatus");
    _rectMessageGroup = BindNode<engine::RectTransform>("_rectMessageGroup");
    _rectMessageImageGroup = BindNode<engine::RectTransform>("_rectMessageImageGroup");
    _canvasMessageGroup = BindNode<engine::CanvasGroup>("_canvasMessageGroup");
}

void UiCollectionNotifyWindow::Open() {
    UiStaticPopupWindow::Open();
    _duration = DEFAULT_DURATION;
}

void UiCollectionNotifyWindow::OnDisplay(bool isActive) {
    // Read before the base handler runs, so that showing a window that is already open does not
    // count as a new show.
    const bool wasShown = IsOpen(true);
    UiStaticPopupWindow::OnDisplay(isActive);
    if (isActive) {
        // While SetSetStatus opens the window no coroutine runs yet; without the _opening test,
        // Refresh would take the next notice and start it inside the first.
        if (!wasShown && !_opening) Refresh();
        return;
    }
    // Hidden by anyone while a notice plays: it has not been seen to its end, so it plays again first.
    if (IsPlaying()) StopAppearance(true);
}

void UiCollectionNotifyWindow::AppendCompleteCollection(int32_t groupId, int32_t setCount) {
    // Queued even when nothing plays, because Refresh takes from the front and older notices must
    // go first.
    _completedCollections.emplace_back(groupId, setCount);
    if (IsPlaying() || !_isPlayable) return;
    Refresh();
}

void UiCollectionNotifyWindow::Refresh() {
    if (IsPlaying() || !_isPlayable) return;
    while (!_completedCollections.empty()) {
        // Copied, because pop_front destroys the element.
        const Notice next = _completedCollections.front();
        _completedCollections.pop_front();
        if (Play(next)) return;
    }
    if (IsOpen(true)) Quit();
}

bool UiCollectionNotifyWindow::Play(const Notice& notice) {
    const auto [groupId, setCount] = notice;
    if (TableManager::IsNull()) return false;
    const TableManager& tables = TableManager::Instance();
    const auto* group = tables.CollectionGroupTableData()->TryFindData(groupId);
    const auto* bonus = tables.CollectionSetTableData()->TryFindData(groupId, setCount);
    // A pair the tables do not know (an older client's tables, say) is dropped without a message.
    if (!group || !bonus) return false;
    SetSetStatus(group->title, bonus->set_count, bonus->stat_list);
    // Set after SetSetStatus, whose StopAppearance(false) clears _current; set earlier, the pair
    // would be gone when a pause wants to requeue it.
    _current = notice;
    return true;
}

void UiCollectionNotifyWindow::StopAppearance(bool requeue) {
    if (_currentCoroutine && !CoroutineManager::IsNull()) CoroutineManager::Instance().StopRoutine(_currentCoroutine);
    // Emptied even when the manager is already gone, so IsPlaying turns false in either case.
    _currentCoroutine = {};
    // The tweens run apart from the coroutine that started them; one left over would go on
    // changing the scale or alpha of the next notice.
    engine::Tweens::Kill(_canvasMessageGroup.Get());
    engine::Tweens::Kill(_rectMessageGroup.Get());
    engine::Tweens::Kill(_rectMessageImageGroup.Get());
    if (requeue && _current) _completedCollections.push_front(*_current);
    _current.reset();
}

void UiCollectionNotifyWindow::SetSetStatus(std::string_view text, int32_t setCount, const std::vector<Stat>& stats) {
    StopAppearance(false);
    // A notice is only ever played where it can be seen.
    if (!IsOpen(true)) {
        _opening = true;
        Open();
        _opening = false;
    }
    if (engine::Label* message = _textMessage.Get()) message->SetText(engine::Format(COLLECTION_TEXT_FORMAT, text, setCount));
    if (engine::Label* status = _textStatus.Get()) status->SetText(UiUtil::CollectionStatText(stats, "{0} +{1}\n"));
    // The new texts can change the group's size, so the layout is settled before the animation
    // starts.
    if (engine::RectTransform* group = _rectMessageGroup.Get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
    _currentCoroutine = CoroutineManager::Instance().StartRoutine(Appearance(engine::Ref<UiCollectionNotifyWindow>(this)));
}

// Timeline in seconds with the default hold: 0 to 0.2 the group shrinks from ten times its size to
// normal, 0.2 to 0.4 the backdrop widens from nothing, it holds until 0.9, then fades until 1.2.
// The window can be destroyed during a wait, so self is tested after each one.
engine::Routine UiCollectionNotifyWindow::Appearance(engine::Ref<UiCollectionNotifyWindow> self) {
    if (!self) co_return;
    if (engine::CanvasGroup* alpha = self->_canvasMessageGroup.Get()) alpha->SetAlpha(1);
    if (engine::RectTransform* group = self->_rectMessageGroup.Get()) {
        group->SetLocalScale({10, 10, 10});
        engine::UiTweens::Scale(*group, {1, 1, 1}, APPEAR_TIME);
    }
    if (engine::RectTransform* backdrop = self->_rectMessageImageGroup.Get()) backdrop->SetLocalScale({0, 1, 1});
    co_await CoroutineManager::Waitforseconds(APPEAR_TIME);
    if (!self) co_return;
    if (engine::RectTransform* backdrop = self->_rectMessageImageGroup.Get())
        engine::UiTweens::Scale(*backdrop, {1, 1, 1}, APPEAR_TIME);
    co_await CoroutineManager::Waitforseconds(APPEAR_TIME + self->_duration);
    if (!self) co_return;
    if (engine::CanvasGroup* alpha = self->_canvasMessageGroup.Get()) engine::UiTweens::Alpha(*alpha, 0, FADE_TIME);
    co_await CoroutineManager::Waitforseconds(FADE_TIME);
    if (!self) co_return;
    // Cleared before Refresh, which returns at once while a notice counts as playing and would
    // leave the queue waiting.
    self->_currentCoroutine = {};
    self->_current.reset();
    self->Refresh();
}

void UiCollectionNotifyWindow::SetPause() {
    _isPlayable = false;
    // Runs after _isPlayable is false, so nothing can start in between, and before Quit, so
    // OnDisplay finds no playing notice and does not requeue it a second time.
    StopAppearance(true);
    if (IsOpen(true)) Quit();
}

void UiCollectionNotifyWindow::SetResume() {
    _isPlayable = true;
    Refresh();
}

void UiUtil::SetPauseCollectionNotify() {
    if (UiCollectionNotifyWindow* notifier = UiCollectionNotifyWindow::Instance()) notifier->SetPause();
}

void UiUtil::SetResumeCollectionNofify() {
    if (UiCollectionNotifyWindow* notifier = UiCollectionNotifyWindow::Instance()) notifier->SetResume();
}

void UiUtil::AddCollectionNotifty(int32_t groupId, int32_t count) {
    // Without an instance the pair is not kept anywhere.
    if (UiCollectionNotifyWindow* notifier = UiCollectionNotifyWindow::Instance())
        notifier->AppendCompleteCollection(groupId, count);
}
