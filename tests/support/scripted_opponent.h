#pragma once

#include <vector>

#include "ai/zeru_ai.h"
#include "engine/game_core.h"

// Answers with its script, one Action per question, repeating the last one,
// and keeps every view it was shown, and the counters where it was shown
// them too.
class ScriptedOpponent : public ZeruAI {
 public:
  explicit ScriptedOpponent(std::vector<Action> script) : script_(std::move(script)) {}

  Action think(const AIView& view) override {
    views.push_back(view);
    const size_t answer = std::min(views.size(), script_.size()) - 1;
    return script_[answer];
  }

  Action thinkSeeing(const AIView& view, const MatchSituation& situation) override {
    situations.push_back(situation);
    return think(view);
  }

  std::vector<AIView> views;
  std::vector<MatchSituation> situations;

 private:
  std::vector<Action> script_;
};
