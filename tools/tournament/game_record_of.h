#pragma once

#include "ai/match/seeded_match.h"
#include "engine/game_state.h"
#include "tools/tournament/schedule.h"
#include "tools/tournament/stats/game_record.h"

// The results line's record of a scheduled game that was played to its end.
GameRecord gameRecordOf(const ScheduledGame& scheduled, const GameCore& end,
                        const PlayedMatch& played);
