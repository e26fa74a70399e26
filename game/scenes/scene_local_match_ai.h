#pragma once

#include <cstdint>
#include <memory>

#include "ai/zeru_ai.h"
#include "engine/game_state.h"
#include "shell/scene.h"

// The person at the keyboard (player 1) against a computer opponent (player
// 2), chosen by the scene parameter "OldAI", "TeikeiAI" or "ChainAI". The
// opponent is asked for its Action in every turn the person commits. When a
// player has lost, the keys stop working and the replay is saved.
class SceneLocalMatchAI : public Scene {
 public:
  void enter() override;
  int32_t update() override;
  void draw() override;
  void leave() override;

  GameState game;
  std::unique_ptr<ZeruAI> opponent;
  bool playing = false;  // false once a player has lost: only Escape works then

 private:
  void runTurn();
};
