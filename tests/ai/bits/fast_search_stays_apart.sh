#!/usr/bin/env bash
# Usage: fast_search_stays_apart.sh 'OBJECT;OBJECT;...'
# In the objects of the search's fast build, only functions that belong to
# the fast_search namespace (or are templates taking its types) may use
# AVX, BMI or POPCNT instructions. Any other function, such as a standard
# template or an engine function, is also compiled elsewhere for baseline
# x86-64, and the linker keeps one copy of it for every caller: a copy with
# these instructions would crash older processors far from the search.
set -euo pipefail

IFS=';' read -r -a objects <<<"$1"
((${#objects[@]} > 0)) || {
  echo "no objects given"
  exit 1
}

offenders="$(
  for object in "${objects[@]}"; do
    objdump -d -C --no-show-raw-insn "$object" | awk -v object="$(basename "$object")" '
      /^[0-9a-f]+ <.*>:$/ {
        name = $0
        sub(/^[0-9a-f]+ </, "", name)
        sub(/>:$/, "", name)
        next
      }
      /^ +[0-9a-f]+:\t/ {
        split($0, fields, "\t")
        mnemonic = fields[2]
        sub(/ .*/, "", mnemonic)
        extra = mnemonic ~ /^v/ ||
                mnemonic ~ /^(pext|pdep|popcnt|lzcnt|tzcnt|andn|bzhi|shlx|shrx|sarx|rorx|mulx|bls)/
        if (extra && index(name, "fast_search::") == 0) print object ": " name
      }'
  done | sort -u
)"

if [[ -n "$offenders" ]]; then
  echo "functions outside fast_search built with the fast build's instructions:"
  echo "$offenders"
  exit 1
fi
echo "${#objects[@]} objects: only fast_search uses the extra instructions"
