/*
 * Holds the one kit the game talks to, set by useKit and read by kit(), and draws printf-style
 * text through it.
 */
#include "platform/kit.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

Kit* currentKit = nullptr;

}  // namespace

void useKit(Kit* kit) {
  currentKit = kit;
}

Kit& kit() {
  // Calling kit() before useKit, or after useKit(nullptr), stops the program.
  if (currentKit == nullptr) {
    std::fputs("error: no kit in use\n", stderr);
    std::abort();
  }
  return *currentKit;
}

void drawFormat(int32_t x, int32_t y, Colour colour, const char* format, ...) {
  std::string text(256, '\0');
  va_list arguments;
  va_start(arguments, format);
  va_list retry;
  va_copy(retry, arguments);
  int length = std::vsnprintf(text.data(), text.size(), format, arguments);
  // vsnprintf returns the full length needed; when that does not fit in 256 bytes, the buffer
  // grows to length + 1 and the copied argument list is formatted again.
  if (length >= 0 && static_cast<size_t>(length) >= text.size()) {
    text.resize(static_cast<size_t>(length) + 1);
    length = std::vsnprintf(text.data(), text.size(), format, retry);
  }
  va_end(retry);
  va_end(arguments);
  if (length < 0) return;
  text.resize(static_cast<size_t>(length));
  kit().drawText(x, y, colour, text);
}
