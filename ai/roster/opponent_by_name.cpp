/*
 * Maps opponent names to opponents: a fixed table of built-in ones, searched by exact name, and
 * otherwise a name that programWords accepts, run as an OutsideOpponent under ProgramRules.
 * createOpponent and createBuilder both try the table first. programSettings turns the rules into
 * the settings a program runs with, and programRuleOptions ties command-line options to the fields
 * of the caller's ProgramRules by reference, so that object must outlive the options. playerNameOf
 * waits for a program's greeting before naming it.
 */
#include "ai/roster/opponent_by_name.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "ai/chain/chain_ai.h"
#include "ai/lookahead/old_ai.h"
#include "ai/outside/command_words.h"
#include "ai/outside/outside_opponent.h"
#include "ai/random_ai.h"
#include "ai/teikei_ai.h"

namespace {

// The longest budget or grace a command line may give: an hour.
constexpr int64_t kLongestProgramMs = 3'600'000;

// One row of the table: the exact name, the factory that takes seed and player number, and an
// optional factory for the fire-holding version.
struct NamedOpponent {
  std::string_view name;
  std::unique_ptr<ZeruAI> (*create)(uint32_t seed, int32_t playerNumber);
  // The opponent that only builds, for the build yardstick; none for those
  // that cannot hold their fire.
  std::unique_ptr<ZeruAI> (*createHoldingFire)() = nullptr;
};

// Fits an opponent with a default constructor to the factory signature; the seed and player number
// are ignored.
template <typename Opponent>
std::unique_ptr<ZeruAI> createUnseeded(uint32_t, int32_t) {
  return std::make_unique<Opponent>();
}

std::unique_ptr<ZeruAI> createChainAIHoldingFire() {
  return std::make_unique<ChainAI>(ChainFiring::Held);
}

std::unique_ptr<ZeruAI> createRandom(uint32_t seed, int32_t playerNumber) {
  return std::make_unique<RandomAI>(seed, playerNumber);
}

// opponentNames and opponentNameList use this order, and opponentOrProgramList keeps it too, so
// reordering the rows changes those texts.
constexpr std::array<NamedOpponent, 4> kOpponents{{
    {"OldAI", createUnseeded<OldAI>},
    {"TeikeiAI", createUnseeded<TeikeiAI>},
    {"ChainAI", createUnseeded<ChainAI>, createChainAIHoldingFire},
    {"random", createRandom},
}};

const NamedOpponent* findOpponent(std::string_view name) {
  const auto found =
      std::find_if(kOpponents.begin(), kOpponents.end(),
                   [name](const NamedOpponent& opponent) { return opponent.name == name; });
  // The pointer is into a constexpr table with static storage, so it stays valid for the whole
  // program.
  return found == kOpponents.end() ? nullptr : &*found;
}

}  // namespace

std::vector<std::string_view> opponentNames() {
  std::vector<std::string_view> names;
  for (const NamedOpponent& opponent : kOpponents) names.push_back(opponent.name);
  return names;
}

bool isOpponentName(std::string_view name) {
  return findOpponent(name) != nullptr;
}

std::string opponentNameList() {
  std::string list;
  for (std::size_t i = 0; i < kOpponents.size(); ++i) {
    // The separator before the last entry is " or " and before the others ", ": with four names, i
    // == 3 gives i + 1 == 4, so "random" follows " or ".
    if (i > 0) list += i + 1 == kOpponents.size() ? " or " : ", ";
    list += kOpponents[i].name;
  }
  return list;
}

bool isOpponentOrProgram(std::string_view name) {
  return isOpponentName(name) || programWords(name).has_value();
}

std::string opponentOrProgramList() {
  std::string list;
  for (const NamedOpponent& opponent : kOpponents) list += std::string(opponent.name) + ", ";
  // Drops the ", " after the last name; the table has four rows, so there are always two
  // characters to remove.
  list.resize(list.size() - 2);
  return list + " or " + std::string(kProgramPrefix) + "PROGRAM ARGS…";
}

std::unique_ptr<ZeruAI> createOpponent(std::string_view name, uint32_t seed, int32_t playerNumber,
                                       const ProgramRules& rules) {
  // A built-in name wins over a program name; only a name missing from the table reaches
  // programWords, and nothing from it means neither matched.
  if (const NamedOpponent* opponent = findOpponent(name)) {
    return opponent->create(seed, playerNumber);
  }
  std::optional<std::vector<std::string>> words = programWords(name);
  if (!words) return nullptr;
  return std::make_unique<OutsideOpponent>(programSettings(std::move(*words), rules, playerNumber),
                                           playerNumber);
}

std::unique_ptr<ZeruAI> createBuilder(std::string_view name, uint32_t seed,
                                      const ProgramRules& rules) {
  const NamedOpponent* opponent = findOpponent(name);
  if (opponent != nullptr && opponent->createHoldingFire != nullptr) {
    return opponent->createHoldingFire();
  }
  // Opponents without a fire-holding factory, and programs, are made as player 1.
  return createOpponent(name, seed, 1, rules);
}

OutsideSettings programSettings(std::vector<std::string> words, const ProgramRules& rules,
                                int32_t playerNumber) {
  OutsideSettings settings;
  settings.command = std::move(words);
  settings.budget = rules.budget;
  settings.grace = rules.grace;
  settings.startup = rules.startup;
  // Mebibytes to bytes by a shift of 20: 1024 gives 1073741824. 0 stays 0, which ProgramRules
  // counts as no limit.
  settings.limits.addressSpaceBytes = rules.memoryMiB << 20;
  settings.limits.sandbox = rules.sandbox;
  settings.label = "player " + std::to_string(playerNumber);
  if (!rules.logFolder.empty()) {
    // The file is player1-stderr.log or player2-stderr.log, joined to the folder with
    // filesystem::path.
    const std::string file = "player" + std::to_string(playerNumber) + "-stderr.log";
    settings.stderrLog = (std::filesystem::path(rules.logFolder) / file).string();
  }
  return settings;
}

std::vector<CommandLineOption> programRuleOptions(ProgramRules& rules) {
  // The reader keeps a reference to the target field. A value below `lowest` or above one hour is
  // refused and leaves the field as it was.
  const auto millisecondsInto = [](std::chrono::milliseconds& target, int64_t lowest) {
    return [&target, lowest](const std::string& value) {
      const std::optional<int64_t> number = parseWhole<int64_t>(value);
      if (!number || *number < lowest || *number > kLongestProgramMs) return false;
      target = std::chrono::milliseconds(*number);
      return true;
    };
  };
  // --bot-memory-mb accepts at most 1 << 20 MiB, which the shift in programSettings turns into at
  // most 2^40 bytes.
  return {
      {.name = "--budget-ms",
       .placeholder = "MS",
       .help = "the time a program has for each answer (default 1000)",
       .expected = "a number from 1 to " + std::to_string(kLongestProgramMs),
       .read = millisecondsInto(rules.budget, 1)},
      {.name = "--grace-ms",
       .placeholder = "MS",
       .help = "the time a program's answer may be late for the pipe\n(default 50)",
       .expected = "a number from 0 to " + std::to_string(kLongestProgramMs),
       .read = millisecondsInto(rules.grace, 0)},
      {.name = "--startup-ms",
       .placeholder = "MS",
       .help = "the time a program has to greet and get ready\n(default 10000)",
       .expected = "a number from 1 to " + std::to_string(kLongestProgramMs),
       .read = millisecondsInto(rules.startup, 1)},
      {.name = "--bot-memory-mb",
       .placeholder = "MB",
       .help = "the address space a program may take (default 1024;\n"
               "0 for no limit, which a program built with\n"
               "AddressSanitizer needs)",
       .expected = "a number from 0 to 1048576",
       .read = numberInto<uint64_t>(rules.memoryMiB, 0, 1 << 20)},
      {.name = "--sandbox",
       .help = "run programs under bubblewrap: no network, the system\nread-only",
       .set = [&rules] { rules.sandbox = true; }},
      {.name = "--bot-logs",
       .placeholder = "DIR",
       .help = "keep each program's standard error (its first MiB) in\n"
               "DIR/player1-stderr.log and DIR/player2-stderr.log\n"
               "(default: the working folder)",
       .read = textInto(rules.logFolder)},
  };
}

std::string playerNameOf(std::string_view name, ZeruAI& opponent) {
  // Only an OutsideOpponent has a greeting to wait for. Any other opponent is shown by the name it
  // was created from.
  auto* program = dynamic_cast<OutsideOpponent*>(&opponent);
  if (program == nullptr) return std::string(name);
  program->waitUntilReady();
  if (!program->name().empty()) return program->name();
  // The opponent was made from this same name, so its words are read again. The program is then
  // shown by the file name of its first word: "bots/mybot" shows as "mybot".
  const std::optional<std::vector<std::string>> words = programWords(name);
  return std::filesystem::path(words->front()).filename().string();
}
