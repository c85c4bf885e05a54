// GameRecorder: turns record events into bytes, enciphers and uploads them, and keeps every record until the
// server has given its verdict on it.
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
    /// A record the server has not given its verdict on, kept in order until it does.
    struct PendingRecord {
        int64_t Pid = 0;
        int64_t SaveCount = 0;
        /// The plain (not enciphered) body.
        std::vector<uint8_t> Bytes;
        /// Handed to the server client on the current connection (a new connection sends it again).
        bool Sent = false;
    };

    /// Key of the player file under which an earlier version listed the kept records' save counts in order
    /// ("41,42"), each record's bytes under its save count; such records move to the record journal when the
    /// player's kept records are first read.
    static constexpr const char* BacklogKey = "RecordBacklog";

    static RecordEvent* CreateRecordEvent();
    /// Returns the event's record, then the event, to the pool.
    static void DestroyRecordEvent(RecordEvent* recordEvent);
    /// Resets the shared writer, writes the event, returns exactly the bytes written.
    static std::vector<uint8_t> RecordToBytes(const RecordEvent& recordEvent);
    /// Bytes, destroy the event, then keep (in memory and in the record journal) and upload. The record stays kept
    /// until the server's verdict; while the server client cannot take it, or records are held for a resend,
    /// it waits behind the earlier ones.
    static void SendRecord(RecordEvent* recordEvent);
    /// The same for bytes made already (RecordToBytes) of the record numbered `saveCount` of `pid`.
    static void SendRecord(int64_t pid, int64_t saveCount, std::vector<uint8_t> bytes);
    /// Enciphers the plain bytes and sends them with a pooled NetSaveRecord; `onReply` gets whether the server
    /// client delivered it and the server answered (the verdict itself comes as "recordResult").
    static void SendRecord(std::span<const uint8_t> bytes, std::function<void(bool answered)> onReply = {});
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
    /// The records kept in the record journal of `pid`, in the order they were made (those an earlier version
    /// kept in the player file are moved into the journal first).
    static std::vector<PendingRecord> LoadPendingRecords(int64_t pid);
    /// A new connection: nothing is sent until ResendPendingRecords, so a record made meanwhile never overtakes
    /// the kept ones.
    static void HoldRecords();
    /// After a player load: takes the kept records of `pid` from the player file (records of an earlier run),
    /// sends every kept record of `pid` in order, and calls `done` once the server answered each (at once when
    /// none is kept). Records made from then on are sent as they come.
    static void ResendPendingRecords(int64_t pid, std::function<void()> done);
    /// The server's verdict on record `saveCount` of `pid`: the record is no longer kept either way (in memory
    /// and in the journal, which sheds its bytes).
    static void OnRecordVerdict(int64_t pid, int64_t saveCount);
    /// A refusal: the kept records of `pid` numbered after `saveCount` can only be refused in turn (their numbers
    /// follow one the server did not take), so they are dropped too; returns their save counts, oldest first.
    static std::vector<int64_t> DropRecordsAfter(int64_t pid, int64_t saveCount);

private:
    static void KeepRecord(PendingRecord record);
    /// Sends the kept records not yet sent on this connection, in order, while the server client takes them.
    static void FlushBacklog();
};
