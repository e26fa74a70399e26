// Feeds the replay reader any file. What it accepts must store back to a file
// that reads the same, and is re-run by the engine as `tamadrop-replay dump`
// does, position by position.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>

#include "engine/game_state.h"
#include "replay/position_json.h"
#include "replay/replay_codec.h"
#include "replay/replay_run.h"
#include "tests/fuzz/fuzz_setup.h"

namespace {

void checkStoresBack(const ReplayData& replay) {
  if (!replayEncodingProblem(replay).empty()) return;
  std::string_view problem;
  const std::optional<ReplayData> again = decodeReplay(encodeReplay(replay), problem);
  if (!again || *again != replay) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view problem;
  const std::optional<ReplayData> replay = decodeReplay(std::span(data, size), problem);
  if (!replay) return 0;
  checkStoresBack(*replay);
  GameState game;
  replayWholeMatch(game, *replay, [](const GameCore& core) { positionJson(core); });
  return 0;
}
