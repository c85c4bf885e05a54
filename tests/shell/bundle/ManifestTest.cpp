// Manifest lines, bundle file names from the network, the patch decision and the size text of the prompt.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/bundle/AssetBundleUtile.h"
#include "engine/testing/TestDriver.h"
#include "shell/bundle/AssetBundlePatcher.h"

namespace {

// Checks the decisions behind bundle patching without a server: how manifest text becomes entries,
// when a body counts as a manifest, which file names are accepted and how they split, and whether
// a file must be fetched. Most tests are tables run through one body, so a new rule usually means
// a new row. ParseManifest is lenient and counts the bad lines it skips, whereas CheckManifest
// accepts or refuses the body as a whole. The patch list test works on static state in
// AssetBundlePatcher and therefore clears it before and after.
constexpr const char* kHash = "0123456789abcdef0123456789ABCDEF";
constexpr const char* kOther = "ffffffffffffffffffffffffffffffff";

// The skipped count is not the number of lines without an entry: a line with too few fields is
// dropped and still counts 0.
struct ParseCase {
    const char* name;
    std::string text;
    int version;                       ///< after parsing, starting from 5
    std::vector<std::string> entries;  ///< FullName of each entry
    int skipped;
};

class ManifestParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ManifestParseTest, ReadsEntriesAndSkipsBadLines) {
    const ParseCase& c = GetParam();
    // No header in the table carries 5, so a 5 afterwards proves that the version was left
    // untouched.
    int version = 5;
    std::vector<AssetBundlePatchInfo> entries;
    EXPECT_EQ(AssetBundlePatcher::ParseManifest(c.text, version, entries), c.skipped);
    EXPECT_EQ(version, c.version);
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.FullName);
    EXPECT_EQ(names, c.entries);
}

// A std::string, unlike the char pointer, can be joined to literals with + in the rows below.
const std::string H = kHash;
// The first line is taken as the header whatever it holds: "plain" yields no entry, keeps version
// 5 and counts as no bad line. An empty line ends the reading, so the entry for b behind it is
// neither listed nor counted. A bad size, hash or name costs only its own line, as in
// SizeNotANumber, where b is still read and the count is 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, ManifestParseTest,
    ::testing::Values(
        ParseCase{"HeaderVersion", "AssetBundleData/7\na.6.0.bundle/" + H + "/10\n", 7, {"a.6.0.bundle"}, 0},
        ParseCase{"HeaderWithoutSlashKeepsVersionAndIsNotAnEntry", "plain\na.6.0.bundle/" + H + "/10\n", 5, {"a.6.0.bundle"}, 0},
        ParseCase{"HeaderVersionNotANumber", "x/seven\na.6.0.bundle/" + H + "/1\n", 5, {"a.6.0.bundle"}, 0},
        ParseCase{"StopsAtTheFirstEmptyLine", "v/1\na.6.0.bundle/" + H + "/1\n\nb.6.0.bundle/" + H + "/1\n", 1, {"a.6.0.bundle"}, 0},
        ParseCase{"CarriageReturnsAreLineEnds", "v/1\r\na.6.0.bundle/" + H + "/1\r\n", 1, {"a.6.0.bundle"}, 0},
        ParseCase{"FourFieldsUseTheFirstThree", "v/1\na.6.0.bundle/" + H + "/1/extra\n", 1, {"a.6.0.bundle"}, 0},
        ParseCase{"TooFewFieldsSkippedSilently", "v/1\na.6.0.bundle/" + H + "\n", 1, {}, 0},
        ParseCase{"SizeNotANumber", "v/1\na.6.0.bundle/" + H + "/12kb\nb.6.0.bundle/" + H + "/3\n", 1, {"b.6.0.bundle"}, 1},
        ParseCase{"NegativeSize", "v/1\na.6.0.bundle/" + H + "/-3\n", 1, {}, 1},
        ParseCase{"HashTooShort", "v/1\na.6.0.bundle/0123/3\n", 1, {}, 1},
        ParseCase{"HashNotHex", "v/1\na.6.0.bundle/0123456789abcdef0123456789abcdeg/3\n", 1, {}, 1},
        ParseCase{"ParentStepName", "v/1\n../x.bundle/" + H + "/3\n", 1, {}, 1},
        ParseCase{"BackslashName", "v/1\n..\\\\config.bundle/" + H + "/3\n", 1, {}, 1},
        ParseCase{"NotABundleName", "v/1\n_GameConfig/" + H + "/3\n", 1, {}, 1},
        ParseCase{"NulInName", std::string("v/1\na\0b.6.0.bundle/", 20) + H + "/3\n", 1, {}, 1},
        ParseCase{"FiveDotFieldsStillListed", "v/1\na.b.6.0.bundle/" + H + "/3\n", 1, {"a.b.6.0.bundle"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Refused rows carry a total of 0 that nothing compares.
struct CheckCase {
    const char* name;
    std::string text;
    bool accepted;
    uint64_t totalBytes; ///< when accepted
};

class ManifestCheckTest : public ::testing::TestWithParam<CheckCase> {};

// What a server may hand over with a success status: only a real manifest may replace the local one.
TEST_P(ManifestCheckTest, RefusesWhatIsNoManifest) {
    const CheckCase& c = GetParam();
    const engine::Result<AssetBundlePatcher::CheckedManifest> checked = AssetBundlePatcher::CheckManifest(c.text, "cdn");
    // Asserted, because the branch below reads the value, which exists only on success.
    ASSERT_EQ(checked.Ok(), c.accepted) << checked.Error();
    if (c.accepted) {
        EXPECT_EQ(checked->totalBytes, c.totalBytes);
    } else {
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // error begins with the label passed to CheckManifest.
        EXPECT_EQ(checked.Error().rfind("cdn: ", 0), 0u) << checked.Error();
    }
}

// Two sizes of 2^63 add up to 2^64, which is 0 in 64 bits. A plain sum would therefore look far
// below the cap.
const std::string kTwoToThe63 = "9223372036854775808";
// The total is the sum of the listed sizes, 10 + 5 = 15 for Good. The cap is inclusive: exactly
// MaxTotalBundleBytes passes and one byte more is refused. CutInsideALine holds one complete entry
// and is refused all the same, where ParseManifest would merely drop a short line.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ManifestCheckTest,
    ::testing::Values(
        CheckCase{"Good", "AssetBundleData/3\na.6.0.bundle/" + H + "/10\nb.1.1.bundle/" + H + "/5\n", true, 15},
        CheckCase{"GoodWithCarriageReturns", "AssetBundleData/3\r\na.6.0.bundle/" + H + "/10\r\n", true, 10},
        CheckCase{"Empty", "", false, 0},
        CheckCase{"Json", R"({"bundles":[{"name":"a.6.0.bundle","size":10}]})", false, 0},
        CheckCase{"HtmlPage", "<!DOCTYPE html>\n<html><body>502 Bad Gateway</body></html>\n", false, 0},
        CheckCase{"RandomBytes", std::string("\x89\x13\xfe/\x00\x7f\n\xc3\x28/\x01/\x02", 14), false, 0},
        CheckCase{"HeaderOnly", "AssetBundleData/3\n", false, 0},
        CheckCase{"EntriesAfterAnEmptyLineOnly", "AssetBundleData/3\n\na.6.0.bundle/" + H + "/10\n", false, 0},
        CheckCase{"CutInsideALine", "AssetBundleData/3\na.6.0.bundle/" + H + "/10\nb.6.0.bun", false, 0},
        CheckCase{"PathOutsideTheFolder", "AssetBundleData/3\n../../x.6.0.bundle/" + H + "/10\n", false, 0},
        CheckCase{"SizesThatWrapToZero",
                  "AssetBundleData/3\na.6.0.bundle/" + H + "/" + kTwoToThe63 + "\nb.6.0.bundle/" + H + "/" +
                      kTwoToThe63 + "\n",
                  false, 0},
        CheckCase{"SizesAboveTheCap",
                  "AssetBundleData/3\na.6.0.bundle/" + H + "/" +
                      std::to_string(AssetBundlePatcher::MaxTotalBundleBytes) + "\nb.6.0.bundle/" + H + "/1\n",
                  false, 0},
        CheckCase{"SizesExactlyAtTheCap",
                  "AssetBundleData/3\na.6.0.bundle/" + H + "/" +
                      std::to_string(AssetBundlePatcher::MaxTotalBundleBytes) + "\n",
                  true, AssetBundlePatcher::MaxTotalBundleBytes}),
    [](const auto& info) { return std::string(info.param.name); });

struct NameCase {
    const char* name;
    const char* fullName;
    std::optional<std::string> fileName;
    AssetBundleType type;
    bool isStatic;
};

class PatchInfoNameTest : public ::testing::TestWithParam<NameCase> {};

// A name reads as file name, type, flag and extension: "hero.6.1.bundle" gives "hero", type 6
// (ScriptableObject) and flag 1, which means not static. Only flag 0 makes a bundle static in
// these rows.
TEST_P(PatchInfoNameTest, SplitsTheFourFields) {
    const NameCase& c = GetParam();
    const AssetBundlePatchInfo info(c.fullName, {}, 1);
    EXPECT_EQ(info.FileName, c.fileName);
    EXPECT_EQ(info.Type, c.type);
    EXPECT_EQ(info.IsStatic, c.isStatic);
}

// Unreadable fields fall back one by one: type "t" becomes Prefab while its flag 0 still counts,
// and flag "x" means not static. Five fields leave FileName unset, even though ParseManifest lists
// such a name.
INSTANTIATE_TEST_SUITE_P(
    Names, PatchInfoNameTest,
    ::testing::Values(NameCase{"StaticTables", "tablescriptableobject.6.0.bundle", "tablescriptableobject",
                               AssetBundleType::ScriptableObject, true},
                      NameCase{"Dynamic", "hero.6.1.bundle", "hero", AssetBundleType::ScriptableObject, false},
                      NameCase{"FlagNotANumber", "hero.6.x.bundle", "hero", AssetBundleType::ScriptableObject, false},
                      NameCase{"TypeNotANumber", "hero.t.0.bundle", "hero", AssetBundleType::Prefab, true},
                      NameCase{"FiveFields", "a.b.6.0.bundle", std::nullopt, AssetBundleType::Prefab, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BundleFileNameTest, OnlyPlainBundleNamesPass) {
    for (const char* ok : {"a.6.0.bundle", "tablescriptableobject.6.0.bundle", "Hero.0.1.bundle"})
        EXPECT_TRUE(AssetBundleUtile::IsSafeBundleFileName(ok)) << ok;
    // Covers path separators, a drive prefix, double dots, a leading dot, and endings other than
    // ".bundle", including a partial download's ".part".
    for (const char* bad : {"", ".bundle", "..", "../a.bundle", "a/b.bundle", "a\\b.bundle", "/abs.bundle",
                            "C:a.bundle", "a..bundle", ".hidden.bundle", "a.6.0.bundle.part", "AssetBundleData.txt",
                            "_GameConfig", "a.6.0.bundle."})
        EXPECT_FALSE(AssetBundleUtile::IsSafeBundleFileName(bad)) << bad;
    // With its suffix the name has 307 characters, more than the 255 that common file systems
    // allow.
    EXPECT_FALSE(AssetBundleUtile::IsSafeBundleFileName(std::string(300, 'a') + ".bundle"));
}

TEST(BundleFileNameTest, PlatformFolders) {
    using P = AssetBundleUtile::RuntimePlatform;
    EXPECT_EQ(AssetBundleUtile::GetPlatformFolderForAssetBundles(P::Android), "Android");
    EXPECT_EQ(AssetBundleUtile::GetPlatformFolderForAssetBundles(P::iPhonePlayer), "iOS");
    EXPECT_EQ(AssetBundleUtile::GetPlatformFolderForAssetBundles(P::WindowsPlayer), "Windows");
    EXPECT_EQ(AssetBundleUtile::GetPlatformFolderForAssetBundles(P::OSXPlayer), "OSX");
    // An unlisted platform yields no folder instead of a default one, so callers must handle the
    // empty result.
    EXPECT_EQ(AssetBundleUtile::GetPlatformFolderForAssetBundles(P::Other), std::nullopt);
}

// Parsing takes both letter cases and writing uses lower case, so hashes spelled differently
// compare equal as text once converted.
TEST(HashTest, RoundTripsAndRefusesBadText) {
    const auto hash = Hash128::Parse(kHash);
    ASSERT_TRUE(hash);
    EXPECT_EQ(hash->ToString(), "0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(Hash128::Parse("0123"));
    // Has the right length, so only the digit check can refuse it.
    EXPECT_FALSE(Hash128::Parse(std::string(32, 'z')));
}

// An unset localSize means the file is absent. No backup at all and a backup without this entry
// are different inputs: the first passes null, the second an empty list.
struct DecisionCase {
    const char* name;
    std::optional<uint64_t> localSize;
    bool backupFound;
    std::optional<const char*> backupHash; ///< the backup's entry of the same name, if any
    std::optional<const char*> installed;
    bool fetch;
};

class PatchDecisionTest : public ::testing::TestWithParam<DecisionCase> {};

// The manifest entry is always kHash with size 100. A missing file or another size, such as 99, is
// fetched whatever the hashes say. Otherwise the installed hash decides if there is one, then the
// backup's entry, and with neither the matching size is enough.
TEST_P(PatchDecisionTest, FetchesExactlyWhatChanged) {
    const DecisionCase& c = GetParam();
    const AssetBundlePatchInfo entry("a.6.0.bundle", *Hash128::Parse(kHash), 100);
    std::vector<AssetBundlePatchInfo> backup;
    if (c.backupHash) backup.emplace_back("a.6.0.bundle", *Hash128::Parse(*c.backupHash), 100);
    const std::optional<Hash128> installed = c.installed ? Hash128::Parse(*c.installed) : std::nullopt;
    EXPECT_EQ(AssetBundlePatcher::NeedsDownload(entry, c.localSize, c.backupFound ? &backup : nullptr, installed), c.fetch);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PatchDecisionTest,
    ::testing::Values(DecisionCase{"Missing", std::nullopt, true, kHash, kHash, true},
                      DecisionCase{"SizeDiffers", 99, true, kHash, kHash, true},
                      DecisionCase{"SameEverywhere", 100, true, kHash, std::nullopt, false},
                      DecisionCase{"BackupHashDiffers", 100, true, kOther, std::nullopt, true},
                      DecisionCase{"NoBackupTrustsTheSize", 100, false, std::nullopt, std::nullopt, false},
                      DecisionCase{"NewInManifestPresentWithRightSize", 100, true, std::nullopt, std::nullopt, false},
                      // The installed record knows better than the backup, both ways.
                      DecisionCase{"InstalledOldHashWhileBackupAlreadyNew", 100, true, kHash, kOther, true},
                      DecisionCase{"InstalledCurrentWhileBackupDiffers", 100, true, kOther, kHash, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
    uint64_t bytes;
    const char* value;
    const char* unit;
};

// The unit is chosen before rounding: 999999 bytes are below a million, so they stay in KB, and
// 999.999 rounds to "1000.00". 12345678 bytes give 12.345678, written as "12.35" MB.
TEST(PatchPromptTest, SizeTextInDecimalUnits) {
    for (const SizeCase& c : {SizeCase{999999, "1000.00", "KB"}, SizeCase{1000000, "1.00", "MB"},
                              SizeCase{1500, "1.50", "KB"}, SizeCase{12345678, "12.35", "MB"}}) {
        const auto [value, unit] = AssetBundlePatcher::SizeText(c.bytes);
        EXPECT_EQ(value, c.value) << c.bytes;
        EXPECT_EQ(unit, c.unit) << c.bytes;
    }
}

// Each pass adds one static entry (flag 0) and one dynamic entry (flag 1), so two passes count 2.
// Adding does not look for duplicates in the count, so a fresh reading has to start with Clear.
TEST(PatchListTest, ReadingTwiceWithoutClearCountsStaticEntriesTwice) {
    engine::testing::TestDriver driver;
    AssetBundlePatcher::Clear();
    for (int i = 0; i < 2; ++i) {
        AssetBundlePatcher::AddAssetPatchInfo(AssetBundlePatchInfo("a.6.0.bundle", {}, 1));
        AssetBundlePatcher::AddAssetPatchInfo(AssetBundlePatchInfo("b.6.1.bundle", {}, 1));
    }
    EXPECT_EQ(AssetBundlePatcher::StaticPatchCount, 2);
    AssetBundlePatcher::Clear();
    EXPECT_EQ(AssetBundlePatcher::StaticPatchCount, 0);
}

} // namespace
