/*
 * Runs each of the project's programs as a child process and checks how it treats its command
 * line. It checks that --version prints one line with the program's name and the built version,
 * and that --help mentions --version. It also checks that writing into a pipe with no reader never
 * ends a program by a signal, that the match and bot tools accept the same opponent names, and
 * that the game refuses any other argument with a single usage line. runTool and the
 * scratch-folder fixture give each run its status and its captured output.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "tamadrop_version.h"
#include "tests/support/scratch_folder_fixture.h"

namespace {

struct Program {
  const char* name;
  const char* path;
};

// Pairs the name each program must print for --version with the path the build gives it, and every
// test below loops over all of them.
constexpr Program kPrograms[] = {
    {"tamadrop", TAMADROP_GAME},
    {"tamadrop-replay", TAMADROP_REPLAY_TOOL},
    {"tamadrop-match", TAMADROP_MATCH_TOOL},
    {"tamadrop-server", TAMADROP_SERVER_TOOL},
    {"tamadrop-bot", TAMADROP_BOT_TOOL},
    {"tamadrop-opponent", TAMADROP_OPPONENT_TOOL},
    {"tamadrop-tournament", TAMADROP_TOURNAMENT_TOOL},
};

using ProgramCommandLineTest = ScratchFolderTest;

TEST_F(ProgramCommandLineTest, VersionIsOneLineWithTheBuiltVersion) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const ToolRun run = runTool(program.path, "--version");
    EXPECT_EQ(run.status, 0);
    // For the bot, for example, the only output must be "tamadrop-bot ", then kTamadropVersion,
    // then one newline.
    EXPECT_EQ(run.out, std::string(program.name) + " " + kTamadropVersion + "\n");
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(ProgramCommandLineTest, HelpListsVersion) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const ToolRun run = runTool(program.path, "--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("--version"), std::string::npos) << run.out;
  }
}

// Runs the program with standard output a pipe whose reader has gone, as
// when a log collector restarts; the wait status.
int runIntoClosedPipe(const char* path, const char* argument) {
  int ends[2];
  // The read end is closed before the fork, so the child's first write to standard output finds no
  // reader.
  if (::pipe(ends) != 0) return -1;
  ::close(ends[0]);
  const pid_t pid = ::fork();
  // In the child, SIGPIPE goes back to its default action before exec, so a program that neither
  // ignores nor handles it would be ended by it. If exec fails, the child leaves with 127.
  if (pid == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    ::dup2(ends[1], STDOUT_FILENO);
    ::execl(path, path, argument, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ends[1]);
  int status = -1;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST_F(ProgramCommandLineTest, NoProgramIsEndedByALogPipeWithoutAReader) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const int status = runIntoClosedPipe(program.path, "--help");
    // WTERMSIG names the signal that ended the first program to fail, and the ASSERT stops the
    // loop there.
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status));
  }
}

// tamadrop-match and tamadrop-bot take the same opponent names, and a name
// they refuse gets the whole list.
TEST_F(ProgramCommandLineTest, TheToolsTakeEveryOpponentByName) {
  const struct {
    const char* path;
    const char* option;
  } options[] = {
      {TAMADROP_MATCH_TOOL, "--p1"},
      {TAMADROP_MATCH_TOOL, "--p2"},
      {TAMADROP_BOT_TOOL, "--ai"},
  };
  for (const auto& tool : options) {
    for (const char* name : {"OldAI", "TeikeiAI", "ChainAI", "random"}) {
      SCOPED_TRACE(std::string(tool.option) + " " + name);
      // The name comes before --version, so an exit status of 0 is taken to mean the option and
      // its name were accepted.
      const ToolRun run = runTool(tool.path, std::string(tool.option) + " " + name + " --version");
      EXPECT_EQ(run.status, 0) << run.err;
    }
    SCOPED_TRACE(tool.option);
    // "chainai" differs from ChainAI only in case, so names are matched exactly, and the refusal
    // must list every accepted form.
    const ToolRun refused = runTool(tool.path, std::string(tool.option) + " chainai");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find(std::string(tool.option) +
                               " takes OldAI, TeikeiAI, ChainAI, random or cmd:PROGRAM ARGS…, "
                               "not 'chainai'"),
              std::string::npos)
        << refused.err;
  }
}

// The game opens no window for a command line it does not know.
TEST_F(ProgramCommandLineTest, TheGameGivesItsUsageForAnyOtherArgument) {
  // named is how the refused argument must appear in the usage line: quoted, with a control byte
  // shown as an escape. With two arguments, the second one is named even when it is a known
  // option.
  const struct {
    const char* arguments;
    const char* named;
  } cases[] = {
      {"--fullscreen", "'--fullscreen'"},
      {"-v", "'-v'"},
      {"''", "''"},
      {"--version --help", "'--help'"},
      {"--help extra", "'extra'"},
      {"'\x1b[2J'", "'\\x1b[2J'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = runTool(TAMADROP_GAME, c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // A single newline means the usage and the refused argument share one line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("usage: tamadrop "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
  }
}

}  // namespace
