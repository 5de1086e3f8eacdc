# Sourced by the tests that drop files on a desktop program's window: the
# mouse gesture of a user dragging from tests/e2e/drag_source (started by
# the caller at 300,300) onto the drop window at the top-left corner.
#
#   drag_gesture [CLASS...]   waits until the drag source's window and one
#                             of each X window class named are mapped, then
#                             presses the button on the source, moves in
#                             steps onto the window and lets go

drag_gesture() {
  local class missing
  for _ in $(seq 100); do
    missing=""
    for class in drag_source "$@"; do
      xdotool search --classname "^$class\$" >/dev/null 2>&1 || missing=$class
    done
    [ -z "$missing" ] && break
    sleep 0.1
  done
  sleep 0.5
  xdotool mousemove 320 320 mousedown 1
  for step in 300 250 200 150 100 50 20 16; do
    sleep 0.1
    xdotool mousemove "$step" "$step"
  done
  sleep 0.3
  xdotool mouseup 1
}
