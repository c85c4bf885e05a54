// The engine log: levels, a console sink, and hooks that see main-thread messages.
#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
/// Where a log call was written; clang without the library's source_location uses the builtins directly.
struct SourceLocation {
    static constexpr SourceLocation current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                                            const char* function = __builtin_FUNCTION()) {
        SourceLocation where;
        where._file = file;
        where._line = line;
        where._function = function;
        return where;
    }
    constexpr const char* file_name() const { return _file; }
    constexpr unsigned line() const { return _line; }
    constexpr const char* function_name() const { return _function; }

private:
    const char* _file = "";
    unsigned _line = 0;
    const char* _function = "";
};
#endif

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

namespace Log {

/// A hook receives each main-thread message: text, where it came from (the "stack trace"), and its type.
using Handler = std::function<void(std::string_view condition, std::string_view stackTrace, LogType type)>;

void Info(std::string_view message, SourceLocation where = SourceLocation::current());
void Warning(std::string_view message, SourceLocation where = SourceLocation::current());
void Error(std::string_view message, SourceLocation where = SourceLocation::current());
/// A warning written only the first time `key` is seen by this process's log (the first 4096 keys; later ones
/// are dropped), for faults that would otherwise repeat every frame.
void WarningOnce(std::string_view key, std::string_view message, SourceLocation where = SourceLocation::current());
/// An exception caught at a callback boundary; `context` names the boundary (e.g. "OnUpdate of Player"). The
/// line carries the exception's type name beside the boundary.
void Exception(const std::exception& error, std::string_view context);
void Exception(std::string_view what, std::string_view context);
/// A failure kept for later (a routine's, from std::current_exception), logged as the two above log one; an
/// empty pointer logs nothing.
void Exception(const std::exception_ptr& error, std::string_view context);
/// The exception being handled, logged with `context`; only for use inside a catch handler.
void CurrentException(std::string_view context);
/// What a kept failure says: a std::exception's message, otherwise the name of the type thrown.
std::string Describe(const std::exception_ptr& error);
/// Runs `fn` as a callback boundary: an exception it throws is logged with `context` and goes no further.
/// True when `fn` ran to its end.
template <class F>
bool Guarded(std::string_view context, F&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        CurrentException(context);
    }
    return false;
}
/// The same boundary for calls made every frame or for every entity: `context` makes the boundary's name (a
/// callable returning a string) and is called only when `fn` throws, so a call that ends well builds no text.
template <class Context, class F>
    requires std::invocable<Context&> && std::convertible_to<std::invoke_result_t<Context&>, std::string_view> &&
             std::invocable<F&> && (!std::invocable<F&, std::string_view>)
bool Guarded(Context&& context, F&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        CurrentException(context());
    }
    return false;
}
/// The same boundary, for one whose failure has a line or an answer of its own: the message of an exception `fn`
/// throws goes to `report` (called with a std::string_view) instead of the log. True when `fn` ran to its end.
template <class F, class Report>
    requires std::invocable<F&> && std::invocable<Report&, std::string_view>
bool Guarded(F&& fn, Report&& report) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        report(std::string_view(e.what()));
    } catch (...) {
        report(std::string_view("unknown exception"));
    }
    return false;
}
/// The longest console line a message makes, in bytes; a longer message is cut on a UTF-8 boundary and marked,
/// so one huge outside value cannot make a huge line. Hooks and captures still receive the whole text.
inline constexpr size_t MaxLineBytes = 8192;
/// `text` cut to at most MaxLineBytes on a UTF-8 boundary with a note of the bytes left out; as it is when short.
std::string_view CappedLine(std::string_view text, std::string& storage);
/// Writes one message of any type, with an explicit stack-trace text.
void Write(LogType type, std::string_view message, std::string_view stackTrace);

/// Adds a hook; returns its id for RemoveHandler. Hooks only see messages written on the main thread.
int AddHandler(Handler handler);
void RemoveHandler(int id);

/// Declares the calling thread the main thread (the first thread that logs is taken otherwise).
void SetMainThread();
bool IsMainThread();

/// One message held back by a capture.
struct CapturedMessage {
    LogType type;
    std::string message;
    std::string stackTrace;
};
/// Holds back every message the calling thread writes until EndThreadCapture, so work spread over threads can
/// have its messages written afterwards, in a fixed order, on the thread that hooks see.
void BeginThreadCapture();
/// Ends the calling thread's capture and returns its messages in the order written.
std::vector<CapturedMessage> EndThreadCapture();

/// Console output: messages below `minimum` are not printed (hooks still see them). Default: Log.
void SetConsoleLevel(LogType minimum);
void SetConsoleEnabled(bool enabled);

} // namespace Log

/// Our own invariants only; never for outside input.
[[noreturn]] void AssertFailed(const char* expression, std::string_view message, SourceLocation where);

} // namespace engine

#define ENGINE_ASSERT(cond, msg)                                                        \
    do {                                                                                \
        if (!(cond)) ::engine::AssertFailed(#cond, (msg), ::engine::SourceLocation::current()); \
    } while (0)
