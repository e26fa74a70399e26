/*
 * Builds the log line for the two font failures: a fallback font that shows only Latin text, or no
 * font at all.
 */
#include "shell/font_warning.h"

#include "base/outside_text.h"

namespace {

constexpr const char* kInstall =
    "install the Debian package fonts-umeplus (apt-get install fonts-umeplus)";

}  // namespace

std::string fontErrorLine(const FontChoice& font) {
  if (font.showsJapanese) return "";
  const std::string missing = "error:no font that can show Japanese was found";
  // An empty path means fontconfig gave no font, so no text can show.
  if (font.path.empty()) {
    return missing + ", and fontconfig offers no font at all, so no text will show; " + kInstall;
  }
  // The path comes from the system, so it is escaped before it goes into the log.
  return missing + ", so only Latin text will show, drawn with " + escapedForLog(font.path) + "; " +
         kInstall;
}
