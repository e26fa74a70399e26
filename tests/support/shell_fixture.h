#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/headless_kit.h"
#include "shell/keyboard.h"
#include "shell/scene_manager.h"
#include "tests/support/fresh_program_globals.h"
#include "tests/support/log_capture.h"

// The program's globals fresh with a headless kit in use, and the log
// captured.
class ShellTest : public ::testing::Test {
 protected:
  // Starts the next frame of the kit with `keys` held and polls them.
  void pollFrame(std::set<int32_t> keys) {
    kit.holdKeys(kit.frame() + 1, std::move(keys));
    kit.processMessages();
    pollKeyboard();
  }

  HeadlessKit kit;
  LogCapture log;
  FreshProgramGlobals globals{&kit};
};

// Test scenes leave markers in the kit's call log as texts at this x.
constexpr int32_t kMarkerX = -1000;

// The kit's calls as short lines, e.g. "clear", "text 0,0 ffffff 0.0",
// "flip", "sleep 16".
inline std::string describe(const KitCall& call) {
  char colour[8];
  std::snprintf(colour, sizeof colour, "%06x", call.colour);
  switch (call.kind) {
    case CallKind::Clear:
      return "clear";
    case CallKind::Flip:
      return "flip";
    case CallKind::Sleep:
      return "sleep " + std::to_string(call.handle);
    case CallKind::Text:
      if (call.x1 == kMarkerX) return call.text;
      return "text " + std::to_string(call.x1) + "," + std::to_string(call.y1) + " " + colour +
             " " + call.text;
    default:
      return "other";
  }
}

inline std::vector<std::string> describeCalls(const std::vector<KitCall>& calls) {
  std::vector<std::string> lines;
  for (const KitCall& call : calls) lines.push_back(describe(call));
  return lines;
}

// The calls of each frame: element k holds frame k's calls from its "clear"
// on; element 0 holds those made before the first clear.
inline std::vector<std::vector<std::string>> callsByFrame(const std::vector<KitCall>& calls) {
  std::vector<std::vector<std::string>> frames(1);
  for (const KitCall& call : calls) {
    if (call.kind == CallKind::Clear) frames.emplace_back();
    frames.back().push_back(describe(call));
  }
  return frames;
}
