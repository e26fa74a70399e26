#pragma once

#include <optional>
#include <string>

#include "engine/game_state.h"

// Writes the match's replay to `outPath`, or without one saves it in
// "./replay/" under the first free number as the game does. The path written,
// or nothing when writing failed; the reason then went to standard error.
std::optional<std::string> writeMatchReplay(const GameState& game,
                                            const std::optional<std::string>& outPath);
