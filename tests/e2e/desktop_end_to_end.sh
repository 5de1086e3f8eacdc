#!/usr/bin/env bash
# The desktop program from end to end under a real X server: brenok is
# started with a C file on its command line, over a magenta root window.
# While it looks up the handler for its report, a screenshot of the window's
# area must show exactly the figure of its picture (no key-green pixel, the
# root showing through the cut-away corners); then the report must reach
# the desktop's handler (a recording stand-in first on PATH) and the program
# must end by itself, without the closing steps of the window.
#
#   desktop_end_to_end.sh BRENOK SCREENSHOT_CHECK DATA_DIR RUN_DIR
set -euo pipefail
brenok=$1 check=$2 data=$3 run=$4

rm -rf "$run"
mkdir -p "$run/bin" "$run/config" "$run/tmp" "$run/home"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A display number nobody uses.
display=""
for n in $(seq 91 140); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    display=$n
    break
  fi
done
[ -n "$display" ] || fail "no free X display number"
Xvfb ":$display" -noreset -nolisten tcp -screen 0 640x480x24 >"$run/xvfb.log" 2>&1 &
xvfb=$!
brenok_pid=""
cleanup() {
  [ -n "$brenok_pid" ] && kill "$brenok_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
[ -e "/tmp/.X11-unix/X$display" ] || fail "Xvfb did not start: $(cat "$run/xvfb.log")"
export DISPLAY=":$display"
xsetroot -solid '#ff00ff'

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
# The report is opened with xdg-open or "gio open": both record the file.
cat >"$run/bin/xdg-open" <<STANDIN
#!/usr/bin/env bash
cp "\${@: -1}" "$run/opened-report"
echo "\${@: -1}" >>"$run/handler.log"
STANDIN
cp "$run/bin/xdg-open" "$run/bin/gio"
chmod +x "$run/bin/xdg-mime" "$run/bin/xdg-open" "$run/bin/gio"

unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_CURRENT_DESKTOP
cp "$data/sample.c" "$run/sample.c"
PATH="$run/bin:$PATH" XDG_CONFIG_HOME="$run/config" TMPDIR="$run/tmp" HOME="$run/home" \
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
touch "$run/screenshot-done"

for _ in $(seq 300); do
  kill -0 "$brenok_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$brenok_pid" 2>/dev/null && fail "brenok did not end by itself"
status=0
wait "$brenok_pid" || status=$?
brenok_pid=""
[ "$status" -eq 0 ] || fail "brenok ended with status $status: $(cat "$run/brenok.log")"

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

# A command-line run ends without the closing steps: nothing saved at exit.
settings="$run/config/brenok/BRENOKIE.ini"
grep -q "C=C,CPP" "$settings" || fail "the start-up wrote no extension defaults"
if grep -q "Left=" "$settings"; then fail "the closing steps ran"; fi
echo "desktop end-to-end: every check passed"
