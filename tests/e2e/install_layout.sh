#!/usr/bin/env bash
# `cmake --install --strip` lays out what a Linux desktop expects: both
# programs in bin/ without debugging information, the desktop entry that
# opens the sources the default endings accept, sharp icons at every size a
# desktop asks for, the manual pages, bash completion that knows the options
# and the source endings, and AppStream data that validates.
#
#   install_layout.sh BUILD_DIR PREFIX
set -euo pipefail
build=$1 prefix=$2
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
for program in brenok brenok-report; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
  file -b "$prefix/bin/$program" | grep -q ', stripped' || fail "bin/$program is not stripped"
done

entry="$prefix/share/applications/brenok.desktop"
[ -f "$entry" ] || fail "no desktop entry"
grep -qx 'Exec=brenok %F' "$entry" || fail "the entry does not start brenok on the files"
grep -qx 'Name=ブレノク' "$entry" || fail "the entry has no Japanese name"
# The default endings C, CPP and JAVA: C sources (and .cc, which "C" also
# accepts), C++ sources and Java; no header types, which they refuse.
grep -qx 'MimeType=text/x-csrc;text/x-c++src;text/x-java;' "$entry" ||
  fail "the entry offers other types than the accepted ones: $(grep MimeType "$entry")"

# Each icon is a square RGBA PNG of its size, scaled from the 32 x 32
# picture without smoothing: it holds exactly the picture's colours.
colours() {
  python3 - "$1" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
pos, idat, width = 8, b'', 0
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b'IHDR':
        width, height, depth, colour = struct.unpack('>IIBB', body[:10])
        assert depth == 8 and colour == 6, 'not 8-bit RGBA'
    elif kind == b'IDAT':
        idat += body
    pos += 12 + length
raw, stride, prev, seen = zlib.decompress(idat), width * 4, bytearray(width * 4), set()
for row in range(height):
    kind, line = raw[row * (stride + 1)], bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 4] if i >= 4 else 0
        b, c = prev[i], prev[i - 4] if i >= 4 else 0
        if kind == 1: line[i] = (line[i] + a) & 255
        elif kind == 2: line[i] = (line[i] + b) & 255
        elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    seen.update(bytes(line[i:i + 4]) for i in range(0, stride, 4))
    prev = line
print(' '.join(sorted(p.hex() for p in seen)))
PY
}
icons="$prefix/share/icons/hicolor"
picture_colours=$(colours "$icons/32x32/apps/brenok.png")
for size in 16 32 48 64 128 256; do
  icon="$icons/${size}x${size}/apps/brenok.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  hex=$(printf '%08x' "$size")
  header=$(od -An -tx1 -N26 "$icon" | tr -d ' \n')
  [ "$header" = "89504e470d0a1a0a0000000d49484452${hex}${hex}0806" ] ||
    fail "the ${size}x${size} icon is not a ${size}x${size} RGBA PNG ($header)"
  [ "$size" = 16 ] || [ "$(colours "$icon")" = "$picture_colours" ] ||
    fail "the ${size}x${size} icon has colours the picture has not: it was smoothed"
done

# The manual pages render without a warning.
for page in brenok brenok-report; do
  man_page="$prefix/share/man/man1/$page.1.gz"
  [ -f "$man_page" ] || fail "no manual page $page(1)"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page(1) renders with warnings: $warnings"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$man_page" 2>/dev/null | grep -q "^NAME" ||
    fail "$page(1) has no NAME section"
done

# Every option that brenok-report --help names is in its manual page and in
# its completion.
completions="$prefix/share/bash-completion/completions"
man_text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$prefix/share/man/man1/brenok-report.1.gz" 2>/dev/null)
for option in $("$prefix/bin/brenok-report" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u); do
  grep -qF -- "$option" <<<"$man_text" || fail "brenok-report(1) does not describe $option"
  grep -qF -- "$option" "$completions/brenok-report" || fail "the completion does not offer $option"
done

# The completion offers options, target names and the sources with the
# registered endings (and folders), the one given with --c-ext included.
for script in brenok brenok-report; do
  [ -f "$completions/$script" ] || fail "no bash completion for $script"
done
bash_completion=/usr/share/bash-completion/bash_completion
if [ -f "$bash_completion" ]; then
  sources=$(mktemp -d)
  trap 'rm -rf "$sources"' EXIT
  mkdir "$sources/lib"
  touch "$sources/a.c" "$sources/b.txt" "$sources/C.JAVA" "$sources/d.cpp" "$sources/e.h"
  complete_line() { # COMMAND WORDS...: prints the completions of the last word
    (cd "$sources" && bash --norc -c '
      source "$1" && source "$2" && shift 2
      COMP_WORDS=("$@") COMP_CWORD=$(($# - 1)) COMP_LINE="$*" COMP_POINT=${#COMP_LINE}
      "_${1//-/_}" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
      printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' _ "$bash_completion" \
      "$completions/$1" "$@")
  }
  expect() { # EXPECTED COMMAND WORDS...
    local want=$1 got
    shift
    got=$(complete_line "$@")
    [ "$got" = "$want" ] || fail "completing '$*' gave '$got', not '$want'"
  }
  expect '--target ' brenok-report --tar
  expect 'clip text www wwwx ' brenok-report --target ''
  expect 'C.JAVA a.c d.cpp lib ' brenok-report ''
  expect 'C.JAVA a.c d.cpp e.h lib ' brenok-report --c-ext C,CPP,H ''
  expect 'C.JAVA a.c d.cpp lib ' brenok ''
fi

metainfo="$prefix/share/metainfo/org.brenok.Brenok.metainfo.xml"
[ -f "$metainfo" ] || fail "no AppStream metainfo"
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "the metainfo does not validate"

echo "install layout: every check passed"
