# Sourced by the tests that drop files on a desktop program's window: the
# mouse gesture of a user dragging from tests/e2e/drag_source (started by
# the caller at 300,300, its output going to LOG) onto the drop window at
# the top-left corner.
#
#   drag_gesture LOG [CLASS...]   waits until the drag source's window and
#                                 one of each X window class named are
#                                 shown, presses the button on the source
#                                 until the drag starts, moves onto the
#                                 window until the window accepts the files,
#                                 and lets go
#
# The caller defines fail MESSAGE.

. "$(dirname "${BASH_SOURCE[0]}")/wait_for.sh"

# The number of lines of LOG that are LINE (LOG may be shared by drags).
drag_log_count() {
  local n
  n=$(grep -cx "$2" "$1" 2>/dev/null) || true
  echo "${n:-0}"
}

# Succeeds once LOG holds more than COUNT lines LINE.
drag_log_grew() { [ "$(drag_log_count "$1" "$2")" -gt "$3" ]; }

drag_gesture() {
  local log=$1 class
  shift
  for class in drag_source "$@"; do
    wait_for 10 "a shown window of class $class" xdotool search --onlyvisible --classname "^$class\$"
  done
  local started accepted
  started=$(drag_log_count "$log" "drag started")
  accepted=$(drag_log_count "$log" "drag accepted")
  # A press the source's window is not yet ready for starts no drag: pressed
  # again until one does.
  local try
  for try in $(seq 20); do
    xdotool mousemove 320 320 mousedown 1
    for _ in $(seq 10); do
      drag_log_grew "$log" "drag started" "$started" && break 2
      sleep 0.1
    done
    xdotool mouseup 1
  done
  drag_log_grew "$log" "drag started" "$started" || fail "the drag source started no drag: $(cat "$log")"
  local step
  for step in 300 250 200 150 100 50 20 16; do
    xdotool mousemove "$step" "$step"
  done
  # The window says it takes the files in answer to a move over it: moved
  # by a pixel and back until it does.
  for try in $(seq 100); do
    drag_log_grew "$log" "drag accepted" "$accepted" && break
    xdotool mousemove 17 17 mousemove 16 16
    sleep 0.1
  done
  drag_log_grew "$log" "drag accepted" "$accepted" ||
    fail "the drop window never accepted the drag: $(cat "$log")"
  xdotool mouseup 1
}
