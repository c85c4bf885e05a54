// CurlTransferSet: one curl multi handle per transfer kind, the transfers of that kind in flight, and the hidden
// component that advances them once per frame. Included only by the web module's sources (it pulls in curl).
#pragma once

#include <curl/curl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/loop/Application.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"

namespace engine::web_detail {

/// Polls in every frame of the run that created it; aborts what is left when that run ends.
class TransferPoller final : public Behaviour {
public:
    std::function<void()> poll;
    std::function<void()> abort;

protected:
    void OnUpdate() override {
        if (poll) poll();
    }
    void OnDestroy() override {
        if (abort) abort();
    }
};

/// T keeps its easy handle in `void* easy_` and supplies the hooks `ConfigureTransfer(CURL*)` (options of its
/// kind), `TransferDone(CURLcode, long httpStatus)`, `TransferFailed(const char* why)` (could not start) and
/// `RunEnded(const char* why)` (the run that asked for it is gone). Main thread only.
template <class T>
class CurlTransferSet {
public:
    /// The set of this kind of the current run; `pollerName` names the hidden object that polls it.
    static CurlTransferSet& Get(const char* pollerName) {
        Holder& holder = ApplicationStore<Holder>();
        if (!holder.set) holder.set.reset(new CurlTransferSet(pollerName));
        return *holder.set;
    }

    /// Configures and starts the transfer, polled from now on in every frame of the current run.
    void Add(std::shared_ptr<T> transfer) {
        EnsurePoller();
        CURL* easy = curl_easy_init();
        if (!easy) return transfer->TransferFailed("cannot create a transfer");
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        transfer->ConfigureTransfer(easy);
        transfer->easy_ = easy;
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            transfer->easy_ = nullptr;
            return transfer->TransferFailed("cannot start the transfer");
        }
        active_.push_back(std::move(transfer));
    }

    void Remove(T& transfer) {
        Detach(transfer);
        auto it = std::find_if(active_.begin(), active_.end(), [&](auto& p) { return p.get() == &transfer; });
        if (it != active_.end()) active_.erase(it);
    }

    /// Advances every transfer; each that finished leaves the set and hears TransferDone, kept alive meanwhile.
    void Poll() {
        if (active_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            T* raw = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            auto it = std::find_if(active_.begin(), active_.end(), [&](auto& p) { return p.get() == raw; });
            if (!raw || it == active_.end()) continue;
            std::shared_ptr<T> keep = std::move(*it);
            active_.erase(it);
            Detach(*keep);
            keep->TransferDone(code, status);
        }
    }

    /// Ends every transfer in flight: the run that asked for them is gone.
    void AbortAll(const char* why) {
        auto all = std::move(active_);
        active_.clear();
        for (auto& t : all) {
            Detach(*t);
            t->RunEnded(why);
        }
    }

    size_t Count() const { return active_.size(); }

    ~CurlTransferSet() {
        for (auto& t : active_) Detach(*t);
        if (multi_) curl_multi_cleanup(multi_);
    }

private:
    /// Keeps the set in the Application's stores, so it ends with the run.
    struct Holder {
        std::unique_ptr<CurlTransferSet> set;
    };

    explicit CurlTransferSet(const char* pollerName) : pollerName_(pollerName) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
    CurlTransferSet(const CurlTransferSet&) = delete;
    CurlTransferSet& operator=(const CurlTransferSet&) = delete;

    void EnsurePoller() {
        if (poller_ || !SceneRuntime::HasCurrent()) return;
        SceneObject* object = SceneObject::Create(pollerName_);
        object->SetHiddenInTree(true);
        DontDestroyOnLoad(object);
        TransferPoller* p = object->AddComponent<TransferPoller>();
        p->poll = [this] { Poll(); };
        p->abort = [this] { AbortAll("the application ended"); };
        poller_ = p;
    }

    void Detach(T& transfer) {
        if (!transfer.easy_) return;
        curl_multi_remove_handle(multi_, static_cast<CURL*>(transfer.easy_));
        curl_easy_cleanup(static_cast<CURL*>(transfer.easy_));
        transfer.easy_ = nullptr;
    }

    const char* pollerName_;
    CURLM* multi_ = nullptr;
    std::vector<std::shared_ptr<T>> active_;
    Ref<TransferPoller> poller_;
};

} // namespace engine::web_detail
