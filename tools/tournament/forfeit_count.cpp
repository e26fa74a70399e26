/*
 * Reports each opponent's forfeit losses, keeping opponents in the order of their first forfeit.
 * Each opponent's reasons are tallied in a sorted map, so they print alphabetically, and every
 * name and reason passes through escapedForLog.
 */
#include "tools/tournament/forfeit_count.h"

#include <map>
#include <vector>

#include "base/outside_text.h"
#include "tools/tournament/forfeit_streaks.h"

std::string forfeitText(std::span<const GameRecord> games) {
  std::vector<std::string> order;  // the forfeiting opponents as they first appear
  std::map<std::string, std::map<std::string, int64_t>> words;
  for (const GameRecord& game : games) {
    if (!lostByForfeit(game)) continue;
    // lostByForfeit has already excluded winner 0, so any winner other than 1 makes player 1 the
    // loser.
    const std::string& loser = game.winner == 1 ? game.p2 : game.p1;
    if (!words.contains(loser)) order.push_back(loser);
    ++words[loser][game.reason];
  }
  if (order.empty()) return "";
  std::string text = "forfeits (within the losses above):\n";
  for (const std::string& opponent : order) {
    int64_t total = 0;
    std::string each;
    for (const auto& [word, count] : words[opponent]) {
      total += count;
      each += (each.empty() ? "" : ", ") + escapedForLog(word) + " " + std::to_string(count);
    }
    text += "  " + escapedForLog(opponent) + "  " + std::to_string(total) + " (" + each + ")\n";
  }
  return text;
}
