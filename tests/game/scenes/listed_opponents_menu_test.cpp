// The local menu with the programs of opponents.ini: one entry each after the
// built-in ones, in file order, and whatever the file holds, a bounded menu
// whose entries start the match scene against exactly their program.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/scenes/listed_opponents.h"
#include "game/scenes/scene_local_select.h"
#include "tests/support/file_text.h"
#include "tests/support/local_match_fixture.h"

namespace {

using Texts = std::vector<std::string>;
using std::chrono::milliseconds;

// Enter on an entry requests the match scene for it; the tests read which scene was requested and
// with which parameter.
constexpr int32_t kEnter = keycode::kEnter;
constexpr int32_t kUp = keycode::kUp;

// The four entries drawn before any listed program, in this order. Index 0 starts the two-player
// match and indexes 1 to 3 pass OldAI, TeikeiAI and ChainAI, so the first listed program is always
// index 4.
const Texts kBuiltInEntries = {
    "Player1 vs Player1（とこぜる）",
    "Player1 vs AI_01",
    "Player1 vs AI_02（未実装）",
    "Player1 vs AI_03",
};

// Fixture that reads the menu back from what it draws and from the scene it requests; each helper
// builds or enters the menu itself, so opponents.ini is read again every time.
class ListedOpponentsMenuTest : public LocalMatchTest {
 protected:
  // The entries of the menu entered now, as drawn.
  Texts entriesDrawn(SceneLocalSelect& menu) {
    // Entering reads opponents.ini; clearing the calls after it leaves texts() with the texts of
    // this single draw only.
    menu.enter();
    kit.clearCalls();
    menu.draw();
    return texts();
  }

  // The program that the menu's entry at `index` starts a match against.
  std::optional<ListedOpponent> chosen(int32_t index) {
    // A fresh menu, so the file written by the test is the one read.
    SceneLocalSelect menu;
    menu.enter();
    frame(menu, {});
    // Each Down is followed by a frame with no keys so that it counts as a new press; index 2, for
    // example, plays Down, none, Down, none, then Enter.
    for (int32_t i = 0; i < index; ++i) frames(menu, {{kDown}, {}});
    frame(menu, {kEnter});
    EXPECT_EQ(menu.cursor, index);
    // Indexes 1 to 3 and every listed entry request the same scene, so the parameter alone tells
    // them apart: it yields a ListedOpponent only for a listed entry, and nothing for a built-in
    // AI name.
    EXPECT_EQ(sceneManager().request, sceneid::kLocalMatchAI);
    return listedOpponentOf(sceneParameter());
  }
};

// With no opponents.ini the menu has only its built-in entries, and nothing is logged, because a
// missing file is not treated as an error.
TEST_F(ListedOpponentsMenuTest, WithoutTheFileTheMenuIsTheBuiltInOne) {
  SceneLocalSelect menu;

  EXPECT_EQ(entriesDrawn(menu), kBuiltInEntries);
  // Up on the first entry wraps to the last one, index 3, which shows the cursor is bounded by the
  // four built-in entries.
  frame(menu, {kUp});
  EXPECT_EQ(menu.cursor, 3);
  EXPECT_EQ(log.text(), "");
}

TEST_F(ListedOpponentsMenuTest, EachProgramFollowsTheBuiltInEntriesInFileOrder) {
  // Spaces around keys and around a section name are trimmed ("[ Slow bot ]" lists as "Slow bot"),
  // a blank line is allowed, and the command keeps its quotes exactly as written.
  writeFile(kListedOpponentsFile,
            "[Greedy]\n"
            "command=python3 examples/opponents/greedy.py\n"
            "\n"
            "[ Slow bot ]\n"
            "budget = 250\n"
            "command = 'my bot' --depth \"2 3\"\n"
            "[Lowest]\n"
            "command=./lowest_column\n");
  SceneLocalSelect menu;

  Texts expected = kBuiltInEntries;
  for (const char* name : {"Greedy", "Slow bot", "Lowest"}) {
    expected.push_back(std::string("Player1 vs ") + name);
  }
  EXPECT_EQ(entriesDrawn(menu), expected);
  EXPECT_EQ(log.text(), "");

  // Entry 5 is the second listed program, Slow bot.
  menu.cursor = 5;
  kit.clearCalls();
  menu.draw();
  // Seven entries give seven draw calls, one per entry, spaced 20 pixels apart. Entry 5, the
  // cursor's, sits at y 200 in full red, and entry 6 sits at y 220 in the darker red used for the
  // others.
  ASSERT_EQ(kit.calls().size(), 7u);
  EXPECT_EQ(kit.calls()[5].y1, 200);
  EXPECT_EQ(kit.calls()[5].colour, makeColour(255, 0, 0));
  EXPECT_EQ(kit.calls()[6].y1, 220);
  EXPECT_EQ(kit.calls()[6].colour, makeColour(128, 0, 0));

  // Listed entries start their programs in file order. A section without budget= gets 1000 ms, and
  // Slow bot's budget = 250 becomes 250 ms.
  EXPECT_EQ(chosen(4),
            (ListedOpponent{"Greedy", "python3 examples/opponents/greedy.py", milliseconds(1000)}));
  EXPECT_EQ(chosen(5), (ListedOpponent{"Slow bot", "'my bot' --depth \"2 3\"", milliseconds(250)}));
  EXPECT_EQ(chosen(6), (ListedOpponent{"Lowest", "./lowest_column", milliseconds(1000)}));
}

// A listed program does not shift the built-in entries: indexes 1 to 3 still pass their AI names
// and name no listed program.
TEST_F(ListedOpponentsMenuTest, TheBuiltInEntriesStayAsTheyAre) {
  writeFile(kListedOpponentsFile, "[Greedy]\ncommand=greedy\n");
  const char* parameters[] = {"OldAI", "TeikeiAI", "ChainAI"};

  for (int32_t index = 1; index <= 3; ++index) {
    EXPECT_EQ(chosen(index), std::nullopt);
    EXPECT_EQ(sceneParameter(), parameters[index - 1]);
  }
  SceneLocalSelect menu;
  menu.enter();
  // Index 0 with Enter requests the two-player scene; the empty frame after it lets Enter go up
  // before the next press.
  frames(menu, {{}, {kEnter}});
  EXPECT_EQ(sceneManager().request, sceneid::kLocalMatchTokozeru);
  frame(menu, {});
  // Escape and Enter in the same frame request the title, so Escape wins over Enter.
  frame(menu, {kEscape, kEnter});
  EXPECT_EQ(sceneManager().request, sceneid::kTitle);
}

// What the menu makes of a file: the names of its entries, and the log.
struct FileCase {
  const char* name;
  std::string text;
  Texts listed;  // the names after "Player1 vs "
  // The whole log expected while the menu enters, line for line and in order.
  std::string logged;
};

// Sections named P1 to P`count`, each with a usable command; sections(2) is
// "[P1]\ncommand=bot\n[P2]\ncommand=bot\n".
std::string sections(int32_t count) {
  std::string text;
  for (int32_t i = 1; i <= count; ++i) {
    text += "[P" + std::to_string(i) + "]\ncommand=bot\n";
  }
  return text;
}

// The names sections(count) lists, "P1" to "P`count`".
Texts names(int32_t count) {
  Texts listed;
  for (int32_t i = 1; i <= count; ++i) listed.push_back(std::string("P").append(std::to_string(i)));
  return listed;
}

// Exactly kMaxListedCommandBytes bytes long ("bot " plus the rest in 'a'), so one more byte
// crosses the limit.
const std::string kLongCommand = "bot " + std::string(kMaxListedCommandBytes - 4, 'a');

// The cap of 15 counts sections read, not sections kept: "[Bad]" plus 15 more makes 16, so P15 is
// never read and only 14 are listed, and the cap's log line comes before the skipped [Bad]. A
// second section whose name differs only in case is dropped with nothing logged. Control
// characters are removed, a broken UTF-8 byte becomes '?', and '%' stays literal. An oversized
// file is refused whole, even its valid first section.
const FileCase kFileCases[] = {
    {"an empty file", "", {}, ""},
    {"a section without a command",
     "[None]\nbudget=100\n[Empty]\ncommand=\n[Kept]\ncommand=bot\n",
     {"Kept"},
     "opponents.ini:[None]を飛ばします(commandがありません)\n"
     "opponents.ini:[Empty]を飛ばします(commandがありません)\n"},
    {"a command that does not split into words",
     "[Open]\ncommand=bot 'unclosed\n[End]\ncommand=bot \\\n"
     "[Wrapped]\ncommand=\"'my bot' 'x'\"\n",
     {"Wrapped"},
     "opponents.ini:[Open]を飛ばします(commandを読めません)\n"
     "opponents.ini:[End]を飛ばします(commandを読めません)\n"},
    {"a command of the longest length, and a longer one",
     "[Long]\ncommand=" + kLongCommand + "\n[Longer]\ncommand=" + kLongCommand + "a\n",
     {"Long"},
     "opponents.ini:[Longer]を飛ばします(commandが長すぎます)\n"},
    {"a section without a name",
     "[]\ncommand=bot\n[\t]\ncommand=bot\n",
     {},
     "opponents.ini:[]を飛ばします(名前がありません)\n"},
    {"a name of control characters only",
     "[\x1b\x07]\ncommand=bot\n",
     {},
     "opponents.ini:[]を飛ばします(名前がありません)\n"},
    {"control characters and broken UTF-8 in a name",
     "[a\x1b[31mb\xff]\ncommand=bot\n",
     {"a[31mb?"},
     ""},
    {"a name that reads as a format", "[100%s %n%%]\ncommand=bot\n", {"100%s %n%%"}, ""},
    {"a long name is cut between characters",
     "[" + std::string(21, 'x') + "あいうえお]\ncommand=bot\n",
     {std::string(21, 'x') + "あいう"},
     ""},
    {"a section named again", "[Twice]\ncommand=first\n[twice]\ncommand=second\n", {"Twice"}, ""},
    {"as many sections as the menu has room for", sections(15), names(15), ""},
    {"more sections than that", sections(20), names(15),
     "opponents.ini:16番目からのセクションは読みません\n"},
    {"more sections than that, some unusable", "[Bad]\n" + sections(15), names(14),
     "opponents.ini:16番目からのセクションは読みません\n"
     "opponents.ini:[Bad]を飛ばします(commandがありません)\n"},
    {"a file too big to read",
     "[Big]\ncommand=bot\n" + std::string(kMaxListedOpponentsFileBytes, ';'),
     {},
     "opponents.ini:大きすぎるので読みません\n"},
};

// Each case gets its own log capture and a fresh menu, so one case's lines never reach the next.
TEST_F(ListedOpponentsMenuTest, WhateverTheFileHoldsTheMenuStaysBounded) {
  for (const FileCase& c : kFileCases) {
    SCOPED_TRACE(c.name);
    writeFile(kListedOpponentsFile, c.text);
    LogCapture menuLog;
    SceneLocalSelect menu;

    Texts expected = kBuiltInEntries;
    for (const std::string& name : c.listed) expected.push_back("Player1 vs " + name);
    EXPECT_EQ(entriesDrawn(menu), expected);
    EXPECT_EQ(menuLog.text(), c.logged);

    // Up from the first entry must wrap to the last drawn entry, which shows the cursor's range
    // matches the entries actually listed.
    frames(menu, {{}, {kUp}});
    EXPECT_EQ(menu.cursor, static_cast<int32_t>(expected.size()) - 1);
  }
}

TEST_F(ListedOpponentsMenuTest, EveryEntryFitsOnTheScreen) {
  // Twenty sections are capped at 15, giving 19 entries; at the 20-pixel spacing checked above,
  // the last one starts at y 460.
  writeFile(kListedOpponentsFile, sections(20));
  SceneLocalSelect menu;
  menu.enter();

  kit.clearCalls();
  menu.draw();

  ASSERT_FALSE(kit.calls().empty());
  // Each entry is taken as 20 pixels tall, so its bottom edge is y1 + 20.
  EXPECT_LE(kit.calls().back().y1 + 20, kScreenHeight);
}

struct BudgetCase {
  const char* value;
  int64_t milliseconds;
};

// Budgets run from 100 to 60000 ms. Empty keeps the default 1000; 99, 0 and -5 give 100, and 60001
// gives 60000. Text without leading digits gives 100, "2500ms" reads its leading 2500, and
// 4294967295 gives 100 rather than 60000.
TEST_F(ListedOpponentsMenuTest, ABudgetOutOfRangeIsBroughtToItsNearestEnd) {
  const BudgetCase cases[] = {
      {"", 1000},  {"100", 100},     {"60000", 60000},    {"99", 100},  {"0", 100},
      {"-5", 100}, {"60001", 60000}, {"4294967295", 100}, {"abc", 100}, {"2500ms", 2500},
  };
  for (const BudgetCase& c : cases) {
    SCOPED_TRACE(std::string("budget=") + c.value);
    writeFile(kListedOpponentsFile, std::string("[Bot]\ncommand=bot\nbudget=") + c.value + "\n");

    // The one listed program is entry 4, the first after the built-in entries.
    const std::optional<ListedOpponent> opponent = chosen(4);

    ASSERT_TRUE(opponent.has_value());
    EXPECT_EQ(opponent->budget, milliseconds(c.milliseconds));
  }
}

TEST_F(ListedOpponentsMenuTest, AFolderOfTheNameIsNotRead) {
  // A folder at the file's path is refused with one log line, and the menu stays built-in.
  std::filesystem::create_directory(kListedOpponentsFile);
  SceneLocalSelect menu;

  EXPECT_EQ(entriesDrawn(menu), kBuiltInEntries);
  EXPECT_EQ(log.text(), "opponents.ini:ファイルではないので読みません\n");
}

// matchParameterOf and listedOpponentOf must round-trip. Going by the rejected texts, a parameter
// holds the file name, the name, the budget and the command, one per line. It is refused when a
// line is missing, the budget is out of range or not a number, the name is empty, the command does
// not split into words, or the first line differs even in case.
TEST_F(ListedOpponentsMenuTest, OnlyTheParameterOfAListedProgramNamesOne) {
  const ListedOpponent greedy{"Greedy", "python3 greedy.py", milliseconds(1000)};
  EXPECT_EQ(listedOpponentOf(matchParameterOf(greedy)), greedy);
  for (const std::string parameter :
       {"OldAI", "", "cmd:python3 greedy.py", "opponents.ini\nGreedy\n1000",
        "opponents.ini\nGreedy\n99\npython3 greedy.py",
        "opponents.ini\nGreedy\nsoon\npython3 greedy.py",
        "opponents.ini\n\n1000\npython3 greedy.py", "opponents.ini\nGreedy\n1000\n'unclosed",
        "Opponents.ini\nGreedy\n1000\npython3 greedy.py"}) {
    SCOPED_TRACE(parameter);
    EXPECT_EQ(listedOpponentOf(parameter), std::nullopt);
  }
}

}  // namespace
