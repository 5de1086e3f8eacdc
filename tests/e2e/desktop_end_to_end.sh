#!/usr/bin/env bash
# The desktop program from end to end under a real X server: brenok is
# started with a C file on its command line, over a magenta root window.
# While it looks up the handler for its report, a screenshot of the window's
# area must show exactly the figure of its picture (no key-green pixel, the
# root showing through the cut-away corners); then the report must reach
# the desktop's handler (a recording stand-in first on PATH) and the program
# must end by itself, without the closing steps of the window.
#
# Then the same with a real drop: a second program drags the file onto the
# idle window (xdotool moves the mouse), the report reaches the handler, and
# "終了" from the right-click menu runs the closing steps: the position is
# saved and the temporary reports are deleted. A folder dropped meanwhile
# gets its project report, which 終了 deletes too.
#
#   desktop_end_to_end.sh BRENOK SCREENSHOT_CHECK DRAG_SOURCE DATA_DIR RUN_DIR
set -euo pipefail
brenok=$1 check=$2 drag_source=$3 data=$4 run=$5

rm -rf "$run"
mkdir -p "$run/bin" "$run/config" "$run/tmp" "$run/home"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# Waits up to 30 s for brenok to end; fails unless it ends with status 0.
wait_for_end() {
  local what=$1 log=$2
  for _ in $(seq 300); do
    kill -0 "$brenok_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$brenok_pid" 2>/dev/null && fail "brenok did not end $what"
  local status=0
  wait "$brenok_pid" || status=$?
  brenok_pid=""
  [ "$status" -eq 0 ] || fail "brenok ended with status $status $what: $(cat "$log")"
}

. "$(dirname "$0")/private_xvfb.sh"
. "$(dirname "$0")/wait_for.sh"
. "$(dirname "$0")/drag_gesture.sh"
brenok_pid=""
source_pid=""
cleanup() {
  [ -n "$brenok_pid" ] && kill "$brenok_pid" 2>/dev/null || true
  [ -n "$source_pid" ] && kill "$source_pid" 2>/dev/null || true
  private_xvfb_stop
  wait 2>/dev/null || true
}
trap cleanup EXIT
private_xvfb_start "$run"

# The desktop's handler, recorded. The look-up of the default application
# waits until the screenshot has been taken, so that the window is still
# there, with its band drawn full blue by the report writer.
cat >"$run/bin/xdg-mime" <<STANDIN
#!/usr/bin/env bash
if [ "\$2" = filetype ]; then echo text/plain; exit 0; fi
touch "$run/lookup-started"
for _ in \$(seq 300); do [ -e "$run/screenshot-done" ] && break; sleep 0.1; done
echo brenok-e2e-viewer.desktop
STANDIN
# The report is opened with xdg-open, which records the file. gio does not
# know the handler that xdg-mime names (as on a stock machine without a
# desktop), and fails as it does there.
cat >"$run/bin/xdg-open" <<STANDIN
#!/usr/bin/env bash
cp "\${@: -1}" "$run/opened-report"
echo "\${@: -1}" >>"$run/handler.log"
STANDIN
cat >"$run/bin/gio" <<'STANDIN'
#!/usr/bin/env bash
echo "gio: file://${@: -1}: Failed to find default application for content type ‘text/plain’" >&2
exit 1
STANDIN
# The system's terminal records the command it is to run and opens the file.
cat >"$run/bin/x-terminal-emulator" <<STANDIN
#!/usr/bin/env bash
printf '%s\n' "\$@" >"$run/terminal.log"
cp "\${@: -1}" "$run/opened-report"
echo "\${@: -1}" >>"$run/handler.log"
STANDIN
chmod +x "$run/bin/xdg-mime" "$run/bin/xdg-open" "$run/bin/gio" "$run/bin/x-terminal-emulator"

unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_CURRENT_DESKTOP
cp "$data/sample.c" "$run/sample.c"
export PATH="$run/bin:$PATH" XDG_CONFIG_HOME="$run/config" TMPDIR="$run/tmp" HOME="$run/home"
"$brenok" "$run/sample.c" >"$run/brenok.log" 2>&1 &
brenok_pid=$!

for _ in $(seq 300); do
  [ -e "$run/lookup-started" ] && break
  kill -0 "$brenok_pid" 2>/dev/null || fail "brenok ended before opening its report: $(cat "$run/brenok.log")"
  sleep 0.1
done
[ -e "$run/lookup-started" ] || fail "brenok never looked up a handler"

# A fresh settings file places the window at the top-left corner.
"$check" 0 0 ff00ff "$run/window.png" || fail "the window is not its figure (see $run/window.png)"
# No taskbar or pager lists it, and it stays above the other windows.
state=$(xprop -id "$(xdotool search --classname '^brenok$' | head -n 1)" _NET_WM_STATE)
for wanted in _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER _NET_WM_STATE_ABOVE; do
  case "$state" in
    *"$wanted"*) ;;
    *) fail "the window's state lacks $wanted: $state" ;;
  esac
done
touch "$run/screenshot-done"

wait_for_end "by itself" "$run/brenok.log"

for _ in $(seq 100); do
  [ -e "$run/handler.log" ] && break
  sleep 0.1
done
[ -e "$run/handler.log" ] || fail "the report never reached the handler"
report=$(head -n 1 "$run/handler.log")
case "$report" in
  "$run/tmp/~ks"*.txt) ;;
  *) fail "unexpected report path $report" ;;
esac
grep -q "【ファイル名】" "$run/opened-report" || fail "the report has no file-name head"
grep -q "int sum_of_table" "$run/opened-report" || fail "the report's index lacks sum_of_table"
grep -q "$run/sample.c" "$run/opened-report" || fail "the report does not name its source"

# A command-line run ends without the closing steps: nothing saved at exit,
# the report left in the temporary folder.
settings="$run/config/brenok/BRENOKIE.ini"
grep -q "C=C,CPP" "$settings" || fail "the start-up wrote no extension defaults"
if grep -q "Left=" "$settings"; then fail "the closing steps ran"; fi
[ -e "$report" ] || fail "the command-line run deleted its report"

# The drop. The handler's look-up no longer waits. Now xdg-open fails too,
# and the handler is an entry that runs in a terminal: the report reaches
# it through the system's terminal.
touch "$run/screenshot-done"
rm -f "$run/handler.log" "$run/opened-report"
cat >"$run/bin/xdg-open" <<'STANDIN'
#!/usr/bin/env bash
echo "xdg-open: no method available for opening '${@: -1}'" >&2
exit 3
STANDIN
mkdir -p "$run/home/.local/share/applications"
printf '[Desktop Entry]\nType=Application\nName=Viewer\nExec=brenok-e2e-viewer --read-only %%f\nTerminal=true\n' \
  >"$run/home/.local/share/applications/brenok-e2e-viewer.desktop"
"$brenok" >"$run/brenok-drop.log" 2>&1 &
brenok_pid=$!
"$drag_source" 300 300 "$run/sample.c" >"$run/drag.log" 2>&1 &
source_pid=$!
drag_gesture "$run/drag.log" brenok
for _ in $(seq 150); do
  [ -e "$run/handler.log" ] && break
  sleep 0.1
done
[ -e "$run/handler.log" ] || fail "the dropped file's report never reached the handler: $(cat "$run/drag.log" "$run/brenok-drop.log")"
grep -q "int sum_of_table" "$run/opened-report" || fail "the dropped file's report is wrong"
dropped_report=$(head -n 1 "$run/handler.log")
[ "$(cat "$run/terminal.log")" = "$(printf -- '-e\nbrenok-e2e-viewer\n--read-only\n%s' "$dropped_report")" ] ||
  fail "the terminal was asked to run $(cat "$run/terminal.log")"

# A dropped folder gets its project report in a new temporary folder of its
# own, with its hidden folder left out; its index page reaches the handler.
mkdir -p "$run/project/sub" "$run/project/.hidden"
cp "$data/sample.c" "$run/project/sub/sample.c"
cp "$data/sample.c" "$run/project/.hidden/secret.c"
rm -f "$run/handler.log" "$run/opened-report"
kill "$source_pid" 2>/dev/null || true
wait "$source_pid" 2>/dev/null || true
"$drag_source" 300 300 "$run/project" >"$run/drag-folder.log" 2>&1 &
source_pid=$!
drag_gesture "$run/drag-folder.log" brenok
for _ in $(seq 150); do
  [ -e "$run/handler.log" ] && break
  sleep 0.1
done
[ -e "$run/handler.log" ] || fail "the dropped folder's report never reached the handler: $(cat "$run/drag-folder.log" "$run/brenok-drop.log")"
project_page=$(head -n 1 "$run/handler.log")
case "$project_page" in
  "$run/tmp/~ks"*/index.txt) ;;
  *) fail "unexpected project page $project_page" ;;
esac
project_folder=$(dirname "$project_page")
grep -q "sub/sample.c" "$run/opened-report" || fail "the project page lacks sub/sample.c"
if grep -q "secret.c" "$run/opened-report"; then fail "the hidden folder was walked"; fi
[ -e "$project_folder/sub/sample.c.txt" ] || fail "the project has no report of sub/sample.c"
# A link inside the project folder is never followed by the clean-up.
ln -s "$run/project" "$project_folder/sub/outside"

# "終了" is the menu's last entry. The right-click waits for the drag to have
# ended, the keys for the menu to show (a second window of the program's).
wait_for 10 "the end of the folder's drag" grep -qx "drag ended: copied" "$run/drag-folder.log"
menu_shown() { [ "$(xdotool search --onlyvisible --classname '^brenok$' | wc -l)" -ge 2 ]; }
xdotool mousemove 16 16 click 3
wait_for 10 "the menu" menu_shown
xdotool key Up key Return
wait_for_end "after 終了" "$run/brenok-drop.log"
grep -q "Left=0" "$settings" || fail "the closing steps saved no position"
grep -q "Out=TEXT" "$settings" || fail "the closing steps saved no target"
[ -e "$dropped_report" ] && fail "the closing steps left the report $dropped_report"
[ -e "$report" ] && fail "the closing steps left the earlier report $report"
[ -e "$project_folder/sub/sample.c.txt" ] && fail "the closing steps left the project report"
[ -e "$run/project/sub/sample.c" ] || fail "the clean-up followed a link out of the project"
echo "desktop end-to-end: every check passed"
