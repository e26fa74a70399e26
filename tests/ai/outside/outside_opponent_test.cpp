// Outside opponents played by the runner against scripted programs, among
// them every way a program can misbehave.

#include "ai/outside/outside_opponent.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ai/ask_opponent.h"
#include "ai/computer_match.h"
#include "ai/random_ai.h"
#include "engine/game_state.h"
#include "engine/seeded_next_table.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;

// The match is cut off after this many turns; a program that plays properly reaches all of them.
constexpr int32_t kMaxTurns = 12;

// forfeit is empty unless the program forfeited; the reasons seen here are "start", "time",
// "crash" and "illegal".
struct PlayedMatch {
  std::string forfeit;
  MatchOutcome outcome;
  int32_t turns;
};

class OutsideOpponentTest : public ::testing::Test {
 protected:
  // The scripted bot gets its mode and the pid file path as arguments, and writes the processes it
  // starts into that file for survivors to check. The address-space limit is 512 << 20 = 536870912
  // bytes.
  OutsideSettings settingsFor(const std::string& mode) const {
    OutsideSettings settings;
    settings.command = {"python3", TAMADROP_SCRIPTED_BOT, mode, pidFile()};
    settings.budget = 300ms;
    settings.startup = 2000ms;
    settings.limits.addressSpaceBytes = uint64_t{512} << 20;
    settings.stderrLog = stderrLog();
    settings.label = "player 2";
    return settings;
  }

  // The scripted program plays player 2 against random.
  PlayedMatch play(const OutsideSettings& settings) const {
    GameState game;
    game.soundEnabled = false;
    // The same seeded table and RandomAI seed give the same start on every run.
    startComputerMatch(game, seededNextTable(7), "random", "Scripted");
    RandomAI first(7, 1);
    OutsideOpponent second(settings, 2);
    playComputerMatch(game, first, second, kMaxTurns);
    return {std::string(second.forfeitReason()), matchOutcome(game.core), game.core.turn};
  }

  // Both files live in this fixture's scratch folder, so separate tests never read each other's
  // pids or logs.
  std::string pidFile() const { return (scratch_.path() / "pids").string(); }
  std::string stderrLog() const { return (scratch_.path() / "stderr.log").string(); }

  // The processes the program wrote down that still run.
  std::vector<std::string> survivors() const {
    std::vector<std::string> alive;
    std::ifstream pids(pidFile());
    for (std::string pid; std::getline(pids, pid);) {
      // In /proc/<pid>/stat the state letter comes two characters after the last ')', since the
      // command name may itself contain parentheses. For "1234 (python3) S ..." the letter read is
      // S. A zombie ('Z') has already exited, and a pid with no /proc entry reads as empty text;
      // neither counts as alive.
      std::ifstream stat("/proc/" + pid + "/stat");
      std::string text;
      std::getline(stat, text);
      const std::size_t close = text.rfind(')');
      if (close != std::string::npos && text.substr(close + 2, 1) != "Z") alive.push_back(pid);
    }
    return alive;
  }

  ScratchFolder scratch_;
};

TEST_F(OutsideOpponentTest, AWellBehavedProgramPlaysTheWholeMatchAndGetsItsOptions) {
  OutsideSettings settings = settingsFor("plain");
  settings.options = {{"Style", "fancy"}};
  const PlayedMatch match = play(settings);
  EXPECT_EQ(match.forfeit, "");
  EXPECT_EQ(match.turns, kMaxTurns);
  // The scripted bot reports the options it received on standard error, so finding this line shows
  // the option reached it.
  EXPECT_NE(readFile(stderrLog()).find("option setoption name=Style value=fancy"),
            std::string::npos);
  EXPECT_TRUE(survivors().empty());
}

struct Misbehaviour {
  const char* mode;
  const char* reason;
  // Time enough to run into its limit even on a loaded machine.
  std::chrono::milliseconds budget = 300ms;
};

class MisbehavingProgramTest : public OutsideOpponentTest,
                               public ::testing::WithParamInterface<Misbehaviour> {};

// Each loses its match with the reason, leaves no process behind, and a
// well-behaved program plays the next match as if nothing had happened.
TEST_P(MisbehavingProgramTest, LosesWithItsReasonAndLeavesNothingBehind) {
  OutsideSettings settings = settingsFor(GetParam().mode);
  settings.budget = GetParam().budget;
  const PlayedMatch match = play(settings);
  EXPECT_EQ(match.forfeit, GetParam().reason);
  EXPECT_EQ(match.outcome, MatchOutcome::Player1Won);
  EXPECT_TRUE(survivors().empty()) << "still running: " << testing::PrintToString(survivors());

  // A second match on the same fixture shows that the misbehaviour left nothing that spoils the
  // next program.
  const PlayedMatch next = play(settingsFor("plain"));
  EXPECT_EQ(next.forfeit, "");
  EXPECT_EQ(next.turns, kMaxTurns);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MisbehavingProgramTest,
    ::testing::Values(Misbehaviour{"silent-start", "start"}, Misbehaviour{"no-start", "start"},
                      Misbehaviour{"silent", "time"}, Misbehaviour{"fork", "time"},
                      Misbehaviour{"die", "crash"}, Misbehaviour{"hog", "crash", 10s},
                      Misbehaviour{"wrong-turn", "illegal"},
                      Misbehaviour{"out-of-range", "illegal"}, Misbehaviour{"flood", "illegal"},
                      Misbehaviour{"long-line", "illegal"}),
    [](const ::testing::TestParamInfo<Misbehaviour>& info) {
      std::string name = info.param.mode;
      for (char& c : name) {
        if (c == '-') c = '_';
      }
      return name;
    });

// A frame loop asks and then only polls, never waiting: every answer comes
// all the same.
TEST_F(OutsideOpponentTest, PollingWithoutWaitingGetsEveryAnswer) {
  GameState game;
  game.soundEnabled = false;
  // The game is never advanced below, so the same position is asked three times; only the
  // ask-and-poll exchange is under test.
  startComputerMatch(game, seededNextTable(7), "-", "Scripted");
  OutsideOpponent program(settingsFor("plain"), 2);

  for (int32_t turn = 1; turn <= 3; ++turn) {
    SCOPED_TRACE("turn " + std::to_string(turn));
    program.ask(makeAIView(game.core, 1), makeMatchSituation(game.core, 1));
    std::optional<Action> answer;
    // Up to 20000 polls with a 1 ms sleep between them, at least 20 seconds, before the answer is
    // taken as missing.
    for (int32_t poll = 0; poll < 20000 && !answer; ++poll) {
      answer = program.answer();
      if (!answer) std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(answer, (Action{1, 1, 0}));
  }
  EXPECT_EQ(program.forfeitReason(), "");
}

// The program does not forfeit, yet no process of it may remain once the match is over.
TEST_F(OutsideOpponentTest, AProgramThatIgnoresQuitIsEndedAfterTheMatch) {
  const PlayedMatch match = play(settingsFor("ignore-quit"));
  EXPECT_EQ(match.forfeit, "");
  EXPECT_TRUE(survivors().empty());
}

TEST_F(OutsideOpponentTest, StandardErrorIsKeptOnlyUpToItsCap) {
  OutsideSettings settings = settingsFor("stderr-flood");
  settings.limits.stderrLogBytes = 4096;
  const PlayedMatch match = play(settings);
  EXPECT_EQ(match.forfeit, "");
  // The log must hold exactly the 4096-byte cap: written up to it and not beyond, while the match
  // still goes on without a forfeit.
  struct stat info {};
  ASSERT_EQ(::stat(stderrLog().c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 4096);
}

TEST_F(OutsideOpponentTest, AProgramThatIsNotThereForfeitsAtTheStart) {
  OutsideSettings settings = settingsFor("plain");
  settings.command = {"tamadrop-no-such-program"};
  EXPECT_EQ(play(settings).forfeit, "start");
}

// Under bubblewrap the program plays as usual, but can neither write outside
// its own /tmp nor reach the network.
TEST_F(OutsideOpponentTest, ASandboxedProgramPlaysButCannotReachOut) {
  if (std::system("bwrap --ro-bind / / --unshare-all -- true >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "bubblewrap cannot run here";
  }
  // The listener is non-blocking, so accept below returns -1 at once when nobody has connected.
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The address is zeroed, so the port is 0, the kernel picks a free one, and getsockname reads it
  // back.
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string port = std::to_string(ntohs(address.sin_port));

  for (const bool sandbox : {false, true}) {
    SCOPED_TRACE(sandbox ? "sandboxed" : "free");
    // Removes the marker a previous pass may have left, so the check below reflects this pass
    // only.
    std::filesystem::remove(scratch_.path() / "escaped");
    OutsideSettings settings = settingsFor("escape");
    settings.command.push_back(scratch_.path().string());
    settings.command.push_back(port);
    settings.limits.sandbox = sandbox;
    const PlayedMatch match = play(settings);
    EXPECT_EQ(match.forfeit, "");
    EXPECT_EQ(match.turns, kMaxTurns);
    const int accepted = ::accept(listener, nullptr, nullptr);
    // Free, the program creates the marker and connects to the port; sandboxed, it must do
    // neither.
    EXPECT_EQ(std::filesystem::exists(scratch_.path() / "escaped"), !sandbox);
    EXPECT_EQ(accepted >= 0, !sandbox);
    if (accepted >= 0) ::close(accepted);
  }
  ::close(listener);
}

}  // namespace
