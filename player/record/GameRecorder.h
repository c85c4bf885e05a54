// GameRecorder: turns record events into bytes, enciphers and uploads them, and keeps what cannot be sent.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

class RecordEvent;

/// Static; main thread only. One shared writer serves every record of the run.
class GameRecorder {
public:
    /// A record that could not be handed to the server client, kept in order until it can be resent.
    struct PendingRecord {
        int64_t Pid = 0;
        int64_t SaveCount = 0;
        /// The plain (not enciphered) body.
        std::vector<uint8_t> Bytes;
    };

    /// Key of the player file listing the kept records' save counts in order ("41,42").
    static constexpr const char* BacklogKey = "RecordBacklog";

    static RecordEvent* CreateRecordEvent();
    /// Returns the event's record, then the event, to the pool.
    static void DestroyRecordEvent(RecordEvent* recordEvent);
    /// Resets the shared writer, writes the event, returns exactly the bytes written.
    static std::vector<uint8_t> RecordToBytes(const RecordEvent& recordEvent);
    /// Bytes, destroy the event, then upload; while the server client cannot take it (not connected) the record
    /// is kept in memory and in the player file instead, never dropped.
    static void SendRecord(RecordEvent* recordEvent);
    /// Enciphers the plain bytes and sends them with a pooled NetSaveRecord.
    static void SendRecord(std::span<const uint8_t> bytes);
    /// Writes the event's plain bytes into the player file under its save count in decimal digits.
    static void SaveRecord(const RecordEvent& recordEvent);
    /// The bytes stored by SaveRecord; empty when there are none.
    static std::vector<uint8_t> LoadRecord(int64_t pid, int64_t eventId);

    /// Whether a record can be handed to the server client now.
    static bool IsServerClientReady();
    /// Overrides IsServerClientReady (tests, tools); an empty function restores the connection check.
    static void SetServerClientReadyCheck(std::function<bool()> check);
    /// The records kept in memory, oldest first.
    static const std::deque<PendingRecord>& PendingRecords();
    /// The records kept in the player file of `pid`, in the order they were made (entries that cannot be read
    /// are logged and skipped).
    static std::vector<PendingRecord> LoadPendingRecords(int64_t pid);
    /// Uploads the kept records in order after a reconnect.
    static void ResendPendingRecords();

private:
    static void KeepRecord(PendingRecord record);
};
