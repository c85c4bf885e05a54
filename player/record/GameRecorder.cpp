// GameRecorder: record bytes, encipherment, upload, and the backlog of records the server client could not take.
#include "player/record/GameRecorder.h"

#include <charconv>
#include <exception>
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

namespace {
/// The recorder's state in the current run, kept by the Application: its byte writer, the readiness check and
/// the records the server client could not take yet.
struct RecorderState {
    NetPlaintextMaker maker;
    std::function<bool()> readyCheck;
    std::deque<GameRecorder::PendingRecord> backlog;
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

std::string JoinCounts(int64_t pid) {
    std::string text;
    for (const GameRecorder::PendingRecord& kept : Backlog()) {
        if (kept.Pid != pid) continue;
        if (!text.empty()) text += ',';
        text += std::to_string(kept.SaveCount);
    }
    return text;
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
    PendingRecord record{recordEvent->Pid, recordEvent->SaveCount, {}};
    try {
        record.Bytes = RecordToBytes(*recordEvent);
    } catch (...) {
        DestroyRecordEvent(recordEvent);
        throw;
    }
    DestroyRecordEvent(recordEvent);
    // Records queued earlier go first, so nothing is sent ahead of a kept record.
    if (!IsServerClientReady() || !Backlog().empty()) {
        KeepRecord(std::move(record));
        return;
    }
    SendRecord(record.Bytes);
}

void GameRecorder::SendRecord(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> enciphered = Crypt::encrypt(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    NetSaveRecord* request = InstancePoolManager::Instance().AddInstance<NetSaveRecord>();
    request->Send(std::move(enciphered),
                  [](NetSaveRecord* done) { InstancePoolManager::Instance().RemoveInstance(done); });
}

void GameRecorder::SaveRecord(const RecordEvent& recordEvent) {
    const std::vector<uint8_t> bytes = RecordToBytes(recordEvent);
    ES3Util::SaveRecord(recordEvent.Pid, CountKey(recordEvent.SaveCount), bytes);
}

std::vector<uint8_t> GameRecorder::LoadRecord(int64_t pid, int64_t eventId) {
    const std::string key = CountKey(eventId);
    try {
        if (!ES3Util::IsContainKey(pid, key)) return {};
        return ES3Util::LoadRecord(pid, key);
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("Record file: ") + error.what());
        return {};
    }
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
    const int64_t pid = record.Pid;
    const int64_t saveCount = record.SaveCount;
    Backlog().push_back(std::move(record));
    engine::Log::Warning("Record " + std::to_string(saveCount) + " kept: the server client is not connected");
    // Memory holds it whatever happens to the file; a failed write is logged, not fatal.
    try {
        ES3Util::SaveRecord(pid, CountKey(saveCount), Backlog().back().Bytes);
        ES3Util::SavePlayerInfo(pid, BacklogKey, JoinCounts(pid));
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("Record backlog not written to the player file: ") + error.what());
    }
}

std::vector<GameRecorder::PendingRecord> GameRecorder::LoadPendingRecords(int64_t pid) {
    std::vector<PendingRecord> records;
    try {
        if (!ES3Util::IsContainKey(pid, BacklogKey)) return records;
        for (int64_t saveCount : ParseCounts(ES3Util::LoadPlayerInfo<std::string>(pid, BacklogKey))) {
            std::vector<uint8_t> bytes = LoadRecord(pid, saveCount);
            if (bytes.empty()) {
                engine::Log::Warning("Record backlog: record " + std::to_string(saveCount) + " is missing");
                continue;
            }
            records.push_back({pid, saveCount, std::move(bytes)});
        }
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("Record backlog unreadable: ") + error.what());
    }
    return records;
}

void GameRecorder::ResendPendingRecords() {
    // PENDING: once the online facade has reconnected and applied the snapshot, upload the kept records in
    // order through SendRecord(bytes) and drop each from memory and the player file when its "recordResult"
    // arrives OK. Until then they stay kept.
}
