/*
 * Tests RefusalLog, which allows one log line per host per period, here one second. refuse returns
 * true when a line is to be written at once, and counts later refusals within the period. nextDue
 * gives when the earliest count comes due, and takeDue hands out, in due order, each host's count
 * that is due by the given time. Times start from a zero time_point, so at(ms) reads as
 * milliseconds.
 */
#include "server/refusal_log.h"

#include <gtest/gtest.h>

namespace {

using Due = std::vector<std::pair<uint32_t, int64_t>>;

Clock::time_point at(int milliseconds) {
  return Clock::time_point{} + std::chrono::milliseconds(milliseconds);
}

constexpr uint32_t kHost = 1;
constexpr uint32_t kOtherHost = 2;

class RefusalLogTest : public ::testing::Test {
 protected:
  RefusalLog log_{std::chrono::seconds(1)};
};

TEST_F(RefusalLogTest, AHostInATightLoopGetsALineASecondWithItsCount) {
  EXPECT_TRUE(log_.refuse(kHost, at(0)));
  for (int ms = 1; ms <= 40; ++ms) EXPECT_FALSE(log_.refuse(kHost, at(ms)));
  // The count comes due one period after the line written at 0 ms.
  EXPECT_EQ(log_.nextDue(), at(1000));
  EXPECT_EQ(log_.takeDue(at(999)), Due{});
  // The 40 refusals after the first make up the count; at 999 ms nothing is due yet.
  EXPECT_EQ(log_.takeDue(at(1000)), (Due{{kHost, 40}}));

  // The loop goes on: the next line a second later counts only what came since.
  EXPECT_FALSE(log_.refuse(kHost, at(1500)));
  EXPECT_FALSE(log_.refuse(kHost, at(1600)));
  EXPECT_EQ(log_.nextDue(), at(2000));
  EXPECT_EQ(log_.takeDue(at(2000)), (Due{{kHost, 2}}));
}

TEST_F(RefusalLogTest, AHostThatStopsIsForgottenAfterAQuietSecond) {
  EXPECT_TRUE(log_.refuse(kHost, at(0)));
  // A period with nothing counted gives no line and forgets the host, so its next refusal is
  // written at once.
  EXPECT_EQ(log_.takeDue(at(1000)), Due{}) << "nothing refused since the line";
  EXPECT_FALSE(log_.nextDue());
  EXPECT_TRUE(log_.refuse(kHost, at(5000)));
}

TEST_F(RefusalLogTest, EveryHostHasItsOwnSecond) {
  EXPECT_TRUE(log_.refuse(kHost, at(0)));
  EXPECT_TRUE(log_.refuse(kOtherHost, at(300)));
  EXPECT_FALSE(log_.refuse(kOtherHost, at(400)));
  EXPECT_FALSE(log_.refuse(kHost, at(500)));
  EXPECT_EQ(log_.takeDue(at(1000)), (Due{{kHost, 1}}));
  // kOtherHost's first refusal was at 300 ms, so its count is due at 1300 ms.
  EXPECT_EQ(log_.nextDue(), at(1300));
  // A late wake-up hands out every line that has come due, in order.
  EXPECT_FALSE(log_.refuse(kHost, at(1100)));
  // kOtherHost's count is due at 1300 ms and kHost's new one, begun at 1100 ms, at 2000 ms, so
  // they come out in that order.
  EXPECT_EQ(log_.takeDue(at(2500)), (Due{{kOtherHost, 1}, {kHost, 1}}));
}

}  // namespace
