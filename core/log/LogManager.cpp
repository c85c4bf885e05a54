// LogManager: record building, the duplicate filter by hash, the pace and size limits, and the upload task.
#include "core/log/LogManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/environment/SystemEnvironment.h"
#include "core/log/LogRedaction.h"
#include "core/time/DateTime.h"
#include "engine/loop/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/text/Utf.h"
#include "engine/web/WebRequest.h"

// Turns error and exception lines, and texts passed in directly, into debug reports posted to a
// server. A captured line has its secrets hidden, becomes a record with a hash of its trace, and
// goes through the duplicate filter and the pace and cap checks before an upload routine starts.
// The two ways in share a flag that drops lines arriving while a record is being built. Automatic
// capture begins only after the log handler has been installed.
LogManager::LogManager(LogManagerDef definition) : _definition(std::move(definition)) {}

// Two hashes run side by side, even-placed units into one and odd-placed units into the other, and
// are joined at the end. For "abc", a takes 'a' and 'c' and ends at 5860903, while b takes 'b' and
// ends at 177607. A zero unit ends the text, and unsigned arithmetic lets the products wrap.
int32_t LogManager::HashCode(std::string_view text) {
    const std::u16string units = engine::Utf8ToUtf16(text);
    uint32_t a = 5381;
    uint32_t b = 5381;
    for (size_t i = 0; i < units.size(); i += 2) {
        if (units[i] == 0) break;
        a = (a * 33u) ^ units[i];
        if (i + 1 >= units.size() || units[i + 1] == 0) break;
        b = (b * 33u) ^ units[i + 1];
    }
    return static_cast<int32_t>(a + b * 1566083941u);
}

std::string LogManager::CrashlyticsLog::ToJson() const {
    nlohmann::ordered_json j;
    auto put = [&](const char* name, const std::optional<std::string>& v) {
        if (v) j[name] = *v;
        else j[name] = nullptr;
    };
    put("ClientVersion", ClientVersion);
    put("StackTrace", StackTrace);
    put("DeviceType", DeviceType);
    put("Condition", Condition);
    j["HashCode"] = HashCode;
    put("Uid", Uid);
    put("Nickname", Nickname);
    put("Date", Date);
    put("Utc", Utc);
    put("DeviceName", DeviceName);
    put("OS", OS);
    put("GraphicsVersion", GraphicsVersion);
    put("CurrentStage", CurrentStage);
    put("ActiveSceneName", ActiveSceneName);
    // Captured text may hold broken UTF-8; the replace handler substitutes such bytes, where the
    // library's default would throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void LogManager::InitializeLog() {
    if (_isInitializedLog) return;
    _isInitializedLog = true;
    // The handler holds a Ref rather than a bare this and checks it for every line, so a line that
    // finds no object is skipped.
    engine::Ref<LogManager> self(this);
    _handlerId = engine::Log::AddHandler([self](std::string_view condition, std::string_view stackTrace,
                                                engine::LogType type) {
        if (LogManager* live = self.Get()) live->OnLog(condition, stackTrace, type);
    });
}

void LogManager::OnDestroy() {
    if (_handlerId) engine::Log::RemoveHandler(_handlerId);
    _handlerId = 0;
    MonoSingleton<LogManager>::OnDestroy();
}

void LogManager::OnLog(std::string_view condition, std::string_view stackTrace, engine::LogType type) {
    if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
    // Lines written while a report is being built (e.g. by the settings loader) are not reported again.
    if (_inCapture) return;
    _inCapture = true;
    // Redaction runs on the full text, before Capped can part a key from its value.
    CrashlyticsLog record = MakeRecord(RedactSecrets(stackTrace));
    record.Condition = Capped(RedactSecrets(condition));
    Report(std::move(record));
    _inCapture = false;
}

// The text takes the place of the stack trace, so it is what gets hashed, and a repeat of the same
// text is dropped as a duplicate.
void LogManager::SendWebLog(std::string_view text) {
    if (_inCapture) return;
    _inCapture = true;
    CrashlyticsLog record = MakeRecord(RedactSecrets(text));
    record.DeviceType = "Build";
    record.Condition = "Custom";
    Report(std::move(record));
    _inCapture = false;
}

void LogManager::WriteLog(std::string_view log) { engine::Log::Info(log); }

LogManager::CrashlyticsLog LogManager::MakeRecord(std::string stackTrace) const {
    CrashlyticsLog r;
    if (SystemEnvironment* environment = SystemEnvironment::Instance()) {
        r.ClientVersion = environment->ClientVersionInfo.FullVersion();
    }
    // The hash is of the whole trace, so traces that differ only past the cut stay apart.
    r.HashCode = HashCode(stackTrace);
    r.StackTrace = Capped(std::move(stackTrace));
    const LogIdentity player = _definition.identity ? _definition.identity() : LogIdentity{};
    r.Uid = player.uid;
    r.Nickname = player.nickname;
    r.CurrentStage = player.currentStage;
    r.Date = DateTime::Now().ToString("yyyy-MM-dd'T'HH:mm:ss");
    r.DeviceName = SystemEnvironment::DeviceModel();
    r.OS = SystemEnvironment::PlatformOS();
    r.GraphicsVersion = SystemEnvironment::GraphicsDeviceVersion();
    if (engine::SceneRuntime::HasCurrent()) r.ActiveSceneName = engine::SceneRuntime::Current().ActiveScene().Name();
    return r;
}

// With a limit of 8192, a 8200-byte text whose character starts at byte 8190 and spans the limit
// is cut at 8190 and ends in " ... (10 more bytes)". The marker comes on top of the limit.
std::string LogManager::Capped(std::string text) const {
    const size_t limit = _definition.limits.maxTextBytes;
    if (text.size() <= limit) return text;
    size_t cut = limit;
    // Back to the first byte of a character, so the cut text stays valid UTF-8.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    const size_t dropped = text.size() - cut;
    text.resize(cut);
    text += " ... (" + std::to_string(dropped) + " more bytes)";
    return text;
}

// Slots refill with time, and fractions are kept. With a burst of 5 and 10 seconds per slot, five
// reports at time 0 leave 0 slots; a try at 4 seconds finds 0.4 and fails, and one at 10 seconds
// finds 1 and passes.
bool LogManager::TakeReportSlot() {
    const LogReportLimits& limits = _definition.limits;
    if (_errorList.size() >= limits.maxPerRun) return false;
    const double now = engine::Time::RealtimeSinceStartup();
    if (_slotsAt < 0) {
        _slots = limits.burst;
    } else if (limits.intervalSeconds > 0) {
        _slots = std::min<double>(limits.burst, _slots + std::max(0.0, now - _slotsAt) / limits.intervalSeconds);
    } else {
        // An interval of zero or less turns the pace off, and the division above is never reached
        // with it.
        _slots = limits.burst;
    }
    _slotsAt = now;
    if (_slots < 1) return false;
    _slots -= 1;
    return true;
}

void LogManager::Report(CrashlyticsLog record) {
    // Duplicates leave first, so they neither use up a slot nor count as held back.
    if (std::find(_errorList.begin(), _errorList.end(), record.HashCode) != _errorList.end()) return;
    if (!TakeReportSlot()) {
        ++_heldBack;
        return;
    }
    // Remembered when the upload starts, not when it succeeds, so a failed post is not tried again
    // in this run.
    _errorList.push_back(record.HashCode);
    StartRoutine(Upload(std::move(record)));
}

std::string LogManager::ReportServerURL() {
    if (SystemEnvironment* environment = SystemEnvironment::Instance()) return environment->DebugReportServerURL();
    return std::string(SystemEnvironment::DefaultDebugReportServerURL);
}

// The record is taken by value so that it lives in the coroutine's own frame.
engine::Routine LogManager::Upload(CrashlyticsLog record) {
    SystemEnvironment* environment = SystemEnvironment::Instance();
    engine::WebForm form;
    form.AddField("type", std::to_string(environment ? environment->ClientVersionInfo.MinorVersion : 0));
    form.AddField("name", record.Nickname.value_or(""));
    form.AddField("date", record.Date.value_or(""));
    form.AddField("uid", record.Uid.value_or("0"));
    form.AddField("debugMsg", record.ToJson());
    form.AddField("hashMsg", std::to_string(record.HashCode));
    auto request = engine::WebRequest::Post(ReportServerURL() + std::string(ReportPath), form);
    // The reply and transport failures are ignored: a report must never produce another report.
    co_await engine::WaitAsync(request->Send());
}
