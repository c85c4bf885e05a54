// DataFolders: process-wide paths, created when first asked for.
#include "engine/storage/DataFolders.h"

#include <mutex>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/storage/Preferences.h"

namespace engine {
namespace {

/// The folders of one run, kept by the Application.
struct Folders {
    // Guards both paths below; hold it for each read or write of them.
    std::mutex mutex;
    std::filesystem::path base = std::filesystem::path("userdata");
    std::filesystem::path persistent; // empty: base/"persistent"
};

Folders& State() { return ApplicationStore<Folders>(); }

std::filesystem::path Ensure(std::filesystem::path folder) {
    std::error_code error;
    // A folder that already exists is no error. On failure the problem is logged and the path is
    // still returned, so callers can meet a folder that is not there.
    std::filesystem::create_directories(folder, error);
    if (error) Log::Error("DataFolders: cannot create " + folder.string() + ": " + error.message());
    return folder;
}

} // namespace

void DataFolders::SetBase(const std::filesystem::path& base) {
    {
        // The lock must end with this block: Persistent() below takes the same mutex, which is not
        // recursive, and would otherwise deadlock.
        std::lock_guard lock(State().mutex);
        State().base = base;
        // Drops an earlier SetPersistent choice, so call SetBase first when using both.
        State().persistent.clear();
    }
    // Preferences must follow the folder, or they would keep using the file in the old one.
    Preferences::SetFile(Persistent() / Preferences::FileName);
}

void DataFolders::SetPersistent(const std::filesystem::path& folder) {
    {
        std::lock_guard lock(State().mutex);
        // An empty path returns to the folder under the base.
        State().persistent = folder;
    }
    Preferences::SetFile(Persistent() / Preferences::FileName);
}

std::filesystem::path DataFolders::Base() {
    std::lock_guard lock(State().mutex);
    return State().base;
}

std::filesystem::path DataFolders::Persistent() {
    std::filesystem::path folder;
    {
        std::lock_guard lock(State().mutex);
        // With the defaults this gives userdata/persistent.
        folder = State().persistent.empty() ? State().base / "persistent" : State().persistent;
    }
    // Done after the lock is released, so disk work does not hold up other threads.
    return Ensure(folder);
}

// Built on the base alone, so SetPersistent does not move this folder or the temporary one.
std::filesystem::path DataFolders::Documents() { return Ensure(Base() / "documents"); }
std::filesystem::path DataFolders::Temporary() { return Ensure(Base() / "temporary"); }

} // namespace engine
