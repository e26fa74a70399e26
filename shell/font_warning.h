#pragma once

#include <string>

#include "platform/default_font.h"

// The error line for the log when the kit's font cannot show the game's
// Japanese texts, naming the package that brings one; empty when it can.
// In English, as a terminal without a Japanese font could not show it
// otherwise.
std::string fontErrorLine(const FontChoice& font);
