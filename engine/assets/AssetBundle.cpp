// Bundle reading and writing over libzip.
#include "engine/assets/AssetBundle.h"

#include <zip.h>

#include <system_error>

#include "engine/assets/BuiltInResources.h"
#include "engine/base/Log.h"
#include "engine/files/ZipStamp.h"

namespace engine {

namespace {
// Reads and writes bundles as zip archives whose index entry names the assets in order. The writer
// collects entries in memory, then writes the index followed by the entries. Open reads that index
// back and checks that each name exists in the archive; LoadAsset then serves listed names through
// ReadEntry, which copies the bytes out. Failures are reported as text through an optional error
// string.
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string FileNameOf(std::string_view entry) {
    const size_t slash = entry.rfind('/');
    return std::string(slash == std::string_view::npos ? entry : entry.substr(slash + 1));
}
} // namespace

AssetBundle::~AssetBundle() { Unload(); }

void AssetBundle::Unload() {
    // Discarding frees the archive without writing anything. Clearing the pointer makes a second
    // Unload, or the destructor after one, do nothing.
    if (_archive) zip_discard(_archive);
    _archive = nullptr;
}

bool AssetBundle::ReadEntry(std::string_view name, std::string& out, std::string* error) const {
    if (!_archive) return SetError(error, "bundle is unloaded"), false;
    // libzip takes a null-terminated name, which a string_view does not guarantee.
    const std::string entry(name);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(_archive, entry.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return SetError(error, "no entry " + entry), false;
    // Checked before the resize, because the size comes from the archive and would otherwise
    // decide how much memory is allocated.
    if (st.size > MaxAssetBytes) return SetError(error, "entry too large: " + entry), false;
    zip_file_t* f = zip_fopen(_archive, entry.c_str(), 0);
    if (!f) return SetError(error, "cannot open entry " + entry), false;
    out.resize(static_cast<size_t>(st.size));
    size_t done = 0;
    while (done < out.size()) {
        const zip_int64_t n = zip_fread(f, out.data() + done, out.size() - done);
        // Zero means the data ended early and a negative value is an error; both leave done short,
        // which is reported once the entry is closed.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // The archive checks an entry's CRC only when a read reaches its end: one more read past the declared size
    // is what makes same-size damage an error instead of content.
    char probe = 0;
    // Zero is a clean end, negative a failed check, and 1 means more data than declared. An empty
    // entry skips the loop and is still probed.
    const zip_int64_t tail = done == out.size() ? zip_fread(f, &probe, 1) : 0;
    zip_fclose(f);
    if (done != out.size()) return SetError(error, "short read of entry " + entry), false;
    if (tail != 0) return SetError(error, "entry " + entry + " does not match its checksum"), false;
    return true;
}

std::unique_ptr<AssetBundle> AssetBundle::Open(const std::filesystem::path& file, std::string* error) {
    int code = 0;
    zip_t* archive = zip_open(file.string().c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        SetError(error, file.string() + ": " + zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return nullptr;
    }
    std::unique_ptr<AssetBundle> bundle(new AssetBundle());
    // From here the bundle owns the archive, so the failure returns below close it through the
    // destructor.
    bundle->_archive = archive;
    bundle->_file = file;
    std::string index;
    std::string why;
    if (!bundle->ReadEntry(IndexEntryName, index, &why)) {
        SetError(error, file.string() + ": not a bundle (" + why + ")");
        return nullptr;
    }
    size_t start = 0;
    while (start < index.size()) {
        size_t end = index.find('\n', start);
        // The last line may lack a newline; start then lands past the end and the loop stops.
        if (end == std::string::npos) end = index.size();
        std::string line = index.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        if (line.empty()) continue;
        if (zip_name_locate(archive, line.c_str(), 0) < 0) {
            SetError(error, file.string() + ": index names a missing entry " + line);
            return nullptr;
        }
        bundle->_names.push_back(std::move(line));
    }
    return bundle;
}

AssetPtr AssetBundle::LoadAsset(std::string_view name) const {
    bool listed = false;
    for (const auto& n : _names)
        if (n == name) listed = true;
    if (!listed) return nullptr;
    std::string bytes;
    std::string why;
    if (!ReadEntry(name, bytes, &why)) {
        Log::Error("Asset bundle " + _file.string() + ": " + why);
        return nullptr;
    }
    std::string base = FileNameOf(name);
    // The name is cut at the first dot while the kind comes from the ending:
    // "tablescriptableobject/item.xml" gives "item" and DataAsset.
    return std::make_shared<Asset>(base.substr(0, base.find('.')), AssetKindOf(base), std::move(bytes),
                                   _file.string() + "!" + std::string(name));
}

bool AssetBundleWriter::Add(std::string name, std::string bytes) {
    // The index name is reserved because Write creates that entry itself.
    if (!BuiltInResources::IsSafeRelativePath(name) || name == AssetBundle::IndexEntryName) return false;
    // Duplicates are refused because Write adds with the overwrite flag, so a second entry would
    // replace the first while the index listed the name twice.
    for (const auto& e : _entries)
        if (e.first == name) return false;
    _entries.emplace_back(std::move(name), std::move(bytes));
    return true;
}

bool AssetBundleWriter::Write(const std::filesystem::path& file, std::string* error) const {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    int code = 0;
    zip_t* archive = zip_open(file.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) return SetError(error, "cannot create " + file.string()), false;
    std::string index;
    // Entries "a.txt" and "b.json" give "a.txt", newline, "b.json", newline, the form that Open
    // splits.
    for (const auto& e : _entries) index += e.first + "\n";
    auto add = [&](const std::string& name, const std::string& bytes) {
        // The final 0 leaves the buffer owned by the caller, so libzip neither copies nor frees
        // it.
        zip_source_t* src = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!src) return false;
        const zip_int64_t index = zip_file_add(archive, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive takes over the source only when the add succeeds; after a failure it
            // must be freed here.
            zip_source_free(src);
            return false;
        }
        // The same entries make the same bytes, so a repacked bundle is no patch.
        return StampZipEntry(archive, static_cast<uint64_t>(index));
    };
    bool ok = add(std::string(AssetBundle::IndexEntryName), index);
    // After the first failure the remaining adds are skipped.
    for (const auto& e : _entries) ok = ok && add(e.first, e.second);
    if (!ok) {
        SetError(error, std::string("cannot add to ") + file.string() + ": " + zip_strerror(archive));
        // Comes after the message is built, since the error text belongs to the archive being
        // freed.
        zip_discard(archive);
        return false;
    }
    // The buffers above are read at close time; `index` and the entries are still alive here.
    if (zip_close(archive) != 0) {
        SetError(error, std::string("cannot write ") + file.string() + ": " + zip_strerror(archive));
        // A failed close leaves the archive open, so it still has to be discarded.
        zip_discard(archive);
        return false;
    }
    return true;
}

} // namespace engine
