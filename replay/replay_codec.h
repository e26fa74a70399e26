#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_core.h"

// Everything a replay file holds: what the engine needs to re-run a match.
struct ReplayData {
  std::string name1;
  std::string name2;
  NextTable nextTable{std::array<Pair, NextTable::kSize>{}};
  std::array<int8_t, kOjamaTableSize> ojamaBytes{};
  History history1;
  History history2;

  bool operator==(const ReplayData&) const = default;
};

// A name is stored as a length byte (name bytes + 1) that the reader takes as
// signed, so at most 126 bytes fit.
constexpr std::size_t kMaxReplayNameBytes = 126;
// Up to this many turns the count is one byte; beyond it the byte is
// kExtendedTurnCount followed by the count as 4 bytes, little endian.
constexpr std::size_t kMaxShortTurnCount = 127;
constexpr uint8_t kExtendedTurnCount = 0x80;

// Why the record cannot be stored so that it reads back the same (the reader
// refuses tables out of range, as they show a file that is not a replay), or
// an empty text when it can.
std::string_view replayEncodingProblem(const ReplayData& data);
// The file's bytes. Every number is stored as its low 8 bits.
std::vector<uint8_t> encodeReplay(const ReplayData& data);
// The record held by a whole file, or nothing when the bytes are truncated or
// are not a replay (a colour other than 1 to 4 in the NextTable or a column
// other than 1 to 6 in the OjamaTable); `problem` then says what is wrong.
// Actions are taken as they are: the rules give every Action a meaning.
std::optional<ReplayData> decodeReplay(std::span<const uint8_t> bytes, std::string_view& problem);
