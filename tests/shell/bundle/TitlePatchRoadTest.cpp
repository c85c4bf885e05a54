// The title scene's patch road over real loopback HTTP: archive, manifest, consent prompt, verified downloads,
// static bundles and tables, and every failure ending in a one-button message instead of a silent stop.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/environment/SystemEnvironment.h"
#include "core/resources/AssetBundleManager.h"
#include "core/resources/ResourceManager.h"
#include "core/save/ES3Util.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiProbe.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/web/Reachability.h"
#include "shell/bundle/AssetBundleDownload.h"
#include "shell/bundle/AssetBundlePatcher.h"
#include "shell/scene/GameScenes.h"
#include "shell/scene/SceneController.h"
#include "core/coroutine/CoroutineManager.h"
#include "shell/scene/TitleSceneManager.h"
#include "shell/startup/GameStartup.h"
#include "tests/support/CdnContent.h"
#include "tests/support/CdnServer.h"
#include "ui/framework/UiMessagePopupWindow.h"

namespace test_support {
/// Tables the registry found no asset for at its last load (defined beside the registry's own header).
size_t MissingTableCount();
} // namespace test_support

using test_support::CdnFault;
using STATE = TitleSceneManager::STATE_TYPE;

namespace {

// Drives the title scene up to its CONNECT state against a local HTTP server and checks what the
// player sees, what lies on disk and what was requested. Each test publishes content with Serve,
// loads the title scene, and steps frames until a state or a message box appears. Loading the
// scene again within a test plays the next start, with the files of the first still in place.
// Derived fixtures put bad manifests, damaged files and server faults on the same road and share
// one helper for the failure message.
constexpr const char* kTables = "tablescriptableobject.6.0.bundle";

class TitlePatchRoadTest : public ::testing::Test {
protected:
    // Leaves a game that is online over a local network, has consented to the terms and has an
    // empty data folder. Tests that need another starting point change it after this and before
    // they load the scene.
    void SetUp() override {
        static int counter = 0;
        // The process id separates test runs going on at the same time, and the counter separates
        // tests within one process.
        root = std::filesystem::temp_directory_path() /
               ("patchroad-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a folder from an aborted run could still be there.
        std::filesystem::remove_all(root);
        content = std::make_unique<test_support::CdnContent>(root / "work");
        engine::DataFolders::SetBase(root / "data");
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        ES3Util::SaveConfig<int32_t>("agree", 1);
        // Comes last because it starts from the content and settings prepared above. SetUp runs
        // after construction, so an overridden CdnUrl takes effect here.
        WireGame(driver.App(), GameStartupDef{content->Resources(CdnUrl())});
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    virtual std::string CdnUrl() const { return server.BaseUrl(); }

    // The archive always holds version 1. Serve(1) thus offers a matching manifest, and nothing
    // remains to be fetched after unpacking. Serve(2, false) leaves the archive path unanswered
    // with content, so the bundles have to be fetched one by one.
    void Serve(int serverVersion, bool withArchive = true) {
        if (withArchive) server.Put("/CDN/AssetBundleData.zip", content->Archive(1));
        server.Put("/CDN/AssetBundleData.txt", content->Manifest(serverVersion));
        for (const auto& b : content->Bundles()) server.Put("/CDN/" + b.name, b.bytes);
    }

    TitleSceneManager* Title() { return SceneController::GetTitleSceneManager(); }

    /// Runs frames until `done` or the frame budget, recording each new state and download text.
    bool Run(const std::function<bool()>& done, int maxFrames = 3000) {
        // The sleep gives loopback replies real time to arrive, as frames alone would run through
        // the budget too fast. 3000 frames allow at least 0.9 seconds.
        return driver.RunUntil([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            // There may be no title scene yet while one is loading. Only changes are stored, so a
            // state lasting many frames appears once in the list.
            if (TitleSceneManager* t = Title()) {
                if (states.empty() || states.back() != t->CurrentState()) states.push_back(t->CurrentState());
                if (!t->DownloadText().empty() && (texts.empty() || texts.back() != t->DownloadText()))
                    texts.push_back(t->DownloadText());
            }
            return done();
        }, maxFrames);
    }
    // Returns false when the frame budget runs out first, so callers assert on it.
    bool RunToState(STATE state) {
        const bool reached = Run([&] { return Title() && Title()->CurrentState() == state; });
        // The patch road ends at CONNECT; the connect task that starts there (the online facade's road, tested
        // against the development server) would find no server-state document here and open its failure message.
        if (reached && state == STATE::CONNECT) CoroutineManager::Instance().Stop(TitleSceneManager::ConnectTaskName);
        return reached;
    }
    // Null covers both a box that was never made and one that is closed, so callers can read it as
    // "no message showing".
    UiMessagePopupWindow* OpenMessage() {
        if (!UiMessagePopupWindow::IsInstance()) return nullptr;
        UiMessagePopupWindow* box = UiMessagePopupWindow::Instance();
        return box && box->IsOpen(false) ? box : nullptr;
    }
    bool RunToMessage() { return Run([&] { return OpenMessage() != nullptr; }); }
    bool OnDisk(const std::string& name) const { return std::filesystem::exists(engine::DataFolders::Persistent() / name); }
    // Lists what unfinished downloads left behind; a failed run must leave this empty.
    std::vector<std::string> PartFiles() const {
        std::vector<std::string> found;
        for (const auto& f : std::filesystem::directory_iterator(engine::DataFolders::Persistent()))
            if (f.path().extension() == ".part") found.push_back(f.path().filename().string());
        return found;
    }
    // Expects the failure box to be the next one to open, so a consent prompt has to be answered
    // beforehand. An ASSERT in here leaves only this helper, and the calling test goes on with its
    // own checks.
    void ExpectFailureMessageThenQuit() {
        ASSERT_TRUE(RunToMessage());
        UiMessagePopupWindow* box = OpenMessage();
        EXPECT_EQ(box->TextTitle()->Text(), AssetBundleDownload::ErrorTitle);
        EXPECT_EQ(box->TextMessage()->Text(), AssetBundleDownload::ErrorMessage);
        // The popup serves one-button and two-button messages; a hidden two-button group marks the
        // first kind.
        EXPECT_FALSE(box->ObjectTwoButton()->ActiveSelf());
        // The title never moves on past a failure.
        driver.Frames(30);
        EXPECT_EQ(Title()->CurrentState(), STATE::DOWNLOAD);
        // Checked before the press as well as after it, to prove that the button causes the quit
        // and not the failure itself.
        EXPECT_FALSE(driver.App().QuitRequested());
        box->ButtonOne()->OnClick().Invoke();
        EXPECT_TRUE(driver.App().QuitRequested());
        EXPECT_TRUE(PartFiles().empty());
    }

    // Members are destroyed in reverse order, so the driver with the running game goes before the
    // server it talks to.
    test_support::CdnServer server;
    std::unique_ptr<test_support::CdnContent> content;
    std::filesystem::path root;
    engine::testing::TestDriver driver;
    std::vector<STATE> states;
    std::vector<std::string> texts;
};

// The normal first start: the archive supplies all bundles, so the later manifest comparison finds
// nothing to fetch and no prompt interrupts the states.
TEST_F(TitlePatchRoadTest, FirstInstallArchiveThenLoadsStaticBundlesAndTables) {
    Serve(1);
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    ASSERT_TRUE(RunToState(STATE::CONNECT));
    EXPECT_EQ(states, (std::vector<STATE>{STATE::NONE, STATE::DOWNLOAD, STATE::LOADING, STATE::CONNECT}));
    EXPECT_EQ(OpenMessage(), nullptr) << "nothing to fetch: no prompt";
    // Archive download and unpacking move the bar from 0 to 100 percent.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "100%");
    for (const auto& b : content->Bundles()) EXPECT_TRUE(OnDisk(b.name)) << b.name;
    // The archive is removed once unpacked; the stored preference, not the file, records that it
    // was downloaded.
    EXPECT_FALSE(OnDisk("AssetBundleData.zip"));
    EXPECT_TRUE(OnDisk("AssetBundleData.txt"));
    EXPECT_TRUE(OnDisk("AssetBundleData_backup.txt")) << "the archive's manifest became the backup";
    EXPECT_EQ(engine::Preferences::GetInt("downloaded_zip"), 1);
    EXPECT_EQ(server.CountRequests("/CDN/AssetBundleData.zip"), 1u);
    // Not a single request for the bundle proves that the copy on disk came out of the archive.
    EXPECT_EQ(server.CountRequests("/CDN/" + std::string(kTables)), 0u);
    // Static bundles are registered; the dynamic one is not; every table came from the bundle.
    EXPECT_NE(AssetBundleManager::Instance().GetAssetBundle("tablescriptableobject", AssetBundleType::ScriptableObject), nullptr);
    // The file names decide this: gacha.1.0.bundle has flag 0 and is static, hero.0.1.bundle has
    // flag 1 and is left out at this stage.
    EXPECT_NE(AssetBundleManager::Instance().GetAssetBundle("gacha", AssetBundleType::Atlas), nullptr);
    EXPECT_EQ(AssetBundleManager::Instance().GetAssetBundle("hero", AssetBundleType::Prefab), nullptr);
    EXPECT_TRUE(test_support::MissingTableCount() == 0);
    EXPECT_EQ(AssetBundlePatcher::StaticPatchCount, 0) << "cleared after loading";
}

// A 404 for the archive is no failure. The road goes on to the manifest, finds all bundles
// missing, and asks before fetching them.
TEST_F(TitlePatchRoadTest, WithoutArchiveThePlayerConsentsAndEveryBundleIsFetched) {
    Serve(2, false);
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    ASSERT_TRUE(RunToMessage());
    UiMessagePopupWindow* box = OpenMessage();
    // Nothing is installed yet, so the prompt must quote the size of all bundles together.
    uint64_t total = 0;
    for (const auto& b : content->Bundles()) total += b.bytes.size();
    EXPECT_EQ(box->TextMessage()->Text(), AssetBundlePatcher::PatchMessage(total));
    EXPECT_NE(box->TextMessage()->Text().find("(Wifi 연결 상태)"), std::string::npos);
    EXPECT_EQ(box->TextButtonOk()->Text(), "예");
    EXPECT_EQ(box->TextButtonCancel()->Text(), "아니오");
    EXPECT_EQ(engine::Preferences::GetInt("downloaded_zip"), 0) << "a 404 archive is not a downloaded one";
    box->ButtonOne()->OnClick().Invoke();
    ASSERT_TRUE(RunToState(STATE::CONNECT));
    EXPECT_EQ(states, (std::vector<STATE>{STATE::NONE, STATE::DOWNLOAD, STATE::LOADING, STATE::CONNECT}));
    EXPECT_EQ(texts.back(), "100%");
    for (const auto& b : content->Bundles()) {
        EXPECT_EQ(test_support::ReadAll(engine::DataFolders::Persistent() / b.name), b.bytes) << b.name;
        // Exactly one request each: no bundle is skipped, and none is fetched again after its
        // check.
        EXPECT_EQ(server.CountRequests("/CDN/" + b.name), 1u);
    }
    // Each verified bundle gets its own entry in the installed record, which later starts consult.
    EXPECT_EQ(AssetBundlePatcher::LoadInstalledHashes().size(), content->Bundles().size());
    EXPECT_TRUE(test_support::MissingTableCount() == 0);
}

// Refusing is not an error: no message follows, the game does not quit, and the title simply stays
// where it is.
TEST_F(TitlePatchRoadTest, DecliningLeavesTheTitleWaitingInDownload) {
    Serve(2, false);
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    ASSERT_TRUE(RunToMessage());
    OpenMessage()->ButtonTwo()->OnClick().Invoke();
    // Enough frames for an unwanted download or state change to show itself.
    driver.Frames(60);
    EXPECT_EQ(Title()->CurrentState(), STATE::DOWNLOAD);
    EXPECT_EQ(OpenMessage(), nullptr);
    EXPECT_FALSE(driver.App().QuitRequested());
    EXPECT_FALSE(OnDisk(kTables));
}

TEST_F(TitlePatchRoadTest, WaitsForConsentBeforeTouchingTheNetwork) {
    Serve(1);
    // Withdraws the consent that SetUp saved; this has to happen before the scene starts looking
    // for it.
    ES3Util::SaveConfig<int32_t>("agree", 0);
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    driver.RunFor(1.0, 0.05);
    EXPECT_EQ(Title()->CurrentState(), STATE::DOWNLOAD);
    EXPECT_TRUE(server.Requests().empty());
    // Saving the consent while the scene waits is enough to release it, with no reload.
    ES3Util::SaveConfig<int32_t>("agree", 1);
    ASSERT_TRUE(RunToState(STATE::CONNECT));
}

TEST_F(TitlePatchRoadTest, OnAFirstRunTheTermsPopupOpensAndTwoTapsLetTheDownloadStartWithinATenthOfASecond) {
    Serve(1);
    // SetUp has already saved a consent, so the whole config file must go to make this a first
    // run.
    std::filesystem::remove(ES3Util::ConfigFile());
    engine::testing::UiProbe probe(driver);
    const std::string terms = "StaticCanvas/UiServicePopupWindow/rootLayout/";
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    // The small budget of 10 frames is part of the check: the popup has to come up almost at once.
    ASSERT_TRUE(Run([&] { return probe.IsShown(terms + "_togglePrivacy"); }, 10));
    EXPECT_EQ(Title()->CurrentState(), STATE::DOWNLOAD);
    EXPECT_TRUE(probe.IsShown("TitleSceneManager/TitleScene/_textVersion")) << "the popup stands over the title";
    driver.RunFor(0.5);
    // Half a second with the popup open must not produce a single request.
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(Title()->IsSliderShown());

    ASSERT_TRUE(probe.Tap(terms + "_togglePrivacy")) << probe.LastError();
    driver.RunFor(0.3);
    EXPECT_FALSE(Title()->IsSliderShown()) << "one toggle is no consent";
    ASSERT_TRUE(probe.Tap(terms + "_toggleTermsOfUse")) << probe.LastError();
    // The second toggle closes the popup by itself, with no further button to press.
    EXPECT_FALSE(probe.IsShown(terms + "_togglePrivacy"));
    // The wait re-tests every 0.1 s: the archive check shows its bar within that, counted in 60 Hz frames.
    int frames = 0;
    // Seven frames at 60 Hz are about 0.117 seconds: six for one 0.1 second wait and one to spare.
    for (; frames < 7 && !Title()->IsSliderShown(); ++frames) driver.Frame();
    EXPECT_TRUE(Title()->IsSliderShown()) << "no archive check after " << frames << " frames";
    ASSERT_TRUE(RunToState(STATE::CONNECT));
    EXPECT_EQ(server.CountRequests("/CDN/AssetBundleData.zip"), 1u);
}

// On carrier data the question comes before the first request. No manifest has been read by then,
// so the text names no size, unlike the later patch prompt.
TEST_F(TitlePatchRoadTest, OnMobileDataTheArchiveIsAskedForFirst) {
    Serve(1);
    engine::Reachability::Set(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    ASSERT_TRUE(RunToMessage());
    EXPECT_EQ(OpenMessage()->TextMessage()->Text(),
              "다운로드 할 파일이 있습니다.\n다운로드를 진행하시겠습니까 ?\n(Wifi 미 연결 상태)");
    EXPECT_TRUE(server.Requests().empty());
    OpenMessage()->ButtonOne()->OnClick().Invoke();
    ASSERT_TRUE(RunToState(STATE::CONNECT));
    engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(TitlePatchRoadTest, AChangedBundleIsFetchedAgainOnTheNextStart) {
    Serve(1);
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    ASSERT_TRUE(RunToState(STATE::CONNECT));
    // The server's atlas changes to content of the same length: only the hash tells.
    std::string changed = content->Bundle("gacha.1.0.bundle").bytes;
    // Flipping the lowest bit always gives a different byte and keeps the length.
    changed[changed.size() - 1] = static_cast<char>(changed.back() ^ 1);
    server.Put("/CDN/gacha.1.0.bundle", changed);
    // Written by hand because the content object would list the hash of the unchanged atlas. Only
    // that one entry differs from the first manifest's hashes, so the prompt must quote just this
    // bundle's size.
    std::string manifest = "AssetBundleData/2\n";
    for (const auto& b : content->Bundles()) {
        const std::string& bytes = b.name == "gacha.1.0.bundle" ? changed : b.bytes;
        manifest += b.name + "/" + engine::Md5::HexOf(bytes) + "/" + std::to_string(bytes.size()) + "\n";
    }
    server.Put("/CDN/AssetBundleData.txt", manifest);
    states.clear();
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    ASSERT_TRUE(RunToMessage());
    EXPECT_EQ(OpenMessage()->TextMessage()->Text(), AssetBundlePatcher::PatchMessage(changed.size()));
    OpenMessage()->ButtonOne()->OnClick().Invoke();
    ASSERT_TRUE(RunToState(STATE::CONNECT));
    EXPECT_EQ(test_support::ReadAll(engine::DataFolders::Persistent() / "gacha.1.0.bundle"), changed);
    // The first copy came from the archive, so the one request is the new fetch. The archive count
    // staying at 1 shows that the second start did not download it again.
    EXPECT_EQ(server.CountRequests("/CDN/gacha.1.0.bundle"), 1u);
    EXPECT_EQ(server.CountRequests("/CDN/AssetBundleData.zip"), 1u);
}

struct RefusedManifestCase {
    const char* name;
    std::string body;
};

// WithParamInterface adds parameters to a fixture that is also used by plain TEST_F tests.
class TitleRefusedManifestTest : public TitlePatchRoadTest, public ::testing::WithParamInterface<RefusedManifestCase> {};

// A body served with 200 that is no manifest must not replace the good one: the player sees the download error.
TEST_P(TitleRefusedManifestTest, KeepsTheGoodManifestAndShowsTheMessage) {
    Serve(1);
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    ASSERT_TRUE(RunToState(STATE::CONNECT));
    // Taken after a complete first start, to compare with the file once the refused body has been
    // offered.
    const std::string good = test_support::ReadAll(engine::DataFolders::Persistent() / "AssetBundleData.txt");
    server.Put("/CDN/AssetBundleData.txt", GetParam().body);
    states.clear();
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    ExpectFailureMessageThenQuit();
    EXPECT_EQ(test_support::ReadAll(engine::DataFolders::Persistent() / "AssetBundleData.txt"), good);
}

// The explicit length of 11 in RandomBytes keeps its zero byte, which would otherwise end the
// string after three bytes. In the last row 2^63 twice makes 2^64, which is 0 in 64 bits, so a
// plain sum would look harmless.
INSTANTIATE_TEST_SUITE_P(
    Bodies, TitleRefusedManifestTest,
    ::testing::Values(RefusedManifestCase{"Empty", ""},
                      RefusedManifestCase{"Json", R"({"code":200,"bundles":[]})"},
                      RefusedManifestCase{"HtmlPage", "<html><body>maintenance</body></html>"},
                      RefusedManifestCase{"RandomBytes", std::string("\x1f\x8b\x08\x00/\xff\xfe\n\x03/\x04", 11)},
                      RefusedManifestCase{"SizesThatWrapToZero",
                                          "AssetBundleData/9\na.6.0.bundle/0123456789abcdef0123456789abcdef/"
                                          "9223372036854775808\nb.6.0.bundle/0123456789abcdef0123456789abcdef/"
                                          "9223372036854775808\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The function edits the bytes in place and must keep their number; another length would be caught
// by the size check and the content hash would go untested.
struct InstalledDamageCase {
    const char* name;
    void (*damage)(std::string& bytes);
};

class TitleDamagedBundleTest : public TitlePatchRoadTest, public ::testing::WithParamInterface<InstalledDamageCase> {};

// Damage that keeps the size passes the size check and the installed record; the content hash finds it.
TEST_P(TitleDamagedBundleTest, IsFetchedAgainOnTheNextStart) {
    Serve(1);
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    ASSERT_TRUE(RunToState(STATE::CONNECT));
    const std::filesystem::path installed = engine::DataFolders::Persistent() / kTables;
    std::string bytes = test_support::ReadAll(installed);
    GetParam().damage(bytes);
    // Written between the two starts, behind the game's back, so the installed record still names
    // the good hash.
    test_support::WriteAll(installed, bytes);
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    ASSERT_TRUE(RunToMessage());
    EXPECT_EQ(OpenMessage()->TextMessage()->Text(),
              AssetBundlePatcher::PatchMessage(content->Bundle(kTables).bytes.size()));
    OpenMessage()->ButtonOne()->OnClick().Invoke();
    ASSERT_TRUE(RunToState(STATE::CONNECT));
    EXPECT_EQ(test_support::ReadAll(installed), content->Bundle(kTables).bytes);
    // The first start took the bundle from the archive, so this single request is the repair.
    EXPECT_EQ(server.CountRequests("/CDN/" + std::string(kTables)), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, TitleDamagedBundleTest,
    ::testing::Values(InstalledDamageCase{"OneFlippedByte",
                                          [](std::string& b) { b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 1); }},
                      InstalledDamageCase{"SameSizeRandom",
                                          [](std::string& b) {
                                              // A fixed start value makes the bytes the same in
                                              // each run, so a failure can be repeated.
                                              uint32_t state = 7;
                                              // The arithmetic wraps at 32 bits and the top byte
                                              // is used. The first step gives 7 * 1664525 +
                                              // 1013904223 = 1025555898, whose top byte is 61.
                                              for (char& c : b) c = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
                                          }}),
    [](const auto& info) { return std::string(info.param.name); });

// The path also tells the test how far the road gets before it breaks, and so whether a prompt has
// to be answered first.
struct FailureCase {
    const char* name;
    const char* path; ///< the file that fails, below /CDN/
    CdnFault fault;
    bool withArchive;
};

class TitlePatchFailureTest : public TitlePatchRoadTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TitlePatchFailureTest, ShowsOneButtonMessageKeepsNothingHalfWrittenAndQuitsOnPress) {
    const FailureCase& c = GetParam();
    Serve(2, c.withArchive);
    server.SetFault(std::string("/CDN/") + c.path, c.fault);
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    // Only a bundle fault lies behind the prompt. An archive or manifest that fails ends the road
    // before there is anything to ask.
    if (!c.withArchive && std::string(c.path) != "AssetBundleData.txt") {
        ASSERT_TRUE(RunToMessage()); // the consent prompt
        // Prompt and failure use the same popup, and the helper below takes the next open box for
        // the failure message.
        OpenMessage()->ButtonOne()->OnClick().Invoke();
    }
    ExpectFailureMessageThenQuit();
    if (std::string(c.path) == "AssetBundleData.zip") {
        // A failed archive must leave no sign of a finished install: no preference, no archive
        // file and no manifest unpacked from it.
        EXPECT_EQ(engine::Preferences::GetInt("downloaded_zip"), 0);
        EXPECT_FALSE(OnDisk("AssetBundleData.zip"));
        EXPECT_FALSE(OnDisk("AssetBundleData.txt"));
    } else if (std::string(c.path) != "AssetBundleData.txt") {
        EXPECT_FALSE(OnDisk(c.path)) << "a failed bundle leaves no file";
        // An entry here would make the next start take the bundle for installed.
        EXPECT_FALSE(AssetBundlePatcher::LoadInstalledHashes().contains(c.path));
    }
}

// The rows break the road at three points. With an archive, its own download fails; without one,
// the 404 leads on to the manifest, which fails next; the bundle rows pass the manifest and the
// prompt and fail during the list download.
INSTANTIATE_TEST_SUITE_P(
    Faults, TitlePatchFailureTest,
    ::testing::Values(FailureCase{"ArchiveServerError", "AssetBundleData.zip", CdnFault::ServerError, true},
                      FailureCase{"ArchiveTruncated", "AssetBundleData.zip", CdnFault::Truncated, true},
                      FailureCase{"ManifestServerError", "AssetBundleData.txt", CdnFault::ServerError, false},
                      FailureCase{"ManifestMissing", "AssetBundleData.txt", CdnFault::NotFound, false},
                      FailureCase{"BundleNotFound", "gacha.1.0.bundle", CdnFault::NotFound, false},
                      FailureCase{"BundleServerError", "gacha.1.0.bundle", CdnFault::ServerError, false},
                      FailureCase{"BundleTruncated", "tablescriptableobject.6.0.bundle", CdnFault::Truncated, false},
                      FailureCase{"BundleWrongSize", "hero.0.1.bundle", CdnFault::WrongSize, false},
                      FailureCase{"BundleTamperedHash", "gacha.1.0.bundle", CdnFault::Tampered, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The fixture's server still runs, but the game is given another port on which connections are
// refused.
class TitleRefusedTest : public TitlePatchRoadTest {
protected:
    std::string CdnUrl() const override {
        return "http://127.0.0.1:" + std::to_string(test_support::CdnServer::RefusedPort()) + "/";
    }
};

// Needs no Serve, as no request reaches the server. Unlike a 404, which means there is no archive
// and lets the road go on, a refused connection on the first request ends in the failure message
// without a prompt.
TEST_F(TitleRefusedTest, RefusedConnectionShowsTheMessage) {
    SceneController::LoadScene(SceneController::SCENE_TYPE::TitleScene);
    ExpectFailureMessageThenQuit();
    EXPECT_EQ(engine::Preferences::GetInt("downloaded_zip"), 0);
    EXPECT_FALSE(OnDisk("AssetBundleData.zip"));
}

} // namespace
