#!/usr/bin/env bash
# Usage: unit_verify.sh UNIT SERVER
#
# Checks the service unit deploy/tamadrop-server.service: systemd-analyze
# verify finds nothing to say about it (it is run on a copy whose ExecStart is
# the built SERVER, as verify wants the program to exist), the options it
# passes by default are ones the server takes, and systemd waits longer for
# the server to stop than the server's drain may last.
set -euo pipefail

unit="$1"
server="$2"

source "$(dirname "${BASH_SOURCE[0]}")/help_default.sh"

fail() {
  echo "unit_verify: FAIL: $*" >&2
  exit 1
}

dir="$(mktemp -d "${TMPDIR:-/tmp}/tamadrop-unit.XXXXXX")"
trap 'rm -rf "$dir"' EXIT
trap 'exit 1' INT TERM

copy="$dir/tamadrop-server.service"
sed "s#^ExecStart=/usr/bin/tamadrop-server #ExecStart=$server #" "$unit" >"$copy"
(($(grep -c "^ExecStart=$server " "$copy") == 1)) ||
  fail "the unit has no single ExecStart=/usr/bin/tamadrop-server"

status=0
output="$(systemd-analyze verify "$copy" 2>&1)" || status=$?
about_unit="$(grep -F tamadrop-server <<<"$output" || true)"
if ((status != 0)) || [[ -n "$about_unit" ]]; then
  echo "$output" >&2
  fail "systemd-analyze verify does not pass the unit (status $status)"
fi

options="$(sed -n 's/^Environment="TAMADROP_SERVER_OPTIONS=\(.*\)"$/\1/p' "$unit")"
[[ -n "$options" ]] || fail "the unit sets no TAMADROP_SERVER_OPTIONS"
# Unquoted, as systemd splits $TAMADROP_SERVER_OPTIONS at white space.
# shellcheck disable=SC2086
"$server" $options --help >/dev/null || fail "the server refuses the unit's options: $options"

drain="$(help_default "$server" "--drain-timeout SECS")" ||
  fail "the server's --help names no default drain time-out"
stop_timeout="$(sed -n 's/^TimeoutStopSec=\([0-9]*\)s$/\1/p' "$unit")"
[[ -n "$stop_timeout" ]] || fail "the unit has no TimeoutStopSec in seconds"
((stop_timeout > drain)) ||
  fail "TimeoutStopSec=${stop_timeout}s would cut short a drain of up to $drain s"
echo "unit_verify: passed (TimeoutStopSec ${stop_timeout} s, drain up to $drain s)"
