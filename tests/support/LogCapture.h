// Collects main-thread log lines of the given types while a test runs.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

// Registers a log handler for its own lifetime and keeps the text of errors, warnings and
// exceptions in arrival order, for a test to search.
class LogCapture {
public:
    LogCapture() {
        id_ = engine::Log::AddHandler([this](std::string_view text, std::string_view, engine::LogType type) {
            if (type == engine::LogType::Error || type == engine::LogType::Warning || type == engine::LogType::Exception)
                lines.emplace_back(text);
        });
    }
    ~LogCapture() { engine::Log::RemoveHandler(id_); }
    // The handler captures `this` and the destructor removes `id_`, so a copy would receive no
    // lines and would unregister the original's handler.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Case-sensitive substring search within single lines; false while nothing has been collected.
    bool Contains(std::string_view part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};
