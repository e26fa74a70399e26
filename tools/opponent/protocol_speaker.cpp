/*
 * Answers the runner's protocol lines one at a time with a built-in opponent. newmatch creates the
 * opponent, and state stores the parsed position. go has the opponent think on that position and
 * answer with an action line, then drops the position, so each go needs a fresh state. A go
 * without an opponent or position, and a gameover before any newmatch, are ignored.
 */
#include "tools/opponent/protocol_speaker.h"

#include <memory>
#include <optional>
#include <string>

#include "ai/outside/position_text.h"
#include "ai/outside/protocol_message.h"
#include "ai/roster/opponent_by_name.h"
#include "base/parse_whole.h"
#include "tamadrop_version.h"

namespace {

std::string actionLine(int32_t turn, const Action& action) {
  const std::string head = "action turn=" + std::to_string(turn);
  // Any flag other than 1 is written as a pass.
  if (action.flag != 1) return head + " pass";
  return head + " place column=" + std::to_string(action.column) +
         " rotation=" + std::to_string(action.rotation);
}

}  // namespace

int speakProtocol(std::string_view name, uint32_t seed, std::istream& in, std::ostream& out) {
  std::unique_ptr<ZeruAI> opponent;
  std::optional<ProtocolPosition> position;
  for (std::string line; std::getline(in, line);) {
    // Overlong lines are dropped without any answer.
    if (line.size() > kMaxProtocolLineBytes) continue;
    const ProtocolMessage message = parseProtocolMessage(line);
    if (message.word == "protocol") {
      if (message.arguments.empty() || message.arguments[0] != "1") {
        out << "error message=only-protocol-1" << std::endl;
        return 1;
      }
      out << "id name=" << name << " author=Tamadrop version=" << kTamadropVersion << "\n"
          << "protocolok 1" << std::endl;
    } else if (message.word == "isready") {
      out << "readyok" << std::endl;
    } else if (message.word == "newmatch") {
      // A missing, unreadable or other seat value gives seat 1.
      const auto seat = parseWhole<int32_t>(message.value("seat").value_or(""));
      opponent = createOpponent(name, seed, seat == 2 ? 2 : 1);
      position.reset();
    } else if (message.word == "state") {
      position = parseStateLine(message);
      // An unreadable state leaves no position, so the next go is ignored.
      if (!position) out << "error message=unreadable-state" << std::endl;
    } else if (message.word == "go" && opponent && position) {
      const Action action = opponent->thinkSeeing(position->view, position->situation);
      out << actionLine(position->turn, action) << std::endl;
      position.reset();
    } else if (message.word == "gameover" && opponent) {
      opponent->matchOver(message.value("result").value_or(""),
                          message.value("reason").value_or(""));
    } else if (message.word == "quit") {
      break;
    }
  }
  return 0;
}
