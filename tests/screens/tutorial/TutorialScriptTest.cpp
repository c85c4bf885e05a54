// Tutorial scripts: reading each step kind's node text, writing it back, building a script's records, and the
// sample game's scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/BuiltInResources.h"
#include "screens/tutorial/TutorialData.h"
#include "screens/tutorial/TutorialScript.h"

namespace {

using E = TutorialData::EVENT_TYPE;

// Pins the text format of tutorial steps at two levels: single records that the factory makes for
// a kind, and whole scripts decoded from XML. The parameterised cases push a text through
// TextToData and compare ToText, so each row fixes both what is accepted and the form written
// back. Script tests call FromText, which decodes the nodes but builds no records, and then
// Initialize, which builds them and is where bad field text comes to light. The last test runs
// those two calls over the files in the content folder.
struct ParseCase {
    const char* name;
    E kind;
    const char* text;
    /// What the record writes back once read (its fields in one line); null when reading must fail.
    const char* written;
};

class TutorialTextTest : public ::testing::TestWithParam<ParseCase> {};

// Compares the written form, not single fields, so a shortened input passes only if it is
// normalised: WAIT_DELAY "3" has to come back as "3/". A refusal must also carry a non-empty
// reason.
TEST_P(TutorialTextTest, ReadsTheFieldsOrRefusesTheText) {
    const ParseCase& c = GetParam();
    std::unique_ptr<TutorialData> record = TutorialFactory::CreateTutorialDataInstance(c.kind);
    ASSERT_NE(record, nullptr);
    const engine::Result<void> read = record->TextToData(c.text);
    // An expected refusal ends here, because the assertions further down demand a successful read.
    if (!c.written) {
        EXPECT_FALSE(read.Ok()) << "read as " << record->ToText();
        EXPECT_FALSE(read.Error().empty());
        return;
    }
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_EQ(record->ToText(), c.written);
}

// Numbers and names mean the same placement, and a number without a name survives: "a/7/2/0/"
// comes back as "a/7/RIGHT/0/". Speech cannot hold a slash, since "예/아니오/TOP/CENTER/1/" puts "아니오"
// where the height belongs. Flags are set only above zero in these rows, so "30/2/-1/" is written
// as "30/1/0/". Row names become test names and must stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TutorialTextTest,
    ::testing::Values(
        ParseCase{"DialogueByNames", E::DIALOGUE, "안녕하세요/TOP/CENTER/1/", "안녕하세요/TOP/CENTER/1/"},
        ParseCase{"DialogueByNumbersIsTheSamePlacement", E::DIALOGUE, "안녕하세요/0/1/1", "안녕하세요/TOP/CENTER/1/"},
        ParseCase{"DialogueUnlistedNumberIsKept", E::DIALOGUE, "a/7/2/0/", "a/7/RIGHT/0/"},
        ParseCase{"DialogueLowerCaseNameFails", E::DIALOGUE, "a/top/CENTER/1/", nullptr},
        ParseCase{"DialogueSlashInSpeechShiftsTheFields", E::DIALOGUE, "예/아니오/TOP/CENTER/1/", nullptr},
        ParseCase{"DialogueWithoutItsFlagFails", E::DIALOGUE, "a/TOP/CENTER", nullptr},
        ParseCase{"FocusUiKeyIsAPlainNumber", E::FOCUS_UI, "30/1/0/", "30/1/0/"},
        ParseCase{"FocusUiUnknownKeyIsKept", E::FOCUS_UI, "99999/0/1/", "99999/0/1/"},
        ParseCase{"FocusUiKeyByNameFails", E::FOCUS_UI, "STAGE_BATTLE_START/1/0/", nullptr},
        ParseCase{"FlagTwoIsSetMinusOneIsNot", E::FOCUS_UI, "30/2/-1/", "30/1/0/"},
        ParseCase{"FlagThatIsNoNumberFails", E::PAUSE_GAME, "yes/", nullptr},
        ParseCase{"WaitDelayWholeSeconds", E::WAIT_DELAY, "3", "3/"},
        ParseCase{"WaitDelayFractionFails", E::WAIT_DELAY, "1.5/", nullptr},
        ParseCase{"EnableSkillSixFlags", E::ENABLE_SKILL, "1/0/1/0/0/1/", "1/0/1/0/0/1/"},
        ParseCase{"EnableSkillFiveFlagsFail", E::ENABLE_SKILL, "1/1/1/1/1", nullptr},
        ParseCase{"PauseGame", E::PAUSE_GAME, "1/", "1/"},
        ParseCase{"WaitProgressSignAndSpaces", E::WAIT_PROGRESS, " -2 /", "-2/"},
        ParseCase{"WaitAttackIgnoresItsText", E::WAIT_ATTACK, "whatever/7", ""},
        ParseCase{"HideWindowWithSeparator", E::HIDE, "1/", "1/0/"},
        ParseCase{"HideOnlyTheSpeechBox", E::HIDE, "0/1/", "0/1/"},
        ParseCase{"HideWithoutSeparatorFails", E::HIDE, "1", nullptr},
        ParseCase{"FocusSkill", E::FOCUS_SKILL, "2/1/0/", "2/1/0/"},
        ParseCase{"WaitWindowByName", E::WAIT_WINDOW, "TOWN_GACHA_EQUIPMENT/", "TOWN_GACHA_EQUIPMENT/"},
        ParseCase{"WaitWindowByNumber", E::WAIT_WINDOW, "2", "STAGE/"},
        ParseCase{"WaitWindowUnknownNameFails", E::WAIT_WINDOW, "BATTLE/", nullptr},
        ParseCase{"SelectGachaByName", E::SELECT_GACHA, "EQUIPMENT/", "EQUIPMENT/"},
        ParseCase{"SelectGachaByNumber", E::SELECT_GACHA, "0", "COSTUME/"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers two values beyond each end of the valid range, -1 and 0 below, 12 and 13 above. Those
// must give null rather than a default record, so whoever calls the factory with a kind read from
// data has to check the result.
TEST(TutorialFactoryTest, MakesARecordOfTheKindForOneToElevenOnly) {
    for (int32_t kind = -1; kind <= 13; ++kind) {
        std::unique_ptr<TutorialData> record = TutorialFactory::CreateTutorialDataInstance(static_cast<E>(kind));
        if (kind >= 1 && kind <= 11) {
            ASSERT_NE(record, nullptr) << kind;
            EXPECT_EQ(static_cast<int32_t>(record->EventType()), kind);
        } else {
            EXPECT_EQ(record, nullptr) << kind;
        }
    }
}

// Equal here means equal text: a filled record is written, read into a fresh record of the same
// kind, and written again. The list of records is kept by hand, so a new step kind needs its own
// entry here.
TEST(TutorialRoundTripTest, WrittenRecordsReadBackEqual) {
    TutorialDialogueData dialogue;
    dialogue.DialogueText = "<size=120%>전투를 시작합니다!";
    dialogue.HeightPivotType = TutorialDialogueData::HEIGHT_PIVOT_TYPE::BOTTOM;
    dialogue.WidthPivotType = TutorialDialogueData::WIDTH_PIVOT_TYPE::RIGHT;
    dialogue.IsWaitClick = true;
    TutorialFocusUiData focus;
    focus.NotificationType = UI_NOTIFICATION_TYPE::TOWN_GACHA_EQUIPMENT_MULTI;
    focus.IsNotificationClick = true;
    TutorialWaitDelayData delay;
    delay.Second = 12;
    TutorialEnableSkillData skills;
    skills.IsPotionMp = skills.IsSkill2 = true;
    TutorialPauseGameData pause;
    pause.IsPauseGame = true;
    TutorialWaitProgressData progress;
    progress.Order = 4;
    TutorialWaitAttackData attack;
    TutorialHideData hide;
    hide.IsHideDialogue = true;
    TutorialFocusSkillData skill;
    skill.Order = 3;
    skill.IsWaitClick = true;
    TutorialWaitWindowData window;
    window.TargetWindow = UI_WINDOW_TYPE::INVENTORY_SKILL;
    TutorialSelectGachaData gacha;
    gacha.SelectedGacha = GACHA_TYPE::EQUIPMENT;
    const TutorialData* records[] = {&dialogue, &skills, &focus, &delay, &pause, &progress,
                                     &attack,   &hide,   &skill, &window, &gacha};
    for (const TutorialData* written : records) {
        const std::string text = written->ToText();
        std::unique_ptr<TutorialData> read = TutorialFactory::CreateTutorialDataInstance(written->EventType());
        ASSERT_TRUE(read->TextToData(text).Ok()) << text;
        EXPECT_EQ(read->ToText(), text) << EnumToNameOrNumber(written->EventType());
    }
    // The loop shows only that text survives the trip; these two lines pin the spelling itself.
    EXPECT_EQ(delay.ToText(), "12/") << "a whole number is written without a fraction";
    EXPECT_EQ(hide.ToText(), "0/1/");
}

// A second Initialize must leave existing records alone. The test edits a record between the two
// calls, so both a rebuilt record and a re-read text would show.
TEST(TutorialScriptTest, InitialisingTwiceKeepsTheFirstRecords) {
    auto script = TutorialScript::FromText(
        R"(<TutorialScript><Node EventType="1" Text="a/TOP/LEFT/1/"/><Node EventType="WAIT_DELAY" Text="2/"/></TutorialScript>)",
        "inline");
    ASSERT_TRUE(script.Ok()) << script.Error();
    TutorialScript& s = **script;
    ASSERT_EQ(s.Nodes.size(), 2u);
    EXPECT_EQ(s.Nodes[1].EventType, E::WAIT_DELAY) << "a kind by its name";
    EXPECT_EQ(s.Nodes[0].Data, nullptr) << "records wait for the first initialisation";
    ASSERT_TRUE(s.Initialize().Ok());
    // The address tells the same object from an equal one built anew.
    const TutorialData* first = s.Nodes[0].Data.get();
    auto& dialogue = static_cast<TutorialDialogueData&>(*s.Nodes[0].Data);
    // If the second call read the node text again, the speech would return to "a".
    dialogue.DialogueText = "changed";
    ASSERT_TRUE(s.Initialize().Ok());
    EXPECT_EQ(s.Nodes[0].Data.get(), first);
    EXPECT_EQ(dialogue.DialogueText, "changed");
    EXPECT_EQ(static_cast<const TutorialWaitDelayData&>(*s.Nodes[1].Data).Second, 2.0f);
}

TEST(TutorialScriptTest, BadScriptsAreRefusedWithTheirReason) {
    // The decodes flag names the stage that must refuse: false means FromText itself fails, true
    // means it succeeds and Initialize fails.
    struct Case {
        const char* name;
        const char* xml;
        bool decodes;
    };
    // A kind given as a number decodes even outside 1 to 11 and is refused only when records are
    // built, while a kind name must match exactly, so "dialogue" already fails at decoding. In
    // BadTextOfTheSecondNode the fraction sits in the second node, so Initialize has to look past
    // the first.
    for (const Case& c : {
             Case{"KindZeroDecodesButNeverInitialises", R"(<TutorialScript><Node EventType="0" Text=""/></TutorialScript>)", true},
             Case{"KindTwelve", R"(<TutorialScript><Node EventType="12" Text=""/></TutorialScript>)", true},
             Case{"BadTextOfTheSecondNode",
                  R"(<TutorialScript><Node EventType="5" Text="1/"/><Node EventType="3" Text="1.5/"/></TutorialScript>)", true},
             Case{"NodeWithoutKind", R"(<TutorialScript><Node Text="1/"/></TutorialScript>)", false},
             Case{"KindNameInLowerCase", R"(<TutorialScript><Node EventType="dialogue" Text=""/></TutorialScript>)", false},
             Case{"NotXml", "<TutorialScript><Node", false},
             Case{"OtherRoot", "<rows/>", false},
         }) {
        // The case name doubles as the script's origin, which lets the check below search the
        // error for it.
        auto script = TutorialScript::FromText(c.xml, c.name);
        ASSERT_EQ(script.Ok(), c.decodes) << c.name << ": " << script.Error();
        if (!c.decodes) {
            EXPECT_NE(script.Error().find(c.name), std::string::npos) << "names its origin: " << script.Error();
            continue;
        }
        const engine::Result<void> ready = (*script)->Initialize();
        EXPECT_FALSE(ready.Ok()) << c.name;
    }
}

// Takes each entry of the folder for a script, so a stray file of another sort would fail the
// test. CLIENT_SOURCE_DIR has to come from the build.
TEST(TutorialScriptTest, TheSampleScriptsReadAndCoverEveryStepKind) {
    const std::filesystem::path folder = std::filesystem::path(CLIENT_SOURCE_DIR) / "content/TutorialScript";
    std::set<E> kinds;
    int scripts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string bytes;
        ASSERT_TRUE(engine::ReadWholeFile(entry.path(), bytes));
        auto script = TutorialScript::FromText(bytes, entry.path().string());
        ASSERT_TRUE(script.Ok()) << script.Error();
        const engine::Result<void> ready = (*script)->Initialize();
        // Expected rather than asserted, so one run reports all scripts whose records fail to
        // build.
        EXPECT_TRUE(ready.Ok()) << entry.path() << ": " << ready.Error();
        for (const TutorialNode& node : (*script)->Nodes) kinds.insert(node.EventType);
        ++scripts;
    }
    EXPECT_GE(scripts, 1);
    // Removing the only sample that uses a kind fails here, with the missing kind's number.
    for (int32_t kind = 1; kind <= 11; ++kind) EXPECT_TRUE(kinds.contains(static_cast<E>(kind))) << "no script uses " << kind;
}

} // namespace
