#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ai/outside/outside_opponent.h"
#include "ai/zeru_ai.h"
#include "engine/game_state.h"
#include "game/scenes/listed_opponents.h"
#include "shell/scene.h"

// The person at the keyboard (player 1) against a computer opponent (player
// 2), chosen by the scene parameter: "OldAI", "TeikeiAI" or "ChainAI" for a
// built-in one, which is asked for its Action in every turn the person
// commits, or the parameter of a program listed in opponents.ini. A program
// is asked at the start of each turn and never waited for: the frames go on
// while it thinks, and a turn the person has committed is run once its
// answer is there. When a player has lost, or the program has forfeited, the
// keys stop working and the replay is saved.
class SceneLocalMatchAI : public Scene {
 public:
  void enter() override;
  int32_t update() override;
  void draw() override;
  void leave() override;

  GameState game;
  std::unique_ptr<ZeruAI> opponent;          // a built-in opponent, or none
  std::unique_ptr<OutsideOpponent> program;  // a listed program, or none
  bool playing = false;                      // false once a player has lost: only Escape works then
  std::string failure;  // why the program lost the match by its fault, drawn over it

 private:
  void runTurn();
  void startProgram(const ListedOpponent& listed);
  void playAgainstProgram();
  void commitTurn(int32_t flag);
  void followProgram();
  void askProgram();
  void loseByForfeit();

  bool asked_ = false;      // the program has been asked about this turn
  bool committed_ = false;  // the person has committed this turn
  std::optional<Action> answer_;
};
