#pragma once

#include <chrono>
#include <string_view>
#include <vector>

#include "ai/zeru_ai.h"

// Passes every call on to an opponent and notes the wall time of each think.
class TimedOpponent : public ZeruAI {
 public:
  explicit TimedOpponent(ZeruAI& timed) : timed_(timed) {}

  Action think(const AIView& view) override;
  Action thinkSeeing(const AIView& view, const MatchSituation& situation) override;
  std::string_view forfeitReason() const override { return timed_.forfeitReason(); }
  void matchOver(std::string_view result, std::string_view reason) override {
    timed_.matchOver(result, reason);
  }

  // One entry per think, in the order asked.
  const std::vector<std::chrono::nanoseconds>& thinkTimes() const { return thinkTimes_; }

 private:
  ZeruAI& timed_;
  std::vector<std::chrono::nanoseconds> thinkTimes_;
};
