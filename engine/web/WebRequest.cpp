// WebRequest: transfers on one curl multi handle, advanced by a hidden component each frame and by the socket watch
// between frames.
#include "engine/web/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/web/CurlTransferSet.h"

namespace engine {

namespace {
using Transfers = web_detail::CurlTransferSet<WebRequest>;
// Send, Abort and ActiveCount all go through this one shared set. It drives a request through the
// private hooks: ConfigureTransfer fills in the curl handle, then TransferDone, TransferFailed or
// RunEnded reports the end. Each of these ends in Finish, which fixes the result once.
Transfers& Requests() { return Transfers::Get("WebRequests"); }
} // namespace

std::string WebForm::Encode() const {
    std::string out;
    for (const auto& [name, value] : _fields) {
        // After the first field, out holds at least "=", so even a field with an empty name and
        // value is followed by a separator.
        if (!out.empty()) out.push_back('&');
        char* n = curl_easy_escape(nullptr, name.data(), static_cast<int>(name.size()));
        char* v = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
        if (n) out += n;
        out.push_back('=');
        if (v) out += v;
        curl_free(n);
        curl_free(v);
    }
    return out;
}

WebRequest::WebRequest(Method method, std::string url, std::string body)
    : _method(method), _url(std::move(url)), _body(std::move(body)), _operation(std::make_shared<AsyncOperation>()) {}

WebRequest::~WebRequest() {
    if (_easy) curl_easy_cleanup(static_cast<CURL*>(_easy));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // The constructor is private, so make_shared cannot reach it. Send needs a shared_ptr owner
    // for shared_from_this.
    return std::shared_ptr<WebRequest>(new WebRequest(Method::GET, std::move(url), {}));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
    return std::shared_ptr<WebRequest>(new WebRequest(Method::POST, std::move(url), form.Encode()));
}

std::shared_ptr<AsyncOperation> WebRequest::Send() {
    // A request runs at most once: a repeated Send, or one after Abort, gets the same operation
    // and starts nothing.
    if (_easy || IsDone()) return _operation;
    const bool http = _url.starts_with("http://") || _url.starts_with("https://");
    if (!http) {
        Finish(WebResult::ConnectionError, 0, "only http and https URLs are requested: " + _url);
        return _operation;
    }
    Requests().Add(shared_from_this());
    return _operation;
}

void WebRequest::Abort() {
    if (IsDone()) return;
    Requests().Remove(*this);
    Finish(WebResult::ConnectionError, 0, "aborted");
}

// The first end wins and later calls change nothing. Result, status and error are stored before
// the callback reads them, and the operation completes last, after the callback has returned or
// thrown.
void WebRequest::Finish(WebResult result, long code, std::string error) {
    if (IsDone()) return;
    _result = result;
    _responseCode = code;
    _error = std::move(error);
    // A reply of unknown size never moved the progress from 0.
    if (result == WebResult::Success) _progress = 1;
    // Completion callbacks are a boundary: their faults are logged, never passed into the loop.
    if (auto callback = std::move(_completed)) {
        try {
            // IsDone is already true here, so an Abort or Send from inside the callback returns
            // early.
            callback(*this);
        } catch (const std::exception& e) {
            Log::Exception(e, "web request completion of " + _url);
        } catch (...) {
            Log::Exception("unknown exception", "web request completion of " + _url);
        }
    }
    _operation->Complete();
}

size_t WebRequest::ActiveCount() { return Requests().Count(); }

// ---- transfers ----

void WebRequest::ConfigureTransfer(void* handle) {
    CURL* easy = static_cast<CURL*>(handle);
    WebRequest* r = this;
    curl_easy_setopt(easy, CURLOPT_URL, r->_url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Send checks only the first URL; this holds redirects to the same schemes.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Covers the whole transfer: 30 seconds become 30000. The cast truncates, so 0.0004 becomes 0,
    // which curl takes as no limit.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r->_timeoutSeconds * 1000));
    // The unary plus turns the lambda into a plain function pointer, which the variadic
    // curl_easy_setopt needs.
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* self = static_cast<WebRequest*>(user);
        const size_t n = size * count;
        // The limit is inclusive: with 90 bytes held and a limit of 100, a chunk of 10 is kept and
        // one of 11 is refused whole.
        if (self->_reply.size() + n > self->_maxReplyBytes) {
            self->_overflow = true;
            return 0; // stops the transfer
        }
        self->_reply.append(data, n);
        return n;
    });
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, r);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION,
                     +[](void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) -> int {
                         auto* self = static_cast<WebRequest*>(user);
                         // The total is 0 while the size is unknown, so the check also prevents a
                         // division by zero. 256 of 1024 bytes gives 0.25.
                         if (total > 0) self->_progress = static_cast<float>(static_cast<double>(now) / total);
                         return 0;
                     });
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, r);
    if (r->_method == Method::POST) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying the body, so _body must stay unchanged until the
        // transfer ends.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r->_body.c_str());
        // With an explicit size, a zero byte does not cut the body short.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->_body.size()));
        // Without this, bodies over 1 KiB wait up to a second for a "100 Continue" many servers never send.
        static curl_slist* const noExpect = curl_slist_append(nullptr, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, noExpect);
    }
}

void WebRequest::TransferDone(int curlCode, long status) {
    const auto code = static_cast<CURLcode>(curlCode);
    // Tested first because a refused chunk also reaches curl as a write error, which would
    // otherwise count as a ConnectionError.
    if (_overflow) {
        Finish(WebResult::DataProcessingError, status, "reply larger than the limit");
    } else if (code != CURLE_OK) {
        // The status may be non-zero here, when the connection broke after the headers arrived.
        Finish(WebResult::ConnectionError, status, curl_easy_strerror(code));
    } else if (status >= 400) {
        Finish(WebResult::ProtocolError, status, "HTTP status " + std::to_string(status));
    } else {
        Finish(WebResult::Success, status, {});
    }
}

void WebRequest::TransferFailed(const char* why) { Finish(WebResult::ConnectionError, 0, why); }

void WebRequest::RunEnded(const char* why) {
    _completed = nullptr; // the run that asked for it is gone; do not call into it
    // The operation still completes, so code awaiting it is released even though the callback was
    // dropped.
    Finish(WebResult::ConnectionError, 0, why);
}

const char* WebResultName(WebResult result) {
    switch (result) {
    case WebResult::InProgress: return "InProgress";
    case WebResult::Success: return "Success";
    case WebResult::ConnectionError: return "ConnectionError";
    case WebResult::ProtocolError: return "ProtocolError";
    case WebResult::DataProcessingError: return "DataProcessingError";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Unknown";
}

} // namespace engine
