// Skeleton files: every malformed part refused with a message that names it, the writer read back unchanged, and
// skeleton assets found among built-in resources and in bundles by their kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/Attachment.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/anim/Skin.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BuiltInResources.h"
#include "tests/support/MannequinFixture.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

/// A small valid file: a root and a child bone, one slot with a region, an event and one animation.
Json Base() {
    // The cases below edit this document by index, so its order matters: bones[1] must stay the
    // child of "root", and the first rotate key must stay ahead of the one at time 1. Add new
    // parts at the end of a list rather than in front.
    return Json::parse(R"({"format": 1,
        "bones": [{"name": "root"}, {"name": "body", "parent": "root"}],
        "slots": [{"name": "s", "bone": "body", "attachment": "a"}],
        "skins": [{"name": "default", "attachments": [{"slot": "s", "name": "a", "width": 1, "height": 1}]}],
        "events": [{"name": "e"}],
        "animations": [{"name": "go", "bones": [{"bone": "body", "rotate": [{"time": 0}, {"time": 1, "angle": 5}]}],
                        "slots": [{"slot": "s", "attachment": [{"time": 0, "name": "a"}]}],
                        "events": [{"time": 0.5, "name": "e"}]}]})");
}

// One way to break the base file. The message is a fragment that the error has to contain, not the
// whole error text, so the wording around it can change without touching the table.
struct BadFile {
    const char* name;
    // Edits the document in place, and should break only one rule: with two broken, the reader
    // could report the other one first.
    std::function<void(Json&)> change;
    const char* message;
};

// GoogleTest finds this through the parameter's own namespace and prints the case name in
// failures. Without it a failure would show the raw bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

// Some values sit just past a limit. 1e39 is finite as a double but above the largest float, about
// 3.4e38, so it becomes infinite when narrowed. 3000000000 is above 2147483647, the largest 32-bit
// int. For keys_out_of_order the first rotate key moves to 2 while the second stays at 1. The
// doubled skin, attachment and animation are exact copies of entry 0, so nothing but the repeated
// name is wrong with them.
const BadFile kBadFiles[] = {
    {"wrong_format", [](Json& j) { j["format"] = 2; }, "\"format\" is not 1"},
    {"no_format", [](Json& j) { j.erase("format"); }, "\"format\" is not 1"},
    {"no_bones", [](Json& j) { j["bones"] = Json::array(); }, "there are no bones"},
    {"bones_not_a_list", [](Json& j) { j["bones"] = "root"; }, "\"bones\" is not a list"},
    {"bone_not_an_object", [](Json& j) { j["bones"][1] = 3; }, "bones[1] is not an object"},
    {"root_with_parent", [](Json& j) { j["bones"][0]["parent"] = "body"; }, "the first bone is the root"},
    {"second_root", [](Json& j) { j["bones"][1].erase("parent"); }, "only the first bone may lack a parent"},
    {"parent_later", [](Json& j) { j["bones"][1]["parent"] = "hand"; }, "\"hand\" is not an earlier bone"},
    {"bone_twice", [](Json& j) { j["bones"][1]["name"] = "root"; }, "bones[1] \"root\": the name is used twice"},
    {"bone_without_name", [](Json& j) { j["bones"][1].erase("name"); }, "bones[1]: \"name\" is missing"},
    {"text_number", [](Json& j) { j["bones"][1]["x"] = "1"; }, "\"x\" is not a number"},
    {"float_overflow", [](Json& j) { j["bones"][1]["y"] = 1e39; }, "\"y\" is not a finite number"},
    {"slot_on_missing_bone", [](Json& j) { j["slots"][0]["bone"] = "arm"; }, "the bone \"arm\" does not exist"},
    {"bad_colour", [](Json& j) { j["slots"][0]["color"] = "12345g"; }, "\"color\" is not a colour"},
    {"short_colour", [](Json& j) { j["slots"][0]["color"] = "fff"; }, "\"color\" is not a colour"},
    {"attachment_on_missing_slot", [](Json& j) { j["skins"][0]["attachments"][0]["slot"] = "t"; },
     "the slot does not exist"},
    {"mesh_attachment", [](Json& j) { j["skins"][0]["attachments"][0]["type"] = "mesh"; }, "is not \"region\""},
    {"attachment_twice",
     [](Json& j) { j["skins"][0]["attachments"].push_back(j["skins"][0]["attachments"][0]); },
     "the attachment is named twice"},
    {"attachment_without_size", [](Json& j) { j["skins"][0]["attachments"][0].erase("width"); },
     "\"width\" is missing"},
    {"skin_twice", [](Json& j) { j["skins"].push_back(j["skins"][0]); }, "skins[1] \"default\": the name is used twice"},
    {"event_int_too_big", [](Json& j) { j["events"][0]["int"] = 3000000000LL; }, "\"int\" is out of range"},
    {"event_int_fraction", [](Json& j) { j["events"][0]["int"] = 1.5; }, "\"int\" is not a whole number"},
    {"keys_out_of_order", [](Json& j) { j["animations"][0]["bones"][0]["rotate"][0]["time"] = 2; },
     "keys are not in ascending time"},
    {"negative_time", [](Json& j) { j["animations"][0]["events"][0]["time"] = -1; }, "\"time\" is negative"},
    {"unknown_curve", [](Json& j) { j["animations"][0]["bones"][0]["rotate"][0]["curve"] = "bezier"; },
     "neither \"linear\" nor \"stepped\""},
    {"undeclared_event", [](Json& j) { j["animations"][0]["events"][0]["name"] = "boom"; },
     "the event \"boom\" is not declared"},
    {"timeline_of_missing_bone", [](Json& j) { j["animations"][0]["bones"][0]["bone"] = "leg"; },
     "the bone \"leg\" does not exist"},
    {"timeline_of_missing_slot", [](Json& j) { j["animations"][0]["slots"][0]["slot"] = "u"; },
     "the slot \"u\" does not exist"},
    {"negative_duration", [](Json& j) { j["animations"][0]["duration"] = -1; }, "\"duration\" is negative"},
    {"animation_twice", [](Json& j) { j["animations"].push_back(j["animations"][0]); }, "the name is used twice"},
    {"too_many_bones",
     [](Json& j) {
         // The base file already has two bones, so adding a full limit's worth gives 1026 entries
         // against a limit of 1024. Each added bone has a new name and a valid parent, which
         // leaves the count as the only fault. The message spells the limit out, so changing the
         // constant means changing that text too.
         for (size_t i = 0; i < SkeletonJsonLimits::Bones; ++i)
             j["bones"].push_back({{"name", "b" + std::to_string(i)}, {"parent", "root"}});
     },
     "\"bones\" has more than 1024 entries"},
};

class MalformedSkeleton : public ::testing::TestWithParam<BadFile> {};

TEST_P(MalformedSkeleton, IsRefusedNamingTheFileAndThePlace) {
    // Built afresh for each case, so one case's edit can't reach the next.
    Json doc = Base();
    GetParam().change(doc);
    // The edited document goes back to text first, so the case takes the same route as a file read
    // from disk, parser included. The second argument is the name that the error must repeat.
    const auto result = SkeletonData::FromJson(doc.dump(), "bad.skel");
    // Stops here on success, because the lines below read the error, which only a refused file
    // has.
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.Error().find("skeleton bad.skel: "), std::string::npos) << result.Error();
    EXPECT_NE(result.Error().find(GetParam().message), std::string::npos) << result.Error();
}

// The case name becomes the last part of the test name. GoogleTest accepts only letters, digits
// and underscores there and needs each name to be unique, so new rows must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedSkeleton, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST(SkeletonFile, TheBaseFileAndTextThatIsNoObjectAreToldApart) {
    // The malformed cases rest on this: if the base file itself were refused, they could fail for
    // a reason other than their own edit.
    EXPECT_TRUE(SkeletonData::FromJson(Base().dump(), "base").Ok());
    // A cut-off object and a broken literal don't parse at all, while a list and a quoted string
    // are valid JSON of the wrong type. Both sorts must end in the same message.
    for (const char* text : {"", "[]", "{\"format\": 1", "nul", "\"skeleton\""}) {
        const auto result = SkeletonData::FromJson(text, "x");
        ASSERT_FALSE(result.Ok()) << text;
        EXPECT_NE(result.Error().find("not a JSON object"), std::string::npos) << result.Error();
    }
}

TEST(SkeletonFile, DefaultsFillWhatIsLeftOut) {
    const auto data = SkeletonData::FromJson(Base().dump(), "base");
    ASSERT_TRUE(data.Ok()) << data.Error();
    // Index 1 is "body", which gives only its name and parent, so its scale and rotation come from
    // the defaults.
    const BoneData& body = (*data)->Bones()[1];
    EXPECT_EQ(body.scaleX, 1);
    EXPECT_EQ(body.rotation, 0);
    EXPECT_EQ((*data)->Slots()[0].color, Color::White());
    const auto& animation = *(*data)->FindAnimation("go");
    // The file gives no duration. The last key is the rotate key at 1, later than the event at
    // 0.5, so the length becomes 1.
    EXPECT_EQ(animation.Duration(), 1) << "at least until the last key";
    EXPECT_EQ(animation.BoneTimelines()[0].rotate[0].curve, CurveType::LINEAR);
    // Skins are keyed by slot index and name, and "s" is slot 0. The lookup yields the base
    // attachment type, so the cast both checks the kind and gives access to the region's fields.
    const auto region = std::dynamic_pointer_cast<RegionAttachment>((*data)->DefaultSkin()->GetAttachment(0, "a"));
    ASSERT_TRUE(region);
    EXPECT_EQ(region->color, Color::White());
    EXPECT_EQ(region->scaleY, 1);
}

TEST(SkeletonFile, WhatTheWriterWritesReadsBackToTheSameData) {
    const auto first = SkeletonData::FromJson(fixtures::MannequinText(), "mannequin.skel");
    ASSERT_TRUE(first.Ok()) << first.Error();
    const std::string written = WriteSkeletonJson(**first);
    const auto second = SkeletonData::FromJson(written, "written");
    ASSERT_TRUE(second.Ok()) << second.Error() << "\n" << written;
    // Equal texts show that a second trip changes nothing. They can't show a field that the writer
    // leaves out, since it would be missing from both texts; the value checks below cover that.
    EXPECT_EQ(WriteSkeletonJson(**second), written);

    // Spot checks that the text carries the values and not just the same shape.
    const SkeletonData& d = **second;
    // The second read was given "written" as its name, yet the data is called "mannequin": a name
    // inside the file wins over the one passed in.
    EXPECT_EQ(d.Name(), "mannequin");
    EXPECT_EQ(d.FindBone("arm")->rotation, 90);
    EXPECT_EQ(d.FindSlot("face")->color, Color(1, 128 / 255.0f, 128 / 255.0f, 1));
    EXPECT_EQ(d.FindAnimation("swing")->BoneTimelines()[1].translate[1].curve, CurveType::STEPPED);
    // This key keeps a value of its own, whereas the next check reads a key whose value comes from
    // the event's declaration. The writer must not mix the two up.
    EXPECT_EQ(d.FindAnimation("swing")->Events()[2].intValue, 2);
    EXPECT_EQ(d.FindAnimation("swing")->Events()[1].intValue, 7) << "an event key takes its event's values";
    EXPECT_EQ(d.FindAnimation("hurt")->Duration(), 0.75f);
    EXPECT_EQ(d.FindSkin("gold")->Count(), 1u);
    // Floats come back bit for bit: 0.1 is written as 0.1, not as the double nearest the float.
    EXPECT_NE(written.find("\"x\":0.2,\"y\":0.1"), std::string::npos) << written;
}

class SkeletonAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("skeleton_assets_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Prefab/Actor/mannequin");
    }
    // Runs even when an ASSERT ends the test early, so a failed run leaves no files behind.
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(SkeletonAssets, AreFoundByKindBesideATemplateOfTheSameNameAndInBundles) {
    const std::string text = fixtures::MannequinText();
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the resources are read.
    std::ofstream(dir / "Prefab/Actor/mannequin/mannequin.skel") << text;
    std::ofstream(dir / "Prefab/Actor/mannequin/mannequin.json") << "{}";
    BuiltInResources resources(dir);
    // The path has no extension and matches both the .skel and the .json file. Only the requested
    // kind decides between them.
    const AssetPtr asset = resources.Load("Prefab/Actor/mannequin/mannequin", AssetKind::Skeleton);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->Kind(), AssetKind::Skeleton);
    const auto data = SkeletonData::FromAsset(asset);
    ASSERT_TRUE(data.Ok()) << data.Error();
    EXPECT_EQ((*data)->Bones().size(), 4u);

    AssetBundleWriter writer;
    // Bundle entries are looked up here by their full lower-case path with the extension, unlike
    // the built-in path above.
    ASSERT_TRUE(writer.Add("assets/prefab/actor/mannequin/mannequin.skel", text));
    ASSERT_TRUE(writer.Write(dir / "mannequin.bundle"));
    const auto bundle = AssetBundle::Open(dir / "mannequin.bundle");
    ASSERT_TRUE(bundle);
    const AssetPtr packed = bundle->LoadAsset("assets/prefab/actor/mannequin/mannequin.skel");
    ASSERT_TRUE(packed);
    EXPECT_TRUE(SkeletonData::FromAsset(packed).Ok());

    // Other kinds are not read as skeletons; an unnamed file takes the asset's name.
    const auto notSkeleton = SkeletonData::FromAsset(resources.Load("Prefab/Actor/mannequin/mannequin", AssetKind::Template));
    ASSERT_FALSE(notSkeleton.Ok());
    EXPECT_NE(notSkeleton.Error().find("not a skeleton asset"), std::string::npos);
    // A failed load can be passed straight on: a null asset gives an error result, not a crash.
    EXPECT_FALSE(SkeletonData::FromAsset(nullptr).Ok());
    Json unnamed = Json::parse(text);
    unnamed.erase("name");
    // With "name" erased from the text, the asset's own name is the only one left to use.
    const auto named = SkeletonData::FromAsset(std::make_shared<Asset>("hero", AssetKind::Skeleton, unnamed.dump(), "mem"));
    ASSERT_TRUE(named.Ok()) << named.Error();
    EXPECT_EQ((*named)->Name(), "hero");
}

} // namespace
