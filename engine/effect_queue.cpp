/*
 * Parallel effects all advance and draw every frame until each reports done; sequential effects
 * wait in order, and only the front one advances and draws.
 */
#include "engine/effect_queue.h"

void EffectQueue::addParallel(std::unique_ptr<Effect> effect) {
  parallel_.push_back(std::move(effect));
}

void EffectQueue::addSequential(std::unique_ptr<Effect> effect) {
  sequence_.push_back(std::move(effect));
}

void EffectQueue::update() {
  for (auto it = parallel_.begin(); it != parallel_.end();) {
    it = (*it)->update() ? parallel_.erase(it) : std::next(it);
  }
  while (!sequence_.empty() && sequence_.front()->update()) sequence_.pop_front();
}

void EffectQueue::draw() const {
  for (const auto& effect : parallel_) effect->draw();
  if (!sequence_.empty()) sequence_.front()->draw();
}
