#include "ai/roster/opponent_by_name.h"

#include <algorithm>
#include <array>

#include "ai/chain/chain_ai.h"
#include "ai/lookahead/old_ai.h"
#include "ai/random_ai.h"
#include "ai/teikei_ai.h"

namespace {

struct NamedOpponent {
  std::string_view name;
  std::unique_ptr<ZeruAI> (*create)(uint32_t seed, int32_t playerNumber);
};

template <typename Opponent>
std::unique_ptr<ZeruAI> createUnseeded(uint32_t, int32_t) {
  return std::make_unique<Opponent>();
}

std::unique_ptr<ZeruAI> createRandom(uint32_t seed, int32_t playerNumber) {
  return std::make_unique<RandomAI>(seed, playerNumber);
}

constexpr std::array<NamedOpponent, 4> kOpponents{{
    {"OldAI", createUnseeded<OldAI>},
    {"TeikeiAI", createUnseeded<TeikeiAI>},
    {"ChainAI", createUnseeded<ChainAI>},
    {"random", createRandom},
}};

const NamedOpponent* findOpponent(std::string_view name) {
  const auto found =
      std::find_if(kOpponents.begin(), kOpponents.end(),
                   [name](const NamedOpponent& opponent) { return opponent.name == name; });
  return found == kOpponents.end() ? nullptr : &*found;
}

}  // namespace

std::vector<std::string_view> opponentNames() {
  std::vector<std::string_view> names;
  for (const NamedOpponent& opponent : kOpponents) names.push_back(opponent.name);
  return names;
}

bool isOpponentName(std::string_view name) {
  return findOpponent(name) != nullptr;
}

std::string opponentNameList() {
  std::string list;
  for (std::size_t i = 0; i < kOpponents.size(); ++i) {
    if (i > 0) list += i + 1 == kOpponents.size() ? " or " : ", ";
    list += kOpponents[i].name;
  }
  return list;
}

std::unique_ptr<ZeruAI> createOpponent(std::string_view name, uint32_t seed, int32_t playerNumber) {
  const NamedOpponent* opponent = findOpponent(name);
  return opponent == nullptr ? nullptr : opponent->create(seed, playerNumber);
}
