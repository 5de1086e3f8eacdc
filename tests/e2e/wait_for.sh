# Sourced by the tests that drive a desktop program: waiting for a condition
# instead of for a fixed time.
#
#   wait_for SECONDS WHAT COMMAND...   runs COMMAND (its output dropped)
#                                      every tenth of a second until it
#                                      succeeds; after SECONDS the test
#                                      fails, saying it waited for WHAT
#
# The caller defines fail MESSAGE.

wait_for() {
  local seconds=$1 what=$2
  shift 2
  local tries=$((seconds * 10))
  for ((try = 0; try < tries; ++try)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "waited $seconds s for $what"
}
