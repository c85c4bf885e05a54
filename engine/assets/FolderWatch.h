// FolderWatch: tells whether anything was created, written, moved or removed in a set of watched folders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

namespace engine {

/// Lets a caller remember that a file was not found and ask cheaply, later, whether looking again could find it.
/// Each watched folder is watched by the kernel (Linux inotify); asking drains the pending notices without touching
/// the folders themselves. Where watching is unavailable every question answers "changed", so a caller that trusts
/// it is never worse than one that always looks again. Main thread only; owned by whoever watches.
class FolderWatch {
public:
    FolderWatch();
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    /// Watches `folder`, or, while it does not exist, its nearest existing ancestor (whose new child is a change).
    /// Watching the same folder again costs nothing.
    void Watch(const std::filesystem::path& folder);
    /// A number that moves whenever a watched folder may have changed since it was last read: after a change,
    /// after an overflow of notices, on every call when watching is unavailable.
    uint64_t Generation();
    /// Whether the kernel watches at all; false means Generation() moves on every call.
    bool Available() const { return _fd >= 0; }

private:
    void Drain();

    int _fd = -1;
    uint64_t _generation = 0;
    std::set<std::string, std::less<>> _watched;
};

} // namespace engine
