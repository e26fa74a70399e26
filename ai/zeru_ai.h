#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/field.h"
#include "engine/game_core.h"

// What a computer opponent is shown of the match, from its own side.
struct AIView {
  Field ownField{};
  std::array<Pair, 3> ownPairs{};  // the pair it places next, then the two after it
  Field enemyField{};
  std::array<Pair, 3> enemyPairs{};
};

// The counters both players see beside the fields, from the opponent's own
// side: index 0 is its own, index 1 the other player's.
struct MatchSituation {
  std::array<int32_t, 2> pendingOjama{};   // falls at the player's next drop
  std::array<int32_t, 2> incomingOjama{};  // sent by a chain still running
  std::array<int32_t, 2> score{};
  std::array<int32_t, 2> scoreCarry{};  // points not yet turned into ojama
  std::array<int32_t, 2> chainCount{};  // link of the running chain, 0 when none
};

// A computer opponent: asked once per turn, it answers with one Action.
class ZeruAI {
 public:
  virtual ~ZeruAI() = default;
  virtual Action think(const AIView& view) = 0;
  // Asked instead of think() where the counters are known too; opponents
  // that play from the view alone keep this default.
  virtual Action thinkSeeing(const AIView& view, const MatchSituation& situation) {
    (void)situation;
    return think(view);
  }
  // Why this opponent has lost the match by its own fault (an outside
  // program that broke the rules or ran out of time); empty while it plays on.
  virtual std::string_view forfeitReason() const { return {}; }
  // Told once when the match is over: "win", "loss" or "draw" from its own
  // side, and why the match ended ("decided", "draw", "maxturns", or the
  // word of a forfeit).
  virtual void matchOver(std::string_view result, std::string_view reason) {
    (void)result;
    (void)reason;
  }
};
