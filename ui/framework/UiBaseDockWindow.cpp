// Docked windows: host, fill rectangle and one-shot attach/detach callbacks.
#include "ui/framework/UiBaseDockWindow.h"

#include "engine/ui/RectTransform.h"

// Keeps a docked window stretched over its panel and remembers its host from SetParent until
// OnDetach. The attach and detach callbacks are emptied before they run, so each assignment fires
// at most once.
void UiBaseDockWindow::SetParent(UiBaseWindow* host) {
    _parentWindow = host;
    RefreshRect();
}

void UiBaseDockWindow::RefreshRect() {
    engine::Transform* t = CachedTransform();
    t->SetLocalScale({1, 1, 1});
    t->SetLocalPosition({0, 0, 0});
    if (engine::RectTransform* rect = CachedRectTransform()) {
        rect->SetAnchoredPosition({0, 0});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
}

void UiBaseDockWindow::OnAttach() {
    if (!EventOnAttach) return;
    // Taken out first, so a callback that assigns EventOnAttach again keeps the new value for the
    // next attach.
    auto callback = std::move(EventOnAttach);
    EventOnAttach = nullptr;
    callback();
}

void UiBaseDockWindow::OnDetach() {
    if (EventOnDettach) {
        auto callback = std::move(EventOnDettach);
        EventOnDettach = nullptr;
        callback();
    }
    // Comes last, so the detach callback can still read ParentWindow().
    _parentWindow.Reset();
}
