// ServiceEvent: a multicast callback list of the services kit; listeners are removed by the id Add gave.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// Raised on the main thread; a listener added or removed during Raise takes effect from the next Raise.
template <class... Args>
class ServiceEvent {
public:
    using Listener = std::function<void(Args...)>;
    int Add(Listener listener) {
        _listeners.push_back({_next, std::move(listener)});
        return _next++;
    }
    void Remove(int id) { std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; }); }
    void Raise(Args... args) const {
        const std::vector<Entry> copy = _listeners;
        for (const Entry& e : copy) e.fn(args...);
    }
    size_t Count() const { return _listeners.size(); }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> _listeners;
    int _next = 1;
};

} // namespace engine
