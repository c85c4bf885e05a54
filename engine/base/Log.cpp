// Log sink and hooks. Hooks run on the main thread only, so they need no lock of their own beyond the list's.
#include "engine/base/Log.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <typeinfo>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

// Sends log messages to stderr and to registered hooks, or holds them back for a thread that is
// capturing. The reporting functions format their location or context and end in Write, which
// looks for a capture first, then prints, then runs the hooks if it is on the main thread. All of
// them share one LogState behind one mutex that cannot be locked twice by the same thread, so
// hooks and nested calls run with it released. SetMainThread should come before other threads log,
// since otherwise the first thread to ask becomes the main one.
struct HandlerEntry {
    int id;
    Log::Handler handler;
};

struct LogState {
    std::mutex mutex;
    std::vector<HandlerEntry> handlers;
    int nextId = 1;
    std::thread::id mainThread{};
    bool mainThreadSet = false;
    int consoleMinimum = 3; // severity rank of LogType::Log
    bool consoleEnabled = true;
    // Above 0 while hooks are running, which is how Write notices a message logged from inside a
    // hook.
    int dispatchDepth = 0;
    std::unordered_set<std::string> warnedOnce;
    // Threads whose messages are held back (BeginThreadCapture); few at a time, so a list is enough.
    std::vector<std::pair<std::thread::id, std::vector<Log::CapturedMessage>>> captures;
};

// Bounds the memory used by WarningOnce keys. Once this many are stored, further keys are not
// printed at all, even on first use.
constexpr size_t kMaxWarnedOnce = 4096;

LogState& State() {
    // A local static is built on first use, so logging already works during the static
    // initialization of other code.
    static LogState state;
    return state;
}

// Severity rank: lower is more severe.
int Rank(LogType type) {
    // Exceptions, errors and asserts share rank 0, so no console level can show one of them and
    // hide another.
    switch (type) {
    case LogType::Exception: return 0;
    case LogType::Error: return 0;
    case LogType::Assert: return 0;
    case LogType::Warning: return 2;
    case LogType::Log: return 3;
    }
    return 3;
}

const char* Tag(LogType type) {
    switch (type) {
    case LogType::Exception: return "X";
    case LogType::Error: return "E";
    case LogType::Assert: return "A";
    case LogType::Warning: return "W";
    case LogType::Log: return "I";
    }
    return "?";
}

std::string Where(const SourceLocation& where) {
    std::string file = where.file_name();
    auto slash = file.find_last_of('/');
    if (slash != std::string::npos) file = file.substr(slash + 1);
    return std::string(where.function_name()) + " (at " + file + ":" + std::to_string(where.line()) + ")";
}

// A type's name as written in code ("std::runtime_error"), or the compiler's name where it cannot be read back.
std::string TypeName(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free and not
    // delete.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

// The type of the exception being handled, which the runtime knows even when it is no std::exception.
std::string ThrownTypeName() {
    // Null when no exception is being handled, hence the plain fallback word.
    const std::type_info* thrown = abi::__cxa_current_exception_type();
    return thrown ? TypeName(thrown->name()) : std::string("exception");
}

} // namespace

namespace Log {

void SetMainThread() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.mainThread = std::this_thread::get_id();
    s.mainThreadSet = true;
}

bool IsMainThread() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Without an earlier SetMainThread, the calling thread is adopted as the main one, and later
    // calls compare against it.
    if (!s.mainThreadSet) {
        s.mainThread = std::this_thread::get_id();
        s.mainThreadSet = true;
    }
    return s.mainThread == std::this_thread::get_id();
}

void SetConsoleLevel(LogType minimum) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // A message prints when its rank is at most this one: with Warning (2) as the minimum, errors
    // (0) pass and Log (3) does not.
    s.consoleMinimum = Rank(minimum);
}

void SetConsoleEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleEnabled = enabled;
}

// The result views either the text or the storage, so both must outlive it. Storage is written
// only when the text is too long.
std::string_view CappedLine(std::string_view text, std::string& storage) {
    if (text.size() <= MaxLineBytes) return text;
    constexpr std::string_view kNote = "... (";
    // Room for the note, so the capped line itself stays within the bound.
    size_t cut = MaxLineBytes - 64;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // The cut has been moved back over UTF-8 continuation bytes (10xxxxxx), so a multi-byte
    // character is dropped whole instead of being split.
    storage.assign(text.substr(0, cut));
    storage += kNote;
    storage += std::to_string(text.size() - cut);
    storage += " bytes cut)";
    return storage;
}

void Write(LogType type, std::string_view message, std::string_view stackTrace) {
    auto& s = State();
    // Asked before the lock below is taken, because IsMainThread locks the same mutex and would
    // deadlock inside it.
    bool main = IsMainThread();
    std::vector<HandlerEntry> handlers;
    {
        std::lock_guard lock(s.mutex);
        // A capturing thread's message is stored with its stack trace and goes no further: neither
        // the console nor the hooks see it until someone writes it again.
        if (!s.captures.empty()) {
            const std::thread::id self = std::this_thread::get_id();
            for (auto& [thread, held] : s.captures) {
                if (thread != self) continue;
                held.push_back({type, std::string(message), std::string(stackTrace)});
                return;
            }
        }
        if (s.consoleEnabled && Rank(type) <= s.consoleMinimum) {
            // The printed line is capped; hooks still get the whole text (the debug report hashes all of it).
            std::string storage;
            const std::string_view line = CappedLine(message, storage);
            // The precision argument is needed because a string_view need not end in a null
            // character.
            std::fprintf(stderr, "[%s] %.*s\n", Tag(type), static_cast<int>(line.size()), line.data());
        }
        // A hook that logs must not re-enter the hooks (it would recurse without end).
        if (!main || s.dispatchDepth > 0) return;
        // Hooks run from a copy with the lock released, so a hook may log or add and remove
        // handlers. A handler removed during this pass can still receive the current message.
        handlers = s.handlers;
        ++s.dispatchDepth;
    }
    for (auto& entry : handlers) {
        // An exception is caught per hook, so the remaining hooks still run and the depth is
        // lowered again afterwards. The report goes straight to stderr, since Write would not
        // reach the hooks here.
        try {
            entry.handler(message, stackTrace, type);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "[X] log hook threw: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "[X] log hook threw\n");
        }
    }
    std::lock_guard lock(s.mutex);
    --s.dispatchDepth;
}

void Info(std::string_view message, SourceLocation where) { Write(LogType::Log, message, Where(where)); }
void Warning(std::string_view message, SourceLocation where) { Write(LogType::Warning, message, Where(where)); }
void Error(std::string_view message, SourceLocation where) { Write(LogType::Error, message, Where(where)); }

void WarningOnce(std::string_view key, std::string_view message, SourceLocation where) {
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        if (s.warnedOnce.size() >= kMaxWarnedOnce) return;
        // The key is what counts, not the text: a second message under a known key is dropped even
        // if it reads differently.
        if (!s.warnedOnce.emplace(key).second) return;
    }
    // Called after the block has released the mutex, because Write locks it again.
    Write(LogType::Warning, message, Where(where));
}

void Exception(const std::exception& error, std::string_view context) {
    // typeid on a reference to a polymorphic class gives the thrown object's own type, so a
    // std::runtime_error is named as such and not as std::exception.
    Write(LogType::Exception, error.what(), TypeName(typeid(error).name()) + " at " + std::string(context));
}

void Exception(std::string_view what, std::string_view context) {
    Write(LogType::Exception, what, std::string("exception at ") + std::string(context));
}

void Exception(const std::exception_ptr& error, std::string_view context) {
    if (!error) return;
    try {
        // Rethrowing makes this the exception being handled, which CurrentException needs to sort
        // it by type.
        std::rethrow_exception(error);
    } catch (...) {
        CurrentException(context);
    }
}

void CurrentException(std::string_view context) {
    try {
        // Must run inside a catch handler: a bare throw with no exception being handled ends the
        // program through std::terminate.
        throw;
    } catch (const std::exception& e) {
        Exception(e, context);
    } catch (...) {
        Write(LogType::Exception, "unknown exception", ThrownTypeName() + " at " + std::string(context));
    }
}

std::string Describe(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception of type " + ThrownTypeName();
    }
}

void BeginThreadCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const std::thread::id self = std::this_thread::get_id();
    // Captures do not nest. A second begin on the same thread keeps the messages already held, and
    // a single end closes it.
    for (const auto& capture : s.captures)
        if (capture.first == self) return;
    s.captures.emplace_back(self, std::vector<CapturedMessage>{});
}

std::vector<CapturedMessage> EndThreadCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const std::thread::id self = std::this_thread::get_id();
    for (auto it = s.captures.begin(); it != s.captures.end(); ++it) {
        if (it->first != self) continue;
        // The messages are moved out before the entry is erased, which would destroy them; they
        // come back in the order they were logged.
        std::vector<CapturedMessage> held = std::move(it->second);
        s.captures.erase(it);
        return held;
    }
    // Ending without a matching begin gives an empty list.
    return {};
}

int AddHandler(Handler handler) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids are counted up and not reused after a removal, so a stale id does not remove a newer
    // handler.
    int id = s.nextId++;
    s.handlers.push_back({id, std::move(handler)});
    return id;
}

void RemoveHandler(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.handlers, [id](const HandlerEntry& e) { return e.id == id; });
}

} // namespace Log

void AssertFailed(const char* expression, std::string_view message, SourceLocation where) {
    std::string text = std::string("assertion failed: ") + expression + ": " + std::string(message);
    // Written before the abort, while the process can still deliver the text; abort does not
    // return and runs no destructors.
    Log::Write(LogType::Assert, text, Where(where));
    std::abort();
}

} // namespace engine
