/*
 * Runs a match between two computer opponents. playComputerMatch loops playComputerTurn until a
 * player loses or the turn limit is reached, noting chain lengths before each turn, and then calls
 * tellMatchOver. Both opponents are asked before either answer is applied, so neither sees the
 * other's move of the same turn.
 */
#include "ai/computer_match.h"

#include "ai/ask_opponent.h"
#include "engine/steering.h"

void startComputerMatch(GameState& game, const NextTable& table, std::string_view name1,
                        std::string_view name2) {
  restartMatch(game);
  setControlName(game.controls[0], name1);
  setControlName(game.controls[1], name2);
  setNextTable(game.core, table);
}

void playComputerTurn(GameState& game, ZeruAI& first, ZeruAI& second) {
  const Action firstAnswer = askOpponent(first, game.core, 0);
  const Action secondAnswer = askOpponent(second, game.core, 1);
  // The forfeit check comes after both are asked and before the controls are set, so a forfeit
  // stops the turn from being stepped.
  if (loseForfeits(game.core, first, second)) return;
  setControlAction(game.controls[0], firstAnswer);
  setControlAction(game.controls[1], secondAnswer);
  stepTurn(game);
}

bool loseForfeits(GameCore& core, const ZeruAI& first, const ZeruAI& second) {
  const ZeruAI* opponents[2] = {&first, &second};
  bool forfeited = false;
  for (int32_t p = 0; p < 2; ++p) {
    // An empty reason means this opponent has not forfeited.
    if (opponents[p]->forfeitReason().empty()) continue;
    core.status[p] = PlayerStatus::Lost;
    forfeited = true;
  }
  return forfeited;
}

std::string_view matchEndReason(const GameCore& core, const ZeruAI& first, const ZeruAI& second) {
  // When both have forfeited, the first opponent's reason is reported.
  for (const ZeruAI* opponent : {&first, &second}) {
    if (!opponent->forfeitReason().empty()) return opponent->forfeitReason();
  }
  switch (matchOutcome(core)) {
    case MatchOutcome::Player1Won:
    case MatchOutcome::Player2Won:
      return "decided";
    case MatchOutcome::Draw:
      return "draw";
    case MatchOutcome::Unfinished:
      break;
  }
  return "maxturns";
}

void tellMatchOver(const GameCore& core, ZeruAI& first, ZeruAI& second) {
  const std::string_view reason = matchEndReason(core, first, second);
  const MatchOutcome outcome = matchOutcome(core);
  // A match stopped by the turn limit (Unfinished) is reported to both as a draw.
  const bool draw = outcome == MatchOutcome::Draw || outcome == MatchOutcome::Unfinished;
  first.matchOver(draw ? "draw" : outcome == MatchOutcome::Player1Won ? "win" : "loss", reason);
  second.matchOver(draw ? "draw" : outcome == MatchOutcome::Player2Won ? "win" : "loss", reason);
}

LongestChains playComputerMatch(GameState& game, ZeruAI& first, ZeruAI& second, int32_t maxTurns) {
  LongestChains chains;
  while (!anyPlayerLost(game.core) && game.core.turn < maxTurns) {
    // The chain state is read before the turn steps, because noteTurnAhead counts the link that
    // this turn adds.
    chains.noteTurnAhead(game.core);
    playComputerTurn(game, first, second);
  }
  tellMatchOver(game.core, first, second);
  return chains;
}
