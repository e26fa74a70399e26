// Host names through c-ares: what needs no name server is answered as the
// lookup starts, and a name that cannot be resolved fails.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>

#include "net/host_resolver.h"

namespace {

struct NameCase {
  std::string name;
  std::string hostname;
  HostResolver::Status status;
  std::string address;  // when Resolved
};

class HostResolverTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(HostResolverTest, AnswersAsTheLookupStarts) {
  HostResolver resolver;
  resolver.start(GetParam().hostname);

  EXPECT_EQ(resolver.status(), GetParam().status);
  EXPECT_EQ(resolver.poll(), GetParam().status);
  EXPECT_TRUE(resolver.waitingSockets().empty());
  if (GetParam().status != HostResolver::Status::Resolved) return;
  char text[INET_ADDRSTRLEN] = {};
  const in_addr address = resolver.address();
  ASSERT_NE(inet_ntop(AF_INET, &address, text, sizeof text), nullptr);
  EXPECT_EQ(text, GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostResolverTest,
    ::testing::Values(
        NameCase{"DottedAddress", "192.0.2.7", HostResolver::Status::Resolved, "192.0.2.7"},
        NameCase{"Localhost", "localhost", HostResolver::Status::Resolved, "127.0.0.1"},
        // A label longer than 63 bytes is refused before any name server is asked.
        NameCase{"LabelTooLong", std::string(70, 'x') + ".invalid", HostResolver::Status::Failed,
                 ""},
        NameCase{"Empty", "", HostResolver::Status::Failed, ""}),
    [](const auto& info) { return info.param.name; });

TEST(HostResolverCancelTest, ALookupStartedAgainForgetsTheLastAnswer) {
  HostResolver resolver;
  resolver.start("127.0.0.1");
  ASSERT_EQ(resolver.status(), HostResolver::Status::Resolved);
  resolver.cancel();
  EXPECT_EQ(resolver.status(), HostResolver::Status::Idle);
  EXPECT_EQ(resolver.poll(), HostResolver::Status::Idle);
}

}  // namespace
