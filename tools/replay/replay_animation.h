#pragma once

#include <string>

#include "replay/replay_codec.h"
#include "tools/replay/render_options.h"
#include "tools/replay/replay_render.h"

// Draws the match screen after each turn of `animation`'s range (the same
// pictures as renderReplayPng) and puts them at `path` as an animated WebP,
// whole or not at all (see StagedFile): one frame per turn for `delayMs`, the
// last one held kFinalHoldDelays times as long, looping. The range must fit the match (see
// turnRangeProblem).
RenderResult renderReplayAnimation(const ReplayData& replay, const AnimationOptions& animation,
                                   const std::string& dataFolder, const std::string& path,
                                   std::string& error);
