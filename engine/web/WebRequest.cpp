// WebRequest: transfers on one curl multi handle, advanced by a hidden component's update once per frame.
#include "engine/web/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

/// The process's curl multi handle and the requests in flight. Main thread only.
class WebTransfers {
public:
    static WebTransfers& Get() {
        static WebTransfers transfers;
        return transfers;
    }
    void Add(std::shared_ptr<WebRequest> request);
    void Remove(WebRequest& request);
    void Poll();
    void AbortAll(const char* why);
    size_t Count() const { return active_.size(); }

private:
    WebTransfers() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
    ~WebTransfers() {
        for (auto& r : active_) Detach(*r);
        if (multi_) curl_multi_cleanup(multi_);
    }
    void Detach(WebRequest& r) {
        if (!r.easy_) return;
        curl_multi_remove_handle(multi_, static_cast<CURL*>(r.easy_));
        curl_easy_cleanup(static_cast<CURL*>(r.easy_));
        r.easy_ = nullptr;
    }
    CURLM* multi_ = nullptr;
    std::vector<std::shared_ptr<WebRequest>> active_;
};

namespace {

/// Polls the transfers in every frame of the run that created it; aborts them when the run ends.
class WebPoller final : public Behaviour {
protected:
    void OnUpdate() override { WebTransfers::Get().Poll(); }
    void OnDestroy() override { WebTransfers::Get().AbortAll("the application ended"); }
};

Ref<WebPoller>& Poller() {
    static Ref<WebPoller> poller;
    return poller;
}

void EnsurePoller() {
    if (Poller() || !SceneRuntime::HasCurrent()) return;
    SceneObject* object = SceneObject::Create("WebRequests");
    object->SetHiddenInTree(true);
    DontDestroyOnLoad(object);
    Poller() = object->AddComponent<WebPoller>();
}

} // namespace

std::string WebForm::Encode() const {
    std::string out;
    for (const auto& [name, value] : fields_) {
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
    : method_(method), url_(std::move(url)), body_(std::move(body)), operation_(std::make_shared<AsyncOperation>()) {}

WebRequest::~WebRequest() {
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(Method::GET, std::move(url), {}));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
    return std::shared_ptr<WebRequest>(new WebRequest(Method::POST, std::move(url), form.Encode()));
}

std::shared_ptr<AsyncOperation> WebRequest::Send() {
    if (easy_ || IsDone()) return operation_;
    const bool http = url_.starts_with("http://") || url_.starts_with("https://");
    if (!http) {
        Finish(WebResult::ConnectionError, 0, "only http and https URLs are requested: " + url_);
        return operation_;
    }
    EnsurePoller();
    WebTransfers::Get().Add(shared_from_this());
    return operation_;
}

void WebRequest::Abort() {
    if (IsDone()) return;
    WebTransfers::Get().Remove(*this);
    Finish(WebResult::ConnectionError, 0, "aborted");
}

void WebRequest::Finish(WebResult result, long code, std::string error) {
    if (IsDone()) return;
    result_ = result;
    responseCode_ = code;
    error_ = std::move(error);
    if (result == WebResult::Success) progress_ = 1;
    // Completion callbacks are a boundary: their faults are logged, never passed into the loop.
    if (auto callback = std::move(completed_)) {
        try {
            callback(*this);
        } catch (const std::exception& e) {
            Log::Exception(e, "web request completion of " + url_);
        } catch (...) {
            Log::Exception("unknown exception", "web request completion of " + url_);
        }
    }
    operation_->Complete();
}

size_t WebRequest::ActiveCount() { return WebTransfers::Get().Count(); }

// ---- transfers ----

void WebTransfers::Add(std::shared_ptr<WebRequest> request) {
    CURL* easy = curl_easy_init();
    if (!easy) {
        request->Finish(WebResult::ConnectionError, 0, "cannot create a transfer");
        return;
    }
    WebRequest* r = request.get();
    r->easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, r->url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r->timeoutSeconds_ * 1000));
    curl_easy_setopt(easy, CURLOPT_PRIVATE, r);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* self = static_cast<WebRequest*>(user);
        const size_t n = size * count;
        if (self->reply_.size() + n > self->maxReplyBytes_) {
            self->overflow_ = true;
            return 0; // stops the transfer
        }
        self->reply_.append(data, n);
        return n;
    });
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, r);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION,
                     +[](void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) -> int {
                         auto* self = static_cast<WebRequest*>(user);
                         if (total > 0) self->progress_ = static_cast<float>(static_cast<double>(now) / total);
                         return 0;
                     });
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, r);
    if (r->method_ == WebRequest::Method::POST) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r->body_.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->body_.size()));
        // Without this, bodies over 1 KiB wait up to a second for a "100 Continue" many servers never send.
        static curl_slist* const noExpect = curl_slist_append(nullptr, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, noExpect);
    }
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        r->easy_ = nullptr;
        r->Finish(WebResult::ConnectionError, 0, "cannot start the transfer");
        return;
    }
    active_.push_back(std::move(request));
}

void WebTransfers::Remove(WebRequest& request) {
    Detach(request);
    auto it = std::find_if(active_.begin(), active_.end(), [&](auto& p) { return p.get() == &request; });
    if (it != active_.end()) active_.erase(it);
}

void WebTransfers::Poll() {
    if (active_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        WebRequest* r = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&r));
        if (!r) continue;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        auto it = std::find_if(active_.begin(), active_.end(), [&](auto& p) { return p.get() == r; });
        if (it == active_.end()) continue;
        std::shared_ptr<WebRequest> keep = std::move(*it); // alive through its callback
        active_.erase(it);
        Detach(*keep);
        if (keep->overflow_) {
            keep->Finish(WebResult::DataProcessingError, status, "reply larger than the limit");
        } else if (code != CURLE_OK) {
            keep->Finish(WebResult::ConnectionError, status, curl_easy_strerror(code));
        } else if (status >= 400) {
            keep->Finish(WebResult::ProtocolError, status, "HTTP status " + std::to_string(status));
        } else {
            keep->Finish(WebResult::Success, status, {});
        }
    }
}

void WebTransfers::AbortAll(const char* why) {
    auto requests = std::move(active_);
    active_.clear();
    for (auto& r : requests) {
        Detach(*r);
        r->completed_ = nullptr; // the run that asked for it is gone; do not call into it
        r->Finish(WebResult::ConnectionError, 0, why);
    }
}

const char* WebResultName(WebResult result) {
    switch (result) {
    case WebResult::InProgress: return "InProgress";
    case WebResult::Success: return "Success";
    case WebResult::ConnectionError: return "ConnectionError";
    case WebResult::ProtocolError: return "ProtocolError";
    case WebResult::DataProcessingError: return "DataProcessingError";
    }
    return "Unknown";
}

} // namespace engine
