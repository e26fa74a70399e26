#include "shell/font_warning.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Whatever the font, the line names the package that brings the preferred
// Japanese font; a font path from fontconfig's configuration is escaped.
TEST(FontWarningTest, SaysWhatIsMissingAndWhichPackageBringsIt) {
  const struct {
    const char* name;
    FontChoice font;
    std::string says;  // empty: no line
  } cases[] = {
      {"Japanese font", {"/fonts/umeplus-gothic.ttf", true}, ""},
      {"Latin only", {"/fonts/Dejavu\x1b[2J.ttf", false}, "drawn with /fonts/Dejavu\\x1b[2J.ttf"},
      {"no font at all", {"", false}, "fontconfig offers no font at all"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = fontErrorLine(c.font);
    if (c.says.empty()) {
      EXPECT_EQ(line, "");
      continue;
    }
    EXPECT_TRUE(line.starts_with("error:no font that can show Japanese")) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    EXPECT_NE(line.find("fonts-umeplus"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
}

}  // namespace
