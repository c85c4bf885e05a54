// GameRecorder: record bytes, encipherment, upload, and the backlog of records awaiting the server's verdict.
#include "player/record/GameRecorder.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <exception>
#include <filesystem>
#include <string>

#include "core/pool/InstancePoolManager.h"
#include "core/save/ES3Util.h"
#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "net/NetManager.h"
#include "net/binary/NetPlaintextMaker.h"
#include "net/client/Crypt.h"
#include "net/requests/NetSaveRecord.h"
#include "player/record/IRecord.h"
#include "player/record/RecordEvent.h"
#include "player/record/RecordFactory.h"
#include "player/record/RecordJournal.h"

namespace fs = std::filesystem;

namespace {
/// The recorder's state in the current run, kept by the Application: its byte writer, the readiness check and
/// the records the server client could not take yet.
struct RecorderState {
    NetPlaintextMaker maker;
    std::function<bool()> readyCheck;
    std::deque<GameRecorder::PendingRecord> backlog;
    /// Set by a new connection until the kept records went out again.
    bool held = false;
};
RecorderState& S() { return engine::ApplicationStore<RecorderState>(); }
NetPlaintextMaker& SharedMaker() { return S().maker; }
std::function<bool()>& ReadyCheck() { return S().readyCheck; }
std::deque<GameRecorder::PendingRecord>& Backlog() { return S().backlog; }

std::string CountKey(int64_t saveCount) { return std::to_string(saveCount); }

std::vector<int64_t> ParseCounts(std::string_view text) {
    std::vector<int64_t> counts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view token = text.substr(start, comma - start);
        int64_t value = 0;
        auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        if (!token.empty() && ec == std::errc() && end == token.data() + token.size()) counts.push_back(value);
        else if (!token.empty()) engine::Log::Warning("Record backlog: skipped an unreadable save count");
        start = comma + 1;
    }
    return counts;
}

/// Moves the kept records a file of an earlier version lists (the backlog key and a byte array per save count
/// in the player file) into the journal, then takes them out of the player file. A kill in between leaves them
/// in both, and the next start moves only those the journal does not name yet.
void MigrateEarlierBacklog(int64_t pid) {
    const fs::path playerFile = ES3Util::PlayerFile(pid);
    if (!ES3Util::IsContainKey(pid, GameRecorder::BacklogKey)) return;
    std::vector<int64_t> counts;
    engine::Log::Guarded([&] { counts = ParseCounts(ES3Util::LoadPlayerInfo<std::string>(pid, GameRecorder::BacklogKey)); },
                         [](std::string_view what) {
                             engine::Log::Warning("Record backlog of an earlier version unreadable: " + std::string(what));
                         });
    for (const int64_t saveCount : counts) {
        if (RecordJournal::Names(pid, saveCount)) continue;
        const std::vector<uint8_t> bytes = GameRecorder::LoadRecord(pid, saveCount);
        if (bytes.empty()) {
            engine::Log::Warning("Record backlog: record " + std::to_string(saveCount) + " is missing");
            continue;
        }
        if (!RecordJournal::Keep(pid, saveCount, bytes)) return;  // left where it is, for the next start
    }
    engine::Log::Guarded(
        [&] {
            ES3Util::RemoveKey(playerFile, GameRecorder::BacklogKey);
            for (const int64_t saveCount : counts) ES3Util::RemoveKey(playerFile, CountKey(saveCount));
        },
        [](std::string_view what) {
            engine::Log::Warning("Record backlog of an earlier version not removed: " + std::string(what));
        });
}
} // namespace

RecordEvent* GameRecorder::CreateRecordEvent() {
    return InstancePoolManager::Instance().AddInstance<RecordEvent>();
}

void GameRecorder::DestroyRecordEvent(RecordEvent* recordEvent) {
    if (recordEvent == nullptr) return;
    RecordFactory::Release(recordEvent->Record);
    recordEvent->Record = nullptr;
    InstancePoolManager::Instance().RemoveInstance(recordEvent);
}

std::vector<uint8_t> GameRecorder::RecordToBytes(const RecordEvent& recordEvent) {
    NetPlaintextMaker& maker = SharedMaker();
    maker.Reset();
    recordEvent.WriteBytes(maker);
    return maker.ExtractData();
}

void GameRecorder::SendRecord(RecordEvent* recordEvent) {
    if (recordEvent == nullptr) return;
    const int64_t pid = recordEvent->Pid;
    const int64_t saveCount = recordEvent->SaveCount;
    std::vector<uint8_t> bytes;
    try {
        bytes = RecordToBytes(*recordEvent);
    } catch (...) {
        DestroyRecordEvent(recordEvent);
        throw;
    }
    DestroyRecordEvent(recordEvent);
    SendRecord(pid, saveCount, std::move(bytes));
}

void GameRecorder::SendRecord(int64_t pid, int64_t saveCount, std::vector<uint8_t> bytes) {
    KeepRecord(PendingRecord{pid, saveCount, std::move(bytes), false});
    FlushBacklog();
}

void GameRecorder::SendRecord(std::span<const uint8_t> bytes, std::function<void(bool answered)> onReply) {
    const std::vector<uint8_t> enciphered = Crypt::encrypt(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    // The object goes back to its pool by itself once the callback returned.
    NetSaveRecord::Take()->Send(enciphered, [onReply = std::move(onReply)](NetSaveRecord& done) {
        if (onReply) onReply(!done.Failed());
    });
}

void GameRecorder::FlushBacklog() {
    if (S().held) return;
    for (PendingRecord& kept : Backlog()) {
        if (kept.Sent) continue;
        if (!IsServerClientReady()) return;
        kept.Sent = true;
        const int64_t pid = kept.Pid;
        const int64_t saveCount = kept.SaveCount;
        SendRecord(kept.Bytes, [pid, saveCount](bool answered) {
            if (answered) return;
            // Not delivered: it goes again with the next connection's resend.
            for (PendingRecord& record : Backlog())
                if (record.Pid == pid && record.SaveCount == saveCount) record.Sent = false;
        });
    }
}

void GameRecorder::HoldRecords() {
    S().held = true;
    for (PendingRecord& kept : Backlog()) kept.Sent = false;
}

void GameRecorder::ResendPendingRecords(int64_t pid, std::function<void()> done) {
    // Records of an earlier run wait in the player file; they go before anything made in this run.
    std::vector<PendingRecord> fromFile = LoadPendingRecords(pid);
    std::deque<PendingRecord>& backlog = Backlog();
    std::deque<PendingRecord> merged;
    for (PendingRecord& record : fromFile) {
        const bool inMemory = std::any_of(backlog.begin(), backlog.end(), [&](const PendingRecord& kept) {
            return kept.Pid == pid && kept.SaveCount == record.SaveCount;
        });
        if (!inMemory) merged.push_back(std::move(record));
    }
    for (PendingRecord& kept : backlog) merged.push_back(std::move(kept));
    std::stable_sort(merged.begin(), merged.end(), [](const PendingRecord& a, const PendingRecord& b) {
        return a.Pid != b.Pid ? a.Pid < b.Pid : a.SaveCount < b.SaveCount;
    });
    backlog = std::move(merged);
    S().held = false;

    // One count for the loop itself, so a reply that comes back at once cannot finish before every record went.
    auto waiting = std::make_shared<size_t>(1);
    auto finish = std::make_shared<std::function<void()>>(std::move(done));
    for (PendingRecord& kept : backlog) {
        if (kept.Pid != pid) continue;
        if (!IsServerClientReady()) break;
        kept.Sent = true;
        ++*waiting;
        const int64_t saveCount = kept.SaveCount;
        SendRecord(kept.Bytes, [pid, saveCount, waiting, finish](bool answered) {
            if (!answered)
                for (PendingRecord& record : Backlog())
                    if (record.Pid == pid && record.SaveCount == saveCount) record.Sent = false;
            if (--*waiting == 0 && *finish) (*finish)();
        });
    }
    if (--*waiting == 0 && *finish) (*finish)();
}

std::vector<int64_t> GameRecorder::DropRecordsAfter(int64_t pid, int64_t saveCount) {
    std::vector<int64_t> dropped;
    std::deque<PendingRecord>& backlog = Backlog();
    for (auto it = backlog.begin(); it != backlog.end();) {
        if (it->Pid == pid && it->SaveCount > saveCount) {
            dropped.push_back(it->SaveCount);
            it = backlog.erase(it);
        } else {
            ++it;
        }
    }
    RecordJournal::Done(pid, dropped);
    return dropped;
}

void GameRecorder::OnRecordVerdict(int64_t pid, int64_t saveCount) {
    std::deque<PendingRecord>& backlog = Backlog();
    const auto it = std::find_if(backlog.begin(), backlog.end(), [&](const PendingRecord& kept) {
        return kept.Pid == pid && kept.SaveCount == saveCount;
    });
    if (it == backlog.end()) return;
    backlog.erase(it);
    RecordJournal::Done(pid, std::span(&saveCount, 1));
}

void GameRecorder::SaveRecord(const RecordEvent& recordEvent) {
    const std::vector<uint8_t> bytes = RecordToBytes(recordEvent);
    ES3Util::SaveRecord(recordEvent.Pid, CountKey(recordEvent.SaveCount), bytes);
}

std::vector<uint8_t> GameRecorder::LoadRecord(int64_t pid, int64_t eventId) {
    const std::string key = CountKey(eventId);
    std::vector<uint8_t> bytes;
    engine::Log::Guarded([&] { if (ES3Util::IsContainKey(pid, key)) bytes = ES3Util::LoadRecord(pid, key); },
                         [](std::string_view what) { engine::Log::Warning("Record file: " + std::string(what)); });
    return bytes;
}

bool GameRecorder::IsServerClientReady() {
    if (ReadyCheck()) return ReadyCheck()();
    if (NetManager::IsNull()) return false;
    return NetManager::Instance().ConnectionState() == NetConnectionStep::ConnectedToConnector;
}

void GameRecorder::SetServerClientReadyCheck(std::function<bool()> check) {
    ReadyCheck() = std::move(check);
}

const std::deque<GameRecorder::PendingRecord>& GameRecorder::PendingRecords() {
    return Backlog();
}

void GameRecorder::KeepRecord(PendingRecord record) {
    // The record and its place in the backlog are one frame of the journal: kept whole, or never made.
    // Memory holds it whatever happens to the file; a failed write is logged, not fatal.
    RecordJournal::Keep(record.Pid, record.SaveCount, record.Bytes);
    Backlog().push_back(std::move(record));
}

std::vector<GameRecorder::PendingRecord> GameRecorder::LoadPendingRecords(int64_t pid) {
    MigrateEarlierBacklog(pid);
    std::vector<PendingRecord> records;
    for (RecordJournal::Entry& kept : RecordJournal::Load(pid))
        records.push_back({pid, kept.SaveCount, std::move(kept.Bytes)});
    std::stable_sort(records.begin(), records.end(),
                     [](const PendingRecord& a, const PendingRecord& b) { return a.SaveCount < b.SaveCount; });
    return records;
}

