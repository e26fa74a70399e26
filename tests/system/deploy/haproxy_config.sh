#!/usr/bin/env bash
# Usage: haproxy_config.sh HAPROXY_CFG SERVER
#
# Checks deploy/haproxy.cfg: HAProxy takes it without a single warning, every
# server's maxconn is even (an odd one could leave a player waiting alone on
# a full process), and the balancer's time-outs outlast the server's idle
# time-out, so that a quiet match is dropped by the server's rules, never cut
# by the balancer.
set -euo pipefail

config="$1"
server="$2"

source "$(dirname "${BASH_SOURCE[0]}")/help_default.sh"

fail() {
  echo "haproxy_config: FAIL: $*" >&2
  exit 1
}

haproxy -dW -c -f "$config" >/dev/null || fail "haproxy does not take $config without warnings"

found=0
while read -r value; do
  ((value % 2 == 0)) || fail "a server's maxconn is $value, an odd number"
  found=$((found + 1))
done < <(sed -n 's/^ *\(default-\)\?server .* maxconn \([0-9]*\)\( .*\)\?$/\2/p' "$config")
((found > 0)) || fail "no server has a maxconn"

idle="$(help_default "$server" "--idle-timeout SECS")" ||
  fail "the server's --help names no default idle time-out"
for side in client server; do
  timeout="$(sed -n "s/^ *timeout $side \([0-9]*\)s\$/\1/p" "$config")"
  [[ -n "$timeout" ]] || fail "no 'timeout $side' in seconds"
  ((timeout > idle)) || fail "timeout $side ${timeout}s would cut a match that is quiet for $idle s"
done
echo "haproxy_config: passed"
