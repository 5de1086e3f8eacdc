#!/usr/bin/env bash
# `cmake --install` lays out what a Linux desktop expects: both programs in
# bin/, the desktop entry that opens C, C++ and Java sources with brenok, and
# the 32 x 32 PNG icon with an alpha channel.
#
#   install_layout.sh BUILD_DIR PREFIX
set -euo pipefail
build=$1 prefix=$2
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for program in brenok brenok-report; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
done
entry="$prefix/share/applications/brenok.desktop"
[ -f "$entry" ] || fail "no desktop entry"
grep -qx 'Exec=brenok %F' "$entry" || fail "the entry does not start brenok on the files"
grep -qx 'Name=ブレノク' "$entry" || fail "the entry has no Japanese name"
for type in text/x-csrc text/x-c++src text/x-java; do
  grep -q "^MimeType=.*$type;" "$entry" || fail "the entry does not open $type"
done
icon="$prefix/share/icons/hicolor/32x32/apps/brenok.png"
[ -f "$icon" ] || fail "no icon"
# PNG signature, then the IHDR chunk: width 32, height 32, 8 bits, colour
# type 6 (RGBA: transparent where the picture has its key colour).
header=$(od -An -tx1 -N26 "$icon" | tr -d ' \n')
[ "$header" = "89504e470d0a1a0a0000000d4948445200000020000000200806" ] ||
  fail "the icon is not a 32x32 RGBA PNG ($header)"
echo "install layout: every check passed"
