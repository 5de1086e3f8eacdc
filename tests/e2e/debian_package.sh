#!/usr/bin/env bash
# `cpack -G DEB` makes brenok_<version>_<arch>.deb: both programs stripped,
# the desktop entry, icons, manual pages, completion and AppStream data under
# /usr, library dependencies computed, no lintian error; the programs run
# from the unpacked package and write the same report as the build's.
#
#   debian_package.sh BUILD_DIR WORK_DIR SAMPLE_SOURCE
set -euo pipefail
build=$1 work=$2 sample=$3
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
rm -rf "$work"
mkdir -p "$work"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack could not make the package"; }
package=$(ls "$work"/brenok_*_*.deb)
[ -f "$package" ] || fail "no brenok_<version>_<arch>.deb"

contents=$(dpkg-deb --contents "$package" | awk '{print $6}')
for path in ./usr/bin/brenok ./usr/bin/brenok-report \
  ./usr/share/applications/brenok.desktop \
  ./usr/share/icons/hicolor/16x16/apps/brenok.png \
  ./usr/share/icons/hicolor/256x256/apps/brenok.png \
  ./usr/share/man/man1/brenok.1.gz ./usr/share/man/man1/brenok-report.1.gz \
  ./usr/share/bash-completion/completions/brenok-report \
  ./usr/share/metainfo/org.brenok.Brenok.metainfo.xml \
  ./usr/share/doc/brenok/copyright; do
  grep -qxF -- "$path" <<<"$contents" || fail "the package has no $path"
done
depends=$(dpkg-deb --field "$package" Depends)
for library in libc6 libstdc++6 libqt6widgets6; do
  grep -q "$library" <<<"$depends" || fail "Depends does not name $library: $depends"
done

if command -v lintian >/dev/null; then
  lintian --fail-on error "$package" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian reports errors"; }
fi

root="$work/root"
dpkg-deb --extract "$package" "$root"
for program in brenok brenok-report; do
  file -b "$root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
version=$(dpkg-deb --field "$package" Version)
"$root/usr/bin/brenok-report" --version | grep -qF "$version" ||
  fail "the packaged brenok-report does not say its version $version"
"$root/usr/bin/brenok-report" --target wwwx "$sample" >"$work/packaged.htm"
"$build/cli/brenok-report" --target wwwx "$sample" >"$work/built.htm"
cmp -s "$work/packaged.htm" "$work/built.htm" ||
  fail "the packaged brenok-report writes another report than the build's"
echo "debian package: every check passed ($(basename "$package"))"
