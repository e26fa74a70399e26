#pragma once

#include <cstddef>
#include <optional>
#include <string>

// What `tamadrop-replay render FILE ...` asks for, after FILE.
struct RenderOptions {
  std::optional<std::size_t> turn;  // none: the final position
  std::string outPath;
  std::string dataFolder;  // the artwork
};

struct ParsedRenderOptions {
  RenderOptions options;
  std::string error;  // why the command line is wrong; empty when it is right
};

// Without --data the artwork is "./data" when that folder exists, else the
// installed data folder when the tool is installed (see install_layout.h),
// else the data folder of the source tree the tool was built from.
ParsedRenderOptions parseRenderOptions(int count, const char* const* arguments);
