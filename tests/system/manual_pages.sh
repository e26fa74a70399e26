#!/usr/bin/env bash
# Usage: manual_pages.sh MAN_DIR BIN_DIR
# Every program's manual page has an entry (a .TP paragraph, as in OPTIONS)
# for each option that its --help names, and names no option that the help
# does not. The check itself must refuse a page that lost an entry and one
# that names an unknown option.
set -euo pipefail
export LC_ALL=C

man_dir="$1"
bin_dir="$2"
programs=(tamadrop tamadrop-replay tamadrop-match tamadrop-server tamadrop-bot tamadrop-opponent
  tamadrop-tournament)

# The options named in a text, one a line, sorted: "--word" or "-x" standing
# alone (not the hyphen inside "tamadrop-bot" or "FNV-1a").
options_in() {
  grep -oP '(?<![\w-])(--[a-z0-9][a-z0-9-]*|-[a-zA-Z](?![\w-]))' | sort -u || true
}

# A page as text for options_in: troff's escaped hyphens as plain ones.
page_text() {
  sed -e 's/\\-/-/g' -e 's/\\%//g' -e '/^\.\\"/d' "$1"
}

# The tag lines of the page's .TP paragraphs: where a page lists an option.
page_entries() {
  page_text "$1" | awk 'tag { print; tag = 0 } /^\.TP( |$)/ { tag = 1 }'
}

# Compares PROGRAM's help with PAGE; prints each difference and fails on any.
check_page() {
  local program="$1" page="$2" help known entries named wrong=0
  help="$("$bin_dir/$program" --help)"
  known="$(options_in <<<"$help")"
  entries="$(page_entries "$page" | options_in)"
  named="$(page_text "$page" | options_in)"
  while IFS= read -r option; do
    echo "$program: $option is in --help but has no entry in $(basename "$page")"
    wrong=1
  done < <(comm -23 <(echo "$known") <(echo "$entries") | grep .)
  while IFS= read -r option; do
    echo "$program: $(basename "$page") names $option, which --help does not"
    wrong=1
  done < <(comm -13 <(echo "$known") <(echo "$named") | grep .)
  return "$wrong"
}

failed=0
for program in "${programs[@]}"; do
  check_page "$program" "$man_dir/$program.6" || failed=1
done
((failed == 0)) || exit 1

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The bot's page without the entry of --games (the .TP line, its tag and its
# text up to the next entry), and with an entry for an option it lacks.
awk '/^\.TP/ { held = $0; next }
     held != "" { skip = index($0, "\\-\\-games") > 0; if (!skip) print held; held = "" }
     /^\.SH/ { skip = 0 }
     !skip' "$man_dir/tamadrop-bot.6" >"$scratch/without_games.6"
sed 's/^\.SH FILES$/.TP\n.B \\-\\-fast\nPlay faster.\n&/' "$man_dir/tamadrop-bot.6" >"$scratch/with_fast.6"
declare -A expected=(
  [without_games]="tamadrop-bot: --games is in --help but has no entry in without_games.6"
  [with_fast]="tamadrop-bot: with_fast.6 names --fast, which --help does not"
)
for planted in "${!expected[@]}"; do
  if check_page tamadrop-bot "$scratch/$planted.6" >"$scratch/out" ||
    ! grep -qxF "${expected[$planted]}" "$scratch/out"; then
    echo "manual pages: the check did not say: ${expected[$planted]}" >&2
    cat "$scratch/out" >&2
    exit 1
  fi
done
echo "manual pages: each lists exactly the options of its program's --help"
