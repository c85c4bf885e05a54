// Folder watching over inotify, with the always-changed answer where the kernel offers none.
#include "engine/assets/FolderWatch.h"

#include <system_error>

#if defined(__linux__)
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace engine {

#if defined(__linux__)
namespace {
// A file written in place, created, moved in or out, or removed; the folder itself going away ends its watch.
constexpr uint32_t WatchedEvents =
    IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
} // namespace

FolderWatch::FolderWatch() : _fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderWatch::~FolderWatch() {
    if (_fd >= 0) close(_fd);
}

void FolderWatch::Watch(const std::filesystem::path& folder) {
    if (_fd < 0 || folder.empty()) return;
    std::error_code ec;
    std::filesystem::path existing = folder;
    while (!existing.empty() && !std::filesystem::is_directory(existing, ec)) {
        const std::filesystem::path parent = existing.parent_path();
        if (parent == existing) break;
        existing = parent;
    }
    if (existing.empty()) existing = ".";
    const std::string key = existing.string();
    if (_watched.contains(key)) return;
    if (inotify_add_watch(_fd, key.c_str(), WatchedEvents) < 0) {
        // A folder the kernel will not watch (a watch limit, a permission) can no longer be trusted: answer
        // "changed" from now on rather than keep a stale miss.
        close(_fd);
        _fd = -1;
        return;
    }
    _watched.insert(key);
}

void FolderWatch::Drain() {
    alignas(inotify_event) char buffer[4096];
    while (true) {
        const ssize_t n = read(_fd, buffer, sizeof buffer);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return;
        }
        ++_generation;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // A watch that ended (its folder removed or moved) is forgotten, so the next Watch of that path adds a
            // new one instead of trusting the dead one.
            if (event->mask & IN_IGNORED) _watched.clear();
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

uint64_t FolderWatch::Generation() {
    if (_fd < 0) return ++_generation;
    Drain();
    return _generation;
}

#else

FolderWatch::FolderWatch() = default;
FolderWatch::~FolderWatch() = default;
void FolderWatch::Watch(const std::filesystem::path&) {}
void FolderWatch::Drain() {}
uint64_t FolderWatch::Generation() { return ++_generation; }

#endif

} // namespace engine
