// tamadrop-bot run as a program against a fake server: its command line,
// a whole match with its replay, and its failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/network_match.h"
#include "replay/replay_file.h"
#include "tests/support/child_process.h"
#include "tests/support/core_helpers.h"
#include "tests/support/fake_server.h"
#include "tests/support/scratch_folder_fixture.h"

namespace {

// The bot's exit status and all it wrote to standard output and standard error, read back from the
// files once it has ended.
struct BotExit {
  int status;
  std::string out;
  std::string err;
};

class BotToolTest : public ScratchFolderTest {
 protected:
  // Starts the bot in the test's directory; its output goes to files.
  void start(const std::vector<std::string>& arguments) {
    // The tool's path goes first, so the given arguments follow it as argv[1] onward.
    std::vector<std::string> command{TAMADROP_BOT_TOOL};
    command.insert(command.end(), arguments.begin(), arguments.end());
    startCommand(command);
  }

  void startCommand(const std::vector<std::string>& command) {
    // out.txt and err.txt are relative names, so each run's output lands in the test's scratch
    // folder. Each start replaces the ChildProcess held in bot_.
    bot_ = std::make_unique<ChildProcess>(command, "out.txt", "err.txt");
    ASSERT_TRUE(bot_->started());
  }

  BotExit finish() {
    // The output files are read only after finish has returned the bot's status.
    const int status = bot_->finish();
    return {status, readFile("out.txt"), readFile("err.txt")};
  }

  // Ends the bot with SIGTERM.
  BotExit stop() {
    // Tests with --games 0 need this, since an endless run does not stop by itself.
    bot_->terminate();
    return finish();
  }

  // Starts and finishes in one step, for runs that need no server.
  BotExit run(const std::vector<std::string>& arguments) {
    start(arguments);
    return finish();
  }

 private:
  std::unique_ptr<ChildProcess> bot_;
};

// Splits on '\n' and drops the separators. A trailing newline adds no empty line, but an inner
// empty line is kept: "a\n\nb" gives {"a", "", "b"}, "a\n" gives {"a"}, and "" gives nothing.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    // When no newline is left, end is npos, so end - start is huge and substr takes the rest of
    // the text.
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The bot's own lines on standard error, as against the game's log lines.
std::vector<std::string> failureLines(const std::string& err) {
  std::vector<std::string> lines;
  for (const std::string& line : linesOf(err)) {
    if (line.starts_with("tamadrop-bot: ")) lines.push_back(line);
  }
  return lines;
}

TEST_F(BotToolTest, HelpDescribesTheOptionsAndTheOutput) {
  const BotExit help = run({"--help"});

  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(help.out.rfind("usage: tamadrop-bot", 0), 0u);
  for (const char* word :
       {"--host", "--port", "--nickname", "--ai", "--replay-dir", "--games", "result:"}) {
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(help.err, "");
}

TEST_F(BotToolTest, AWrongCommandLineIsRefusedWithOneLine) {
  // Each case is wrong in one way: an unknown AI, a port outside 1 to 65535 or not all digits, an
  // option without its value, an unknown option, or a games count that is negative or not a
  // number.
  const std::vector<std::vector<std::string>> cases = {
      {"--ai", "Nobody"}, {"--port", "0"},   {"--port", "65536"}, {"--port", "12x"}, {"--host"},
      {"--fast"},         {"--games", "-1"}, {"--games", "2x"},   {"--games"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    // Only the first argument is traced, so cases that share it (--port, --games) are told apart
    // by their order.
    SCOPED_TRACE(arguments[0]);
    const BotExit refused = run(arguments);

    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    ASSERT_EQ(linesOf(refused.err).size(), 1u) << refused.err;
    EXPECT_EQ(refused.err.rfind("tamadrop-bot: ", 0), 0u);
  }
}

TEST_F(BotToolTest, PlaysTheMatchFromTheSettingsFileAndSavesItsReplay) {
  FakeServer server;
  // No --host or --port is passed, so the bot can reach this server only through the settings file
  // written here, which also gives the nickname Bot.
  server.writeSettings("Bot");
  start({"--ai", "TeikeiAI", "--replay-dir", "saved"});
  ASSERT_TRUE(server.acceptClient());
  const MessageBytes greeting = concat({encodeNickname("Bot"), encodeRandomMatchRequest()});
  EXPECT_EQ(server.sentAtLeast(greeting.size()), greeting);

  // The whole opening arrives at once: the match is established, the opponent is ABC, the
  // NextTable has two pairs, the OjamaTable is the default, and the first turn starts.
  server.send({encodeMatchingEstablished(), encodeOpponentName("ABC"),
               encodeNextTable(tableOf({{1, 2}, {3, 4}})), encodeOjamaTable(kDefaultOjamaTable),
               encodeTurnStart()});
  // The nine bytes are a 2-byte Ready, then an action message (the fixed bytes 0x04 0x03 and three
  // bytes of move), then another Ready.
  const MessageBytes answer = server.sentAtLeast(9);
  ASSERT_EQ(answer.size(), 9u);
  EXPECT_EQ(MessageBytes(answer.begin(), answer.begin() + 4),
            concat({encodeReady(), MessageBytes{0x04, 0x03}}));
  EXPECT_EQ(MessageBytes(answer.begin() + 7, answer.end()), encodeReady());
  // The move bytes are read back as signed values. TeikeiAI's choice is not pinned here; only its
  // flag is checked.
  const Action move{signedByte(answer[4]), signedByte(answer[5]), signedByte(answer[6])};
  EXPECT_EQ(move.flag, 1);
  server.send({encodeEnemyAction({1, 6, 2}), encodeGameEnd(MatchResult::Won)});
  const BotExit played = finish();

  EXPECT_EQ(played.status, 0) << played.err;
  // The replay is named from both nicknames and a four-digit counter that starts at 0000, inside a
  // replay subfolder of --replay-dir.
  EXPECT_EQ(played.out, "result: won\nreplay: saved/replay/Bot_vs_ABC_0000.rep\n");
  // The game's own log lines on standard error also record the result.
  EXPECT_NE(played.err.find("ゲーム終了時情報受信\n勝利！\n"), std::string::npos) << played.err;
  ReplayData replay;
  ASSERT_EQ(readReplayFile("saved/replay/Bot_vs_ABC_0000.rep", replay), 0);
  EXPECT_EQ(replay.name1, "Bot");
  EXPECT_EQ(replay.name2, "ABC");
  // The bot is player 1 of its replay, so its own move is history1 and the enemy's move is
  // history2.
  EXPECT_EQ(replay.history1, History{move});
  EXPECT_EQ(replay.history2, (History{{1, 6, 2}}));
}

// The replay line names the folder from the command line with its control
// bytes escaped; the file itself is saved where the folder says.
TEST_F(BotToolTest, TheReplayLineEscapesTheFolder) {
  FakeServer server;
  start({"--host", "127.0.0.1", "--port", std::to_string(server.port()), "--nickname", "Bot",
         "--replay-dir", "sa\x1b[2Jved"});
  ASSERT_TRUE(server.acceptClient());
  server.send({encodeMatchingEstablished(), encodeOpponentName("ABC"),
               encodeNextTable(tableOf({{1, 2}})), encodeOjamaTable(kDefaultOjamaTable),
               encodeTurnStart()});
  const MessageBytes greetingAndAnswer =
      concat({encodeNickname("Bot"), encodeRandomMatchRequest(), encodeReady(),
              encodeAction(1, 3, 0), encodeReady()});
  // Only the byte count is compared, so the bot's actual move may differ from the (1, 3, 0) used
  // to size the expectation.
  EXPECT_EQ(server.sentAtLeast(greetingAndAnswer.size()).size(), greetingAndAnswer.size());
  server.send({encodeEnemyAction({1, 6, 2}), encodeGameEnd(MatchResult::Draw)});
  const BotExit played = finish();

  EXPECT_EQ(played.status, 0) << played.err;
  // The printed path shows the ESC byte as \x1b, while the file below is looked up under the raw
  // byte.
  EXPECT_EQ(played.out, "result: draw\nreplay: sa\\x1b[2Jved/replay/Bot_vs_ABC_0000.rep\n");
  EXPECT_TRUE(std::filesystem::exists("sa\x1b[2Jved/replay/Bot_vs_ABC_0000.rep"));
}

TEST_F(BotToolTest, TheServerClosingBeforeTheEndFails) {
  FakeServer server;
  {
    // gone closes its port when it leaves this scope, but the settings file it wrote stays and
    // names that closed port.
    FakeServer gone;
    gone.writeSettings("Bot");
  }
  // The options win over the settings file, which names a closed port.
  start({"--host", "127.0.0.1", "--port", std::to_string(server.port()), "--nickname", "Robo"});
  ASSERT_TRUE(server.acceptClient());
  const MessageBytes greeting = concat({encodeNickname("Robo"), encodeRandomMatchRequest()});
  EXPECT_EQ(server.sentAtLeast(greeting.size()), greeting);

  server.send(encodeMatchingEstablished());
  // The bot answers MatchingEstablished with Ready before any table arrives, and the server then
  // drops the connection.
  EXPECT_EQ(server.sentAtLeast(2), encodeReady());
  server.closeClient();
  const BotExit closed = finish();

  // A lost connection gives status 1 and nothing on standard output.
  EXPECT_EQ(closed.status, 1);
  EXPECT_EQ(closed.out, "");
  EXPECT_EQ(failureLines(closed.err),
            std::vector<std::string>{
                "tamadrop-bot: the connection to the server was lost before the match ended"});
}

// One match on the connection the fake server has taken: the bot's
// greeting, its move for the only turn, and the given end.
void playOneTurn(FakeServer& server, MatchResult result) {
  // Checks the greeting, sends a one-pair opening, waits for the bot's nine-byte answer, then
  // sends the enemy's action and the given end.
  const MessageBytes greeting = concat({encodeNickname("Bot"), encodeRandomMatchRequest()});
  EXPECT_EQ(server.sentAtLeast(greeting.size()), greeting);
  server.send({encodeMatchingEstablished(), encodeOpponentName("ABC"),
               encodeNextTable(tableOf({{1, 2}})), encodeOjamaTable(kDefaultOjamaTable),
               encodeTurnStart()});
  EXPECT_EQ(server.sentAtLeast(9).size(), 9u);
  server.send({encodeEnemyAction({1, 6, 2}), encodeGameEnd(result)});
  // The bot must close the connection after each match, so every later match needs a fresh accept.
  EXPECT_TRUE(server.clientHasClosed());
}

// The same on the fake server's next connection.
void playOneTurnMatch(FakeServer& server, MatchResult result) {
  // Any connection the server still holds is closed first; this helper calls it even before the
  // first accept.
  server.closeClient();
  ASSERT_TRUE(server.acceptClient());
  playOneTurn(server, result);
}

// A connection that the fake server takes and closes before the match.
void closeOnArrival(FakeServer& server) {
  // The accepted connection is closed with nothing sent, so this attempt fails at the greeting
  // stage.
  server.closeClient();
  ASSERT_TRUE(server.acceptClient());
  server.closeClient();
}

TEST_F(BotToolTest, PlaysTheGivenNumberOfMatchesEachOnAFreshConnection) {
  FakeServer server;
  start({"--host", "127.0.0.1", "--port", std::to_string(server.port()), "--nickname", "Bot",
         "--ai", "TeikeiAI", "--replay-dir", "saved", "--games", "2"});
  // Each match uses its own connection, and the replay counter moves from 0000 to 0001.
  playOneTurnMatch(server, MatchResult::Won);
  playOneTurnMatch(server, MatchResult::Lost);
  const BotExit played = finish();

  EXPECT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.out,
            "result: won\nreplay: saved/replay/Bot_vs_ABC_0000.rep\n"
            "result: lost\nreplay: saved/replay/Bot_vs_ABC_0001.rep\n");
  // When every match succeeds, no tamadrop-bot line appears on standard error.
  EXPECT_EQ(failureLines(played.err), std::vector<std::string>{});
}

TEST_F(BotToolTest, AFiniteRunEndsAtItsFirstFailure) {
  FakeServer server;
  start({"--host", "127.0.0.1", "--port", std::to_string(server.port()), "--nickname", "Bot",
         "--games", "3"});
  // The first match ends in a draw and the second connection fails, so the run stops with status 1
  // although three games were asked. Without --replay-dir, the replay goes to the current folder.
  playOneTurnMatch(server, MatchResult::Draw);
  closeOnArrival(server);
  const BotExit failed = finish();

  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "result: draw\nreplay: replay/Bot_vs_ABC_0000.rep\n");
  EXPECT_EQ(failureLines(failed.err),
            std::vector<std::string>{
                "tamadrop-bot: the connection to the server was lost before the match ended"});
}

// Without end, the bot waits after each failure, longer after one in a row,
// and queues again after each match.
TEST_F(BotToolTest, AnEndlessRunTriesAgainAfterEveryFailure) {
  FakeServer server;
  start({"--host", "127.0.0.1", "--port", std::to_string(server.port()), "--nickname", "Bot",
         "--games", "0"});
  // Two failures in a row give waits of 1 s and then 2 s. The match in between resets the count,
  // so the next failure waits 1 s again.
  closeOnArrival(server);
  closeOnArrival(server);
  playOneTurnMatch(server, MatchResult::Won);
  closeOnArrival(server);
  server.closeClient();
  // This accept only succeeds once the bot has retried after its last wait, so all three failure
  // lines are written before stop.
  ASSERT_TRUE(server.acceptClient());
  const BotExit stopped = stop();

  EXPECT_EQ(stopped.out, "result: won\nreplay: replay/Bot_vs_ABC_0000.rep\n");
  const std::string lost =
      "tamadrop-bot: the connection to the server was lost before the match "
      "ended; trying again in ";
  EXPECT_EQ(failureLines(stopped.err),
            (std::vector<std::string>{lost + "1 s", lost + "2 s", lost + "1 s"}));
}

// One way a connection can go wrong: how the server serves it, whether a file blocks the replay
// folder, the standard output expected after two connections, and the reason that must appear in
// each failure line.
struct SetbackCase {
  std::string name;
  std::function<void(FakeServer&)> serve;  // what the server does with each connection
  bool replayFolderBlocked;
  std::string out;  // after two connections
  std::string reason;
};

// Without end, whatever makes a match fail or end before its first turn makes
// the bot wait, longer each time in a row, so that no server or opponent can
// have it queue again, and save a replay, without pause.
TEST_F(BotToolTest, AnEndlessRunWaitsAfterEverySetback) {
  const std::string lost = "the connection to the server was lost before the match ended";
  // The server reads all that the bot sends before it closes, so that its
  // close cannot reset the connection before the bot has read its bytes.
  const MessageBytes greeting = concat({encodeNickname("Bot"), encodeRandomMatchRequest()});
  // A match that ends before its first turn still prints its result and saves its replay, but it
  // counts as a setback all the same.
  const SetbackCase cases[] = {
      {"the opponent leaves at once",
       [&greeting](FakeServer& server) {
         server.send({encodeMatchingEstablished(), encodeOpponentName("ABC"),
                      encodeNextTable(tableOf({{1, 2}})), encodeOjamaTable(kDefaultOjamaTable),
                      encodeGameEnd(MatchResult::Won)});
         const MessageBytes answer = concat({greeting, encodeReady()});
         EXPECT_EQ(server.sentAtLeast(answer.size()), answer);
       },
       false,
       "result: won\nreplay: saved/replay/Bot_vs_ABC_0000.rep\n"
       "result: won\nreplay: saved/replay/Bot_vs_ABC_0001.rep\n",
       "the match ended before its first turn"},
      {"the server ends a match that never began",
       [&greeting](FakeServer& server) {
         EXPECT_EQ(server.sentAtLeast(greeting.size()), greeting);
         // An end sent without any match being established counts as a lost connection.
         server.send(encodeGameEnd(MatchResult::Won));
       },
       false, "", lost},
      {"the server sends nothing but zero bytes",
       [&greeting](FakeServer& server) {
         EXPECT_EQ(server.sentAtLeast(greeting.size()), greeting);
         // Each two bytes are a message with an undefined code; the server
         // stays while the bot has not closed.
         server.send(MessageBytes(2 * (kMaxUndefinedMessages + 1), 0));
         EXPECT_TRUE(server.clientHasClosed());
       },
       false, "", lost},
      {"the replay cannot be saved",
       [](FakeServer& server) { playOneTurn(server, MatchResult::Won); }, true,
       "result: won\nresult: won\n", "the replay could not be saved"},
  };
  for (const SetbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.replayFolderBlocked) {
      std::filesystem::create_directories("saved");
      // A plain file named replay inside saved makes creating the saved/replay folder fail.
      writeFile("saved/replay", "not a folder");
    }
    FakeServer server;
    start({"--host", "127.0.0.1", "--port", std::to_string(server.port()), "--nickname", "Bot",
           "--replay-dir", "saved", "--games", "0"});
    // Two served connections produce the 1 s and 2 s lines; the third accept shows the bot has
    // retried after both were written.
    for (int connection = 0; connection < 2; ++connection) {
      server.closeClient();
      ASSERT_TRUE(server.acceptClient());
      c.serve(server);
    }
    server.closeClient();
    ASSERT_TRUE(server.acceptClient());
    const BotExit stopped = stop();

    EXPECT_EQ(stopped.out, c.out);
    EXPECT_EQ(failureLines(stopped.err),
              (std::vector<std::string>{"tamadrop-bot: " + c.reason + "; trying again in 1 s",
                                        "tamadrop-bot: " + c.reason + "; trying again in 2 s"}));
    // Removing the folder lets the next case start with no blocking file and with the replay
    // counter back at 0000.
    std::filesystem::remove_all("saved");
  }
}

struct MalformedCase {
  std::string name;
  MessageBytes bytes;
  std::string errorLine;
};

// A message the rules cannot take ends the match there: no result, no replay.
TEST_F(BotToolTest, AMalformedMessageFailsWithoutAReplay) {
  const MessageBytes opening =
      concat({encodeMatchingEstablished(), encodeOpponentName("ABC"),
              encodeNextTable(tableOf({{1, 2}})), encodeOjamaTable(kDefaultOjamaTable)});
  const MalformedCase cases[] = {
      {"an unknown result",
       concat({opening, encodeTurnStart(), encodeGameEnd(static_cast<MatchResult>(127))}),
       "error:ゲーム終了時情報の結果が不正(127)"},
      {"a colour out of range",
       concat({encodeMatchingEstablished(), encodeNextTable(tableOf({{1, 2}}, {3, 0})),
               encodeGameEnd(MatchResult::Won)}),
       "error:Nextテーブルに範囲外の色"},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer server;
    start(
        {"--host", "127.0.0.1", "--port", std::to_string(server.port()), "--replay-dir", "saved"});
    ASSERT_TRUE(server.acceptClient());
    server.send(c.bytes);
    const BotExit failed = finish();

    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "");
    EXPECT_NE(failed.err.find(c.errorLine + "\n"), std::string::npos) << failed.err;
    EXPECT_EQ(failureLines(failed.err),
              std::vector<std::string>{
                  "tamadrop-bot: the connection to the server was lost before the match ended"});
    // A failed match leaves no replay folder behind.
    EXPECT_FALSE(std::filesystem::exists("saved/replay"));
  }
}

// The nickname goes out as it is given; on standard error its control bytes
// are escaped.
TEST_F(BotToolTest, ANicknameWithControlBytesIsSentAsItIsAndLoggedEscaped) {
  // The nickname holds several control bytes, including an ESC and a two-byte UTF-8 sequence.
  const std::string nickname = "\x1b]2;pwned\x07\x1b[2J\xc2\x9b";
  FakeServer server;
  start({"--host", "127.0.0.1", "--port", std::to_string(server.port()), "--nickname", nickname});
  ASSERT_TRUE(server.acceptClient());
  const MessageBytes greeting = concat({encodeNickname(nickname), encodeRandomMatchRequest()});
  // The greeting must carry the nickname byte for byte, with no escaping.
  EXPECT_EQ(server.sentAtLeast(greeting.size()), greeting);
  server.closeClient();
  const BotExit closed = finish();

  EXPECT_EQ(closed.status, 1);
  // In the log, each control byte shows as a backslash, an x and two hex digits.
  EXPECT_NE(closed.err.find("ニックネームを送信:\\x1b]2;pwned\\x07\\x1b[2J\\xc2\\x9b\n"),
            std::string::npos)
      << closed.err;
  // Anywhere on standard error, the raw ESC byte must be absent.
  EXPECT_EQ(closed.err.find('\x1b'), std::string::npos) << closed.err;
}

// One launch of the bot: whether it runs from the installed copy, the environment it gets, its
// extra arguments, where the replay line must point, and the bot's own failure lines expected.
struct FolderCase {
  std::string name;
  bool installed;
  std::vector<std::string> environment;  // set for the bot, over XDG_DATA_HOME and HOME unset
  std::vector<std::string> arguments;
  std::string replay;  // as the replay line names it
  std::vector<std::string> failures;
};

// An installed bot, like the installed game, saves in the player's own
// folder unless told otherwise; one in the build tree saves where it was
// started, as does an installed one without a usable folder of the player's.
TEST_F(BotToolTest, AnInstalledBotSavesInThePlayersFolder) {
  const std::filesystem::path here = std::filesystem::current_path();
  // The copy sits in prefix/games, with prefix/share/tamadrop/data created beside it, which is the
  // layout these cases treat as installed.
  const std::filesystem::path installed = here / "prefix" / "games" / "tamadrop-bot";
  std::filesystem::create_directories(here / "prefix" / "share" / "tamadrop" / "data");
  std::filesystem::create_directories(installed.parent_path());
  std::filesystem::copy_file(TAMADROP_BOT_TOOL, installed);
  const std::string dataHome = (here / "data home").string();
  const std::string home = (here / "home").string();
  const std::string replayName = "replay/Bot_vs_ABC_0000.rep";
  const FolderCase cases[] = {
      {"installed",
       true,
       {"XDG_DATA_HOME=" + dataHome},
       {},
       dataHome + "/tamadrop/" + replayName,
       {}},
      {"installed, with HOME alone",
       true,
       {"HOME=" + home},
       {},
       home + "/.local/share/tamadrop/" + replayName,
       {}},
      {"installed, with --replay-dir",
       true,
       {"XDG_DATA_HOME=" + dataHome},
       {"--replay-dir", "saved"},
       "saved/" + replayName,
       {}},
      {"installed, with no absolute folder",
       true,
       {"XDG_DATA_HOME=data", "HOME=home"},
       {},
       replayName,
       {"tamadrop-bot: cannot use the player's folder for replays (neither XDG_DATA_HOME nor "
        "HOME is an absolute path); saving them in the current folder"}},
      {"in the build tree", false, {"XDG_DATA_HOME=" + dataHome}, {}, replayName, {}},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeServer server;
    // env -u clears both variables, so the bot sees only the settings that each case adds after
    // them.
    std::vector<std::string> command{"/usr/bin/env", "-u", "XDG_DATA_HOME", "-u", "HOME"};
    command.insert(command.end(), c.environment.begin(), c.environment.end());
    command.push_back(c.installed ? installed.string() : TAMADROP_BOT_TOOL);
    command.insert(command.end(), {"--host", "127.0.0.1", "--port", std::to_string(server.port()),
                                   "--nickname", "Bot"});
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    startCommand(command);
    playOneTurnMatch(server, MatchResult::Won);
    const BotExit played = finish();

    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(played.out, "result: won\nreplay: " + c.replay + "\n");
    // The replay path is checked exactly as printed, so a relative path is resolved from the
    // test's folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(c.replay));
    EXPECT_EQ(failureLines(played.err), c.failures);
    // The data home folder must exist exactly when the replay went into it, so no other case may
    // create it.
    EXPECT_EQ(std::filesystem::exists(dataHome), c.replay.starts_with(dataHome));
    for (const char* made : {"replay", "saved", "data home", "home"}) {
      std::filesystem::remove_all(made);
    }
  }
}

struct UnreachableCase {
  std::string host;
  std::string shown;
};

TEST_F(BotToolTest, AnUnreachableServerFails) {
  // The port belonged to a server that has since closed, so nothing listens on it.
  int32_t port = 0;
  {
    FakeServer gone;
    port = gone.port();
  }
  // A label longer than 63 bytes is refused before any name server is asked.
  const std::string unknown = std::string(70, 'x') + ".invalid";
  const UnreachableCase cases[] = {
      {"127.0.0.1", "127.0.0.1"},
      {"\x1b]2;pwned\x07" + unknown, "\\x1b]2;pwned\\x07" + unknown},
      {"\x1b[2J\xc2\x9b" + unknown, "\\x1b[2J\\xc2\\x9b" + unknown},
  };
  for (const UnreachableCase& c : cases) {
    SCOPED_TRACE(c.shown);
    const BotExit unreachable = run({"--host", c.host, "--port", std::to_string(port)});

    EXPECT_EQ(unreachable.status, 1);
    EXPECT_EQ(unreachable.out, "");
    // The failure line shows the host with its control bytes escaped, followed by a colon and the
    // port.
    EXPECT_EQ(failureLines(unreachable.err),
              std::vector<std::string>{"tamadrop-bot: cannot connect to " + c.shown + ":" +
                                       std::to_string(port)});
    EXPECT_EQ(unreachable.err.find('\x1b'), std::string::npos) << unreachable.err;
  }
}

}  // namespace
