/*
 * Reads the bot's command line into a BotOptions through a table of options whose readers write
 * straight into that BotOptions. parseBotOptions builds the table over a fresh BotOptions and
 * hands everything after the program name to readCommandLine. botOptionHelp builds the same table
 * over a throwaway BotOptions just to render the help. The table holds references to the options
 * it was built for, so it is rebuilt each time and must not outlive them.
 */
#include "tools/bot/bot_options.h"

#include <vector>

#include "ai/roster/opponent_by_name.h"
#include "base/command_line.h"

namespace {

// The column at which helpLines starts each help text.
constexpr std::size_t kHelpColumn = 21;

// The readers capture `options` by reference, so the table is only valid while `options` lives.
std::vector<CommandLineOption> optionTable(BotOptions& options) {
  std::vector<CommandLineOption> table{
      {.name = "--host",
       .placeholder = "NAME",
       .help = "the match server (default: HOSTNAME of ./setting.ini)",
       .read = textInto(options.host)},
      {.name = "--port",
       .placeholder = "N",
       .help = "its TCP port, 1 to 65535 (default: PORT of ./setting.ini)",
       .expected = "a number from 1 to 65535",
       .read = numberInto<int32_t>(options.port, 1, 65535)},
      {.name = "--nickname",
       .placeholder = "NAME",
       .help = "the name the opponent sees (default: NICKNAME of\n"
               "./setting.ini); at most 62 bytes are sent",
       .read = textInto(options.nickname)},
      {.name = "--ai",
       .placeholder = "NAME",
       .help = "who chooses the moves: " + opponentNameList() +
               "\n(default OldAI), or cmd:PROGRAM ARGS…, a program that plays\n"
               "through the opponent protocol",
       .expected = opponentOrProgramList(),
       .read =
           [&options](const std::string& value) {
             // Returning false refuses the value and leaves options.ai unchanged.
             if (!isOpponentOrProgram(value)) return false;
             options.ai = value;
             return true;
           }},
      {.name = "--replay-dir",
       .placeholder = "DIR",
       .help = "the replay is saved as DIR/replay/NAME1_vs_NAME2_NNNN.rep\n"
               "(default: the current folder; when installed, the player's\n"
               "folder that the installed game uses, $XDG_DATA_HOME/tamadrop\n"
               "or ~/.local/share/tamadrop; DIR is made if missing)",
       .read = textInto(options.replayDir)},
      {.name = "--games",
       .placeholder = "N",
       .help = "play N matches one after another, each on a fresh\n"
               "connection that asks for a random match again\n"
               "(default 1); 0 plays on until the bot is stopped",
       .expected = "a number from 0 (without end) to 2147483647",
       .read = numberInto<int32_t>(options.games, 0)},
  };
  // The game-rule options come after the bot's own, with help and version last.
  for (CommandLineOption& option : programRuleOptions(options.rules)) {
    table.push_back(std::move(option));
  }
  table.push_back(helpOption([&options] { options.help = true; }));
  table.push_back(versionOption([&options] { options.version = true; }));
  return table;
}

}  // namespace

ParsedBotOptions parseBotOptions(int argc, const char* const* argv) {
  ParsedBotOptions parsed;
  // argv + 1 skips the program name.
  parsed.error = readCommandLine(optionTable(parsed.options),
                                 std::span(argv + 1, static_cast<std::size_t>(argc - 1)))
                     .error;
  return parsed;
}

std::string botOptionHelp() {
  // Only the names and help texts are used; the readers write into this throwaway object.
  BotOptions unused;
  return helpLines(optionTable(unused), kHelpColumn);
}
