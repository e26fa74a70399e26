# Sourced by the deploy tests.
# Usage: help_default SERVER OPTION
# Prints the default that the server's --help gives for OPTION (written as in
# the help, e.g. "--drain-timeout SECS"): the first "(default N" after it.
# Fails when the help names none.
help_default() {
  local help value
  help="$("$1" --help)" || return 1
  [[ "$help" == *"$2"*"(default "[0-9]* ]] || return 1
  value="${help#*"$2"}"
  value="${value#*(default }"
  echo "${value%%[^0-9]*}"
}
