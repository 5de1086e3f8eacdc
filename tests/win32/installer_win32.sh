#!/usr/bin/env bash
# The per-user installer under Wine, on a Japanese system (code page 932),
# in a copy of the Windows tests' Wine prefix with a private X server:
#
#  1. a silent install puts both programs, README.txt (UTF-8 with a
#     byte-order mark, CR LF) and the uninstaller into
#     %LOCALAPPDATA%\Programs\brenok, with the Start-menu and 送る (Send To)
#     shortcuts, the "Open with" entries of .c, .cpp and .java (their default
#     program untouched) and the entry in the list of installed programs;
#     both programs carry the version, the product's name, a Japanese
#     description and the copyright line;
#  2. the Send To shortcut, started with two sources, reports both: each
#     report reaches the program registered for ".txt";
#  3. a silent uninstall removes every file, shortcut and registry entry but
#     the settings file, which stays in its folder; after a new install, a
#     silent uninstall with /REMOVESETTINGS leaves nothing at all.
#
#   installer_win32.sh INSTALLER WINDOW_PROBE ARGV_PROBE RUN_DIR
set -euo pipefail
installer=$1 probe_exe=$2 viewer_exe=$3 run=$4

. "$(dirname "$0")/private_display.sh"
rm -rf "$run"
private_display "$run"

c=$WINEPREFIX/drive_c
tools=$c/brenok-tools
mkdir -p "$tools/data" "$tools/reports"
cp "$installer" "$tools/setup.exe"
cp "$probe_exe" "$tools/probe.exe"
cp "$viewer_exe" "$tools/viewer.exe"
printf 'int f()\n{\n  return 0;\n}\n' >"$tools/data/a.c"
printf 'class B {\n  void run() {\n  }\n}\n' >"$tools/data/b c.java"

windows_variable() { wine cmd /c echo "%$1%" </dev/null 2>/dev/null | tr -d '\r'; }
unix_path() { winepath -u "$1" 2>/dev/null; }
local_app_data=$(windows_variable LOCALAPPDATA)
app_data=$(windows_variable APPDATA)
install_dir=$(unix_path "$local_app_data\\Programs\\brenok")
start_menu=$(unix_path "$app_data\\Microsoft\\Windows\\Start Menu\\Programs")/ブレノク.lnk
send_to=$(unix_path "$app_data\\Microsoft\\Windows\\SendTo")/ブレノク.lnk
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\brenok'

# reg's answer for KEY (and /v VALUE) as UTF-8 (it writes in the console's
# code page, 932), "" when there is none (its complaint then goes to
# standard output too).
reg_query() {
  local answer
  answer=$(wine reg query "$@" </dev/null 2>/dev/null) || return 0
  printf '%s\n' "$answer" | iconv -c -f CP932 -t UTF-8 | tr -d '\r'
}

install() {
  wine 'C:\brenok-tools\setup.exe' /S </dev/null >"$run/setup.log" 2>&1 ||
    fail "the silent install failed: $(cat "$run/setup.log")"
  wineserver -w
}

# Waits up to 60 s for the uninstaller, which goes on from a copy of itself
# after the started one has ended, to remove the installed-programs entry.
uninstall() {
  wine "$(winepath -w "$install_dir/uninstall.exe")" /S "$@" </dev/null >"$run/uninstall.log" 2>&1 ||
    fail "the silent uninstall failed: $(cat "$run/uninstall.log")"
  for _ in $(seq 600); do
    [ -z "$(reg_query "$uninstall_key")" ] && [ ! -e "$install_dir/uninstall.exe" ] && break
    sleep 0.1
  done
  wineserver -w
}

# 1. The silent install.
install
for file in brenok.exe brenok-report.exe README.txt uninstall.exe; do
  [ -f "$install_dir/$file" ] || fail "$file is not in $install_dir: $(ls "$install_dir" 2>&1)"
done
[ "$(head -c 3 "$install_dir/README.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
  fail "README.txt does not start with a byte-order mark"
[ "$(grep -c $'\r$' "$install_dir/README.txt")" -eq "$(wc -l <"$install_dir/README.txt")" ] ||
  fail "README.txt has lines without CR LF"
[ -f "$start_menu" ] || fail "no Start-menu shortcut $start_menu"
[ -f "$send_to" ] || fail "no Send To shortcut $send_to"
reg_query "$uninstall_key" /v DisplayName | grep -qF "ブレノク (brenok)" ||
  fail "no entry in the installed programs: $(reg_query "$uninstall_key")"
reg_query "$uninstall_key" /v UninstallString | grep -qF 'uninstall.exe' ||
  fail "the installed programs' entry names no uninstaller"
for ending in .c .cpp .java; do
  reg_query "HKCU\\Software\\Classes\\$ending\\OpenWithProgids" /v brenok.source | grep -q brenok.source ||
    fail "no Open with entry for $ending"
  # The ending's default program is not taken over.
  ! reg_query "HKCU\\Software\\Classes\\$ending" /ve | grep -q brenok ||
    fail "the installer took over the default program of $ending"
done
reg_query 'HKCU\Software\Classes\brenok.source\shell\open\command' /ve | grep -qF 'brenok.exe" "%1"' ||
  fail "the Open with command is missing"
for program in brenok.exe brenok-report.exe; do
  wine 'C:\brenok-tools\probe.exe' resources "$(winepath -w "$install_dir/$program")" \
    </dev/null 2>/dev/null | tr -d '\r' >"$run/$program.resources" || true
  for want in "version 1.4.2" "product brenok (ブレノク)" \
    "copyright Copyright (C) 2026 The brenok developers" "manifest common-controls-6 dpi-aware"; do
    grep -qxF "$want" "$run/$program.resources" ||
      fail "$program's resources lack '$want': $(cat "$run/$program.resources")"
  done
  grep -q '^description .*ソース' "$run/$program.resources" ||
    fail "$program has no Japanese description: $(cat "$run/$program.resources")"
done

# 2. The Send To shortcut with two sources: the reports go to
# C:\brenok-tools\reports, and the viewer (which writes down its arguments
# beside the report) opens ".txt".
printf '[Option]\r\nOutputPath=C:\\brenok-tools\\reports\r\n' >"$install_dir/BRENOKIE.ini"
cat >"$run/viewer.reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Classes\.txt]
@="brenok.installer.txt"

[HKEY_LOCAL_MACHINE\Software\Classes\brenok.installer.txt\shell\open\command]
@="\"C:\\brenok-tools\\viewer.exe\" \"%1\""
REG
wine regedit /S "$(winepath -w "$run/viewer.reg")" </dev/null >/dev/null 2>&1
(cd "$tools/data" && wine cmd /c start "" /wait "$(winepath -w "$send_to")" \
  'C:\brenok-tools\data\a.c' 'C:\brenok-tools\data\b c.java') </dev/null >"$run/send_to.log" 2>&1 ||
  fail "the Send To shortcut failed: $(cat "$run/send_to.log")"
for _ in $(seq 600); do
  [ "$(find "$tools/reports" -maxdepth 1 -name '~ks*.txt.args' | wc -l)" -ge 2 ] && break
  sleep 0.1
done
[ "$(find "$tools/reports" -maxdepth 1 -name '~ks*.txt.args' | wc -l)" -eq 2 ] ||
  fail "the Send To shortcut did not open two reports: $(ls "$tools/reports")"
cat "$tools/reports"/~ks*.txt | iconv -f CP932 -t UTF-8 >"$run/reports.txt"
for source in 'a.c' 'b c.java'; do
  grep -qF "C:\\brenok-tools\\data\\$source" "$run/reports.txt" || fail "no report of $source"
done

# 3. The silent uninstall keeps the settings file (and so its folder) ...
uninstall
[ "$(ls -A "$install_dir")" = BRENOKIE.ini ] ||
  fail "the uninstall left $(ls -A "$install_dir"), not just the settings file"
for gone in "$start_menu" "$send_to"; do
  [ ! -e "$gone" ] || fail "the uninstall left $gone"
done
for key in "$uninstall_key" 'HKCU\Software\Classes\brenok.source' \
  'HKCU\Software\Classes\Applications\brenok.exe'; do
  [ -z "$(reg_query "$key")" ] || fail "the uninstall left $key"
done
for ending in .c .cpp .java; do
  ! reg_query "HKCU\\Software\\Classes\\$ending\\OpenWithProgids" | grep -q brenok ||
    fail "the uninstall left the Open with entry of $ending"
done
# ... and, when asked, removes it too: nothing is left.
install
uninstall /REMOVESETTINGS
[ ! -e "$install_dir" ] || fail "the uninstall with /REMOVESETTINGS left $(ls -A "$install_dir")"
echo "Windows installer: every check passed"
