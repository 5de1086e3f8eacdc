# Sourced by the Windows desktop program's tests: a private X server and a
# Wine prefix of their own, so that Wine's desktop and every window of the
# test live on that display whatever the other Windows tests run.
#
#   private_display RUN_DIR
#
# Copies $WINEPREFIX to RUN_DIR/prefix and points WINEPREFIX there, starts
# Xvfb on a free display over a magenta root and exports DISPLAY; both end
# when the calling script exits.

. "$(dirname "${BASH_SOURCE[0]}")/../e2e/private_xvfb.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

private_display() {
  local run=$1
  : "${WINEPREFIX:?the Wine prefix of the Windows tests}"
  rm -rf "$run/prefix"
  mkdir -p "$run"
  # Hard links, which Wine replaces when it changes a file, except the
  # registry: the wine server writes a registry file that has more than one
  # link in place, so each copy has registry files of its own, and what a
  # test registers stays in its copy.
  cp -al "$WINEPREFIX" "$run/prefix"
  for hive in "$run/prefix"/*.reg; do
    cp --remove-destination "$WINEPREFIX/${hive##*/}" "$hive"
  done
  export WINEPREFIX=$run/prefix
  export LC_ALL=ja_JP.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;winemenubuilder.exe=d"
  unset WAYLAND_DISPLAY
  trap private_display_cleanup EXIT
  private_xvfb_start "$run"
  # No window manager runs here: Wine is told not to wait for one (it would
  # wait two seconds for every window that hides) and draws every window's
  # frame itself.
  printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"Managed"="N"\n' \
    >"$run/unmanaged.reg"
  wine regedit /S "$(winepath -w "$run/unmanaged.reg")" </dev/null >/dev/null 2>&1
}

# Programs the test started in the background, ended at exit.
test_pids=()
private_display_cleanup() {
  for pid in "${test_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k 2>/dev/null || true
  private_xvfb_stop
  wait 2>/dev/null || true
}
