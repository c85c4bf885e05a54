// RecordJournal: frames appended with one write each, read back up to the last whole one, pruned by removal or by
// a rewrite through a temporary file and a rename.
#include "player/record/RecordJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/storage/DataFolders.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "RECJRN01";
enum class FrameKind : uint8_t { KEPT = 1, DONE = 2 };
/// Kind, player id, save count and length before the bytes; the check sum after them.
constexpr size_t kFrameHead = 1 + 8 + 8 + 4;
constexpr size_t kCheckBytes = 4;
/// A journal is a handful of records; a file beyond this is not read as one.
constexpr uintmax_t kMaxFileBytes = uintmax_t{64} << 20;
/// Done frames may make up this many bytes beyond twice the kept ones before the file is rewritten.
constexpr size_t kPruneSlack = 4096;

/// The journal's state in the current run: the files whose end was checked, and the test seam.
struct JournalState {
    std::set<int64_t> checked;
    std::function<void(std::string_view)> afterWrite;
};
JournalState& S() { return engine::ApplicationStore<JournalState>(); }

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t Crc32(std::span<const uint8_t> bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (const uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

template <class T>
void Put(std::vector<uint8_t>& out, T value) {
    using U = std::make_unsigned_t<T>;
    const U bits = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}
template <class T>
T Get(const uint8_t* at) {
    using U = std::make_unsigned_t<T>;
    U bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<U>(static_cast<U>(at[i]) << (8 * i));
    return static_cast<T>(bits);
}

void AppendFrame(std::vector<uint8_t>& out, FrameKind kind, int64_t pid, int64_t saveCount, std::span<const uint8_t> bytes) {
    const size_t start = out.size();
    out.push_back(static_cast<uint8_t>(kind));
    Put<int64_t>(out, pid);
    Put<int64_t>(out, saveCount);
    Put<uint32_t>(out, static_cast<uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
    Put<uint32_t>(out, Crc32(std::span(out).subspan(start)));
}

/// What a file holds up to its last whole frame.
struct Scan {
    bool exists = false;
    bool headerOk = false;
    size_t fileBytes = 0;
    size_t validBytes = 0;                 ///< the header and every whole frame
    std::vector<RecordJournal::Entry> kept;
    std::vector<int64_t> named;            ///< every save count of a frame, kept or done
    size_t keptFrameBytes = 0;
};

std::vector<uint8_t> ReadFile(const fs::path& file, bool& exists) {
    std::vector<uint8_t> bytes;
    exists = false;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    exists = true;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && static_cast<uintmax_t>(info.st_size) <= kMaxFileBytes) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return bytes;
}

Scan ScanFile(int64_t pid) {
    Scan scan;
    const std::vector<uint8_t> bytes = ReadFile(RecordJournal::File(pid), scan.exists);
    scan.fileBytes = bytes.size();
    if (!scan.exists || bytes.size() < kHeader.size() ||
        std::memcmp(bytes.data(), kHeader.data(), kHeader.size()) != 0)
        return scan;
    scan.headerOk = true;
    size_t at = kHeader.size();
    for (;;) {
        if (bytes.size() - at < kFrameHead + kCheckBytes) break;
        const uint8_t* head = bytes.data() + at;
        const auto kind = static_cast<FrameKind>(head[0]);
        const int64_t framePid = Get<int64_t>(head + 1);
        const int64_t saveCount = Get<int64_t>(head + 9);
        const uint32_t length = Get<uint32_t>(head + 17);
        if ((kind != FrameKind::KEPT && kind != FrameKind::DONE) || framePid != pid ||
            length > RecordJournal::MaxRecordBytes || bytes.size() - at - kFrameHead - kCheckBytes < length)
            break;
        const size_t frameBytes = kFrameHead + length + kCheckBytes;
        if (Crc32(std::span(head, kFrameHead + length)) != Get<uint32_t>(head + kFrameHead + length)) break;
        scan.named.push_back(saveCount);
        auto same = [saveCount](const RecordJournal::Entry& e) { return e.SaveCount == saveCount; };
        if (kind == FrameKind::KEPT) {
            if (std::none_of(scan.kept.begin(), scan.kept.end(), same)) {
                scan.kept.push_back({saveCount, std::vector<uint8_t>(head + kFrameHead, head + kFrameHead + length)});
                scan.keptFrameBytes += frameBytes;
            }
        } else if (const auto it = std::find_if(scan.kept.begin(), scan.kept.end(), same); it != scan.kept.end()) {
            scan.keptFrameBytes -= kFrameHead + it->Bytes.size() + kCheckBytes;
            scan.kept.erase(it);
        }
        at += frameBytes;
    }
    scan.validBytes = at;
    return scan;
}

std::string Name(int64_t pid) { return RecordJournal::File(pid).filename().string(); }

/// Drops what follows the last whole frame (a write a kill cut short, or damage), so later frames are appended
/// after readable ones; a file without the header is set aside.
void RepairEnd(int64_t pid, const Scan& scan) {
    if (!scan.exists || scan.validBytes == scan.fileBytes) return;
    const fs::path file = RecordJournal::File(pid);
    std::error_code ec;
    if (!scan.headerOk) {
        if (scan.fileBytes < kHeader.size()) {
            // The first write of the file cut short: no record was made.
            fs::remove(file, ec);
            engine::Log::Warning("record journal " + Name(pid) + " held only the start of its first write; removed");
            return;
        }
        const fs::path aside = file.string() + ".corrupt";
        fs::remove(aside, ec);
        fs::rename(file, aside, ec);
        engine::Log::Error("record journal " + Name(pid) + " is no journal; set aside as " + aside.filename().string());
        return;
    }
    fs::resize_file(file, scan.validBytes, ec);
    engine::Log::Warning("record journal " + Name(pid) + ": " + std::to_string(scan.fileBytes - scan.validBytes) +
                         " bytes after its last whole frame dropped" + (ec ? " (the file could not be cut: " + ec.message() + ")" : ""));
}

/// Checks the file's end once per run before it is first read or appended to.
void CheckOnce(int64_t pid) {
    if (!S().checked.insert(pid).second) return;
    RepairEnd(pid, ScanFile(pid));
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

/// Appends `frames` in one write (the header first when the file is new); a failed write is cut off again.
bool Append(int64_t pid, std::span<const uint8_t> frames) {
    CheckOnce(pid);
    const fs::path file = RecordJournal::File(pid);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        engine::Log::Error("record journal " + Name(pid) + " cannot be opened: " + std::strerror(errno));
        return false;
    }
    struct stat info {};
    const off_t before = ::fstat(fd, &info) == 0 ? info.st_size : 0;
    std::vector<uint8_t> buffer;
    if (before == 0) buffer.assign(kHeader.begin(), kHeader.end());
    buffer.insert(buffer.end(), frames.begin(), frames.end());
    const bool ok = WriteAll(fd, buffer);
    if (!ok) {
        engine::Log::Error("record journal " + Name(pid) + " cannot be written: " + std::strerror(errno));
        if (::ftruncate(fd, before) != 0) S().checked.erase(pid);  // cut on the next touch instead
    }
    ::close(fd);
    return ok;
}

/// Replaces the file by one holding only the kept records, through a temporary file and a rename.
void Rewrite(int64_t pid, const std::vector<RecordJournal::Entry>& kept) {
    const fs::path file = RecordJournal::File(pid);
    const std::string temp = file.string() + ".tmp";
    std::vector<uint8_t> bytes(kHeader.begin(), kHeader.end());
    for (const RecordJournal::Entry& e : kept) AppendFrame(bytes, FrameKind::KEPT, pid, e.SaveCount, e.Bytes);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    std::error_code ec;
    if (fd < 0 || !WriteAll(fd, bytes)) {
        if (fd >= 0) ::close(fd);
        fs::remove(temp, ec);
        engine::Log::Warning("record journal " + Name(pid) + " could not be pruned; it keeps growing until it can");
        return;
    }
    ::close(fd);
    fs::rename(temp, file, ec);
    if (ec) fs::remove(temp, ec);
}

/// Removes the file once nothing in it is kept; rewrites it once done frames make up most of it.
void Prune(int64_t pid) {
    const Scan scan = ScanFile(pid);
    if (!scan.exists) return;
    if (scan.kept.empty()) {
        std::error_code ec;
        fs::remove(RecordJournal::File(pid), ec);
        return;
    }
    if (scan.validBytes > 2 * (kHeader.size() + scan.keptFrameBytes) + kPruneSlack) Rewrite(pid, scan.kept);
}

void AfterWrite(std::string_view write) {
    if (S().afterWrite) S().afterWrite(write);
}

} // namespace

fs::path RecordJournal::File(int64_t pid) {
    // A decimal id can hold no separator, so the name always stays inside the folder.
    return engine::DataFolders::Persistent() / (std::to_string(pid) + "_RecordJournal");
}

bool RecordJournal::Keep(int64_t pid, int64_t saveCount, std::span<const uint8_t> bytes) {
    if (bytes.size() > MaxRecordBytes) {
        engine::Log::Error("record " + std::to_string(saveCount) + " is too large for the record journal");
        return false;
    }
    std::vector<uint8_t> frame;
    AppendFrame(frame, FrameKind::KEPT, pid, saveCount, bytes);
    const bool ok = Append(pid, frame);
    AfterWrite("kept");
    return ok;
}

bool RecordJournal::Done(int64_t pid, std::span<const int64_t> saveCounts) {
    if (saveCounts.empty()) return true;
    std::vector<uint8_t> frames;
    for (const int64_t saveCount : saveCounts) AppendFrame(frames, FrameKind::DONE, pid, saveCount, {});
    const bool ok = Append(pid, frames);
    AfterWrite("done");
    if (ok) Prune(pid);
    return ok;
}

std::vector<RecordJournal::Entry> RecordJournal::Load(int64_t pid) {
    CheckOnce(pid);
    return ScanFile(pid).kept;
}

bool RecordJournal::Names(int64_t pid, int64_t saveCount) {
    CheckOnce(pid);
    const std::vector<int64_t> named = ScanFile(pid).named;
    return std::find(named.begin(), named.end(), saveCount) != named.end();
}

void RecordJournal::SetAfterWrite(std::function<void(std::string_view write)> seam) { S().afterWrite = std::move(seam); }
