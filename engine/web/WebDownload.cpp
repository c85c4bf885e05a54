// WebDownload: transfers on their own curl multi handle, advanced by a hidden component once per frame.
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
Transfers& Downloads() { return Transfers::Get("WebDownloads"); }

bool IsHex32(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

WebDownload::WebDownload(std::string url, std::filesystem::path target)
    : url_(std::move(url)), target_(std::move(target)), operation_(std::make_shared<AsyncOperation>()) {}

WebDownload::~WebDownload() {
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
    CloseFile();
    delete static_cast<Md5*>(md5_);
}

std::shared_ptr<WebDownload> WebDownload::ToFile(std::string url, std::filesystem::path target) {
    return std::shared_ptr<WebDownload>(new WebDownload(std::move(url), std::move(target)));
}

void WebDownload::ExpectMd5(std::string hex) {
    for (char& c : hex)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    expectedMd5_ = std::move(hex);
}

std::filesystem::path WebDownload::PartFile() const {
    std::filesystem::path part = target_;
    part += PartSuffix;
    return part;
}

float WebDownload::DownloadProgress() const {
    if (result_ == WebResult::Success) return 1;
    const uint64_t total = expectedSize_ ? *expectedSize_ : announced_;
    if (total == 0) return 0;
    return static_cast<float>(std::min(1.0, static_cast<double>(received_) / static_cast<double>(total)));
}

std::shared_ptr<AsyncOperation> WebDownload::Send() {
    if (easy_ || IsDone()) return operation_;
    if (!(url_.starts_with("http://") || url_.starts_with("https://"))) {
        Finish(WebResult::ConnectionError, 0, "only http and https URLs are requested: " + url_);
        return operation_;
    }
    if (!expectedMd5_.empty() && !IsHex32(expectedMd5_)) {
        Finish(WebResult::DataProcessingError, 0, "the expected hash is not 32 hexadecimal digits");
        return operation_;
    }
    std::FILE* file = std::fopen(PartFile().c_str(), "wb");
    if (!file) {
        Finish(WebResult::DataProcessingError, 0, "cannot write " + PartFile().string());
        return operation_;
    }
    file_ = file;
    md5_ = new Md5();
    Downloads().Add(shared_from_this());
    return operation_;
}

void WebDownload::Abort() {
    if (IsDone()) return;
    Downloads().Remove(*this);
    Finish(WebResult::ConnectionError, 0, "aborted");
}

void WebDownload::CloseFile() {
    if (file_) std::fclose(static_cast<std::FILE*>(file_));
    file_ = nullptr;
}

void WebDownload::Complete(int curlCode, long status) {
    CloseFile();
    if (md5_) receivedMd5_ = static_cast<Md5*>(md5_)->FinishHex();
    if (writeFailed_) return Finish(WebResult::DataProcessingError, status, "cannot write " + PartFile().string());
    if (tooLarge_) return Finish(WebResult::DataProcessingError, status, "the reply is longer than expected");
    if (curlCode != CURLE_OK)
        return Finish(WebResult::ConnectionError, status, curl_easy_strerror(static_cast<CURLcode>(curlCode)));
    if (status < 200 || status >= 300)
        return Finish(WebResult::ProtocolError, status, "HTTP status " + std::to_string(status));
    if (expectedSize_ && received_ != *expectedSize_)
        return Finish(WebResult::DataProcessingError, status,
                      "received " + std::to_string(received_) + " bytes, expected " + std::to_string(*expectedSize_));
    if (!expectedMd5_.empty() && receivedMd5_ != expectedMd5_)
        return Finish(WebResult::DataProcessingError, status, "the content hash differs from the expected one");
    std::error_code ec;
    std::filesystem::rename(PartFile(), target_, ec);
    if (ec) return Finish(WebResult::DataProcessingError, status, "cannot replace " + target_.string() + ": " + ec.message());
    Finish(WebResult::Success, status, {});
}

void WebDownload::Finish(WebResult result, long code, std::string error) {
    if (IsDone()) return;
    CloseFile();
    if (result != WebResult::Success) {
        std::error_code ec;
        std::filesystem::remove(PartFile(), ec);
    }
    result_ = result;
    responseCode_ = code;
    error_ = std::move(error);
    if (auto callback = std::move(completed_)) {
        try {
            callback(*this);
        } catch (const std::exception& e) {
            Log::Exception(e, "download completion of " + url_);
        } catch (...) {
            Log::Exception("unknown exception", "download completion of " + url_);
        }
    }
    operation_->Complete();
}

size_t WebDownload::ActiveCount() { return Downloads().Count(); }

// ---- transfers ----

void WebDownload::ConfigureTransfer(void* handle) {
    CURL* easy = static_cast<CURL*>(handle);
    WebDownload* d = this;
    curl_easy_setopt(easy, CURLOPT_URL, d->url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, 15000L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, d->stallSeconds_);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* self = static_cast<WebDownload*>(user);
        const size_t n = size * count;
        const uint64_t limit = self->expectedSize_ ? *self->expectedSize_ : self->maxBytes_;
        if (self->received_ + n > limit) {
            self->tooLarge_ = true;
            return 0; // stops the transfer
        }
        if (std::fwrite(data, 1, n, static_cast<std::FILE*>(self->file_)) != n) {
            self->writeFailed_ = true;
            return 0;
        }
        static_cast<Md5*>(self->md5_)->Update(data, n);
        self->received_ += n;
        return n;
    });
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, d);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION,
                     +[](void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) -> int {
                         if (total > 0) static_cast<WebDownload*>(user)->announced_ = static_cast<uint64_t>(total);
                         return 0;
                     });
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, d);
}

void WebDownload::TransferDone(int curlCode, long status) {
    // A write callback that refused bytes makes curl report a write error: the reason is ours, not the peer's.
    Complete(tooLarge_ || writeFailed_ ? CURLE_OK : curlCode, status);
}

void WebDownload::TransferFailed(const char* why) { Finish(WebResult::ConnectionError, 0, why); }

void WebDownload::RunEnded(const char* why) {
    completed_ = nullptr; // the run that asked for it is gone; do not call into it
    Finish(WebResult::ConnectionError, 0, why);
}

} // namespace engine
