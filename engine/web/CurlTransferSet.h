// CurlTransferSet: one curl multi handle with the transfers of one kind in flight, and the hidden poller that
// advances them once per frame. Included only by the web module's sources (it pulls in curl).
#pragma once

#include <curl/curl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"

namespace engine::web_detail {

/// T keeps its easy handle in a `void* easy_` member this class may reach. Main thread only.
template <class T>
class CurlTransferSet {
public:
    CurlTransferSet() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
    ~CurlTransferSet() {
        for (auto& t : active_) Detach(*t);
        if (multi_) curl_multi_cleanup(multi_);
    }
    CurlTransferSet(const CurlTransferSet&) = delete;
    CurlTransferSet& operator=(const CurlTransferSet&) = delete;

    /// Starts a configured easy handle; false (the handle freed) when the multi handle refuses it.
    bool Start(std::shared_ptr<T> transfer, CURL* easy) {
        transfer->easy_ = easy;
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            transfer->easy_ = nullptr;
            return false;
        }
        active_.push_back(std::move(transfer));
        return true;
    }

    void Remove(T& transfer) {
        Detach(transfer);
        auto it = std::find_if(active_.begin(), active_.end(), [&](auto& p) { return p.get() == &transfer; });
        if (it != active_.end()) active_.erase(it);
    }

    /// Advances every transfer; `done(transfer, curlCode, httpStatus)` runs for each that finished, after it left
    /// the set, while the set's shared pointer still keeps it alive.
    template <class Done>
    void Poll(Done&& done) {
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
            done(*keep, code, status);
        }
    }

    /// Takes every transfer out of the set, detached, for the caller to finish.
    std::vector<std::shared_ptr<T>> TakeAll() {
        auto all = std::move(active_);
        active_.clear();
        for (auto& t : all) Detach(*t);
        return all;
    }

    size_t Count() const { return active_.size(); }

private:
    void Detach(T& transfer) {
        if (!transfer.easy_) return;
        curl_multi_remove_handle(multi_, static_cast<CURL*>(transfer.easy_));
        curl_easy_cleanup(static_cast<CURL*>(transfer.easy_));
        transfer.easy_ = nullptr;
    }

    CURLM* multi_ = nullptr;
    std::vector<std::shared_ptr<T>> active_;
};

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

/// Makes `poller` live in the current run: a hidden object named `name`, kept across scene loads.
inline void EnsureTransferPoller(Ref<TransferPoller>& poller, const char* name, std::function<void()> poll,
                                 std::function<void()> abort) {
    if (poller || !SceneRuntime::HasCurrent()) return;
    SceneObject* object = SceneObject::Create(name);
    object->SetHiddenInTree(true);
    DontDestroyOnLoad(object);
    TransferPoller* p = object->AddComponent<TransferPoller>();
    p->poll = std::move(poll);
    p->abort = std::move(abort);
    poller = p;
}

} // namespace engine::web_detail
