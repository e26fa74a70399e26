/*
 * Both functions run walk over the bytes, which uses utf8SequenceLength to split them into valid
 * sequences and lone invalid bytes. Walk sends valid non-control characters to one handler and
 * control characters and invalid bytes to the other. escapedForLog copies characters and doubles
 * backslashes, and writes every other byte as \xNN. printableForScreen copies characters, drops
 * controls and puts '?' for each invalid byte.
 */
#include "base/outside_text.h"

#include <cstdint>
#include <cstdio>

#include "base/utf8_sequence.h"

namespace {

// C0 controls, DEL, and the C1 controls U+0080 to U+009F (C2 80 to C2 9F).
bool isControl(std::string_view character) {
  const auto lead = static_cast<uint8_t>(character[0]);
  if (character.size() == 1) return lead < 0x20 || lead == 0x7F;
  // C1 controls are the two-byte sequences C2 80 to C2 9F; no sequence of three or four bytes
  // counts as a control.
  return character.size() == 2 && lead == 0xC2 && static_cast<uint8_t>(character[1]) <= 0x9F;
}

void appendEscaped(std::string& text, std::string_view bytes) {
  for (const char c : bytes) {
    char escape[5];
    // Four characters plus the terminating zero: the byte 0x1B becomes the text \x1b.
    std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<uint8_t>(c));
    text += escape;
  }
}

// Calls `character` for each valid, non-control character and `other` for
// every other byte run, in order.
template <typename Character, typename Other>
void walk(std::string_view bytes, Character character, Other other) {
  while (!bytes.empty()) {
    const std::size_t length = utf8SequenceLength(bytes);
    if (length == 0) {
      // An invalid byte goes on alone, so the output has one \xNN or '?' per byte, and the scan
      // resumes at the next byte, which may start a valid sequence.
      other(bytes.substr(0, 1));
      bytes.remove_prefix(1);
      continue;
    }
    const std::string_view piece = bytes.substr(0, length);
    if (isControl(piece)) {
      other(piece);
    } else {
      character(piece);
    }
    bytes.remove_prefix(length);
  }
}

}  // namespace

std::string escapedForLog(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  walk(
      bytes,
      [&](std::string_view piece) {
        // Doubling the backslash makes input that spells \x41 come out as \\x41, so it cannot be
        // read as an escape.
        if (piece == "\\") {
          text += "\\\\";
        } else {
          text += piece;
        }
      },
      [&](std::string_view piece) { appendEscaped(text, piece); });
  return text;
}

std::string printableForScreen(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  walk(
      bytes, [&](std::string_view piece) { text += piece; },
      [&](std::string_view piece) {
        // Here piece is either a control sequence, which is dropped, or a single invalid byte,
        // which becomes '?'.
        if (!isControl(piece)) text += '?';
      });
  return text;
}
