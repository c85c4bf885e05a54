// The delivery tasks: archive download and unpacking, manifest rotation, verified bundle downloads.
#include "shell/bundle/AssetBundleDownload.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <system_error>

#include "core/environment/SystemEnvironment.h"
#include "engine/base/Log.h"
#include "engine/loop/Application.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Preferences.h"
#include "engine/text/TextFormat.h"
#include "engine/web/Md5.h"
#include "engine/web/Reachability.h"
#include "engine/web/WebDownload.h"
#include "engine/web/WebRequest.h"
#include "shell/bundle/AssetBundlePatcher.h"
#include "shell/bundle/ZipUtil.h"
#include "ui/util/UiUtil.h"

namespace {

std::filesystem::path Persistent() { return engine::DataFolders::Persistent(); }

// Empty while there is no SystemEnvironment; a URL built from it then holds the file name alone.
std::string AssetBundleURL() {
    SystemEnvironment* environment = SystemEnvironment::Instance();
    return environment ? environment->AssetBundleURL() : std::string();
}

// The error_code overload answers false for a path that cannot be examined instead of throwing; a
// folder of that name does not count either.
bool Exists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

// Saved at once, because WebCheckerZip relies on the value at the next start to tell a complete
// archive from a partial one.
void SetDownloadedZip(int value) {
    engine::Preferences::SetInt(AssetBundleDownload::DownloadedZipKey, value);
    engine::Preferences::Save();
}

/// After unpacking: the bundles whose content matches the manifest that came with them count as installed.
void RecordUnpackedBundles() {
    std::ifstream in(Persistent() / AssetBundlePatcher::ManifestFileName, std::ios::binary);
    // Without a manifest there is nothing to check the files against, so the record stays as it
    // was.
    if (!in) return;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int version = 0;
    std::vector<AssetBundlePatchInfo> entries;
    AssetBundlePatcher::ParseManifest(text, version, entries, "unpacked manifest");
    // Starts from the existing record, so bundles the unpacked manifest does not name keep their
    // entries.
    std::map<std::string, Hash128> installed = AssetBundlePatcher::LoadInstalledHashes();
    for (const AssetBundlePatchInfo& entry : entries) {
        const std::optional<std::string> md5 = engine::Md5::HexOfFile(Persistent() / entry.FullName);
        // A mismatch also erases an older record: the archive may have overwritten the file that
        // record described, and NeedsDownload would believe it before looking at the backup
        // manifest.
        if (md5 && *md5 == entry.HashCode.ToString()) installed[entry.FullName] = entry.HashCode;
        else installed.erase(entry.FullName);
    }
    AssetBundlePatcher::SaveInstalledHashes(installed);
}

} // namespace

engine::Routine AssetBundleDownload::WebCheckerZip() {
    // A manifest on disk means the first install got that far. An archive still lying beside it is
    // unpacked again, and ExtractZip returns at once when there is none.
    if (Exists(Persistent() / AssetBundlePatcher::ManifestFileName)) {
        co_await ExtractZip();
        co_return;
    }
    if (engine::Reachability::Get() == engine::NetworkReachability::ReachableViaCarrierDataNetwork) {
        // Shared between the routine and the message callback, so neither depends on the other's
        // lifetime. After a refusal it stays false and the routine keeps waiting while the
        // application quits.
        auto answered = std::make_shared<bool>(false);
        UiUtil::SetMessage("다운로드 할 파일이 있습니다.\n다운로드를 진행하시겠습니까 ?\n(Wifi 미 연결 상태)", "알림",
                           [answered](bool confirmed) {
                               if (confirmed) *answered = true;
                               else if (engine::Application::HasCurrent()) engine::Application::Current().Quit();
                           },
                           MessageWindowType::TwoButton);
        while (!*answered) co_await engine::NextFrame{};
    }
    const bool archiveOnDisk = Exists(Persistent() / ArchiveFileName);
    // The stored flag can outlive the archive, for instance when the file was deleted; it is reset
    // so that the download below runs. The reverse case, an archive on disk with the flag at 0,
    // counts as incomplete and is downloaded again.
    if (!archiveOnDisk && engine::Preferences::GetInt(DownloadedZipKey) != 0) SetDownloadedZip(0);
    if (engine::Preferences::GetInt(DownloadedZipKey) == 0) {
        co_await WebConnectZip();
        // A 404 does not set _failed, so that case goes on to ExtractZip and from there to the
        // patch check.
        if (_failed) co_return;
    }
    co_await ExtractZip();
}

// Sends the request and polls it once per frame. Success alone sets the stored flag; a 404 leaves
// it at 0 without an error, and other results end in the failure message.
engine::Routine AssetBundleDownload::WebConnectZip() {
    const std::string url = engine::Format("{0}{1}", AssetBundleURL(), ArchiveFileName);
    std::shared_ptr<engine::WebDownload> request = engine::WebDownload::ToFile(url, Persistent() / ArchiveFileName);
    request->Send();
    while (!request->IsDone()) {
        co_await engine::NextFrame{};
        // The download fills the first half of the bar: 80 % of the archive reports 0.4.
        if (OnDowndProgress) OnDowndProgress(std::clamp(request->DownloadProgress() * 0.5f, 0.0f, 0.5f));
    }
    switch (request->Result()) {
    case engine::WebResult::Success:
        SetDownloadedZip(1);
        break;
    case engine::WebResult::ProtocolError:
        if (request->ResponseCode() == 404) {
            // No archive on the server: the patch check fetches every bundle on its own.
            engine::Log::Warning("CDN 에 AssetBundleData.zip 파일이 없습니다!");
            break;
        }
        // Protocol errors other than 404 are handled like a lost connection.
        [[fallthrough]];
    default:
        ShowErrorPopup(url + ": " + request->Error());
        break;
    }
}

// Unpacks in steps of ExtractChunkBytes with a frame between them, so the screen keeps moving.
// Then it records the verified bundles and deletes the archive, in that order.
engine::Routine AssetBundleDownload::ExtractZip() {
    const std::filesystem::path archive = Persistent() / ArchiveFileName;
    if (!Exists(archive)) co_return;
    ZipHandler handler = ZipUtil::SetZipHandler(archive.string(), Persistent().string());
    while (handler.Step(ExtractChunkBytes)) {
        co_await engine::NextFrame{};
        // Unpacking fills the second half of the bar: a Progress of 0.4 reports 0.7.
        if (OnDowndProgress) OnDowndProgress(std::clamp(handler.context.Progress * 0.5f + 0.5f, 0.0f, 1.0f));
    }
    std::error_code ec;
    if (handler.Failure()) {
        // An archive that cannot be unpacked is not kept: the next start downloads it again.
        std::filesystem::remove(archive, ec);
        // Reset together with the file, so the flag never vouches for an archive that was just
        // removed.
        SetDownloadedZip(0);
        ShowErrorPopup(*handler.Failure());
        co_return;
    }
    if (OnDowndProgress) OnDowndProgress(1.0f);
    // Recorded before the archive goes: if the application stops in between, the archive is still
    // there and the next WebCheckerZip unpacks it again.
    RecordUnpackedBundles();
    std::filesystem::remove(archive, ec);
}

engine::Routine AssetBundleDownload::WebCheckerConnect() {
    const std::string url = engine::Format("{0}{1}", AssetBundleURL(), AssetBundlePatcher::ManifestFileName);
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
    // Bounds what a wrong or endless reply can take up in memory, with the same limit the patcher
    // uses when it reads the file back.
    request->SetMaxReplyBytes(AssetBundlePatcher::MaxManifestBytes);
    co_await engine::WaitAsync(request->Send());
    if (request->Result() != engine::WebResult::Success) {
        ShowErrorPopup(url + ": " + request->Error());
        co_return;
    }
    // Whatever came with a success status must read as a manifest before it replaces the good one: an error page
    // or a cut-off body would otherwise leave the title with nothing to load and no word to the player.
    const engine::Result<AssetBundlePatcher::CheckedManifest> checked =
        AssetBundlePatcher::CheckManifest(request->ResponseText(), url);
    if (!checked) {
        ShowErrorPopup(checked.Error());
        co_return;
    }
    const std::filesystem::path manifest = Persistent() / AssetBundlePatcher::ManifestFileName;
    const std::filesystem::path backup = Persistent() / AssetBundlePatcher::BackupManifestFileName;
    std::error_code ec;
    // The outgoing manifest becomes the backup that LoadOldPatchList reads; NeedsDownload compares
    // its hashes for bundles without an installed record. The older backup is removed first to
    // free the name.
    if (Exists(manifest)) {
        std::filesystem::remove(backup, ec);
        std::filesystem::rename(manifest, backup, ec);
    }
    // Written under a temporary name and then renamed, so a half-written text never stands under
    // the manifest's name. The inner block closes the stream before the rename.
    std::filesystem::path temp = manifest;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(request->ResponseText().data(), static_cast<std::streamsize>(request->ResponseText().size()));
        out.flush();
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    // An error left from moving the old manifest to the backup stops here too, so that manifest is
    // not overwritten without a copy.
    if (!ec) std::filesystem::rename(temp, manifest, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        ShowErrorPopup("cannot write " + manifest.string());
    }
}

void AssetBundleDownload::DownAssetBundle(std::vector<AssetBundleDownInfo> list) {
    // A second list is dropped, not queued; its caller gets no signal of its own.
    if (_isConnect) return;
    _downInfos = std::move(list);
    _isConnect = true;
    _downCount = static_cast<int>(_downInfos.size());
    _downIndex = 0;
    // Taken after _downInfos is set, since the sum runs over that member.
    _totalSize = GetTotalFileSize();
    _nowSize = 0;
    StartWebConnect();
}

uint64_t AssetBundleDownload::GetTotalFileSize() const {
    // Saturates rather than wraps, so the progress never divides by a wrapped-around total.
    uint64_t total = 0;
    // Comparing with the room left, UINT64_MAX - total, keeps the test itself from overflowing.
    // With a total of 10 and a size of UINT64_MAX - 5, the room is UINT64_MAX - 10, so the total
    // becomes UINT64_MAX.
    for (const AssetBundleDownInfo& job : _downInfos)
        total = job.FileSize > UINT64_MAX - total ? UINT64_MAX : total + job.FileSize;
    return total;
}

void AssetBundleDownload::StartWebConnect() {
    if (_downCount > 0) StartRoutine(WebConnect());
}

// Each pass fills the free places, waits one frame, then collects what has ended. The loop leaves
// when nothing runs after filling, which means the index has reached the end of the list.
engine::Routine AssetBundleDownload::WebConnect() {
    struct Running {
        AssetBundleDownInfo job;
        std::shared_ptr<engine::WebDownload> request;
    };
    std::vector<Running> running;
    uint64_t finished = _nowSize;
    while (true) {
        // Each ending frees a place that the next file takes at once: a file costs no frame of its own.
        while (running.size() < ParallelDownloads && _downIndex >= 0 && _downIndex < _downCount) {
            const AssetBundleDownInfo& job = _downInfos[static_cast<size_t>(_downIndex++)];
            std::shared_ptr<engine::WebDownload> request =
                engine::WebDownload::ToFile(job.URL, Persistent() / job.FileName);
            // Size and hash are set before Send, so a file that differs from the manifest ends as
            // a failed request and is never recorded as installed.
            request->ExpectSize(job.FileSize);
            request->ExpectMd5(job.HashCode.ToString());
            request->Send();
            running.push_back({job, std::move(request)});
        }
        if (running.empty()) break;
        co_await engine::NextFrame{};
        // Recounted from zero every frame, because the progress of running files is a level and
        // not an increment.
        uint64_t inFlight = 0;
        for (size_t i = 0; i < running.size();) {
            Running& entry = running[i];
            if (!entry.request->IsDone()) {
                // Computed in double, as a float loses exact bytes above about 16 million. Half of
                // a 3,000,000 byte file counts as 1,500,000.
                inFlight += static_cast<uint64_t>(static_cast<double>(entry.request->DownloadProgress()) *
                                                  static_cast<double>(entry.job.FileSize));
                ++i;
                continue;
            }
            if (entry.request->Result() != engine::WebResult::Success) {
                // Built before the loop below, while this request's error is still the one that
                // ended the download.
                const std::string reason = entry.job.URL + ": " + entry.request->Error();
                for (Running& other : running)
                    if (!other.request->IsDone()) other.request->Abort();
                // Cleared so that a later DownAssetBundle is accepted; CheckDownload is not
                // reached, so OnDownloadFinished is not called.
                _isConnect = false;
                ShowErrorPopup(reason);
                co_return;
            }
            finished += entry.job.FileSize;
            // Recorded file by file, so bundles that arrived before a later failure need not be
            // fetched again at the next start.
            AssetBundlePatcher::RecordInstalled(entry.job.FileName, entry.job.HashCode);
            // The next element moves into place i, so the index is not advanced here.
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
        _nowSize = finished + inFlight;
    }
    _nowSize = finished;
    CheckDownload();
}

void AssetBundleDownload::CheckDownload() {
    if (_downIndex < _downCount) {
        StartWebConnect();
        return;
    }
    // Clear comes first so that the completion callback may start a new list: with _isConnect
    // still set, DownAssetBundle would ignore it. GetTotalProgress already reads 0 inside the
    // callback.
    Clear();
    FinishDownload();
}

void AssetBundleDownload::Clear() {
    _isConnect = false;
    _progress = 0;
    _downCount = 0;
    _downIndex = 0;
    _downInfos.clear();
}

void AssetBundleDownload::FinishDownload() {
    if (!OnDownloadFinished) return;
    // Moved out and emptied before the call, so the callback can set a new OnDownloadFinished
    // without losing it on return.
    std::function<void()> finished = std::move(OnDownloadFinished);
    OnDownloadFinished = nullptr;
    finished();
}

float AssetBundleDownload::GetTotalProgress() const {
    // Guards the division when there is no list or when its files are all of size zero.
    if (_downInfos.empty() || _totalSize == 0) return 0;
    return static_cast<float>(static_cast<double>(_nowSize) / static_cast<double>(_totalSize));
}

void AssetBundleDownload::ShowErrorPopup(std::string_view reason) {
    engine::Log::Error("asset download failed: " + std::string(reason));
    // Set before the message appears, so a waiting caller sees the failure without waiting for the
    // button press.
    _failed = true;
    UiUtil::SetMessage(ErrorMessage, ErrorTitle,
                       [](bool) {
                           if (engine::Application::HasCurrent()) engine::Application::Current().Quit();
                       },
                       MessageWindowType::OneButton);
}
