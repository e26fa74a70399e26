/*
 * Checks splitCommandWords against a table. Whitespace separates words; single quotes keep
 * everything literally; backslashes escape as a shell's do; and nothing such as $HOME, *, ~ or ;
 * is expanded or treated specially. An unclosed quote, a trailing backslash or a line with no
 * words gives std::nullopt, while '' gives one empty word.
 */
#include "ai/outside/command_words.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Words = std::optional<std::vector<std::string>>;

struct SplitCase {
  const char* line;
  Words words;
};

TEST(CommandWords, SplitsAsAShellWouldWithoutExpandingAnything) {
  const SplitCase cases[] = {
      {"python3 bot.py", Words{{"python3", "bot.py"}}},
      {"  a \t b  ", Words{{"a", "b"}}},
      {"'my bot' --depth 2", Words{{"my bot", "--depth", "2"}}},
      {R"("a \"quoted\" \$HOME \x")", Words{{R"(a "quoted" $HOME \x)"}}},
      {R"(a\ b c\\d)", Words{{"a b", R"(c\d)"}}},
      {"pre'mid'post\"end\"", Words{{"premidpostend"}}},
      {"$HOME * ~ ; rm -rf x", Words{{"$HOME", "*", "~", ";", "rm", "-rf", "x"}}},
      {"''", Words{{""}}},
      {"'unclosed", std::nullopt},
      {"\"unclosed", std::nullopt},
      {"trailing\\", std::nullopt},
      {"   ", std::nullopt},
      {"", std::nullopt},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(splitCommandWords(c.line), c.words) << c.line;
  }
}

}  // namespace
