#!/usr/bin/env bash
# Usage: report_in_browser.sh TOURNAMENT_TOOL
# The report page of tamadrop-tournament as headless Chromium shows it: its
# DOM holds the cross table, one bar per opponent and the LLR chart, a name
# with markup in it stays text, and the screenshot is not blank. Skips (77)
# only when Chromium is not installed.
set -euo pipefail
export LC_ALL=C

tool="$1"
if ! command -v chromium >/dev/null; then
  echo "report in browser: chromium is not installed" >&2
  exit 77
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

fail() {
  echo "report in browser: $*" >&2
  exit 1
}

outsider='<script>document.title=\"taken\"</script> & co'
game() { # PAIR P1 P2 WINNER
  printf '{"schema":1,"pair":%s,"seed":%s,"p1":"%s","p2":"%s","winner":%s}\n' "$1" "$1" "$2" "$3" "$4"
}
{
  for pair in 1 2 3 4 5 6; do
    game "$pair" Chain Greedy 1
    game "$pair" Greedy Chain $((pair % 3 == 0 ? 1 : 2))
  done
  game 7 Chain "$outsider" 1
  game 7 "$outsider" Chain 0
  game 8 Greedy "$outsider" 1
  game 8 "$outsider" Greedy 0
} >results.jsonl

"$tool" summary results.jsonl --elo0 0 --elo1 50 --anchor Greedy --report report.html >/dev/null ||
  fail "summary --report failed"

browse() {
  timeout 60 chromium --headless --no-sandbox --disable-gpu --user-data-dir="$scratch/profile" \
    --hide-scrollbars --window-size=1000,1500 "$@" "file://$scratch/report.html" 2>>chromium.log
}
browse --dump-dom >dom.html || fail "chromium could not show the page: $(tail -5 chromium.log)"

expect_in_dom() { # TEXT TIMES
  local found
  found="$({ grep -oF -- "$1" dom.html || true; } | wc -l)"
  ((found == $2)) || fail "the DOM holds '$1' $found times, not $2"
}
expect_in_dom '<td class="wdl">+10 =0 -2</td>' 1  # Chain against Greedy
expect_in_dom '<td class="wdl">+2 =0 -10</td>' 1  # and the other way round
expect_in_dom '<td class="wdl">+1 =1 -0</td>' 2  # Chain and Greedy against the outsider
expect_in_dom '<td class="score">11.5 / 14</td>' 1
expect_in_dom '<rect class="bar"' 3
expect_in_dom '<svg class="llr"' 1
expect_in_dom '<polyline class="llr-line"' 1
expect_in_dom '&lt;script&gt;document.title="taken"&lt;/script&gt; &amp; co' 3
expect_in_dom '<script' 0
grep -qF '<title>Tamadrop tournament</title>' dom.html || fail "the page's title was changed"

browse --screenshot="$scratch/page.png" >/dev/null || fail "no screenshot: $(tail -5 chromium.log)"
[[ -s page.png ]] || fail "chromium wrote no screenshot"
colours="$(convert page.png -format '%k' info:)"
((colours > 50)) || fail "the screenshot has only $colours colours"
not_white="$(convert page.png -fill black +opaque white -format '%[fx:int(1000*(1-mean))]' info:)"
((not_white >= 20)) || fail "the screenshot is almost all white ($not_white per mille drawn)"
histogram="$(convert page.png -format '%c' histogram:info:-)"
grep -qi '#3C7FD0' <<<"$histogram" || fail "no bar of a rating above the anchor is drawn"
grep -qi '#E08A3C' <<<"$histogram" || fail "no bar of a rating below the anchor is drawn"
echo "report in browser: the page shows its table, bars and chart"
