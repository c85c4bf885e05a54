// Built-in resources: path checks, alias mapping and extension-less file lookup.
#include "engine/assets/BuiltInResources.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace engine {

bool ReadWholeFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<size_t>(size));
    if (size > 0 && !in.read(out.data(), size)) return false;
    return true;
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

std::filesystem::path BuiltInResources::Resolve(std::string_view path, AssetKind preferred) const {
    if (_root.empty() || !IsSafeRelativePath(path)) return {};
    std::string mapped(path);
    for (const auto& [from, to] : _aliases) {
        if (mapped.compare(0, from.size(), from) == 0) {
            mapped = to + mapped.substr(from.size());
            break;
        }
    }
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
    const std::filesystem::path file = Resolve(path, preferred);
    if (file.empty()) return nullptr;
    std::string bytes;
    if (!ReadWholeFile(file, bytes)) return nullptr;
    std::string name = file.filename().string();
    name = name.substr(0, name.find('.'));
    AssetKind kind = AssetKindOf(file.filename().string());
    // An image asked for as a sprite is a sprite; any other request takes the file's own kind.
    if (kind == AssetKind::Texture && preferred == AssetKind::Sprite) kind = AssetKind::Sprite;
    return std::make_shared<Asset>(std::move(name), kind, std::move(bytes), file.string());
}

} // namespace engine
