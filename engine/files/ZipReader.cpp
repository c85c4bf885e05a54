// The zip reader on libzip: archives opened with consistency checks, entries read within their declared sizes.
#include "engine/files/ZipReader.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <system_error>

namespace engine {

namespace detail {

/// The libzip archive and, for memory archives, the bytes it reads from.
struct ZipArchive {
    // Null until OpenSource succeeds, so an archive that failed to open has nothing to discard.
    zip_t* zip = nullptr;
    std::vector<std::byte> bytes;
    // The destructor body runs before the members are destroyed, so libzip lets go of the archive
    // while `bytes` still exists. zip_discard closes without writing anything back.
    ~ZipArchive() {
        if (zip != nullptr) zip_discard(zip);
    }
};

// Owns one open entry handle and closes it on every way out, including early error returns.
struct ZipFile {
    zip_file_t* file = nullptr;
    ~ZipFile() {
        if (file != nullptr) zip_fclose(file);
    }
};

} // namespace detail

namespace {

// Turns a libzip error into ours and finishes it, so callers must not call zip_error_fini again.
// The message is copied first because its text may belong to the error object.
Error ErrorOf(std::string_view what, zip_error_t& error) {
    Error result{std::string(what) + ": " + zip_error_strerror(&error)};
    zip_error_fini(&error);
    return result;
}

// Opens a source as a read-only archive, checking the directory's consistency with the local headers.
Result<std::shared_ptr<detail::ZipArchive>> OpenSource(std::shared_ptr<detail::ZipArchive> archive,
                                                           zip_source_t* source, std::string_view label) {
    zip_error_t error;
    zip_error_init(&error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (zip == nullptr) {
        // A failed open leaves the source with the caller, while a successful one hands it to the
        // archive. It is therefore freed on this path only.
        zip_source_free(source);
        return ErrorOf(std::string("cannot open archive ") + std::string(label), error);
    }
    zip_error_fini(&error);
    archive->zip = zip;
    return archive;
}

} // namespace

// The stream holds its own share of the archive, so it can go on reading after the ZipReader that
// opened it is gone.
ZipEntryStream::ZipEntryStream(std::shared_ptr<detail::ZipArchive> archive, std::unique_ptr<detail::ZipFile> file,
                               std::string name, std::uint64_t size)
    : _archive(std::move(archive)), _file(std::move(file)), _name(std::move(name)), _size(size) {}
ZipEntryStream::ZipEntryStream(ZipEntryStream&&) noexcept = default;
ZipEntryStream& ZipEntryStream::operator=(ZipEntryStream&&) noexcept = default;
ZipEntryStream::~ZipEntryStream() {
    _file.reset();  // the file handle goes before the archive it belongs to
}

// Fills the buffer completely unless the entry ends first, and returns 0 for an empty buffer or at
// the end. An entry of 10 bytes read through a 4-byte buffer gives 4, 4, 2 and then 0.
Result<std::size_t> ZipEntryStream::Read(std::span<std::byte> buffer) {
    // A moved-from stream has no file and ends up here.
    if (_file == nullptr || _file->file == nullptr) return Error{"entry " + _name + " is not open"};
    // Cannot wrap below zero: each call asks for at most what remains, so `_read` never passes
    // `_size`.
    const std::uint64_t remaining = _size - _read;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), remaining));
    if (want == 0) return std::size_t{0};
    std::size_t got = 0;
    // zip_fread may deliver fewer bytes than asked for, so it is called until the request is met.
    while (got < want) {
        const zip_int64_t n = zip_fread(_file->file, buffer.data() + got, want - got);
        if (n < 0) return Error{"cannot read entry " + _name + ": " + zip_file_strerror(_file->file)};
        if (n == 0) {
            return Error{"entry " + _name + " ends after " + std::to_string(_read + got) + " of " +
                             std::to_string(_size) + " bytes"};
        }
        got += static_cast<std::size_t>(n);
    }
    _read += got;
    // This check belongs to the call that delivers the last bytes. It can fail after the buffer is
    // filled, so the caller must drop the data on an error, and a caller who stops early never
    // gets the check.
    if (_read == _size) {
        // One more read reaches the entry's end, where libzip checks the checksum and finds data that runs
        // past the declared size.
        std::byte probe[1];
        const zip_int64_t n = zip_fread(_file->file, probe, sizeof probe);
        if (n < 0) return Error{"cannot read entry " + _name + ": " + zip_file_strerror(_file->file)};
        if (n > 0) return Error{"entry " + _name + " holds more than its declared " + std::to_string(_size) + " bytes"};
    }
    return got;
}

ZipReader::ZipReader(std::shared_ptr<detail::ZipArchive> archive, std::vector<ZipEntry> entries, std::string label)
    : _archive(std::move(archive)), _entries(std::move(entries)), _label(std::move(label)) {
    _byName.reserve(_entries.size());
    // try_emplace keeps the first of several entries with the same name, so Find returns that one.
    // Later ones stay in `_entries` and can still be opened through their ZipEntry.
    for (std::size_t i = 0; i < _entries.size(); ++i) _byName.try_emplace(_entries[i].name, i);
}
ZipReader::ZipReader(ZipReader&&) noexcept = default;
ZipReader& ZipReader::operator=(ZipReader&&) noexcept = default;
ZipReader::~ZipReader() = default;

// Lists the whole directory up front, without opening any entry. One unreadable, unnamed or
// overlong-named entry fails the whole archive.
Result<ZipReader> ZipReader::Build(std::shared_ptr<detail::ZipArchive> archive, const ZipLimits& limits,
                                       std::string label) {
    const zip_int64_t count = zip_get_num_entries(archive->zip, 0);
    if (count < 0) return Error{"cannot list archive " + label};
    // Tested before the reserve below, so the count in the file cannot ask for more memory than
    // the limit permits. The cast is sound because negative counts have already returned.
    if (static_cast<std::uint64_t>(count) > limits.maxEntries) {
        return Error{"archive " + label + " lists " + std::to_string(count) + " entries, more than the " +
                         std::to_string(limits.maxEntries) + " allowed"};
    }
    std::vector<ZipEntry> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive->zip, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
            return Error{"cannot read entry " + std::to_string(i) + " of archive " + label + ": " +
                             zip_strerror(archive->zip)};
        }
        // libzip marks in `valid` which fields it filled in; the others must not be used.
        if ((st.valid & ZIP_STAT_NAME) == 0 || st.name == nullptr) {
            return Error{"entry " + std::to_string(i) + " of archive " + label + " has no name"};
        }
        const std::size_t nameLength = std::strlen(st.name);
        if (nameLength > limits.maxNameBytes) {
            return Error{"entry " + std::to_string(i) + " of archive " + label + " has a name of " +
                             std::to_string(nameLength) + " bytes"};
        }
        ZipEntry entry;
        entry.name.assign(st.name, nameLength);
        // A size libzip does not report is recorded as 0, and the entry then reads as empty.
        entry.uncompressedSize = (st.valid & ZIP_STAT_SIZE) != 0 ? st.size : 0;
        entry.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) != 0 ? st.comp_size : 0;
        // OpenEntry opens by this index and not by name, which keeps entries with equal names
        // apart.
        entry.index = static_cast<std::uint64_t>(i);
        // Zip archives mark a folder by a trailing slash, as in "docs/".
        entry.isDirectory = !entry.name.empty() && entry.name.back() == '/';
        entries.push_back(std::move(entry));
    }
    return ZipReader(std::move(archive), std::move(entries), std::move(label));
}

Result<ZipReader> ZipReader::OpenFile(const std::filesystem::path& path, const ZipLimits& limits) {
    const std::string label = path.string();
    std::error_code ec;
    // The error_code overload reports a missing file as an error result instead of throwing.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return Error{"cannot open archive " + label + ": " + ec.message()};
    if (size > limits.maxArchiveBytes) {
        return Error{"archive " + label + " is " + std::to_string(size) + " bytes, more than the " +
                         std::to_string(limits.maxArchiveBytes) + " allowed"};
    }
    zip_error_t error;
    zip_error_init(&error);
    // Start 0 and length -1 take in the whole file.
    zip_source_t* source = zip_source_file_create(label.c_str(), 0, -1, &error);
    if (source == nullptr) return ErrorOf("cannot open archive " + label, error);
    zip_error_fini(&error);
    auto opened = OpenSource(std::make_shared<detail::ZipArchive>(), source, label);
    if (!opened) return Error{opened.Error()};
    return Build(std::move(opened.Value()), limits, label);
}

Result<ZipReader> ZipReader::OpenMemory(std::span<const std::byte> bytes, const ZipLimits& limits) {
    if (bytes.size() > limits.maxArchiveBytes) {
        return Error{"archive (memory) is " + std::to_string(bytes.size()) + " bytes, more than allowed"};
    }
    // Passing a vector selects the overload below. The size was tested first so that an oversized
    // buffer is refused before it is copied.
    return OpenMemory(std::vector<std::byte>(bytes.begin(), bytes.end()), limits);
}

Result<ZipReader> ZipReader::OpenMemory(std::vector<std::byte> bytes, const ZipLimits& limits) {
    const std::string label = "(memory)";
    // Tested again because callers can also reach this overload directly.
    if (bytes.size() > limits.maxArchiveBytes) {
        return Error{"archive (memory) is " + std::to_string(bytes.size()) + " bytes, more than allowed"};
    }
    auto archive = std::make_shared<detail::ZipArchive>();
    // The bytes must be in their final place before the source is made from their address. Passing
    // the shared_ptr on later does not move them.
    archive->bytes = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    // libzip reads the buffer in place; the archive object owns it for as long as libzip may look.
    zip_source_t* source =
        zip_source_buffer_create(archive->bytes.empty() ? nullptr : archive->bytes.data(), archive->bytes.size(), 0,
                                 &error);
    if (source == nullptr) return ErrorOf("cannot open archive " + label, error);
    zip_error_fini(&error);
    auto opened = OpenSource(std::move(archive), source, label);
    if (!opened) return Error{opened.Error()};
    return Build(std::move(opened.Value()), limits, label);
}

// The pointer leads into `_entries`, so it must not be used once this reader is destroyed or
// assigned over. Null means no such name.
const ZipEntry* ZipReader::Find(std::string_view name) const {
    const auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : &_entries[it->second];
}

// The entry must come from this reader, since its index and size are taken as they stand.
Result<ZipEntryStream> ZipReader::OpenEntry(const ZipEntry& entry) const {
    // A moved-from reader has no archive and is caught here.
    if (_archive == nullptr || _archive->zip == nullptr) return Error{"archive is not open"};
    if (entry.isDirectory) return Error{"entry " + entry.name + " of " + _label + " is a folder"};
    auto file = std::make_unique<detail::ZipFile>();
    file->file = zip_fopen_index(_archive->zip, entry.index, 0);
    if (file->file == nullptr) {
        return Error{"cannot open entry " + entry.name + " of " + _label + ": " + zip_strerror(_archive->zip)};
    }
    return ZipEntryStream(_archive, std::move(file), entry.name, entry.uncompressedSize);
}

Result<ZipEntryStream> ZipReader::OpenEntry(std::string_view name) const {
    const ZipEntry* entry = Find(name);
    if (entry == nullptr) return Error{"archive " + _label + " has no entry " + std::string(name)};
    return OpenEntry(*entry);
}

Result<std::vector<std::byte>> ZipReader::ReadEntry(std::string_view name, std::uint64_t maxBytes) const {
    const ZipEntry* entry = Find(name);
    if (entry == nullptr) return Error{"archive " + _label + " has no entry " + std::string(name)};
    // The declared size is tested before anything is opened or allocated: with maxBytes 100, an
    // entry declaring 5000 bytes is refused here. Read then holds the data to that declared size.
    if (entry->uncompressedSize > maxBytes) {
        return Error{"entry " + entry->name + " of " + _label + " is " + std::to_string(entry->uncompressedSize) +
                         " bytes, more than the " + std::to_string(maxBytes) + " allowed"};
    }
    auto stream = OpenEntry(*entry);
    if (!stream) return Error{stream.Error()};
    std::vector<std::byte> bytes(static_cast<std::size_t>(entry->uncompressedSize));
    std::size_t filled = 0;
    // Each pass either adds bytes or returns an error, because Read reports an entry that ends
    // early instead of returning 0, so the loop cannot stall.
    while (filled < bytes.size()) {
        auto n = stream.Value().Read(std::span(bytes).subspan(filled));
        if (!n) return Error{n.Error()};
        filled += n.Value();
    }
    return bytes;
}

Result<std::string> ZipReader::ReadEntryText(std::string_view name, std::uint64_t maxBytes) const {
    auto bytes = ReadEntry(name, maxBytes);
    if (!bytes) return Error{bytes.Error()};
    const auto& b = bytes.Value();
    // The bytes are taken over unchanged and with an explicit length, so zero bytes are kept and
    // no encoding is checked.
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

} // namespace engine
