// WebDownload: transfers on their own curl multi handle, advanced by a hidden component each frame and by the
// socket watch between frames.
#include "engine/web/WebDownload.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"
#include "engine/web/CurlTransferSet.h"
#include "engine/web/Md5.h"

namespace engine {

namespace {

using Transfers = web_detail::CurlTransferSet<WebDownload>;
// Streams HTTP bodies into a temporary file while hashing them, and puts the file in the target's
// place once every check has passed. Send opens the file and hands the object to this shared
// transfer set, which calls back into ConfigureTransfer and later TransferDone. The curl write
// callback fills the file, the hash and the byte count, and Complete judges them. Every ending
// goes through Finish, which records the result, runs the callback and completes the operation.
Transfers& Downloads() { return Transfers::Get("WebDownloads"); }

bool IsHex32(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

WebDownload::WebDownload(std::string url, std::filesystem::path target)
    : _url(std::move(url)), _target(std::move(target)), _operation(std::make_shared<AsyncOperation>()) {}

WebDownload::~WebDownload() {
    // The set's Detach nulls `_easy` after its own cleanup, so a handle is not freed twice.
    if (_easy) curl_easy_cleanup(static_cast<CURL*>(_easy));
    CloseFile();
    delete static_cast<Md5*>(_md5);
}

std::shared_ptr<WebDownload> WebDownload::ToFile(std::string url, std::filesystem::path target) {
    return std::shared_ptr<WebDownload>(new WebDownload(std::move(url), std::move(target)));
}

// Lower-cased because FinishHex yields lower-case digits and Complete compares the two as plain
// strings.
void WebDownload::ExpectMd5(std::string hex) {
    for (char& c : hex)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    _expectedMd5 = std::move(hex);
}

std::filesystem::path WebDownload::PartFile() const {
    std::filesystem::path part = _target;
    // `+=` extends the file name instead of adding a path component: "a/b.bin" becomes
    // "a/b.bin.part", in the same directory.
    part += PartSuffix;
    return part;
}

float WebDownload::DownloadProgress() const {
    if (_result == WebResult::Success) return 1;
    const uint64_t total = _expectedSize ? *_expectedSize : _announced;
    // Neither an expected nor an announced length is known yet, or it is zero; this also avoids
    // dividing by zero.
    if (total == 0) return 0;
    return static_cast<float>(std::min(1.0, static_cast<double>(_received) / static_cast<double>(total)));
}

std::shared_ptr<AsyncOperation> WebDownload::Send() {
    // A repeated call while running or after the end starts nothing and returns the same
    // operation.
    if (_easy || IsDone()) return _operation;
    if (!(_url.starts_with("http://") || _url.starts_with("https://"))) {
        Finish(WebResult::ConnectionError, 0, "only http and https URLs are requested: " + _url);
        return _operation;
    }
    if (!_expectedMd5.empty() && !IsHex32(_expectedMd5)) {
        Finish(WebResult::DataProcessingError, 0, "the expected hash is not 32 hexadecimal digits");
        return _operation;
    }
    std::FILE* file = std::fopen(PartFile().c_str(), "wb");
    if (!file) {
        Finish(WebResult::DataProcessingError, 0, "cannot write " + PartFile().string());
        return _operation;
    }
    _file = file;
    // File and hash must exist before Add, since the write callback uses both without a null
    // check.
    _md5 = new Md5();
    // The set shares ownership while the transfer runs. If it cannot start, Add calls
    // TransferFailed, so the operation may already be complete when Send returns.
    Downloads().Add(shared_from_this());
    return _operation;
}

void WebDownload::Abort() {
    if (IsDone()) return;
    // Leaving curl comes first, so no write callback can run once Finish has closed the file.
    Downloads().Remove(*this);
    Finish(WebResult::ConnectionError, 0, "aborted");
}

void WebDownload::CloseFile() {
    if (_file) std::fclose(static_cast<std::FILE*>(_file));
    _file = nullptr;
}

// The first check that fails decides the result, so their order matters. With 1000 bytes expected,
// a 404 reply of 300 bytes is a ProtocolError, because the status is tested before the size.
void WebDownload::Complete(int curlCode, long status) {
    CloseFile();
    // Taken before the checks, so a failed transfer also reports the hash of the bytes it
    // accepted.
    if (_md5) _receivedMd5 = static_cast<Md5*>(_md5)->FinishHex();
    if (_writeFailed) return Finish(WebResult::DataProcessingError, status, "cannot write " + PartFile().string());
    if (_tooLarge) return Finish(WebResult::DataProcessingError, status, "the reply is longer than expected");
    if (curlCode != CURLE_OK)
        return Finish(WebResult::ConnectionError, status, curl_easy_strerror(static_cast<CURLcode>(curlCode)));
    if (status < 200 || status >= 300)
        return Finish(WebResult::ProtocolError, status, "HTTP status " + std::to_string(status));
    if (_expectedSize && _received != *_expectedSize)
        return Finish(WebResult::DataProcessingError, status,
                      "received " + std::to_string(_received) + " bytes, expected " + std::to_string(*_expectedSize));
    if (!_expectedMd5.empty() && _receivedMd5 != _expectedMd5)
        return Finish(WebResult::DataProcessingError, status, "the content hash differs from the expected one");
    std::error_code ec;
    std::filesystem::rename(PartFile(), _target, ec);
    if (ec) return Finish(WebResult::DataProcessingError, status, "cannot replace " + _target.string() + ": " + ec.message());
    Finish(WebResult::Success, status, {});
}

void WebDownload::Finish(WebResult result, long code, std::string error) {
    // The first ending wins; later ones change nothing.
    if (IsDone()) return;
    CloseFile();
    if (result != WebResult::Success) {
        std::error_code ec;
        std::filesystem::remove(PartFile(), ec);
    }
    // Set before the callback runs, so the callback can read the outcome, and a Send or Abort made
    // from it returns at once.
    _result = result;
    _responseCode = code;
    _error = std::move(error);
    if (auto callback = std::move(_completed)) {
        try {
            callback(*this);
        } catch (const std::exception& e) {
            Log::Exception(e, "download completion of " + _url);
        } catch (...) {
            Log::Exception("unknown exception", "download completion of " + _url);
        }
    }
    // Reached even when the callback throws, since both handlers only log; otherwise whoever waits
    // on the operation would wait on.
    _operation->Complete();
}

size_t WebDownload::ActiveCount() { return Downloads().Count(); }

// ---- transfers ----

void WebDownload::ConfigureTransfer(void* handle) {
    CURL* easy = static_cast<CURL*>(handle);
    WebDownload* d = this;
    curl_easy_setopt(easy, CURLOPT_URL, d->_url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, 15000L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Read once here, so a stall time set after Send has no effect on this transfer, while the
    // size limits are read for each chunk.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, d->_stallSeconds);
    // The unary plus turns the lambda into a plain function pointer, which the variadic
    // `curl_easy_setopt` needs.
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* self = static_cast<WebDownload*>(user);
        const size_t n = size * count;
        const uint64_t limit = self->_expectedSize ? *self->_expectedSize : self->_maxBytes;
        // A chunk that would pass the limit is refused whole: with 1000 expected and 900 received,
        // a chunk of 101 writes nothing and the file stays at 900.
        if (self->_received + n > limit) {
            self->_tooLarge = true;
            return 0; // stops the transfer
        }
        if (std::fwrite(data, 1, n, static_cast<std::FILE*>(self->_file)) != n) {
            self->_writeFailed = true;
            return 0;
        }
        static_cast<Md5*>(self->_md5)->Update(data, n);
        self->_received += n;
        return n;
    });
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, d);
    // Without this curl never calls the progress function that fills `_announced`.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION,
                     +[](void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) -> int {
                         // curl passes 0 while the length is unknown, so that value is not stored.
                         if (total > 0) static_cast<WebDownload*>(user)->_announced = static_cast<uint64_t>(total);
                         return 0;
                     });
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, d);
}

void WebDownload::TransferDone(int curlCode, long status) {
    // A write callback that refused bytes makes curl report a write error: the reason is ours, not the peer's.
    Complete(_tooLarge || _writeFailed ? CURLE_OK : curlCode, status);
}

void WebDownload::TransferFailed(const char* why) { Finish(WebResult::ConnectionError, 0, why); }

void WebDownload::RunEnded(const char* why) {
    _completed = nullptr; // the run that asked for it is gone; do not call into it
    // The operation still completes, although the callback has been dropped.
    Finish(WebResult::ConnectionError, 0, why);
}

} // namespace engine
