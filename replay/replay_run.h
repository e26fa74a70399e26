#pragma once

#include <cstddef>
#include <functional>

#include "engine/game_state.h"
#include "replay/replay_codec.h"

// Prepares the match as the replay player does on entry: a fresh match with
// both controls reset, the names and both tables taken from the replay.
void startReplay(GameState& game, const ReplayData& replay);
// Re-runs turn `turn` (counted from 0): both controls from the two Histories,
// then one turn step.
void playReplayTurn(GameState& game, const History& history1, const History& history2,
                    std::size_t turn);
// Re-runs the whole match silently; `afterStep` sees the position after the
// reset and after every turn.
void replayWholeMatch(GameState& game, const ReplayData& replay,
                      const std::function<void(const GameCore&)>& afterStep);
