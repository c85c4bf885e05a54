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
        listeners_.push_back({next_, std::move(listener)});
        return next_++;
    }
    void Remove(int id) { std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }); }
    void Raise(Args... args) const {
        const std::vector<Entry> copy = listeners_;
        for (const Entry& e : copy) e.fn(args...);
    }
    size_t Count() const { return listeners_.size(); }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int next_ = 1;
};

} // namespace engine
