/*
 * Writes a GameCore position as compact JSON by plain string appends: the turn, each per-player
 * counter as a two-element array, then both fields.
 */
#include "replay/position_json.h"

#include <array>
#include <cstdint>

namespace {

void appendPair(std::string& json, const char* key, const std::array<int32_t, 2>& values) {
  json += '"';
  json += key;
  // Every pair ends with a comma because another key always follows it: a score of {120, 0} gives
  // "score":[120,0],.
  json += "\":[" + std::to_string(values[0]) + ',' + std::to_string(values[1]) + "],";
}

void appendField(std::string& json, const Field& field) {
  json += '[';
  for (int32_t row = kRows; row >= 1; --row) {
    json += '"';
    for (int32_t column = 1; column <= kColumns; ++column) {
      // The cell codes of a row are appended one after another with no separator.
      json += std::to_string(getCell(field, column, row));
    }
    // Every row string but the last one, row 1, is followed by a comma.
    json += row > 1 ? "\"," : "\"";
  }
  json += ']';
}

}  // namespace

std::string positionJson(const GameCore& core) {
  std::string json = "{\"turn\":" + std::to_string(core.turn) + ',';
  appendPair(json, "status",
             {static_cast<int32_t>(core.status[0]), static_cast<int32_t>(core.status[1])});
  appendPair(json, "score", core.score);
  appendPair(json, "scoreCarry", core.scoreCarry);
  appendPair(json, "chainCount", core.chainCount);
  appendPair(json, "pendingOjama", core.pendingOjama);
  appendPair(json, "incomingOjama", core.incomingOjama);
  appendPair(json, "ojamaCursor", core.ojamaCursor);
  json += "\"fields\":[";
  appendField(json, core.fields[0]);
  json += ',';
  appendField(json, core.fields[1]);
  json += "]}";
  return json;
}
