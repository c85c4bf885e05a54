// Manifest reading, the patch decision, the consent prompt and the installed-hash record.
#include "shell/bundle/AssetBundlePatcher.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/bundle/AssetBundleUtile.h"
#include "core/environment/SystemEnvironment.h"
#include "engine/base/Log.h"
#include "engine/storage/DataFolders.h"
#include "engine/text/TextFormat.h"
#include "engine/web/Md5.h"
#include "engine/web/Reachability.h"
#include "shell/bundle/AssetBundleDownload.h"
#include "ui/util/UiUtil.h"

namespace {
/// The manifests' entries of the current run, kept by the Application.
struct PatchLists {
    std::vector<AssetBundlePatchInfo> current;
    std::vector<AssetBundlePatchInfo> old;
};
std::vector<AssetBundlePatchInfo>& CurrentList() { return engine::ApplicationStore<PatchLists>().current; }
std::vector<AssetBundlePatchInfo>& OldList() { return engine::ApplicationStore<PatchLists>().old; }
} // namespace

const std::vector<AssetBundlePatchInfo>& AssetBundlePatcher::AssetBundlePatchInfos() { return CurrentList(); }
const std::vector<AssetBundlePatchInfo>& AssetBundlePatcher::AssetBundleOldPatchInfos() { return OldList(); }

namespace {

// Keeps empty fields, so n separators give n + 1 fields: "a//b" yields "a", "" and "b". The views
// point into the caller's text, which must outlive them.
std::vector<std::string_view> Split(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    while (true) {
        const size_t at = line.find(separator);
        fields.push_back(line.substr(0, at));
        if (at == std::string_view::npos) return fields;
        line.remove_prefix(at + 1);
    }
}

/// The file's text; no value when it is missing, unreadable or larger than the bound.
std::optional<std::string> ReadBounded(const std::filesystem::path& file, uint64_t maxBytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    if (size > maxBytes) {
        engine::Log::Error("manifest larger than " + std::to_string(maxBytes) + " bytes: " + file.string());
        return std::string();
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Cut to what was really read, in case the file became shorter after its size was taken.
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

// Writes a neighbour file and renames it over the target, so a stop halfway leaves the earlier
// content whole. The inner block closes the stream before the rename.
bool WriteAtomically(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

} // namespace

std::filesystem::path AssetBundlePatcher::Folder() { return engine::DataFolders::Persistent(); }

// Reads the version from the first line and one name/hash/size entry from each later line. Entries
// are appended to the vector, not replaced. The return value counts lines with a bad name, hash or
// size; lines with fewer than three fields go to shortLines instead, when the caller passes it.
// Local loads ignore both counts and use the good lines, while CheckManifest refuses the manifest
// for either.
int AssetBundlePatcher::ParseManifest(std::string_view text, int& version, std::vector<AssetBundlePatchInfo>& entries,
                                      std::string_view origin, int* shortLines) {
    int skipped = 0;
    size_t lineNumber = 0;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // The last line may lack its newline; the remaining text is then consumed whole, which
        // ends the loop.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // Accepts Windows line ends; otherwise the carriage return would stick to the size field
        // and make it unreadable.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The first empty line ends the manifest; what follows it is not read.
        if (line.empty()) break;
        ++lineNumber;
        const std::vector<std::string_view> fields = Split(line, '/');
        if (lineNumber == 1) {
            if (fields.size() >= 2) {
                int value = 0;
                const auto [end, ec] = std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), value);
                // An unreadable version leaves the caller's value untouched and is not counted.
                // CheckManifest therefore tests the header on its own.
                if (ec == std::errc() && end == fields[1].data() + fields[1].size()) version = value;
            }
            continue;
        }
        if (fields.size() < 3) {
            if (shortLines) ++*shortLines;
            continue;
        }
        const std::string where = std::string(origin) + " line " + std::to_string(lineNumber) + ": ";
        // Names reach file paths of the persistent data folder, so only plain bundle file names pass.
        if (!AssetBundleUtile::IsSafeBundleFileName(fields[0])) {
            engine::Log::Error(where + "not a bundle file name, skipped");
            ++skipped;
            continue;
        }
        const std::optional<Hash128> hash = Hash128::Parse(fields[1]);
        if (!hash) {
            engine::Log::Error(where + "the hash is not 32 hexadecimal digits, skipped");
            ++skipped;
            continue;
        }
        uint64_t size = 0;
        const auto [end, ec] = std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), size);
        // The number must fill the field, so "12kb" is refused instead of read as 12. A size too
        // large for 64 bits is refused as well.
        if (fields[2].empty() || ec != std::errc() || end != fields[2].data() + fields[2].size()) {
            engine::Log::Error(where + "the size is not a decimal number, skipped");
            ++skipped;
            continue;
        }
        // Fields after the third are ignored.
        entries.emplace_back(std::string(fields[0]), *hash, size);
    }
    return skipped;
}

// The strict gate for a downloaded manifest: a readable version, no malformed line, at least one
// bundle and a bounded total. WebCheckerConnect writes the text to disk only when this succeeds.
engine::Result<AssetBundlePatcher::CheckedManifest> AssetBundlePatcher::CheckManifest(std::string_view text,
                                                                                        std::string_view origin) {
    const std::string where(origin);
    const std::string_view header = text.substr(0, text.find('\n'));
    const std::vector<std::string_view> fields = Split(header, '/');
    int headerVersion = 0;
    std::string_view versionText = fields.size() >= 2 ? fields[1] : std::string_view();
    // The header was cut at the newline, so a Windows line end still leaves its carriage return on
    // the last field.
    if (!versionText.empty() && versionText.back() == '\r') versionText.remove_suffix(1);
    const auto [end, ec] = std::from_chars(versionText.data(), versionText.data() + versionText.size(), headerVersion);
    if (versionText.empty() || ec != std::errc() || end != versionText.data() + versionText.size())
        return engine::Error{where + ": not a manifest (the first line carries no version number)"};

    CheckedManifest manifest;
    manifest.version = headerVersion;
    int shortLines = 0;
    const int skipped = ParseManifest(text, manifest.version, manifest.entries, origin, &shortLines);
    // One bad line refuses the whole text: a bundle that dropped out of the list would not be
    // fetched, and nothing would tell the player.
    if (skipped + shortLines > 0)
        return engine::Error{where + ": " + std::to_string(skipped + shortLines) + " malformed lines; manifest refused"};
    if (manifest.entries.empty()) return engine::Error{where + ": the manifest lists no bundles; refused"};
    // SumSizes gives no value when the sum passes its bound, so a wrapped total cannot pass for a
    // small one.
    const std::optional<uint64_t> total =
        SumSizes(manifest.entries, [](const AssetBundlePatchInfo& entry) { return entry.FileSize; });
    if (!total)
        return engine::Error{where + ": the bundle sizes add up to more than " + std::to_string(MaxTotalBundleBytes) +
                             " bytes; manifest refused"};
    manifest.totalBytes = *total;
    return manifest;
}

void AssetBundlePatcher::LoadPatchList() {
    CurrentList().clear();
    const std::filesystem::path path = Folder() / ManifestFileName;
    std::optional<std::string> text = ReadBounded(path, MaxManifestBytes);
    // A missing manifest is no error here: the list stays empty, and PatchChecking then finds
    // nothing to fetch.
    if (!text) {
        engine::Log::Info("check 파일이 존재하지 않습니다 path : " + path.string());
        return;
    }
    std::vector<AssetBundlePatchInfo> entries;
    ParseManifest(*text, Version, entries, path.string());
    for (auto& entry : entries) AddAssetPatchInfo(std::move(entry));
}

// Counts static bundles as they are added. The count runs on from one load to the next until Clear
// sets it to zero.
void AssetBundlePatcher::AddAssetPatchInfo(AssetBundlePatchInfo info) {
    if (info.IsStatic) ++StaticPatchCount;
    CurrentList().push_back(std::move(info));
}

void AssetBundlePatcher::LoadOldPatchList() {
    // Assumed present until the read says otherwise; PatchChecking passes the old list on only
    // while this is true.
    IsExistOldChcker = true;
    OldList().clear();
    const std::filesystem::path path = Folder() / BackupManifestFileName;
    std::optional<std::string> text = ReadBounded(path, MaxManifestBytes);
    if (!text) {
        IsExistOldChcker = false;
        engine::Log::Info("check_backup 파일이 존재하지 않습니다 path : " + path.string());
        return;
    }
    std::vector<AssetBundlePatchInfo> entries;
    ParseManifest(*text, OldVersion, entries, path.string());
    for (auto& entry : entries) AddAssetOldPatchInfo(std::move(entry));
}

void AssetBundlePatcher::AddAssetOldPatchInfo(AssetBundlePatchInfo info) {
    OldList().push_back(std::move(info));
}

// Empties the old list and the static count; the current list stays available to
// AssetBundlePatchInfos.
void AssetBundlePatcher::Clear() {
    StaticPatchCount = 0;
    OldList().clear();
}

void AssetBundlePatcher::CheckAssetbundles(std::function<void()> finish) {
    // Set before the check, because PatchChecking may call FinishDownload within this same call
    // when nothing has to be fetched.
    AssetBundleDownload::Instance().OnDownloadFinished = std::move(finish);
    LoadPatchList();
    LoadOldPatchList();
    PatchChecking();
}

// Decides from the cheapest evidence first: the local size, then the installed record, then the
// backup manifest. A record settles the question alone: if it equals the entry's hash, a differing
// backup no longer matters. With neither a record nor a backup entry the answer is no, and
// PatchChecking's content hash has the last word.
bool AssetBundlePatcher::NeedsDownload(const AssetBundlePatchInfo& entry, std::optional<uint64_t> localSize,
                                       const std::vector<AssetBundlePatchInfo>* backup,
                                       std::optional<Hash128> installed) {
    // A missing file has no size and is always fetched.
    if (!localSize || *localSize != entry.FileSize) return true;
    // A verified install knows exactly which content the file holds.
    if (installed) return !(*installed == entry.HashCode);
    if (!backup) return false;
    for (const AssetBundlePatchInfo& old : *backup)
        if (old.FullName == entry.FullName) return !(old.HashCode == entry.HashCode);
    return false;
}

// Reads the whole local file. The manifest's hash is compared through ToString, so capital letters
// in the manifest text make no difference.
bool AssetBundlePatcher::LocalContentMatches(const AssetBundlePatchInfo& entry) {
    const std::optional<std::string> md5 = engine::Md5::HexOfFile(Folder() / entry.FullName);
    return md5 && *md5 == entry.HashCode.ToString();
}

// Builds the list of bundles to fetch, then either finishes at once or asks the player. Files that
// pass NeedsDownload are still hashed, so a start with nothing to fetch reads every listed bundle
// once.
void AssetBundlePatcher::PatchChecking() {
    std::vector<AssetBundleDownInfo> list;
    const std::map<std::string, Hash128> installed = LoadInstalledHashes();
    const std::vector<AssetBundlePatchInfo>* backup = IsExistOldChcker ? &OldList() : nullptr;
    // Walks by index because AddDownList looks the entry up again by its place in the current
    // list.
    for (size_t i = 0; i < CurrentList().size(); ++i) {
        const AssetBundlePatchInfo& entry = CurrentList()[i];
        std::error_code ec;
        const std::filesystem::path file = Folder() / entry.FullName;
        // Stays empty when the file is missing, is not a regular file or has no readable size,
        // which NeedsDownload takes as a reason to fetch.
        std::optional<uint64_t> localSize;
        if (std::filesystem::is_regular_file(file, ec)) {
            const auto size = std::filesystem::file_size(file, ec);
            if (!ec) localSize = size;
        }
        const auto record = installed.find(entry.FullName);
        const std::optional<Hash128> installedHash =
            record == installed.end() ? std::nullopt : std::optional<Hash128>(record->second);
        if (NeedsDownload(entry, localSize, backup, installedHash)) {
            AddDownList(i, list);
        } else if (!LocalContentMatches(entry)) {
            // Damage of the same size leaves the size and the record right; only the content hash tells.
            engine::Log::Warning("bundle " + entry.FullName + " does not match its manifest hash; fetched again");
            AddDownList(i, list);
        }
    }
    AssetBundleDownload& download = AssetBundleDownload::Instance();
    // Nothing to fetch: the completion callback runs here, before CheckAssetbundles returns.
    if (list.empty()) return download.FinishDownload();
    // The local manifest may have come with the archive rather than through CheckManifest: a sum that wraps
    // would otherwise read as nothing to fetch.
    const std::optional<uint64_t> sum = SumSizes(list, [](const AssetBundleDownInfo& job) { return job.FileSize; });
    if (!sum) return download.ShowErrorPopup("the bundles to fetch add up to more than " +
                                             std::to_string(MaxTotalBundleBytes) + " bytes");
    const uint64_t total = *sum;
    if (total == 0) return download.FinishDownload();
    UiUtil::SetMessage(
        PatchMessage(total), "알림",
        [list = std::move(list)](bool confirmed) mutable {
            if (confirmed) AssetBundleDownload::Instance().DownAssetBundle(std::move(list));
        },
        MessageWindowType::TwoButton, "예", "아니오");
}

// Appends one job built from the manifest entry. The manifest name serves as both the end of the
// URL and the local file name, and the hash goes along so that the download can be verified
// against it.
void AssetBundlePatcher::AddDownList(size_t index, std::vector<AssetBundleDownInfo>& list) {
    if (index >= CurrentList().size()) return;
    const AssetBundlePatchInfo& entry = CurrentList()[index];
    SystemEnvironment* environment = SystemEnvironment::Instance();
    const std::string base = environment ? environment->AssetBundleURL() : std::string();
    list.emplace_back(engine::Format("{0}{1}", base, entry.FullName), entry.FullName, entry.FileSize, entry.Type,
                      entry.HashCode);
}

// Decimal units with two places: 1,500,000 bytes give "1.50" and "MB", 500 bytes give "0.50" and
// "KB". The unit is chosen before rounding, so 999,999 bytes read "1000.00" and "KB".
std::pair<std::string, std::string> AssetBundlePatcher::SizeText(uint64_t bytes) {
    const float sum = static_cast<float>(bytes);
    const bool mega = sum >= 1000000.0f;
    const float value = mega ? sum / 1000000.0f : sum / 1000.0f;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return {text, mega ? "MB" : "KB"};
}

std::string AssetBundlePatcher::PatchMessage(uint64_t bytes) {
    const auto [value, unit] = SizeText(bytes);
    // Read when the message is built; a network change while the box is open does not alter its
    // text.
    const bool carrier = engine::Reachability::Get() == engine::NetworkReachability::ReachableViaCarrierDataNetwork;
    return engine::Format(carrier ? "패치파일이 있습니다.\n다운로드를 진행하시겠습니까 ?\n(Wifi 미 연결 상태)\n\n파일크기:<color=#0000ff>{0}</color> {1}"
                                  : "패치파일이 있습니다.\n다운로드를 진행하시겠습니까?\n(Wifi 연결 상태)\n\n파일크기:<color=#0000ff>{0}</color> {1}",
                          value, unit);
}

// Reads one name/hash pair per line and skips lines it cannot use. A missing file gives an empty
// map, so NeedsDownload falls back on the backup manifest.
std::map<std::string, Hash128> AssetBundlePatcher::LoadInstalledHashes() {
    std::map<std::string, Hash128> hashes;
    std::optional<std::string> text = ReadBounded(Folder() / InstalledFileName, MaxManifestBytes);
    if (!text) return hashes;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string name = line.substr(0, slash);
        // The hash must run to the end of the line; one character more or less than 32 drops the
        // entry. Losing an entry costs the exact answer for that bundle, not the load.
        const std::optional<Hash128> hash = Hash128::Parse(std::string_view(line).substr(slash + 1));
        // The name passes the same check as in the manifest. When a name occurs twice, the later
        // line wins.
        if (hash && AssetBundleUtile::IsSafeBundleFileName(name)) hashes[name] = *hash;
    }
    return hashes;
}

// Loads the record, changes one entry and writes the whole file back. Calls must therefore follow
// one another: two overlapping ones would each save without the other's entry.
bool AssetBundlePatcher::RecordInstalled(const std::string& name, Hash128 hash) {
    std::map<std::string, Hash128> hashes = LoadInstalledHashes();
    hashes[name] = hash;
    return SaveInstalledHashes(hashes);
}

bool AssetBundlePatcher::SaveInstalledHashes(const std::map<std::string, Hash128>& hashes) {
    std::string text;
    // Produces the lines LoadInstalledHashes reads, in name order because the map is sorted; a
    // change of the form has to be made in both.
    for (const auto& [bundle, value] : hashes) text += bundle + "/" + value.ToString() + "\n";
    const bool written = WriteAtomically(Folder() / InstalledFileName, text);
    // Logged and returned but not shown to the player: the bundles themselves are in place, and a
    // later check can still judge them by their content hash.
    if (!written) engine::Log::Error("cannot write the installed-hash record");
    return written;
}
