/*
 * The lead byte decides the length: C2 to DF gives 2, E0 to EF gives 3, F0 to F4 gives 4, and
 * anything else gives 0. A narrowed range for the second byte rejects overlong forms after E0 and
 * F0, surrogates after ED, and values above U+10FFFF after F4. The bytes must not be empty.
 */
#include "base/utf8_sequence.h"

#include <cstdint>

std::size_t utf8SequenceLength(std::string_view bytes) {
  const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  const std::uint8_t lead = byteAt(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut short by the end of bytes is invalid, so E2 82 alone gives 0.
  if (bytes.size() < length || byteAt(1) < low || byteAt(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byteAt(i) < 0x80 || byteAt(i) > 0xBF) return 0;
  }
  return length;
}
