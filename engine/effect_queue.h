#pragma once

#include <deque>
#include <list>
#include <memory>

class Effect {
 public:
  virtual ~Effect() = default;
  // Advances one frame; true once the effect has finished.
  virtual bool update() = 0;
  virtual void draw() = 0;
};

// Effects that run side by side, and a queue of effects that run one after
// another.
class EffectQueue {
 public:
  void addParallel(std::unique_ptr<Effect> effect);
  void addSequential(std::unique_ptr<Effect> effect);
  void update();
  void draw() const;
  bool empty() const { return parallel_.empty() && sequence_.empty(); }

 private:
  std::list<std::unique_ptr<Effect>> parallel_;
  std::deque<std::unique_ptr<Effect>> sequence_;
};
