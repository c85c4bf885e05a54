// LogManager: captures error and exception log lines and posts each distinct one once per run as a debug report.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "engine/base/Log.h"
#include "engine/routine/Routine.h"

/// Who is playing and where, as a debug record names them.
struct LogIdentity {
    std::string uid = "0";
    std::string nickname;
    /// The stage being played, in the main scene only.
    std::optional<std::string> currentStage;
};

/// How much one run sends. A burst of distinct errors (a bad download fails every table at once) must not become
/// a burst of posts, and a huge line (a 1 MB table cell) must not become a huge post.
struct LogReportLimits {
    /// Reports sent at once before the pace below applies.
    int burst = 5;
    /// After a burst, one more report per this many real seconds.
    double intervalSeconds = 10;
    /// Reports of the whole run; later errors are counted, not sent.
    size_t maxPerRun = 100;
    /// The stack trace and the condition are each cut to this many bytes (whole UTF-8 characters) and marked.
    size_t maxTextBytes = 8192;
};

/// What the reporter is created with.
struct LogManagerDef {
    LogManagerDef() = default;
    /// The identity reader alone, with the default limits.
    LogManagerDef(std::function<LogIdentity()> reader, LogReportLimits reportLimits = {})
        : identity(std::move(reader)), limits(reportLimits) {}

    /// Reads the identity for each record. The player and the scenes live on floors above this one, so the shell
    /// hands the reader in at start-up; without one every record names nobody ("0", no nickname, no stage).
    /// The reader must never create the player store: a log line must not be what makes it.
    std::function<LogIdentity()> identity;
    /// How much one run sends.
    LogReportLimits limits;
};

/// Reports go as a form POST to "<debug report server>/reportdebug" (the server is a setting of SystemEnvironment).
/// Secrets in captured lines are redacted before hashing and posting. Reports are paced and capped by the
/// definition's limits; a report held back by the pace is not remembered, so it is sent if it comes again later.
/// Main thread only.
class LogManager : public MonoSingleton<LogManager> {
public:
    static constexpr std::string_view ReportPath = "/reportdebug";

    /// Made by CreateInstance(definition) at start-up (a default definition names nobody).
    explicit LogManager(LogManagerDef definition = {});

    /// One debug record; members in the order of its JSON text.
    struct CrashlyticsLog {
        std::optional<std::string> ClientVersion;
        std::optional<std::string> StackTrace;
        std::optional<std::string> DeviceType;
        std::optional<std::string> Condition;
        int32_t HashCode = 0;
        std::optional<std::string> Uid;
        std::optional<std::string> Nickname;
        std::optional<std::string> Date;
        std::optional<std::string> Utc;
        std::optional<std::string> DeviceName;
        std::optional<std::string> OS;
        std::optional<std::string> GraphicsVersion;
        std::optional<std::string> CurrentStage;
        std::optional<std::string> ActiveSceneName;

        /// Compact JSON object of the 14 members, absent ones as null.
        std::string ToJson() const;
    };

    /// Installs the capture of main-thread log lines once; later calls do nothing.
    void InitializeLog();
    /// Reports `text` (standing in for a stack trace) once per run.
    void SendWebLog(std::string_view text);
    /// A plain message to the engine log.
    void WriteLog(std::string_view log);

    /// The 32-bit hash of a text over its UTF-16 code units ("" gives 371857150, "abc" 1099313834).
    static int32_t HashCode(std::string_view text);
    /// The hashes reported in this run, in order.
    const std::vector<int32_t>& ReportedHashes() const { return _errorList; }
    /// Reports held back in this run by the pace or the run's cap.
    size_t HeldBackReports() const { return _heldBack; }
    /// The server base the reports go to ("http://host:port").
    static std::string ReportServerURL();

protected:
    void OnDestroy() override;

private:
    void OnLog(std::string_view condition, std::string_view stackTrace, engine::LogType type);
    CrashlyticsLog MakeRecord(std::string stackTrace) const;
    /// `text` within the size limit.
    std::string Capped(std::string text) const;
    /// Whether the pace and the run's cap let one more report go now (taking its place when they do).
    bool TakeReportSlot();
    void Report(CrashlyticsLog record);
    engine::Routine Upload(CrashlyticsLog record);

    LogManagerDef _definition;
    bool _isInitializedLog = false;
    bool _inCapture = false;
    int _handlerId = 0;
    std::vector<int32_t> _errorList;
    double _slots = 0;
    double _slotsAt = -1;  ///< real time of the last refill; below 0 before the first report
    size_t _heldBack = 0;
};
