/*
 * Builds both computer opponents from the match's names and seed, with sounds off. It starts the
 * game on a NextTable drawn from the same seed, then plays to a loss or the turn limit.
 */
#include "tools/match/seeded_match.h"

#include <memory>

#include "ai/computer_match.h"
#include "ai/roster/opponent_by_name.h"
#include "engine/seeded_next_table.h"

LongestChains playSeededMatch(GameState& game, const SeededMatch& match) {
  // Seat numbers 1 and 2 go to the two opponents, so each random opponent gets its own stream from
  // the one seed.
  const std::unique_ptr<ZeruAI> first = createOpponent(match.player1, match.seed, 1);
  const std::unique_ptr<ZeruAI> second = createOpponent(match.player2, match.seed, 2);
  game.soundEnabled = false;
  startComputerMatch(game, seededNextTable(match.seed), match.player1, match.player2);
  return playComputerMatch(game, *first, *second, match.maxTurns);
}
