// The reply watch of a session against a real server, made so that only the session's real-time limits decide.
#pragma once

#include "net/requests/NetRequestWatch.h"

namespace test_support {

/// The sessions step the application's clock by 20 ms a frame with 2 ms of real time between frames, so the
/// watch's 30 s on that clock can pass in three real seconds while a loaded machine is still answering. They wait
/// by real time instead; call before the first request is sent (the watch is made once per run).
inline void UsePatientReplyWatch() {
    NetRequestWatch::CreateInstance(NetRequestWatchDef{.replyTimeOutSeconds = 1e6});
}

} // namespace test_support
