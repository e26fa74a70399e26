#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string_view>

// Plays the built-in opponent `name` through the opponent protocol: reads the
// runner's lines from `in` and answers on `out` until "quit" or the end of
// `in`. Each "newmatch" starts a fresh opponent for its seat; "random" draws
// with `seed`. Returns the exit status: 0, or 1 when the runner asked for a
// protocol version other than 1.
int speakProtocol(std::string_view name, uint32_t seed, std::istream& in, std::ostream& out);
