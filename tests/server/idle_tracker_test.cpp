/*
 * Checks that IdleTracker reports the client touched longest ago as quietest, that a fresh touch
 * sends a client behind the others, that forgetting an id twice is harmless, and that an empty
 * tracker reports nothing.
 */
#include "server/idle_tracker.h"

#include <gtest/gtest.h>

namespace {

Clock::time_point at(int seconds) {
  return Clock::time_point{} + std::chrono::seconds(seconds);
}

TEST(IdleTrackerTest, TheQuietestIsTheClientHeardFromLongestAgo) {
  IdleTracker idle;
  EXPECT_FALSE(idle.quietest());
  idle.touch(1, at(10));
  idle.touch(2, at(11));
  idle.touch(3, at(12));
  EXPECT_EQ(idle.quietest(), std::make_pair(ClientId{1}, at(10)));

  // Hearing from a client again moves it behind the others.
  idle.touch(1, at(13));
  EXPECT_EQ(idle.quietest(), std::make_pair(ClientId{2}, at(11)));

  idle.forget(2);
  idle.forget(2);
  EXPECT_EQ(idle.quietest(), std::make_pair(ClientId{3}, at(12)));
  idle.forget(3);
  idle.forget(1);
  EXPECT_FALSE(idle.quietest());
}

}  // namespace
