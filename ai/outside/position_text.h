#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ai/outside/protocol_message.h"
#include "ai/zeru_ai.h"

// The position as the protocol writes it, from one player's side.
struct ProtocolPosition {
  int32_t turn = 0;
  AIView view;
  MatchSituation situation;
};

// A grid as 13 rows from the top row down, separated by '/', each row one
// digit per column from the left: "000000/.../120000".
std::string fieldText(const Field& field);
std::optional<Field> parseFieldText(std::string_view text);

// Three pairs, each the axis colour then the child colour: "12,33,41".
std::string pairsText(const std::array<Pair, 3>& pairs);
std::optional<std::array<Pair, 3>> parsePairsText(std::string_view text);

// The "state turn=T me=… you=… …" line the runner sends before each "go".
std::string stateLine(const ProtocolPosition& position);
// The position a state line shows; nothing when a value is missing or out of
// range.
std::optional<ProtocolPosition> parseStateLine(const ProtocolMessage& message);
