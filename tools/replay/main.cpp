// tamadrop-replay: looks into saved replay files.

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "base/broken_pipe.h"
#include "base/command_line.h"
#include "base/log.h"
#include "base/outside_text.h"
#include "engine/game_state.h"
#include "replay/position_json.h"
#include "replay/replay_file.h"
#include "replay/replay_run.h"
#include "tamadrop_version.h"
#include "tools/replay/render_options.h"
#include "tools/replay/replay_animation.h"
#include "tools/replay/replay_render.h"

namespace {

// 2 also covers a bad turn range, an unreadable file and any render failure except NotWritten. 1
// means the output could not be written.
constexpr int kFailure = 2;
constexpr int kNotWritten = 1;

constexpr std::size_t kHelpColumn = 14;

// The help and version lines follow the command entries, in the same column.
std::string helpText(std::span<const CommandLineOption> options) {
  const HelpEntry commands[] = {
      {"info FILE",
       "re-run the match and print, one fact per line:\n"
       "  player 1: NAME\n"
       "  player 2: NAME\n"
       "  turns: N\n"
       "  result: player 1 won | player 2 won | draw | unfinished\n"
       "  score: SCORE1 SCORE2"},
      {"dump FILE",
       "re-run the match and print one JSON object per line: the\n"
       "position after the reset, then one after each turn, with the\n"
       "keys turn, status, score, scoreCarry, chainCount, pendingOjama,\n"
       "incomingOjama, ojamaCursor and fields (each field 13 strings\n"
       "of 6 cell codes, row 13 first, columns 1 to 6, 9 for ojama)"},
      {"render FILE --out PNG [--turn N] [--data DIR]",
       "draw the match screen as the replay player shows it after N\n"
       "turns (default: all of them, the final position), without\n"
       "the frame rate, into a 640 x 480 PNG; the artwork comes from\n"
       "DIR (default: ./data when it exists; else, for a tool\n"
       "installed as PREFIX/bin/tamadrop-replay, the artwork in\n"
       "PREFIX/share/tamadrop/data; else the data folder beside the\n"
       "program's folder, in a build tree the source tree's artwork)"},
      {"render FILE --animate WEBP [--delay MS] [--from N] [--to M] [--data DIR]",
       "draw the positions after N (default 0) to M (default: all)\n"
       "turns, each as render --out draws it, into one looping\n"
       "animated WebP (lossless, at most 2000 frames), MS\n"
       "milliseconds a turn (20 to 10000, default 400); the final\n"
       "position stays five times as long"},
  };
  return "usage: tamadrop-replay COMMAND FILE [OPTIONS]\n"
         "\n"
         "Commands:\n" +
         helpLines(commands, kHelpColumn) + helpLines(options, kHelpColumn) +
         "\n"
         "Exit status: 0 on success; 2 for a wrong command line, a turn beyond the end\n"
         "of the match, missing artwork or a file that cannot be read or is not a\n"
         "replay; 1 when the PNG or the animation cannot be written, in which case\n"
         "whatever was at the output path stays as it was (one line on standard\n"
         "error says why).\n";
}

// Returns kFailure so callers can return its result directly.
int usageError(const std::string& message) {
  std::fprintf(stderr, "tamadrop-replay: %s (see --help)\n", escapedForLog(message).c_str());
  return kFailure;
}

void printInfo(const ReplayData& replay) {
  GameState game;
  // The no-op callback replays the whole match only to reach its final state for the result and
  // score.
  replayWholeMatch(game, replay, [](const GameCore&) {});
  std::printf("player 1: %s\n", escapedForLog(replay.name1).c_str());
  std::printf("player 2: %s\n", escapedForLog(replay.name2).c_str());
  // The turn count is the length of player 1's history.
  std::printf("turns: %zu\n", replay.history1.size());
  std::printf("result: %s\n", outcomeText(matchOutcome(game.core)));
  std::printf("score: %d %d\n", game.core.score[0], game.core.score[1]);
}

void printDump(const ReplayData& replay) {
  GameState game;
  // The callback prints one line per position, the first after the reset.
  replayWholeMatch(game, replay,
                   [](const GameCore& core) { std::printf("%s\n", positionJson(core).c_str()); });
}

int render(const ReplayData& replay, const RenderOptions& options) {
  // A PNG without --turn draws after all turns, which is the final position.
  const std::size_t turns = replay.history1.size();
  // Range problems are checked before any drawing and count as usage errors, status 2.
  if (const std::string problem = turnRangeProblem(options, turns); !problem.empty()) {
    return usageError(problem);
  }
  std::string error;
  const RenderResult result =
      options.animation ? renderReplayAnimation(replay, *options.animation, options.dataFolder,
                                                options.outPath, error)
                        : renderReplayPng(replay, options.turn.value_or(turns), options.dataFolder,
                                          options.outPath, error);
  if (result == RenderResult::Written) return 0;
  std::fprintf(stderr, "tamadrop-replay: %s\n", escapedForLog(error).c_str());
  // NotWritten gives 1; any other failure gives 2.
  return result == RenderResult::NotWritten ? kNotWritten : kFailure;
}

}  // namespace

int main(int argc, char** argv) {
  ignoreBrokenPipes();
  // The log goes to standard error, so the reasons readReplayFile logs appear there.
  setLogStream(stderr);
  bool help = false;
  bool version = false;
  // This table only recognises --help and --version. For example, "tamadrop-replay --help" prints
  // help, but "tamadrop-replay info --help" treats --help as the file.
  const CommandLineOption options[] = {
      helpOption([&] { help = true; }),
      versionOption([&] { version = true; }),
  };
  // Alone on the command line, either is an option; anywhere else a command or a file.
  if (argc == 2 && readCommandLine(options, std::span(argv + 1, 1)).error.empty()) {
    if (help) std::fputs(helpText(options).c_str(), stdout);
    if (version) std::printf("tamadrop-replay %s\n", kTamadropVersion);
    return 0;
  }
  // For example, a command with no file.
  if (argc < 3) return usageError("expected a command and one file");
  const std::string_view command = argv[1];
  if (command != "info" && command != "dump" && command != "render") {
    return usageError("unknown command '" + std::string(command) + "'");
  }
  ParsedRenderOptions renderOptions;
  if (command == "render") {
    // Only the arguments after the file (argv + 3) are render options.
    renderOptions = parseRenderOptions(argc - 3, argv + 3);
    if (!renderOptions.error.empty()) return usageError(renderOptions.error);
  } else if (argc != 3) {
    return usageError(std::string(command) + " takes one file and no options");
  }
  ReplayData replay;
  if (readReplayFile(argv[2], replay) != 0) return kFailure;  // the reader logged why
  if (command == "info") {
    printInfo(replay);
  } else if (command == "dump") {
    printDump(replay);
  } else {
    // render returns its own exit status.
    return render(replay, renderOptions.options);
  }
  return 0;
}
