// WebRequest: one HTTP request run on libcurl's multi interface on the main thread, advanced each frame and as soon
// as its socket is ready between frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/routine/AsyncOperation.h"

namespace engine {

namespace web_detail {
template <class T> class CurlTransferSet;
}

/// How a request ended. InProgress until it completes.
enum class WebResult : int {
    InProgress = 0,
    Success = 1,
    ConnectionError = 2,     ///< no answer: refused, unreachable, timed out, aborted
    ProtocolError = 3,       ///< an answer with an HTTP status of 400 or more
    DataProcessingError = 4, ///< the answer could not be taken in (too large, bad encoding)
};

/// Text fields of a form, sent in the order added.
class WebForm {
public:
    void AddField(std::string name, std::string value) { _fields.emplace_back(std::move(name), std::move(value)); }
    const std::vector<std::pair<std::string, std::string>>& Fields() const { return _fields; }
    /// "a=1&b=x%20y": the urlencoded body.
    std::string Encode() const;

private:
    std::vector<std::pair<std::string, std::string>> _fields;
};

/// Made by Get or Post, started by Send. The reply body is buffered in memory (up to MaxReplyBytes).
/// The object stays valid while someone holds it; an unfinished request of an ended run is aborted.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Method : int { GET = 0, POST = 1 };

    /// Only http:// and https:// URLs are run; anything else completes as a ConnectionError.
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form);

    /// Starts the transfer; completion is never seen inside Send: in a later frame, or between frames while the loop
    /// sleeps. Returns the operation to await (WaitAsync).
    std::shared_ptr<AsyncOperation> Send();
    /// Stops an unfinished request; it completes as a ConnectionError.
    void Abort();
    /// Called once on completion, on the main thread; an exception it throws is caught and logged.
    void SetCompletedCallback(std::function<void(WebRequest&)> callback) { _completed = std::move(callback); }
    void SetTimeoutSeconds(double seconds) { _timeoutSeconds = seconds; }
    void SetMaxReplyBytes(size_t bytes) { _maxReplyBytes = bytes; }

    Method GetMethod() const { return _method; }
    const std::string& Url() const { return _url; }
    const std::string& RequestBody() const { return _body; }
    bool IsDone() const { return _result != WebResult::InProgress; }
    WebResult Result() const { return _result; }
    /// HTTP status of the answer; 0 without one.
    long ResponseCode() const { return _responseCode; }
    /// The reply body as received.
    const std::string& ResponseText() const { return _reply; }
    /// Why it failed, for log lines; empty on success.
    const std::string& Error() const { return _error; }
    /// 0..1 of the reply received when its size is known.
    float DownloadProgress() const { return _progress; }
    const std::shared_ptr<AsyncOperation>& Operation() const { return _operation; }

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// Number of requests in flight (for tests and shutdown checks).
    static size_t ActiveCount();

private:
    template <class> friend class web_detail::CurlTransferSet;
    WebRequest(Method method, std::string url, std::string body);
    void Finish(WebResult result, long code, std::string error);
    // The transfer set's hooks: curl options of a request, its end, a failed start, the end of its run.
    void ConfigureTransfer(void* easy);
    void TransferDone(int curlCode, long status);
    void TransferFailed(const char* why);
    void RunEnded(const char* why);

    Method _method;
    std::string _url;
    std::string _body;
    std::string _reply;
    std::string _error;
    WebResult _result = WebResult::InProgress;
    long _responseCode = 0;
    float _progress = 0;
    double _timeoutSeconds = 30;
    size_t _maxReplyBytes = 64u << 20;
    bool _overflow = false;
    void* _easy = nullptr; // CURL*, kept out of this header
    std::function<void(WebRequest&)> _completed;
    std::shared_ptr<AsyncOperation> _operation;
};

const char* WebResultName(WebResult result);

} // namespace engine
