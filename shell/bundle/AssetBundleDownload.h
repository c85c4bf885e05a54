// AssetBundleDownload: the first-install archive, the manifest download and list downloads of bundle files.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton/MonoSingleton.h"
#include "engine/routine/Routine.h"
#include "shell/bundle/AssetBundlePatchInfo.h"

class AssetBundleData;

/// Process-wide; main thread only. Every failure that stops the delivery (no connection, an HTTP error, a file
/// of the wrong size or hash, an archive that cannot be unpacked) shows the player a one-button message whose
/// press ends the application; HasFailed() then tells the waiting title not to go on.
class AssetBundleDownload : public MonoSingleton<AssetBundleDownload> {
public:
    static constexpr std::string_view ArchiveFileName = "AssetBundleData.zip";
    /// Stored preference: 1 once the archive was downloaded completely.
    static constexpr std::string_view DownloadedZipKey = "downloaded_zip";
    /// Bytes unpacked per step of the archive.
    static constexpr size_t ExtractChunkBytes = 0x40000;
    /// Bundle files a list download keeps in flight at once.
    static constexpr size_t ParallelDownloads = 32;
    static constexpr std::string_view ErrorTitle = "경고";
    static constexpr std::string_view ErrorMessage = "다운로드에 실패했습니다.\n앱이 종료됩니다. 다시 실행해주세요.";

    /// Progress of the first-install step, 0..1 (download 0..0.5, unpacking 0.5..1).
    std::function<void(float)> OnDowndProgress;
    /// Completion of a patch check or list download; called at most once per setting, then cleared.
    std::function<void()> OnDownloadFinished;

    /// The first-install step: unpacks a leftover archive when a manifest exists; otherwise (asking first on
    /// mobile data) downloads the archive unless a complete one is on disk, then unpacks it.
    engine::Routine WebCheckerZip();
    /// Downloads the archive into the persistent data folder.
    engine::Routine WebConnectZip();
    /// Unpacks the archive when it is present, then deletes it.
    engine::Routine ExtractZip();
    /// Downloads the manifest, keeping the previous one as the backup.
    engine::Routine WebCheckerConnect();

    /// Starts downloading `list`, in order, up to ParallelDownloads files at once; ignored while a list download
    /// runs.
    void DownAssetBundle(std::vector<AssetBundleDownInfo> list);
    uint64_t GetTotalFileSize() const;
    void StartWebConnect();
    /// Downloads the jobs from the current index on, starting the next as soon as one ends (in the same frame);
    /// the first failure stops the others and shows the failure message.
    engine::Routine WebConnect();
    /// After the jobs: the next ones, or Clear and FinishDownload.
    void CheckDownload();
    void Clear();
    /// Calls OnDownloadFinished once and clears it.
    void FinishDownload();
    float GetTotalProgress() const;
    /// Logs `reason`, shows the one-button failure message and ends the application when it is pressed.
    void ShowErrorPopup(std::string_view reason);

    float TotalProgress() const { return GetTotalProgress(); }
    uint64_t TotalSize() const { return _totalSize; }
    uint64_t NowSize() const { return _nowSize; }
    float Progress() const { return _progress; }
    int DownCount() const { return _downCount; }
    bool IsConnect() const { return _isConnect; }
    /// A delivery step failed and the failure message is up; nothing will finish.
    bool HasFailed() const { return _failed; }
    /// Forgets an earlier failure (a new title scene starts over).
    void ResetFailure() { _failed = false; }

private:
    std::vector<AssetBundleDownInfo> _downInfos;
    bool _isConnect = false;
    float _progress = 0;
    uint64_t _totalSize = 0;
    uint64_t _nowSize = 0;
    int _downCount = 0;
    int _downIndex = 0;
    bool _failed = false;
};
