// Built-in resources: path checks, alias mapping and extension-less file lookup.
#include "engine/assets/BuiltInResources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace engine {

bool ReadWholeFile(const std::filesystem::path& file, std::string& out) {
    // Four system calls a file (open, size, read, close): a stream pays three seeks more and builds its locale and
    // buffer, which is most of the cost of the many small files read at start-up.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        out.resize(static_cast<size_t>(info.st_size));
        size_t got = 0;
        while (got < out.size()) {
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        // A file cut short while it was read is not read.
        ok = got == out.size();
    }
    ::close(fd);
    return ok;
}

bool BuiltInResources::IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (char c : segment)
            if (c == '\\' || c == '\0' || c == ':') return false;
        start = end + 1;
    }
    return true;
}

void BuiltInResources::AddAlias(std::string virtualPrefix, std::string realPrefix) {
    _aliases.emplace_back(std::move(virtualPrefix), std::move(realPrefix));
}

std::string BuiltInResources::MapAlias(std::string_view path) const {
    for (const auto& [from, to] : _aliases)
        if (path.starts_with(from)) return to + std::string(path.substr(from.size()));
    return std::string(path);
}

std::filesystem::path BuiltInResources::Resolve(std::string_view path, AssetKind preferred) const {
    if (_root.empty() || !IsSafeRelativePath(path)) return {};
    const std::string mapped = MapAlias(path);
    const size_t slash = mapped.rfind('/');
    const std::string folderPart = slash == std::string::npos ? std::string() : mapped.substr(0, slash);
    const std::string stem = slash == std::string::npos ? mapped : mapped.substr(slash + 1);
    const std::filesystem::path folder = folderPart.empty() ? _root : _root / folderPart;

    std::error_code ec;
    // The common case costs one file check: the file with the preferred kind's own extension.
    if (preferred == AssetKind::DataAsset) {
        std::filesystem::path direct = folder / (stem + ".xml");
        if (std::filesystem::is_regular_file(direct, ec)) return direct;
    }
    std::vector<std::filesystem::path> matches;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        // The stem is everything before the first '.', so "SystemEnvironment.json" answers "SystemEnvironment".
        const size_t dot = name.find('.');
        if (name.compare(0, dot, stem) == 0 && (dot == std::string::npos ? name.size() : dot) == stem.size())
            matches.push_back(it->path());
    }
    if (matches.empty()) return {};
    std::sort(matches.begin(), matches.end());
    if (preferred != AssetKind::Unknown) {
        for (const auto& m : matches)
            if (AssetKindOf(m.filename().string()) == preferred) return m;
    }
    return matches.front();
}

AssetPtr BuiltInResources::Load(std::string_view path, AssetKind preferred) const {
    std::filesystem::path file;
    std::string bytes;
    // A data asset is nearly always the file with its kind's own extension: reading it straight away spares the
    // separate check that it exists, one system call and path walk per file. A miss, or a folder of that name,
    // takes the full lookup below, which finds what it always found.
    if (preferred == AssetKind::DataAsset && !_root.empty() && IsSafeRelativePath(path)) {
        file = _root / (MapAlias(path) + std::string(AssetExtension::DataAsset));
        if (!ReadWholeFile(file, bytes)) file.clear();
    }
    if (file.empty()) {
        file = Resolve(path, preferred);
        if (file.empty() || !ReadWholeFile(file, bytes)) return nullptr;
    }
    std::string name = file.filename().string();
    name = name.substr(0, name.find('.'));
    AssetKind kind = AssetKindOf(file.filename().string());
    // An image asked for as a sprite is a sprite; any other request takes the file's own kind.
    if (kind == AssetKind::Texture && preferred == AssetKind::Sprite) kind = AssetKind::Sprite;
    return std::make_shared<Asset>(std::move(name), kind, std::move(bytes), file.string());
}

} // namespace engine
