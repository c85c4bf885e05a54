// Fuzz target: the snapshot, object-delta and record decoders over arbitrary JSON texts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "records/NetDataJson.h"
#include "records/NetFullPlayerData.h"
#include "records/NetObjectDelta.h"
#include "records/json/NetJson.h"
#include "records/json/NetReply.h"

// Parses the input once as a reply, then hands the same JSON root to each decoder in turn: the
// full snapshot, the object delta, one named delta list and the record kinds. Input that does not
// parse ends the run early, so the decoders only see documents the reply parser accepted. Their
// results are dropped, so a problem shows up as a crash or a sanitizer report, not as a wrong
// value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::Result<NetReply> reply = NetReply::Parse(text);
    if (!reply) return 0;
    const NetValue json = reply->Root();

    NetFullPlayerData snapshot;
    (void)DecodeFullPlayerData(json, snapshot);

    NetObjectDelta delta;
    DecodeObjectDelta(json, delta);
    DecodeObjectDeltaList(json, "insertedObjectList", delta.insertedObjects);

    // Every record kind, from the whole text and from its elements, and re-encoded.
#define FUZZ_RECORD(Name, FIELDS, KIND)                                     \
    {                                                                       \
        Name record{};                                                      \
        if (DecodeNetRecord(json, record)) (void)EncodeNetRecord(record);   \
        std::vector<Name> list;                                             \
        DecodeNetRecordList(json, "list", list);                            \
    }
    // The braces in FUZZ_RECORD give each expansion its own scope, which lets the names record and
    // list repeat.
    NET_ALL_RECORDS(FUZZ_RECORD)
#undef FUZZ_RECORD
    return 0;
}
