#include "game/scenes/scene_local_match_ai.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "ai/ask_opponent.h"
#include "ai/computer_match.h"
#include "ai/outside/command_words.h"
#include "ai/roster/opponent_by_name.h"
#include "base/log.h"
#include "engine/steering.h"
#include "platform/kit.h"
#include "replay/replay_file.h"
#include "shell/asset_table.h"
#include "shell/failure_notice.h"
#include "shell/key_steering.h"
#include "shell/keyboard.h"
#include "shell/match_screen.h"
#include "shell/scene_manager.h"

namespace {

// The opponents the local menu offers; the first one stands in for a
// parameter that names none of them.
constexpr std::array<std::string_view, 3> kMenuOpponents{"OldAI", "TeikeiAI", "ChainAI"};

// Player 1's side where the rules of a computer match take two opponents:
// the person at the keyboard is never asked and never forfeits.
class PersonAtKeyboard final : public ZeruAI {
 public:
  Action think(const AIView&) override { return {}; }
};

}  // namespace

void SceneLocalMatchAI::enter() {
  playing = true;
  failure.clear();
  restartMatch(game);
  const std::string parameter = sceneParameter();
  if (const std::optional<ListedOpponent> listed = listedOpponentOf(parameter)) {
    startProgram(*listed);
    return;
  }
  std::string_view name = kMenuOpponents[0];
  if (std::find(kMenuOpponents.begin(), kMenuOpponents.end(), parameter) != kMenuOpponents.end()) {
    name = parameter;
  } else {
    logLine("param:" + parameter);
    logLine("無効なパラメータ");
  }
  opponent = createOpponent(name, 0, 2);
  setControlName(game.controls[1], name);
}

int32_t SceneLocalMatchAI::update() {
  game.effects.update();
  if (isKeyPressed(keycode::kEscape)) {
    requestScene(sceneid::kLocalSelect);
    return 0;
  }
  if (!playing) return 0;
  if (program) {
    playAgainstProgram();
    return 0;
  }
  steerFromKeys(game, 1);
  if (isKeyPressed(keycode::kDown)) {
    game.controls[0].flag = 1;
    runTurn();
  }
  // The turn just run may have ended the match.
  if (playing && isKeyPressed(keycode::kP)) {
    game.controls[0].flag = 0;
    runTurn();
  }
  return 0;
}

void SceneLocalMatchAI::draw() {
  drawMatch(game);
  if (!failure.empty()) drawFailureNotice(failure);
}

void SceneLocalMatchAI::leave() {
  releaseMatchImages(assetTable());
  opponent.reset();
  program.reset();
}

// Player 2's Action is asked for before the turn, from the position as it
// stands, also while its chain is resolving and the engine will ignore it.
void SceneLocalMatchAI::runTurn() {
  const Action answer = askOpponent(*opponent, game.core, 1);
  setControlAction(game.controls[1], answer);
  stepTurn(game);
  if (anyPlayerLost(game.core)) {
    playing = false;
    saveReplay(game);
  }
}

void SceneLocalMatchAI::startProgram(const ListedOpponent& listed) {
  ProgramRules rules;
  rules.budget = listed.budget;
  rules.logFolder = ".";
  program = std::make_unique<OutsideOpponent>(
      programSettings(*splitCommandWords(listed.commandLine), rules, 2), 2);
  setControlName(game.controls[1], listed.name);
  asked_ = false;
  committed_ = false;
  answer_.reset();
}

// Like a built-in opponent's turn, except that the person's committed turn
// waits, with its pair held where it is, until the program has answered.
void SceneLocalMatchAI::playAgainstProgram() {
  if (!committed_) steerFromKeys(game, 1);
  if (!committed_ && isKeyPressed(keycode::kDown)) commitTurn(1);
  if (playing && !committed_ && isKeyPressed(keycode::kP)) commitTurn(0);
  if (playing) followProgram();
}

void SceneLocalMatchAI::commitTurn(int32_t flag) {
  game.controls[0].flag = flag;
  committed_ = true;
  followProgram();
}

// Takes the program's answer when it has come, and runs the turn once the
// person has committed it too.
void SceneLocalMatchAI::followProgram() {
  if (!asked_) askProgram();
  if (!answer_) {
    answer_ = program->answer();
    if (program->forfeit() != Forfeit::None) {
      loseByForfeit();
      return;
    }
    if (answer_) logPrintf("Action(%d,%d,%d)\n", answer_->flag, answer_->column, answer_->rotation);
  }
  if (!committed_ || !answer_) return;
  setControlAction(game.controls[1], *answer_);
  stepTurn(game);
  committed_ = false;
  answer_.reset();
  if (anyPlayerLost(game.core)) {
    playing = false;
    saveReplay(game);
    PersonAtKeyboard person;
    tellMatchOver(game.core, person, *program);
    return;
  }
  askProgram();
}

// The program is shown the position before the turn, as askOpponent shows a
// built-in opponent.
void SceneLocalMatchAI::askProgram() {
  program->ask(makeAIView(game.core, 1), makeMatchSituation(game.core, 1));
  asked_ = true;
}

void SceneLocalMatchAI::loseByForfeit() {
  PersonAtKeyboard person;
  loseForfeits(game.core, person, *program);
  playing = false;
  failure = std::string(failurenotice::kOpponentProgramForfeited) + "(" +
            std::string(program->forfeitReason()) + ")";
  saveReplay(game);
}
