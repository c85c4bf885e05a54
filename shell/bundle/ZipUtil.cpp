// The archive unpacker: bounded, flat, one chunk per step, each file written beside its target and renamed.
#include "shell/bundle/ZipUtil.h"

#include <zip.h>

#include <cstdio>
#include <fstream>
#include <system_error>
#include <algorithm>
#include <string>
#include <vector>

#include "core/bundle/AssetBundleUtile.h"
#include "engine/base/Log.h"
#include "engine/files/ZipReader.h"
#include "engine/files/ZipStamp.h"
#include "shell/bundle/AssetBundlePatcher.h"

// Unpacks a zip archive into one folder in small steps, and packs a folder into a zip. This struct
// keeps what must survive between two Step calls: the reader, the entry being read and the output
// file. The first Step opens the archive and checks its declared size; later calls go on from the
// saved entry and stream. Data passes from the entry stream through the buffer into a ".part"
// file, which CloseOut renames or deletes. Errors go through Fail, which ends the extraction for
// good, and destroying the struct deletes a half-written file.
struct ZipHandler::State {
    std::optional<engine::ZipReader> reader;
    size_t entryIndex = 0;
    std::optional<engine::ZipEntryStream> stream;
    std::FILE* out = nullptr;
    std::filesystem::path target;
    std::filesystem::path temp;
    size_t total = 0;
    size_t current = 0;
    std::vector<std::byte> buffer;

    // The file is closed before the rename because some platforms refuse to rename an open file.
    // Errors land in `ec` instead of being thrown, as the destructor needs. A repeated call with
    // false finds `out` null and nothing left to remove.
    void CloseOut(bool keep) {
        if (out) std::fclose(out);
        out = nullptr;
        std::error_code ec;
        if (keep) std::filesystem::rename(temp, target, ec);
        if (!keep || ec) std::filesystem::remove(temp, ec);
    }
    ~State() { CloseOut(false); }
};

ZipHandler::ZipHandler() : _state(std::make_unique<State>()) {}
ZipHandler::~ZipHandler() = default;
// A moved-from handler has a null `_state`, so Step must not be called on it.
ZipHandler::ZipHandler(ZipHandler&&) noexcept = default;
ZipHandler& ZipHandler::operator=(ZipHandler&&) noexcept = default;

// Drops the entry in progress; files completed earlier stay in the target folder. Setting
// `_failure` makes each later Step return false at once.
void ZipHandler::Fail(std::string why) {
    engine::Log::Error("cannot unpack " + context.ZipPath + ": " + why);
    _state->CloseOut(false);
    _state->stream.reset();
    _failure = std::move(why);
}

namespace {
/// Only the manifest and bundle files may come out of the archive, under their plain names.
bool IsExtractable(const engine::ZipEntry& entry) {
    if (entry.isDirectory) return false;
    // The whole name is compared, so the manifest's name behind a folder prefix does not match the
    // first test.
    return entry.name == AssetBundlePatcher::ManifestFileName || AssetBundleUtile::IsSafeBundleFileName(entry.name);
}
} // namespace

bool ZipHandler::Step(size_t bufferSize) {
    // The reader is empty again after success, so without this test another call would reopen the
    // archive and unpack it anew.
    if (context.IsDone || _failure) return false;
    State& s = *_state;
    if (!s.reader) {
        engine::ZipLimits limits;
        limits.maxEntries = MaxEntries;
        auto opened = engine::ZipReader::OpenFile(context.ZipPath, limits);
        if (!opened) {
            Fail(opened.Error());
            return false;
        }
        s.reader.emplace(std::move(opened.Value()));
        // Summed before anything is written, and over skipped entries too. Exactly 4294967296
        // bytes still pass; one more is refused.
        uint64_t declared = 0;
        for (const engine::ZipEntry& entry : s.reader->Entries()) declared += entry.uncompressedSize;
        if (declared > MaxTotalBytes) {
            Fail("the archive declares " + std::to_string(declared) + " bytes, more than " +
                 std::to_string(MaxTotalBytes));
            return false;
        }
        s.total = s.reader->Entries().size();
        s.buffer.resize(std::max<size_t>(bufferSize, 1));
    }
    // The caller may change the size between steps. 0 becomes 1, because a read of 0 bytes counts
    // as the end of the entry below.
    if (s.buffer.size() != std::max<size_t>(bufferSize, 1)) s.buffer.resize(std::max<size_t>(bufferSize, 1));
    const auto entries = s.reader->Entries();
    while (s.entryIndex < entries.size()) {
        const engine::ZipEntry& entry = entries[s.entryIndex];
        if (!s.stream) {
            if (!IsExtractable(entry)) {
                engine::Log::Warning("archive entry skipped (not a plain bundle file name): " + entry.name);
                ++s.entryIndex;
                continue;
            }
            auto stream = s.reader->OpenEntry(entry);
            if (!stream) {
                Fail(stream.Error());
                return false;
            }
            s.stream.emplace(std::move(stream.Value()));
            s.target = std::filesystem::path(context.TargetPath) / entry.name;
            s.temp = s.target;
            s.temp += ".part";
            // fopen creates no folders, so TargetPath must already exist.
            s.out = std::fopen(s.temp.c_str(), "wb");
            if (!s.out) {
                Fail("cannot write " + s.temp.string());
                return false;
            }
        }
        auto read = s.stream->Read(s.buffer);
        const size_t got = read ? read.Value() : 0;
        if (!read) {
            Fail(entry.name + ": " + read.Error());
            return false;
        }
        if (got > 0) {
            // The flush brings a full disk to light at this chunk, while the file still has its
            // temporary name.
            if (std::fwrite(s.buffer.data(), 1, got, s.out) != got || std::fflush(s.out) != 0) {
                Fail("cannot write " + s.temp.string());
                return false;
            }
            ++s.current;
            context.Progress = s.total ? static_cast<float>(s.current) / static_cast<float>(s.total) : 1.0f;
            if (!s.stream->AtEnd()) return true;
        }
        // The entry is complete: only now does it take its real name.
        s.CloseOut(true);
        s.stream.reset();
        ++_written;
        ++s.entryIndex;
        // A step ends once it has written something; skipped and empty entries cost no step of
        // their own. With full reads, 10 bytes and a bufferSize of 4 take three steps: 4, 4 and 2.
        // Even after the last entry this returns true, and the next call sets IsDone.
        if (got > 0) return true;
    }
    // An archive without entries, or with only skipped ones, also ends here, with IsDone set and
    // WrittenCount 0.
    s.reader.reset();
    context.IsDone = true;
    return false;
}

// The coroutine works on this handler through `this`, so the handler must neither be moved nor
// destroyed while it runs.
engine::Routine ZipHandler::ExtractZipFile(size_t bufferSize) {
    while (Step(bufferSize)) co_await engine::NextFrame{};
}

// Opens nothing yet: a bad archive path shows up as a failure of the first Step.
ZipHandler ZipUtil::SetZipHandler(std::string zipFile, std::string toFolder) {
    ZipHandler handler;
    handler.context.ZipPath = std::move(zipFile);
    handler.context.TargetPath = std::move(toFolder);
    return handler;
}

bool ZipUtil::CompressTo(const std::filesystem::path& folder, const std::filesystem::path& toFile) {
    std::error_code ec;
    // The entries in name order and with a fixed stamp: the same folder makes the same archive, byte for byte.
    std::vector<std::string> names;
    // increment(ec) is used because ++ would throw. A folder that cannot be opened leaves `ec`
    // set, and the function returns before toFile is touched.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) names.push_back(std::filesystem::relative(it->path(), folder, ec).generic_string());
    }
    if (ec) return false;
    std::sort(names.begin(), names.end());
    int code = 0;
    zip_t* archive = zip_open(toFile.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) return false;
    bool ok = true;
    for (const std::string& name : names) {
        // Start 0 and length 0 mean the whole file. libzip reads it only in zip_close, so the
        // files must stay in place until then.
        zip_source_t* source = zip_source_file(archive, (folder / name).c_str(), 0, 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive owns the source only after a successful add; until then it must be freed
            // here.
            if (source) zip_source_free(source);
            ok = false;
            break;
        }
        ok = engine::StampZipEntry(archive, static_cast<uint64_t>(index));
        if (!ok) break;
    }
    // A failed archive is not written at all rather than written in part.
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return true;
}
