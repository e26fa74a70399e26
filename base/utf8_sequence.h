#pragma once

#include <cstddef>
#include <string_view>

// The length of the valid UTF-8 sequence at the start of `bytes`, or 0 when
// it does not start with one (overlong forms and surrogates are invalid).
std::size_t utf8SequenceLength(std::string_view bytes);
