#!/usr/bin/env bash
# Usage: match_against_listed_program.sh PROGRAM REPO_ROOT REPLAY_TOOL
# A whole match against a program that opponents.ini lists in the working
# directory: the example greedy opponent, the first entry after the built-in
# ones, played with real key presses. The person only stacks its pairs until
# the match ends, so nothing here depends on how the program plays: the match
# ends, its replay names the program as opponents.ini does, the log holds the
# program's answer for every turn, and its standard error has a log beside.
set -euo pipefail

program="$1"
root="$2"
replay_tool="$3"
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

e2e_begin match_against_listed_program
# The command names the example as a player in the repository would.
ln -s "$root/examples" "$e2e_dir/run/examples"
printf '[Greedy]\ncommand=python3 examples/opponents/greedy.py\n' >"$e2e_dir/run/opponents.ini"
e2e_start_display
e2e_start_program
e2e_wait_for_window
e2e_focus_window

# Player1 vs Greedy: below the built-in entries
e2e_play_against_computer "$replay_tool" 4 Greedy
[[ -f "$e2e_dir/run/player2-stderr.log" ]] || e2e_fail "no log of the program's standard error"
rm "$e2e_dir/run/examples" "$e2e_dir/run/opponents.ini" "$e2e_dir/run/player2-stderr.log"
e2e_quit_from_local_match
echo "match_against_listed_program: passed ($match_turns turns)"
