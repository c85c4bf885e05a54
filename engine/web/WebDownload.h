// WebDownload: an HTTP GET streamed into a file, verified before it replaces the target, advanced on the main thread
// each frame and as soon as its socket is ready between frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/routine/AsyncOperation.h"
#include "engine/web/WebRequest.h"

namespace engine {

namespace web_detail {
template <class T> class CurlTransferSet;
}

/// The body goes into a temporary file beside the target ("<target>.part"); only a 2xx reply whose length and
/// MD5 match what was expected (when expectations were set) is renamed over the target. Every other ending
/// removes the temporary file and leaves the target as it was. Main thread only.
class WebDownload : public std::enable_shared_from_this<WebDownload> {
public:
    /// Suffix of the temporary file the body is streamed into.
    static constexpr const char* PartSuffix = ".part";

    /// Only http:// and https:// URLs are run; anything else completes as a ConnectionError.
    static std::shared_ptr<WebDownload> ToFile(std::string url, std::filesystem::path target);

    /// The reply must be exactly this long; a longer body is cut off early and fails.
    void ExpectSize(uint64_t bytes) { _expectedSize = bytes; }
    /// The reply's MD5 must be these 32 hexadecimal digits (either case).
    void ExpectMd5(std::string hex);
    /// Upper bound on the body when no size is expected.
    void SetMaxBytes(uint64_t bytes) { _maxBytes = bytes; }
    /// Gives up when fewer than one byte a second arrives for this long (the transfer itself has no deadline).
    void SetStallSeconds(long seconds) { _stallSeconds = seconds; }
    void SetCompletedCallback(std::function<void(WebDownload&)> callback) { _completed = std::move(callback); }

    /// Starts the transfer; completion is seen in a later frame, or between frames while the loop sleeps.
    std::shared_ptr<AsyncOperation> Send();
    /// Stops an unfinished transfer: the temporary file is removed, the result is a ConnectionError.
    void Abort();

    bool IsDone() const { return _result != WebResult::InProgress; }
    /// Success, ConnectionError (no answer, aborted), ProtocolError (status outside 2xx), DataProcessingError
    /// (wrong length or hash, too large, or the file could not be written).
    WebResult Result() const { return _result; }
    long ResponseCode() const { return _responseCode; }
    const std::string& Error() const { return _error; }
    /// 0..1: bytes received against the expected size, else against the announced length; 1 on success.
    float DownloadProgress() const;
    uint64_t BytesReceived() const { return _received; }
    const std::string& Url() const { return _url; }
    const std::filesystem::path& Target() const { return _target; }
    std::filesystem::path PartFile() const;
    /// MD5 of the body received (set when the transfer ended with a complete body).
    const std::string& ReceivedMd5() const { return _receivedMd5; }
    const std::shared_ptr<AsyncOperation>& Operation() const { return _operation; }

    ~WebDownload();
    WebDownload(const WebDownload&) = delete;
    WebDownload& operator=(const WebDownload&) = delete;

    /// Transfers in flight.
    static size_t ActiveCount();

private:
    template <class> friend class web_detail::CurlTransferSet;
    WebDownload(std::string url, std::filesystem::path target);
    void Finish(WebResult result, long code, std::string error);
    void Complete(int curlCode, long status);
    // The transfer set's hooks: curl options of a download, its end, a failed start, the end of its run.
    void ConfigureTransfer(void* easy);
    void TransferDone(int curlCode, long status);
    void TransferFailed(const char* why);
    void RunEnded(const char* why);
    void CloseFile();

    std::string _url;
    std::filesystem::path _target;
    std::optional<uint64_t> _expectedSize;
    std::string _expectedMd5;
    uint64_t _maxBytes = uint64_t{2} << 30;
    long _stallSeconds = 30;
    uint64_t _received = 0;
    uint64_t _announced = 0;
    bool _tooLarge = false;
    bool _writeFailed = false;
    std::string _receivedMd5;
    WebResult _result = WebResult::InProgress;
    long _responseCode = 0;
    std::string _error;
    void* _easy = nullptr; // CURL*
    void* _file = nullptr; // FILE*
    void* _md5 = nullptr;  // Md5*
    std::function<void(WebDownload&)> _completed;
    std::shared_ptr<AsyncOperation> _operation;
};

} // namespace engine
