// The socket watch: a ready socket wakes the loop once, a socket that stays ready does not wake it again until the
// main thread hands the sockets over anew, and a set replaced while it is polled is not reported for.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>

#include "engine/loop/FrameWaker.h"
#include "engine/web/SocketWatch.h"

namespace {

using namespace std::chrono_literals;

class SocketWatchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0); }
    void TearDown() override {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    bool WokenWithin(std::chrono::milliseconds limit) {
        return waker->WaitUntil(std::chrono::steady_clock::now() + limit);
    }
    void Send() { ASSERT_EQ(::write(ends[1], "x", 1), 1); }
    std::vector<pollfd> Readable() const { return {pollfd{ends[0], POLLIN, 0}}; }

    int ends[2] = {-1, -1};
    std::shared_ptr<engine::FrameWaker> waker = std::make_shared<engine::FrameWaker>();
};

TEST_F(SocketWatchTest, AReadySocketWakesOnceUntilTheSocketsAreHandedOverAgain) {
    engine::SocketWatch watch(waker);
    ASSERT_TRUE(watch.Running());
    watch.Watch(Readable());
    EXPECT_FALSE(WokenWithin(30ms)) << "nothing to read yet";
    EXPECT_FALSE(watch.TakeReady());
    Send();
    EXPECT_TRUE(WokenWithin(2s));
    EXPECT_TRUE(watch.TakeReady());
    EXPECT_FALSE(watch.TakeReady()) << "taken once";
    // Nothing was read, so the socket is still ready: the watch must wait for the main thread, not spin.
    EXPECT_FALSE(WokenWithin(50ms));
    watch.Watch(Readable());
    EXPECT_TRUE(WokenWithin(2s)) << "handed over again, the socket still ready";
    EXPECT_TRUE(watch.TakeReady());
}

TEST_F(SocketWatchTest, AnEmptySetOrAReplacedOneIsNotReportedFor) {
    engine::SocketWatch watch(waker);
    watch.Watch(Readable());
    watch.Watch({});
    Send();
    EXPECT_FALSE(WokenWithin(50ms)) << "the socket is no longer watched";
    EXPECT_FALSE(watch.TakeReady());
    watch.Watch({pollfd{ends[1], POLLIN, 0}});
    EXPECT_FALSE(WokenWithin(50ms)) << "the other end has nothing to read";
    watch.Watch(Readable());
    EXPECT_TRUE(WokenWithin(2s));
}

TEST_F(SocketWatchTest, EndsWhileItPollsAndAfterItFired) {
    // Its thread must leave its poll, or its wait for a new set, when it ends: a hang fails the test.
    {
        engine::SocketWatch polling(waker);
        polling.Watch(Readable());
    }
    Send();
    engine::SocketWatch fired(waker);
    fired.Watch(Readable());
    EXPECT_TRUE(WokenWithin(2s));
}

} // namespace
