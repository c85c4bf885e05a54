// Downloading and unpacking the sample CDN over loopback through the client's own downloader, beside a bare
// libcurl transfer of the same files from the same server in the same process; prints both and their ratio.
#include <curl/curl.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "engine/web/Md5.h"
#include "engine/web/WebDownload.h"
#include "engine/web/WebRequest.h"
#include "shell/bundle/AssetBundleDownload.h"
#include "shell/bundle/AssetBundlePatchInfo.h"
#include "shell/bundle/ZipUtil.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A file that cannot be opened yields an empty string, not an error. The port loop in main relies
// on this, since it may read server.out before the child has created it.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Starts `argv` with its output in `output`; returns the pid (or -1).
pid_t Spawn(std::vector<std::string> argv, const fs::path& output) {
    // execvp needs a null-terminated array of mutable pointers. These point into argv's own
    // strings, so argv is taken by value and must not change once the array is filled.
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    // Built before the fork, so the child allocates nothing between fork and exec and only makes
    // plain system calls.
    const std::string out = output.string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // 126 tells the parent that the output file could not be opened, 127 that execvp came
        // back. _exit skips the exit handlers and stdio buffers inherited from the parent, which
        // would otherwise run or flush twice.
        if (fd < 0) ::_exit(126);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

// Blocks until the child ends. Returns its exit code, or 128 plus the signal number if a signal
// ended it: SIGTERM, 15, gives 143. A pid of -1 from a failed fork must not reach waitpid, where
// it would mean any child, so it returns -1 at once.
int WaitExit(pid_t pid) {
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/// One file of the CDN with what the client expects of it.
struct CdnFile {
    std::string name;
    uint64_t size = 0;
    // Hex digest. WebDownload checks against it, and the patch jobs parse the same text into their
    // Hash128.
    std::string md5;
};

/// The node CDN server started for this run; stopped by its pid.
struct CdnServer {
    pid_t pid = -1;
    // 0 until the server has announced its port; main polls for as long as it stays 0.
    int port = 0;
    ~CdnServer() {
        // The guard matters because kill with pid -1 signals every process the user may signal.
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            // Waits as well as signals, so the child is reaped and has stopped writing its logs
            // before main's cleanup deletes the directory they are in.
            WaitExit(pid);
        }
    }
};

/// The peer: every file at once on `multi`, each written straight to its file; nothing checked beyond the HTTP
/// status. The multi handle outlives a run, so its connections are reused as the client's are. Returns false (and
/// says why) when a transfer fails.
bool BareLibcurlFetch(CURLM* multi, const std::string& base, const std::vector<CdnFile>& files, const fs::path& into) {
    struct Transfer {
        CURL* easy = nullptr;
        std::FILE* out = nullptr;
    };
    std::vector<Transfer> transfers;
    // Cleared by a missing multi handle, a failed setup, a failed perform or a failed transfer.
    // All of them still pass through the release loop at the end.
    bool ok = multi != nullptr;
    for (const CdnFile& f : files) {
        if (!ok) break;
        Transfer t;
        t.out = std::fopen((into / f.name).c_str(), "wb");
        t.easy = curl_easy_init();
        // Either half may be missing. The transfer is pushed all the same, so the release loop
        // frees whichever half exists, and the next pass leaves the loop.
        ok = t.out && t.easy;
        if (t.easy) {
            const std::string url = base + f.name;
            // libcurl copies string options, so url may go out of scope while the transfer is
            // still pending.
            curl_easy_setopt(t.easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, t.out); // the default writer is fwrite
            // Without this an HTTP error such as 404 would count as success, with the error page
            // saved as the file.
            curl_easy_setopt(t.easy, CURLOPT_FAILONERROR, 1L);
            curl_multi_add_handle(multi, t.easy);
        }
        transfers.push_back(t);
    }
    // Starts at 1 only to enter the loop; the first perform replaces it with the real number of
    // active transfers. After a failed setup it is 0 and nothing is sent.
    int running = ok ? 1 : 0;
    while (running > 0) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            ok = false;
            break;
        }
        // Sleeps until a socket is ready, or 100 ms at most, instead of spinning. Skipped once
        // nothing runs, so the last transfer adds no idle wait to the timing.
        if (running > 0) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    // perform reports only trouble with the multi handle itself. The outcome of each transfer
    // comes from this queue, which has to be drained before the easy handles are removed.
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->data.result != CURLE_OK) {
            std::fprintf(stderr, "bench_asset_download: libcurl: %s\n", curl_easy_strerror(message->data.result));
            ok = false;
        }
    }
    // An easy handle leaves the multi before it is cleaned up, and its file is closed after that.
    // fclose flushes the last buffered bytes, so main's size check sees whole files and the flush
    // falls inside the measured time.
    for (Transfer& t : transfers) {
        if (t.easy) {
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
        }
        if (t.out) std::fclose(t.out);
    }
    return ok;
}

// Sorts a copy, because main later pairs clientFetch and curlFetch by run index. For an even count
// it takes the upper middle value: of 20 runs, the 11th smallest. The vector must not be empty.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    // Text that is not a number becomes 0 in atoi and is raised to 1, so the medians have at least
    // one sample.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    engine::Log::SetConsoleLevel(engine::LogType::Warning);
    const fs::path source = CLIENT_SOURCE_DIR;
    const fs::path binary = CLIENT_BINARY_DIR;
    // mkdtemp writes the chosen name over the X characters in place, so tmp is only taken from
    // pattern afterwards.
    std::string pattern = (fs::temp_directory_path() / "bench_asset_download_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const fs::path tmp = pattern;
    // Runs on each return from main below, early failures included. The error_code overload keeps
    // the destructor from throwing when something cannot be removed.
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{tmp};

    // The sample CDN, built by the real pack.
    if (WaitExit(Spawn({(binary / "pack").string(), "--cdn", (tmp / "cdn").string(), "--tables",
                        (source / "content/tables").string(), "--content", (source / "content").string()},
                       tmp / "pack.out")) != 0) {
        std::fprintf(stderr, "bench_asset_download: pack failed:\n%s\n", ReadFile(tmp / "pack.out").c_str());
        return 1;
    }
    const fs::path cdn = tmp / "cdn/CDN";
    std::vector<CdnFile> files;
    for (const char* name : {"AssetBundleData.zip", "AssetBundleData.txt"})
        files.push_back({name, fs::file_size(cdn / name), *engine::Md5::HexOfFile(cdn / name)});
    // Adds the bundles after the two fixed names. Neither of those ends in .bundle, so no file is
    // listed twice.
    for (const auto& entry : fs::directory_iterator(cdn)) {
        if (entry.path().extension() == ".bundle")
            files.push_back(
                {entry.path().filename().string(), entry.file_size(), *engine::Md5::HexOfFile(entry.path())});
    }
    // Bytes fetched, not bytes unpacked. Every MB/s figure divides this number, including the one
    // that also times the unpacking.
    uint64_t totalBytes = 0;
    for (const CdnFile& f : files) totalBytes += f.size;

    // Declared after cleanup and so destroyed before it: the server is gone when its directory is
    // deleted.
    CdnServer server;
    server.pid = Spawn({"node", (source / "devserver/http/server.js").string(), "--root", (tmp / "cdn").string(),
                        "--report-log", (tmp / "report.log").string(), "--access-log", (tmp / "access.log").string()},
                       tmp / "server.out");
    // Allows 500 tries of 10 ms, about five seconds. The newline after http= must be there too, or
    // a half-written line could be read as a shorter port, 80 instead of 8080. The 5 skips the
    // length of "http=".
    for (int i = 0; i < 500 && server.port == 0; ++i) {
        const std::string out = ReadFile(tmp / "server.out");
        if (auto at = out.find("http="); at != std::string::npos && out.find('\n', at) != std::string::npos)
            server.port = std::atoi(out.c_str() + at + 5);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (server.port == 0) {
        std::fprintf(stderr, "bench_asset_download: the CDN server did not start:\n%s\n",
                     ReadFile(tmp / "server.out").c_str());
        return 1;
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port) + "/CDN/";

    engine::testing::TestDriver driver;
    // Created once, outside the run loop, so connections opened in the first run can be reused in
    // later ones.
    const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> peer(curl_multi_init(), &curl_multi_cleanup);
    std::vector<double> clientFetch, clientTotal, curlFetch;
    for (int run = 0; run < runs; ++run) {
        // The client: every file streamed to disk and verified by size and MD5, all in flight at once, polled
        // once per frame; then the archive unpacked in the chunk size the title uses.
        const fs::path into = tmp / ("client" + std::to_string(run));
        fs::create_directories(into / "unpacked");
        // Taken after the directories exist, so creating them is not timed.
        const auto start = Clock::now();
        std::vector<std::shared_ptr<engine::WebDownload>> downloads;
        for (const CdnFile& f : files) {
            auto d = engine::WebDownload::ToFile(base + f.name, into / f.name);
            // Size and digest are set before Send, so the checks are in place before any data can
            // arrive.
            d->ExpectSize(f.size);
            d->ExpectMd5(f.md5);
            d->Send();
            downloads.push_back(d);
        }
        const bool fetched = driver.RunUntil(
            [&] { return std::all_of(downloads.begin(), downloads.end(), [](auto& d) { return d->IsDone(); }); },
            1'000'000, 0.0);
        // The wait only shows that every download is done, not that it worked, so each result is
        // checked before the clock is read.
        for (auto& d : downloads) {
            if (!fetched || d->Result() != engine::WebResult::Success) {
                std::fprintf(stderr, "bench_asset_download: %s: %s\n", d->Url().c_str(), d->Error().c_str());
                return 1;
            }
        }
        const auto downloaded = Clock::now();
        ZipHandler zip = ZipUtil::SetZipHandler((into / "AssetBundleData.zip").string(), (into / "unpacked").string());
        // A false from Step only ends the loop; whether the archive is complete is asked from
        // Failure and IsDone afterwards.
        while (zip.Step(AssetBundleDownload::ExtractChunkBytes)) {
        }
        if (zip.Failure() || !zip.context.IsDone) {
            std::fprintf(stderr, "bench_asset_download: unpack failed: %s\n", zip.Failure().value_or("?").c_str());
            return 1;
        }
        const auto unpacked = Clock::now();
        // Both figures share one start. The first stops before unpacking and is the one compared
        // with libcurl.
        clientFetch.push_back(std::chrono::duration<double>(downloaded - start).count());
        clientTotal.push_back(std::chrono::duration<double>(unpacked - start).count());

        // The peer: the same files through libcurl in this process, started once the client's are on disk.
        const fs::path curlInto = tmp / ("curl" + std::to_string(run));
        fs::create_directories(curlInto);
        const auto curlStart = Clock::now();
        if (!BareLibcurlFetch(peer.get(), base, files, curlInto)) return 1;
        curlFetch.push_back(std::chrono::duration<double>(Clock::now() - curlStart).count());
        for (const CdnFile& f : files) {
            // The bare transfer checks no sizes itself, so this is done here, after its time was
            // taken.
            if (fs::file_size(curlInto / f.name) != f.size) {
                std::fprintf(stderr, "bench_asset_download: libcurl fetched %s short\n", f.name.c_str());
                return 1;
            }
        }
        std::error_code ec;
        fs::remove_all(into, ec);
        fs::remove_all(curlInto, ec);
    }

    // Decimal megabytes: 50,000,000 bytes in 0.25 s print as 200 MB/s.
    const double mb = static_cast<double>(totalBytes) / 1e6;
    std::printf("asset download over loopback: %zu files, %llu bytes, %d runs (median)\n", files.size(),
                static_cast<unsigned long long>(totalBytes), runs);
    std::printf("  client WebDownload (verified):         %8.3f ms  %8.1f MB/s\n", Median(clientFetch) * 1e3,
                mb / Median(clientFetch));
    std::printf("  client WebDownload + archive unpack:   %8.3f ms  %8.1f MB/s\n", Median(clientTotal) * 1e3,
                mb / Median(clientTotal));
    std::printf("  bare libcurl (same process, unchecked): %8.3f ms  %8.1f MB/s\n", Median(curlFetch) * 1e3,
                mb / Median(curlFetch));
    std::vector<double> ratios;
    // Divides run by run, so each client time meets the libcurl time taken right after it. The
    // median of these can differ from the ratio of the medians: 10, 20, 60 over 10, 5, 20 gives 1,
    // 4, 3 and a median of 3, while the medians give 20 / 10 = 2.
    for (size_t i = 0; i < clientFetch.size(); ++i) ratios.push_back(clientFetch[i] / curlFetch[i]);
    std::printf("  client fetch / bare libcurl fetch time: %.2f (per run: min %.2f, max %.2f)\n", Median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));

    // The title's patch: the bundles as one list download, in frames paced at the title's 30 a second, as a
    // player waits for it (the files go on in flight between frames, as they do in the client).
    std::vector<AssetBundleDownInfo> jobs;
    uint64_t bundleBytes = 0;
    for (const CdnFile& f : files) {
        if (f.name.ends_with(".bundle")) {
            jobs.emplace_back(base + f.name, f.name, f.size, AssetBundleType::Prefab, *Hash128::Parse(f.md5));
            bundleBytes += f.size;
        }
    }
    engine::DataFolders::SetBase(tmp / "patch");
    AssetBundleDownload::CreateInstance();
    std::vector<double> patchSeconds, patchFrames;
    // Capped at five because these runs are paced in real time, at 33 ms or more a frame.
    for (int run = 0; run < std::min(runs, 5); ++run) {
        std::error_code ec;
        // Empties the patch folder first, so no run finds bundles left by the one before.
        fs::remove_all(tmp / "patch", ec);
        fs::create_directories(engine::DataFolders::Persistent());
        AssetBundleDownload& download = AssetBundleDownload::Instance();
        bool finished = false;
        // Set before the download starts and again for each run, because finished belongs to a
        // single iteration.
        download.OnDownloadFinished = [&finished] { finished = true; };
        const auto start = Clock::now();
        download.DownAssetBundle(jobs);
        int frames = 0;
        auto next = start;
        while (!finished && !download.HasFailed() && frames < 100'000) {
            // Advances from the previous deadline, not from now, so the frame's own work comes out
            // of the sleep and the pace does not drift: after 10 ms of work it sleeps about 23. A
            // late frame is followed by a shorter sleep or none.
            next += std::chrono::microseconds(33'333);
            std::this_thread::sleep_until(next);
            driver.Frame();
            ++frames;
        }
        if (!finished) {
            std::fprintf(stderr, "bench_asset_download: the list download failed\n");
            return 1;
        }
        // The end is only noticed after a paced frame, so a download seen in frame 12 takes at
        // least 400 ms, however fast the transfer was.
        patchSeconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        patchFrames.push_back(frames);
    }
    std::printf("the title's patch of %zu bundles (%llu bytes), %zu at once, frames at 30 a second (median of %zu):\n",
                jobs.size(), static_cast<unsigned long long>(bundleBytes), AssetBundleDownload::ParallelDownloads,
                patchSeconds.size());
    std::printf("  list download:                         %8.3f ms  %4.0f frames\n", Median(patchSeconds) * 1e3,
                Median(patchFrames));
    std::printf("  list download / bare libcurl fetch time: %.2f\n", Median(patchSeconds) / Median(curlFetch));
    return 0;
}
