// CurlTransferSet: one curl multi handle per transfer kind, the transfers of that kind in flight, the hidden
// component that advances them twice per frame, and the socket watch that advances them between frames as soon
// as an answer comes in. Included only by the web module's sources (it pulls in curl).
#pragma once

#include <curl/curl.h>
#include <sys/select.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/loop/Application.h"
#include "engine/loop/FrameWaker.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/web/SocketWatch.h"

namespace engine::web_detail {

/// Polls in every frame of the run that created it; aborts what is left when that run ends.
class TransferPoller final : public Behaviour {
public:
    std::function<void()> poll;
    std::function<void()> advance;
    std::function<void()> abort;

protected:
    void OnUpdate() override {
        if (poll) poll();
    }
    // Transfers started by this frame's routines send their requests now, not a frame later; what they bring
    // back is still handed over in the next frame's update, as ever.
    void OnAfterUpdate() override {
        if (advance) advance();
    }
    void OnDestroy() override {
        if (abort) abort();
    }
};

/// T keeps its easy handle in `void* _easy` and supplies the hooks `ConfigureTransfer(CURL*)` (options of its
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

    /// Configures and starts the transfer, advanced from now on in every frame of the current run and, while the
    /// loop sleeps between frames, as soon as it can go on (so one started between frames goes out then).
    void Add(std::shared_ptr<T> transfer) {
        EnsurePoller();
        CURL* easy = curl_easy_init();
        if (!easy) return transfer->TransferFailed("cannot create a transfer");
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        transfer->ConfigureTransfer(easy);
        transfer->_easy = easy;
        if (curl_multi_add_handle(_multi, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            transfer->_easy = nullptr;
            return transfer->TransferFailed("cannot start the transfer");
        }
        _active.push_back(std::move(transfer));
        // Outside a frame nothing else would move it before the next one; a frame moves it at its after-updates.
        _startPending = true;
        _waker->Wake();
    }

    void Remove(T& transfer) {
        Detach(transfer);
        auto it = std::find_if(_active.begin(), _active.end(), [&](auto& p) { return p.get() == &transfer; });
        if (it != _active.end()) _active.erase(it);
    }

    /// Advances every transfer; each that finished leaves the set and hears TransferDone, kept alive meanwhile.
    void Poll() {
        if (_active.empty()) return Rearm();
        int running = 0;
        curl_multi_perform(_multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            T* raw = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            auto it = std::find_if(_active.begin(), _active.end(), [&](auto& p) { return p.get() == raw; });
            if (!raw || it == _active.end()) continue;
            std::shared_ptr<T> keep = std::move(*it);
            _active.erase(it);
            Detach(*keep);
            keep->TransferDone(code, status);
        }
        Rearm();
    }

    /// Moves every transfer's bytes along without handing over any ending (Poll does that).
    void Advance() {
        if (_active.empty()) return Rearm();
        int running = 0;
        curl_multi_perform(_multi, &running);
        Rearm();
    }

    /// Ends every transfer in flight: the run that asked for them is gone.
    void AbortAll(const char* why) {
        auto all = std::move(_active);
        _active.clear();
        for (auto& t : all) {
            Detach(*t);
            t->RunEnded(why);
        }
        Rearm();
    }

    size_t Count() const { return _active.size(); }

    ~CurlTransferSet() {
        for (auto& t : _active) Detach(*t);
        if (_multi) curl_multi_cleanup(_multi);
    }

private:
    /// Keeps the set in the Application's stores, so it ends with the run.
    struct Holder {
        std::unique_ptr<CurlTransferSet> set;
    };

    explicit CurlTransferSet(const char* pollerName)
        : _pollerName(pollerName), _waker(CurrentFrameWaker()), _watch(std::make_unique<SocketWatch>(_waker)) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        _multi = curl_multi_init();
    }
    CurlTransferSet(const CurlTransferSet&) = delete;
    CurlTransferSet& operator=(const CurlTransferSet&) = delete;

    void EnsurePoller() {
        if (_poller || !SceneRuntime::HasCurrent()) return;
        SceneObject* object = SceneObject::Create(_pollerName);
        object->SetHiddenInTree(true);
        DontDestroyOnLoad(object);
        TransferPoller* p = object->AddComponent<TransferPoller>();
        p->poll = [this] { Poll(); };
        p->advance = [this] { Advance(); };
        // A socket that became ready while the loop slept is taken up then: an ending is handed over at once.
        const int wake = AddWakeHandler([this] {
            const bool started = std::exchange(_startPending, false);
            if (_watch->TakeReady() || started) Poll();
        });
        p->abort = [this, wake] {
            RemoveWakeHandler(wake);
            AbortAll("the application ended");
        };
        _poller = p;
    }

    /// Hands the watch the sockets curl now waits on (none once nothing is in flight). Descriptors past what
    /// select(2) can name are not watched; their transfers advance with the frames.
    void Rearm() {
        std::vector<pollfd> sockets;
        if (!_active.empty()) {
            fd_set reads, writes, errors;
            FD_ZERO(&reads);
            FD_ZERO(&writes);
            FD_ZERO(&errors);
            int highest = -1;
            curl_multi_fdset(_multi, &reads, &writes, &errors, &highest);
            for (int fd = 0; fd <= highest && fd < FD_SETSIZE; ++fd) {
                short events = 0;
                if (FD_ISSET(fd, &reads)) events |= POLLIN;
                if (FD_ISSET(fd, &writes)) events |= POLLOUT;
                if (FD_ISSET(fd, &errors)) events |= POLLPRI;
                if (events != 0) sockets.push_back(pollfd{fd, events, 0});
            }
        }
        _watch->Watch(std::move(sockets));
    }

    void Detach(T& transfer) {
        if (!transfer._easy) return;
        curl_multi_remove_handle(_multi, static_cast<CURL*>(transfer._easy));
        curl_easy_cleanup(static_cast<CURL*>(transfer._easy));
        transfer._easy = nullptr;
    }

    const char* _pollerName;
    std::shared_ptr<FrameWaker> _waker;
    std::unique_ptr<SocketWatch> _watch;
    bool _startPending = false;
    CURLM* _multi = nullptr;
    std::vector<std::shared_ptr<T>> _active;
    Ref<TransferPoller> _poller;
};

} // namespace engine::web_detail
