#!/usr/bin/env bash
# Usage: match_against_computer.sh PROGRAM REPO_ROOT REPLAY_TOOL
# A whole match against the template opponent, played with real key presses:
# the person drops every pair upright in the middle column until the match
# ends, and the replay it saved tells the same story as the log.
set -euo pipefail

program="$1"
root="$2"
replay_tool="$3"
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

e2e_begin match_against_computer
e2e_start_display
e2e_start_program
e2e_wait_for_window
e2e_focus_window

# Player1 vs AI_02（未実装）: the template opponent
e2e_play_against_computer "$replay_tool" 2 TeikeiAI
e2e_quit_from_local_match
echo "match_against_computer: passed ($match_turns turns)"
