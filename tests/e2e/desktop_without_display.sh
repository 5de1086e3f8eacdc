#!/usr/bin/env bash
# Without a display brenok says so on standard error and ends with status 1,
# whether no display is named or the one named cannot be reached; --help and
# --version need none.
#
#   desktop_without_display.sh BRENOK RUN_DIR
set -uo pipefail
brenok=$1 run=$2
rm -rf "$run"
mkdir -p "$run/config"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for display in "" ":947"; do
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" XDG_CONFIG_HOME="$run/config" \
    "$brenok" /nowhere/a.c >"$run/out" 2>"$run/err" </dev/null
  status=$?
  [ "$status" -eq 1 ] || fail "DISPLAY='$display': status $status, not 1: $(cat "$run/err")"
  grep -q "^brenok: .*display" "$run/err" || fail "DISPLAY='$display': no message: $(cat "$run/err")"
  [ -s "$run/out" ] && fail "DISPLAY='$display': wrote on standard output"
done
# A lone --help or --version needs no display: the text on standard output,
# status 0.
for option in --help --version; do
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY= XDG_CONFIG_HOME="$run/config" \
    "$brenok" "$option" >"$run/out" 2>"$run/err" </dev/null
  status=$?
  [ "$status" -eq 0 ] || fail "$option: status $status, not 0: $(cat "$run/err")"
  [ -s "$run/err" ] && fail "$option: wrote on standard error: $(cat "$run/err")"
done
grep -q "^brenok [0-9]" "$run/out" || fail "--version: $(cat "$run/out")"
env -u WAYLAND_DISPLAY DISPLAY= "$brenok" --help | grep -q "^Usage: brenok \[FILE\.\.\.\]" ||
  fail "--help gives no usage"
[ -e "$run/config/brenok/BRENOKIE.ini" ] && fail "the settings were touched"
echo "without a display: every check passed"
