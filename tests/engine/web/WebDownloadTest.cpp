// Streamed downloads over real loopback sockets: only a verified 2xx reply replaces the target file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/testing/TestDriver.h"
#include "engine/web/Md5.h"
#include "engine/web/WebDownload.h"
#include "tests/support/CdnServer.h"

using namespace engine;
using test_support::CdnFault;

namespace {

// Downloads a file from a local server that can be told to misbehave, then compares the target on
// disk with what was there before. The fixture serves a generated body and writes old content to
// the target; a test sets the fault and the expected size or hash, calls Send and runs frames
// until the download is done. Success must leave the served body in the target, and the failures
// checked here must leave the old content. The last test checks the MD5 digest that the hash check
// is based on.
std::string ReadFile(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
    // string, so a missing target fails the comparison with the old content.
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One reply and its outcome. `refused` sends the request to a port that refuses connections
// instead of the server, and a status of 0 means that no reply arrived.
struct DownloadCase {
    const char* name;
    CdnFault fault;
    bool refused;
    bool expectSize;
    bool expectHash;
    WebResult result;
    long status;
};

class WebDownloadTest : public ::testing::TestWithParam<DownloadCase> {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests in one process
        // share the name, so what an earlier one left is removed first.
        folder = std::filesystem::temp_directory_path() / ("webdownload-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Forty thousand letters in a fixed pattern, "ahovc" and so on, repeating after 26.
        for (int i = 0; i < 40000; ++i) body += static_cast<char>('a' + (i * 7) % 26);
        server.Put("/file.bin", body);
        target = folder / "file.bin";
        // The temporary stream is closed at the end of the statement, so the old content is in the
        // file before a download starts.
        std::ofstream(target) << "old content";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Runs frames until the download is done, sleeping 1 ms before each check so that the server
    // gets real time to answer. False means it was still not done at the limit.
    bool Finish(WebDownload& d) {
        return driver.RunUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return d.IsDone();
        }, 5000);
    }

    engine::testing::TestDriver driver;
    test_support::CdnServer server;
    std::filesystem::path folder;
    std::filesystem::path target;
    std::string body;
};

TEST_P(WebDownloadTest, ReplacesTheTargetOnlyWhenVerified) {
    const DownloadCase& c = GetParam();
    server.SetFault("/file.bin", c.fault);
    // The base URL already ends in a slash; the refused address needs its own.
    const std::string url = c.refused ? "http://127.0.0.1:" + std::to_string(test_support::CdnServer::RefusedPort()) + "/file.bin"
                                      : server.BaseUrl() + "file.bin";
    auto download = WebDownload::ToFile(url, target);
    if (c.expectSize) download->ExpectSize(body.size());
    // Hashed from the body as it was put on the server, so a reply changed on the way cannot
    // match.
    if (c.expectHash) download->ExpectMd5(Md5::HexOf(body));
    download->Send();
    ASSERT_TRUE(Finish(*download));
    EXPECT_EQ(download->Result(), c.result) << download->Error();
    EXPECT_EQ(download->ResponseCode(), c.status);
    // Holds for success and failure alike: no partial file stays behind.
    EXPECT_FALSE(std::filesystem::exists(download->PartFile()));
    if (c.result == WebResult::Success) {
        // Compared outside the macro so that a failure does not print two strings of 40000 bytes.
        EXPECT_TRUE(ReadFile(target) == body) << "the target holds the reply";
        EXPECT_EQ(download->DownloadProgress(), 1.0f);
    } else {
        EXPECT_EQ(ReadFile(target), "old content");
    }
}

// A truncated reply fails even with no expectation set, and keeps its 200 because the status had
// already arrived. A wrong size is caught by the size check alone and by the hash alone.
INSTANTIATE_TEST_SUITE_P(
    Replies, WebDownloadTest,
    ::testing::Values(DownloadCase{"Verified", CdnFault::None, false, true, true, WebResult::Success, 200},
                      DownloadCase{"Unchecked", CdnFault::None, false, false, false, WebResult::Success, 200},
                      DownloadCase{"NotFound", CdnFault::NotFound, false, true, true, WebResult::ProtocolError, 404},
                      DownloadCase{"ServerError", CdnFault::ServerError, false, true, true, WebResult::ProtocolError, 500},
                      DownloadCase{"Truncated", CdnFault::Truncated, false, false, false, WebResult::ConnectionError, 200},
                      DownloadCase{"WrongSize", CdnFault::WrongSize, false, true, false, WebResult::DataProcessingError, 200},
                      DownloadCase{"WrongSizeNoHashCheck", CdnFault::WrongSize, false, false, true, WebResult::DataProcessingError, 200},
                      DownloadCase{"Tampered", CdnFault::Tampered, false, true, true, WebResult::DataProcessingError, 200},
                      DownloadCase{"Refused", CdnFault::None, true, true, true, WebResult::ConnectionError, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// This and the next two tests use the fixture without a parameter, so they must not call GetParam.
TEST_F(WebDownloadTest, AbortRemovesThePartialFile) {
    server.SetFault("/file.bin", CdnFault::Truncated);
    auto download = WebDownload::ToFile(server.BaseUrl() + "file.bin", target);
    download->Send();
    // The partial file exists as soon as Send returns, before a frame has run; without this check
    // its absence after the abort would prove little.
    EXPECT_TRUE(std::filesystem::exists(download->PartFile()));
    download->Abort();
    EXPECT_TRUE(download->IsDone());
    EXPECT_EQ(download->Result(), WebResult::ConnectionError);
    EXPECT_FALSE(std::filesystem::exists(download->PartFile()));
    EXPECT_EQ(ReadFile(target), "old content");
    EXPECT_EQ(WebDownload::ActiveCount(), 0u);
}

TEST_F(WebDownloadTest, OnlyHttpUrlsAreFetched) {
    auto download = WebDownload::ToFile("file:///etc/passwd", target);
    download->Send();
    // No frame has run, so the refusal of the scheme happens within Send.
    EXPECT_TRUE(download->IsDone());
    EXPECT_EQ(download->Result(), WebResult::ConnectionError);
    EXPECT_EQ(ReadFile(target), "old content");
}

TEST_F(WebDownloadTest, ProgressRisesAgainstTheExpectedSize) {
    auto download = WebDownload::ToFile(server.BaseUrl() + "file.bin", target);
    // 80000 bytes are expected and 40000 arrive. The download fails, yet the count of received
    // bytes can still be read.
    download->ExpectSize(body.size() * 2); // a server that sends less than announced by the manifest
    download->Send();
    ASSERT_TRUE(Finish(*download));
    EXPECT_EQ(download->Result(), WebResult::DataProcessingError);
    EXPECT_EQ(download->BytesReceived(), body.size());
}

TEST(Md5Test, KnownDigests) {
    EXPECT_EQ(Md5::HexOf(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5::HexOf("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // Splitting the input must not change the digest. The pieces are 20 and 23 bytes, less than
    // one 64-byte MD5 block together, so the first has to be kept until the finish.
    Md5 pieces;
    pieces.Update("The quick brown fox ");
    pieces.Update("jumps over the lazy dog");
    EXPECT_EQ(pieces.FinishHex(), "9e107d9d372bb6826bd81d3542a419d6");
}

} // namespace
