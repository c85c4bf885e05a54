// Read-only access to zip archives from a file or memory: the entry list and bounded, chunked entry streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

/// Bounds applied to an archive from outside, checked before anything is allocated for it.
struct ZipLimits {
    std::size_t maxEntries = 65536;      ///< an archive listing more entries is refused
    std::size_t maxNameBytes = 4096;     ///< an entry name longer than this is refused
    std::uint64_t maxArchiveBytes = std::uint64_t{4} << 30;  ///< archives opened from memory or file
};

/// One entry as the central directory declares it. The name is a key inside the archive, never a file path.
struct ZipEntry {
    std::string name;
    std::uint64_t uncompressedSize = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t index = 0;  ///< position in the archive's directory
    bool isDirectory = false;
};

namespace detail {
struct ZipArchive;
struct ZipFile;
} // namespace detail

/// Reads one entry's bytes in chunks; never yields more than the declared uncompressed size.
/// Keeps its archive alive, so it may outlive the ZipReader that opened it. Not thread-safe.
class ZipEntryStream {
public:
    ZipEntryStream(ZipEntryStream&&) noexcept;
    ZipEntryStream& operator=(ZipEntryStream&&) noexcept;
    ~ZipEntryStream();

    /// Fills up to `buffer.size()` bytes; returns how many, 0 once the whole entry was read.
    /// An entry whose data ends early, fails its checksum or cannot be decompressed is an error.
    Result<std::size_t> Read(std::span<std::byte> buffer);
    /// The declared uncompressed size.
    std::uint64_t Size() const { return _size; }
    std::uint64_t BytesRead() const { return _read; }
    bool AtEnd() const { return _read == _size; }
    const std::string& Name() const { return _name; }

private:
    friend class ZipReader;
    ZipEntryStream(std::shared_ptr<detail::ZipArchive> archive, std::unique_ptr<detail::ZipFile> file,
                   std::string name, std::uint64_t size);

    std::shared_ptr<detail::ZipArchive> _archive;
    std::unique_ptr<detail::ZipFile> _file;
    std::string _name;
    std::uint64_t _size = 0;
    std::uint64_t _read = 0;
};

/// An open archive: the entry list in directory order, lookups by exact name, entry streams. Not thread-safe.
class ZipReader {
public:
    /// Opens an archive file; the file is read through libzip, never extracted.
    static Result<ZipReader> OpenFile(const std::filesystem::path& path, const ZipLimits& limits = {});
    /// Opens an archive held in memory; the reader keeps its own copy of the bytes.
    static Result<ZipReader> OpenMemory(std::span<const std::byte> bytes, const ZipLimits& limits = {});
    /// Opens an archive held in memory, taking the bytes over.
    static Result<ZipReader> OpenMemory(std::vector<std::byte> bytes, const ZipLimits& limits = {});

    ZipReader(ZipReader&&) noexcept;
    ZipReader& operator=(ZipReader&&) noexcept;
    ~ZipReader();

    /// Every entry in directory order.
    std::span<const ZipEntry> Entries() const { return _entries; }
    /// The entry with exactly this name (the first one when an archive repeats a name), or null.
    const ZipEntry* Find(std::string_view name) const;
    /// A stream over one entry's uncompressed bytes.
    Result<ZipEntryStream> OpenEntry(const ZipEntry& entry) const;
    Result<ZipEntryStream> OpenEntry(std::string_view name) const;
    /// The whole entry in memory, refused before reading when its declared size exceeds `maxBytes`.
    Result<std::vector<std::byte>> ReadEntry(std::string_view name, std::uint64_t maxBytes) const;
    /// As ReadEntry, as text.
    Result<std::string> ReadEntryText(std::string_view name, std::uint64_t maxBytes) const;
    /// The label used in messages: the file path or "(memory)".
    const std::string& Label() const { return _label; }

private:
    ZipReader(std::shared_ptr<detail::ZipArchive> archive, std::vector<ZipEntry> entries, std::string label);
    static Result<ZipReader> Build(std::shared_ptr<detail::ZipArchive> archive, const ZipLimits& limits,
                                       std::string label);

    std::shared_ptr<detail::ZipArchive> _archive;
    std::vector<ZipEntry> _entries;
    std::unordered_map<std::string_view, std::size_t> _byName;
    std::string _label;
};

} // namespace engine
