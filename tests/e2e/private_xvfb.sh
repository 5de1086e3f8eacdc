# Sourced by the tests that drive a desktop program on a real X server: an
# Xvfb of their own, on a display number that no other server holds, so that
# tests side by side never share a screen.
#
#   private_xvfb_start RUN_DIR   starts it (640x480, 24 bits, never reset
#                                between clients, no TCP), waits until it
#                                takes connections, exports DISPLAY and
#                                paints the root magenta; RUN_DIR/xvfb.log
#                                holds its output
#   private_xvfb_stop            ends it; the caller's exit trap calls it
#
# The caller defines fail MESSAGE.

private_xvfb_pid=""

private_xvfb_start() {
  local run=$1
  rm -f "$run/display"
  # Xvfb takes a free display number and writes it to descriptor 3 once it
  # takes connections.
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 640x480x24 3>"$run/display" \
    >"$run/xvfb.log" 2>&1 &
  private_xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$run/display" ] && break
    kill -0 "$private_xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$run/display" ] || fail "Xvfb did not start: $(cat "$run/xvfb.log")"
  DISPLAY=":$(head -n 1 "$run/display")"
  export DISPLAY
  xsetroot -solid '#ff00ff'
}

private_xvfb_stop() {
  if [ -n "$private_xvfb_pid" ]; then kill "$private_xvfb_pid" 2>/dev/null || true; fi
  private_xvfb_pid=""
}
