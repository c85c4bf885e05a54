// UiCollectionNotifyWindow: the static notice of completed collection sets, and UiUtil's routines that feed it.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "data/values/Stat.h"
#include "engine/base/Object.h"
#include "engine/routine/Routine.h"
#include "ui/framework/UiStaticPopupWindow.h"

namespace engine {
class CanvasGroup;
class Label;
class RectTransform;
} // namespace engine

/// One instance on the static overlay canvas, created hidden and playable. Each notice (a group and the piece
/// count it reached) grows in, holds and fades out over 1.2 s, with the window shown; notices that arrive while
/// one plays or while notices are paused wait in order. Main thread only.
class UiCollectionNotifyWindow : public UiStaticPopupWindow<UiCollectionNotifyWindow> {
public:
    static constexpr float DEFAULT_DURATION = 0.5f;
    static constexpr float APPEAR_TIME = 0.2f;
    static constexpr float FADE_TIME = 0.3f;
    static constexpr std::string_view COLLECTION_TEXT_FORMAT = "{0} {1} 피스 완성!";
    using Notice = std::pair<int32_t, int32_t>;

    /// Plays the notice of (group, piece count), or queues it behind the one playing or while paused.
    void AppendCompleteCollection(int32_t groupId, int32_t setCount);
    /// Stops notices: the one playing goes back to the front of the queue, and the window closes.
    void SetPause();
    /// Allows notices again and plays the queue.
    void SetResume();
    /// Plays the next queued notice whose group and bonus the tables know (others are dropped), or closes the
    /// window when none is left.
    void Refresh();
    /// Shows the window, fills the labels ("{0} {1} 피스 완성!" and the stats one per line) and starts the
    /// appearance, stopping one that runs.
    void SetSetStatus(std::string_view text, int32_t setCount, const std::vector<Stat>& stats);
    /// The popup open; the hold time back to 0.5 s.
    void Open() override;
    using UiStaticPopupWindow::Open;

    bool IsPlayable() const { return _isPlayable; }
    bool IsPlaying() const { return static_cast<bool>(_currentCoroutine); }
    size_t QueuedCount() const { return _completedCollections.size(); }
    const std::deque<Notice>& Queue() const { return _completedCollections; }
    engine::Label* TextMessage() const { return _textMessage.Get(); }
    engine::Label* TextStatus() const { return _textStatus.Get(); }
    engine::RectTransform* MessageGroup() const { return _rectMessageGroup.Get(); }
    engine::CanvasGroup* MessageCanvas() const { return _canvasMessageGroup.Get(); }

protected:
    void OnCreate() override;
    /// Shown from outside: plays the queue. Hidden while a notice plays: that notice waits at the front again.
    void OnDisplay(bool isActive) override;

private:
    /// Stops the appearance and its tweens; the notice it showed, when asked, returns to the front of the queue.
    void StopAppearance(bool requeue);
    /// Whether the tables give a notice for the pair; it then plays.
    bool Play(const Notice& notice);
    static engine::Routine Appearance(engine::Ref<UiCollectionNotifyWindow> self);

    engine::Ref<engine::Label> _textMessage;
    engine::Ref<engine::Label> _textStatus;
    engine::Ref<engine::RectTransform> _rectMessageGroup;
    engine::Ref<engine::RectTransform> _rectMessageImageGroup;
    engine::Ref<engine::CanvasGroup> _canvasMessageGroup;
    std::deque<Notice> _completedCollections;
    std::optional<Notice> _current;
    engine::RoutineHandle _currentCoroutine;
    float _duration = DEFAULT_DURATION;
    bool _isPlayable = true;
    /// Set while the window opens itself to play, so its show handler does not play the queue as well.
    bool _opening = false;
};

/// Part of UiUtil (see ui/framework/UiUtilCore.h), kept with the notifier it drives. Main thread only.
namespace UiUtil {
/// Pauses, resumes or feeds the static collection-complete notifier.
void SetPauseCollectionNotify();
void SetResumeCollectionNofify();
void AddCollectionNotifty(int32_t groupId, int32_t count);
} // namespace UiUtil
