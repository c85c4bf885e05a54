// A list download over real loopback HTTP: several files in flight at once, each verified and recorded, and the
// first failure stopping the rest. (How long a list takes is measured by bench/asset_download.)
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/DataFolders.h"
#include "engine/testing/TestDriver.h"
#include "engine/web/Md5.h"
#include "engine/web/WebDownload.h"
#include "shell/bundle/AssetBundleDownload.h"
#include "shell/bundle/AssetBundlePatcher.h"
#include "tests/support/CdnServer.h"
#include "tests/support/CdnContent.h"
#include "core/resources/ResourceManager.h"
#include "tests/support/Managers.h"
#include "ui/framework/UIManager.h"

namespace {

class ListDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("listdownload-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        engine::DataFolders::SetBase(root);
        test_support::MakeManagers<ResourceManager, UIManager, AssetBundleDownload>();
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    /// `count` small bundle files served by the CDN, as download jobs.
    std::vector<AssetBundleDownInfo> ServeFiles(int count) {
        std::vector<AssetBundleDownInfo> jobs;
        for (int i = 0; i < count; ++i) {
            const std::string name = "bundle" + std::to_string(i) + ".6.0.bundle";
            const std::string bytes = "bytes of " + name + std::string(static_cast<size_t>(i) * 37, 'x');
            server.Put("/CDN/" + name, bytes);
            jobs.emplace_back(server.BaseUrl() + "CDN/" + name, name, bytes.size(), AssetBundleType::Prefab,
                              *Hash128::Parse(engine::Md5::HexOf(bytes)));
            contents.push_back(bytes);
        }
        return jobs;
    }

    /// Runs frames until the list reports it finished (or failed), noting the most transfers seen at once.
    void RunList(std::vector<AssetBundleDownInfo> jobs, bool& finished) {
        AssetBundleDownload& download = AssetBundleDownload::Instance();
        download.OnDownloadFinished = [&finished] { finished = true; };
        download.DownAssetBundle(std::move(jobs));
        // The first batch is sent at once; from the first frame on some may already have ended.
        mostAtOnce = engine::WebDownload::ActiveCount();
        int frames = 0;
        // Usually a handful of frames; the test server's short listen queue drops connects past its length, and
        // each dropped one is tried again a second later, so the budget is generous.
        while (!finished && !download.HasFailed() && frames < 30000) {
            // Loopback answers within a millisecond; each frame gives it that long.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            driver.Frame();
            ++frames;
            mostAtOnce = std::max(mostAtOnce, engine::WebDownload::ActiveCount());
        }
    }

    test_support::CdnServer server;
    std::filesystem::path root;
    engine::testing::TestDriver driver;
    std::vector<std::string> contents;
    size_t mostAtOnce = 0;
};

TEST_F(ListDownloadTest, RunsSeveralFilesAtOnceAndRecordsEach) {
    constexpr int kFiles = 40;
    bool finished = false;
    RunList(ServeFiles(kFiles), finished);
    ASSERT_TRUE(finished);
    // The whole first batch starts together, and never more than the batch is in flight.
    EXPECT_EQ(mostAtOnce, AssetBundleDownload::ParallelDownloads);
    const auto installed = AssetBundlePatcher::LoadInstalledHashes();
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "bundle" + std::to_string(i) + ".6.0.bundle";
        EXPECT_EQ(test_support::ReadAll(engine::DataFolders::Persistent() / name), contents[static_cast<size_t>(i)]);
        EXPECT_TRUE(installed.contains(name)) << name;
    }
    EXPECT_FLOAT_EQ(AssetBundleDownload::Instance().TotalProgress(), 0.0f) << "cleared once done";
}

TEST_F(ListDownloadTest, TheFirstFailureStopsTheOthersAndKeepsNoPartFile) {
    std::vector<AssetBundleDownInfo> jobs = ServeFiles(20);
    server.SetFault("/CDN/bundle3.6.0.bundle", test_support::CdnFault::ServerError);
    bool finished = false;
    RunList(std::move(jobs), finished);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(AssetBundleDownload::Instance().HasFailed());
    EXPECT_FALSE(AssetBundlePatcher::LoadInstalledHashes().contains("bundle3.6.0.bundle"));
    driver.Frames(5);
    EXPECT_EQ(engine::WebDownload::ActiveCount(), 0u);
    for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolders::Persistent()))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

} // namespace
