/*
 * EffectQueue owns effects in two groups: parallel ones, all updated and drawn each frame, and a
 * sequence in which only the front runs. update first advances the parallel effects, destroying
 * each one that reports it has finished. It then updates the sequence front; each time the front
 * finishes, it destroys it and updates the next one in the same call. draw draws every parallel
 * effect in the order added, then the sequence front alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/effect_queue.h"

namespace {

using Log = std::vector<std::string>;

// Finishes on its `lifetime`-th update and writes every call into the log.
class RecordingEffect : public Effect {
 public:
  RecordingEffect(std::string name, int lifetime, Log& log)
      : name_(std::move(name)), lifetime_(lifetime), log_(log) {}
  ~RecordingEffect() override { log_.push_back("destroy " + name_); }

  // Returns true on the lifetime-th call, so a lifetime of 1 finishes on the first update and a
  // lifetime of 2 on the second.
  bool update() override {
    log_.push_back("update " + name_);
    return ++updates_ >= lifetime_;
  }
  void draw() override { log_.push_back("draw " + name_); }

 private:
  std::string name_;
  int lifetime_;
  int updates_ = 0;
  Log& log_;
};

class EffectQueueTest : public ::testing::Test {
 protected:
  void parallel(const char* name, int lifetime) {
    queue.addParallel(std::make_unique<RecordingEffect>(name, lifetime, log));
  }
  void sequential(const char* name, int lifetime) {
    queue.addSequential(std::make_unique<RecordingEffect>(name, lifetime, log));
  }
  // Hands back the log so far and leaves an empty one, so each check sees only the calls since the
  // last take.
  Log take() { return std::exchange(log, {}); }

  Log log;  // declared first: outlives the queue and its effects
  EffectQueue queue;
};

TEST_F(EffectQueueTest, UpdatesEveryParallelEffectAndDestroysFinishedOnes) {
  parallel("A", 1);
  parallel("B", 2);
  parallel("C", 1);
  queue.update();
  // Updates and destructions are split because only the order within each kind is checked, not how
  // they interleave.
  Log updates, destroyed;
  for (const std::string& entry : take()) {
    (entry.starts_with("update") ? updates : destroyed).push_back(entry);
  }
  EXPECT_EQ(updates, (Log{"update A", "update B", "update C"}));
  EXPECT_EQ(destroyed, (Log{"destroy A", "destroy C"}));

  queue.update();
  EXPECT_EQ(take(), (Log{"update B", "destroy B"}));
  EXPECT_TRUE(queue.empty());
}

TEST_F(EffectQueueTest, TheSequenceAdvancesWhileItsFrontFinishes) {
  sequential("A", 1);
  sequential("B", 1);
  sequential("C", 2);
  sequential("D", 1);
  queue.update();
  // A and B each finish at once, so C is updated in the same call; C needs a second update, and
  // then D runs and finishes.
  EXPECT_EQ(take(), (Log{"update A", "destroy A", "update B", "destroy B", "update C"}));
  queue.update();
  EXPECT_EQ(take(), (Log{"update C", "destroy C", "update D", "destroy D"}));
  EXPECT_TRUE(queue.empty());
}

TEST_F(EffectQueueTest, ParallelEffectsComeBeforeTheSequence) {
  sequential("S", 2);
  parallel("P", 2);
  queue.update();
  EXPECT_EQ(take(), (Log{"update P", "update S"}));
}

TEST_F(EffectQueueTest, DrawsAllParallelEffectsThenOnlyTheFrontOfTheSequence) {
  parallel("A", 5);
  sequential("C", 5);
  sequential("D", 5);
  parallel("B", 5);
  queue.draw();
  // B, added after C and D, is still drawn before C, and D is not drawn while C is at the front.
  EXPECT_EQ(take(), (Log{"draw A", "draw B", "draw C"}));
}

TEST_F(EffectQueueTest, DestroyingTheQueueDestroysWhatItHolds) {
  {
    EffectQueue doomed;
    doomed.addParallel(std::make_unique<RecordingEffect>("A", 5, log));
    doomed.addSequential(std::make_unique<RecordingEffect>("B", 5, log));
    doomed.addSequential(std::make_unique<RecordingEffect>("C", 5, log));
  }
  // Sorted because only the destruction of each held effect is checked, not its order.
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (Log{"destroy A", "destroy B", "destroy C"}));
}

}  // namespace
