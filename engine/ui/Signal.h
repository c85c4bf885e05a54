// Signal: an ordered listener list held by value, so a widget's listeners can be saved, replaced and restored.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// Listeners run in the order added; the same function added twice runs twice.
/// Copying a Signal copies its listener list (that is how a caller saves it to restore later).
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    /// Appends a listener; returns an id for RemoveListener.
    int AddListener(Listener listener) {
        int id = _nextId++;
        _listeners.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t ListenerCount() const { return _listeners.size(); }
    bool Empty() const { return _listeners.empty(); }

    /// Runs every listener present when the call began; listeners added or removed meanwhile take effect next time.
    /// A listener that throws stops the call; the exception goes to the caller's boundary.
    void Invoke(Args... args) const {
        if (_listeners.empty()) return;
        auto snapshot = _listeners;
        for (auto& e : snapshot) {
            if (e.fn) e.fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> _listeners;
    int _nextId = 1;
};

} // namespace engine
