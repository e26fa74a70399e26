#!/usr/bin/env bash
# Usage: match_against_chain_ai.sh PROGRAM REPO_ROOT REPLAY_TOOL
# A whole match against the chain opponent, the last entry of the local menu,
# played with real key presses. The person only stacks its pairs until the
# match ends, so nothing here depends on how the opponent plays: the match
# ends, its replay names ChainAI, and the log holds ChainAI's answer for
# every turn.
set -euo pipefail

program="$1"
root="$2"
replay_tool="$3"
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

e2e_begin match_against_chain_ai
e2e_start_display
e2e_start_program
e2e_wait_for_window
e2e_focus_window

# Player1 vs AI_03: the chain opponent
e2e_play_against_computer "$replay_tool" 3 ChainAI
e2e_quit_from_local_match
echo "match_against_chain_ai: passed ($match_turns turns)"
