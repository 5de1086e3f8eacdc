#!/usr/bin/env bash
# The Windows desktop program from end to end under Wine on a real X server
# (a private Xvfb over a magenta root), on a Japanese system (code page 932),
# in a copy of the Windows tests' Wine prefix:
#
#  1. started without files: the window shows exactly the figure of its
#     picture at the top-left corner, is a topmost tool window (no taskbar
#     button); a real XDnD drop of a C and a Java file from an X client
#     becomes WM_DROPFILES, and each report reaches the program registered
#     for ".txt", as one argument; a drop of 1,000 refused files and a
#     folder without sources gives one message; a dropped folder gets its
#     project report, whose index page opens; the left button drags the
#     window; a
#     right-click opens the menu, whose captions the menu font can draw
#     (screenshot kept as menu.png); the keys Up and Return choose 終了,
#     which saves the settings (the new position too) beside the program
#     and deletes the reports; WM_CLOSE from another program does the same;
#  2. `brenok.exe a.c "b c.java"` processes both files and ends by itself,
#     without the closing steps; a name outside code page 932 is read;
#  3. refused and unreadable files (a folder without sources, a file held
#     open without sharing), no program for ".txt": one message box with the message's
#     text, found and closed by the test, while the window is lowered; a
#     path longer than 260 characters is read; a clipboard held by another
#     program leaves no box waiting; a system temporary folder that refuses
#     every file, even to root: no report is opened, no page is left, the
#     batch goes on to its next file, and one box after it names both files
#     with the reason (status 1);
#  4. the portable zip, unpacked into a fresh folder, runs once, and its
#     brenok.exe carries its version, icon and manifest.
#
#   desktop_end_to_end_win32.sh BRENOK_EXE WINDOW_PROBE ARGV_PROBE ZIP LINUX_BUILD RUN_DIR
set -euo pipefail
brenok_exe=$1 probe_exe=$2 viewer_exe=$3 zip=$4 linux=$5 run=$6
check=$linux/tests/e2e/window_screenshot_check
drag_source=$linux/tests/e2e/drag_source
grab=$linux/tests/e2e/screen_grab
for tool in "$check" "$drag_source" "$grab"; do
  [ -x "$tool" ] || { echo "missing $tool (build the Linux tests first)" >&2; exit 1; }
done

. "$(dirname "$0")/private_display.sh"
. "$(dirname "$0")/../e2e/wait_for.sh"
. "$(dirname "$0")/../e2e/drag_gesture.sh"
rm -rf "$run"
private_display "$run"
brenok_pid=""

# The program and its files in C:\brenok; the reports go to C:\brenok\reports.
c=$WINEPREFIX/drive_c
app=$c/brenok
mkdir -p "$app/reports" "$app/data" "$app/data/folder.c"
cp "$brenok_exe" "$app/brenok.exe"
cp "$viewer_exe" "$app/viewer.exe"
cp "$probe_exe" "$app/probe.exe"
printf 'int sum_of_table(const int* t, int n)\n{\n  int s = 0;\n  for (int i = 0; i < n; ++i) {\n    s += t[i];\n  }\n  return s;\n}\n' >"$app/data/a.c"
printf 'class B {\n  void run() {\n    if (true) {\n    }\n  }\n}\n' >"$app/data/b c.java"
printf 'not a source\n' >"$app/data/notes.txt"
settings=$app/BRENOKIE.ini
fresh_settings() { printf '[Option]\r\nOutputPath=C:\\brenok\\reports\r\n' >"$settings"; }
# The viewer (it writes down its arguments beside the report) opens ".txt".
cat >"$run/viewer.reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Classes\.txt]
@="brenok.e2e.txt"

[HKEY_LOCAL_MACHINE\Software\Classes\brenok.e2e.txt\shell\open\command]
@="\"C:\\brenok\\viewer.exe\" \"%1\""
REG
wine regedit /S "$(winepath -w "$run/viewer.reg")" </dev/null >/dev/null 2>&1

# Waits up to 60 s for the background brenok.exe to end with status
# STATUS (0 unless given).
wait_for_end() {
  local what=$1 wanted=${2:-0}
  for _ in $(seq 600); do
    kill -0 "$brenok_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$brenok_pid" 2>/dev/null; then
    # Most often a message box waits for its OK: say which.
    wine 'C:\brenok\probe.exe' message 1000 2>/dev/null | tr -d '\r' >"$run/box" || true
    fail "brenok.exe did not end $what$([ -s "$run/box" ] && echo ", a box waits: $(head -n 1 "$run/box")")"
  fi
  local status=0
  wait "$brenok_pid" || status=$?
  brenok_pid=""
  [ "$status" -eq "$wanted" ] || fail "brenok.exe ended with status $status $what, not $wanted"
}
# Waits up to 60 s until the folder holds N viewer records.
wait_for_records() {
  local folder=$1 n=$2
  for _ in $(seq 600); do
    [ "$(find "$folder" -maxdepth 1 -name '~ks*.txt.args' | wc -l)" -ge "$n" ] && return 0
    sleep 0.1
  done
  fail "expected $n reports opened in $folder, found: $(ls "$folder")"
}
# Every record names the viewer and one report of the folder, as one argument.
check_records() {
  local folder=$1
  for record in "$folder"/~ks*.txt.args; do
    local report=${record%.args}
    [ "$(sed -n 1p "$record")" = 'C:\brenok\viewer.exe' ] || fail "viewer started as $(cat "$record")"
    [ "$(sed -n 2p "$record")" = "$(winepath -w "$report" 2>/dev/null)" ] ||
      [ "$(sed -n 2p "$record" | tr 'A-Z' 'a-z')" = "$(winepath -w "$report" | tr 'A-Z' 'a-z')" ] ||
      fail "the viewer got $(sed -n 2p "$record") for $report"
    [ "$(wc -l <"$record")" -eq 2 ] || fail "the viewer got more than one argument: $(cat "$record")"
  done
}

# A real XDnD drag of FILE... from an X client's window at (300, 300) onto
# the drop window at the top-left corner, the mouse moved by xdotool.
source_pid=""
drag_onto_window() {
  if [ -n "$source_pid" ]; then kill "$source_pid" 2>/dev/null || true; fi
  "$drag_source" 300 300 "$@" >>"$run/drag.log" 2>&1 &
  source_pid=$!
  test_pids+=("$source_pid")
  drag_gesture "$run/drag.log"
}

# 1. The idle window.
fresh_settings
(cd "$app" && exec wine 'C:\brenok\brenok.exe') >"$run/idle.log" 2>&1 &
brenok_pid=$!
test_pids+=("$brenok_pid")
for _ in $(seq 300); do
  wine 'C:\brenok\probe.exe' style >"$run/style" 2>/dev/null && break
  kill -0 "$brenok_pid" 2>/dev/null || fail "brenok.exe ended at start: $(cat "$run/idle.log")"
  sleep 0.2
done
# Until it is drawn, the window's area shows something else.
wait_for 20 "the window's figure (see $run/window.png)" "$check" 0 0 ff00ff "$run/window.png"
style=$(wine 'C:\brenok\probe.exe' style 2>/dev/null | tr -d '\r')
for wanted in popup visible topmost toolwindow acceptfiles; do
  case " $style " in *" $wanted "*) ;; *) fail "the drop window is not $wanted: $style" ;; esac
done
for unwanted in caption appwindow; do
  case " $style " in *" $unwanted "*) fail "the drop window has $unwanted: $style" ;; esac
done

# A real drop: the X client drags both files onto the window.
drag_onto_window "$app/data/a.c" "$app/data/b c.java"
wait_for_records "$app/reports" 2
check_records "$app/reports"
kill "$source_pid" 2>/dev/null || true
source_pid=""
grep -l "int sum_of_table" "$app/reports"/~ks*.txt >/dev/null || fail "no report of a.c"
grep -l "void run" "$app/reports"/~ks*.txt >/dev/null || fail "no report of b c.java"

# A drop of 1,000 paths, none a source (999 text files and a folder whose
# name ends in .c but holds no source): one message refuses them all, and
# no report is made.
mkdir -p "$app/many"
for i in $(seq -w 1 999); do : >"$app/many/note$i.txt"; done
mkdir -p "$app/many/folder.c"
drag_onto_window "$app/many"/note*.txt "$app/many/folder.c"
want="登録されていない拡張子のファイルは処理できません。"
wine 'C:\brenok\probe.exe' message 60000 2>/dev/null | tr -d '\r' >"$run/box"
grep -qF "text=$want" "$run/box" || fail "the 1,000-file drop showed $(cat "$run/box"), not $want"
grep -qx "lowered" "$run/box" || fail "the window stayed on top while the box showed"
kill "$source_pid" 2>/dev/null || true
source_pid=""
[ "$(find "$app/reports" -maxdepth 1 -name '~ks*' | grep -vc '\.args$')" -eq 2 ] ||
  fail "the 1,000-file drop made reports: $(ls "$app/reports")"

# A dropped folder gets its project report in a folder of its own among the
# temporary reports; its hidden folder is left out; the index page opens.
mkdir -p "$app/project/sub" "$app/project/.hidden"
cp "$app/data/a.c" "$app/project/sub/a.c"
cp "$app/data/a.c" "$app/project/.hidden/secret.c"
drag_onto_window "$app/project"
for _ in $(seq 600); do
  [ -n "$(find "$app/reports" -mindepth 2 -maxdepth 2 -name 'index.txt.args')" ] && break
  sleep 0.1
done
kill "$source_pid" 2>/dev/null || true
source_pid=""
project_page=$(find "$app/reports" -mindepth 2 -maxdepth 2 -name 'index.txt')
case "$project_page" in
  "$app/reports"/~ks*/index.txt) ;;
  *) fail "the dropped folder's index page was not opened: $(ls -R "$app/reports")" ;;
esac
grep -q "sub/a.c" "$project_page" || fail "the index page lacks sub/a.c"
if grep -q "secret.c" "$project_page"; then fail "the hidden folder was walked"; fi
[ -e "$(dirname "$project_page")/sub/a.c.txt" ] || fail "the project has no report of sub/a.c"

# The left button moves the window through the system's move loop: 100
# pixels right and 50 down, once the drag source's window is gone. The
# mouse moves once the loop runs, and is let go; a gesture the window
# missed is made again from where the window stands.
no_window() { ! xdotool search --onlyvisible --classname "^$1\$"; }
wait_for 10 "the drag source's window to go" no_window drag_source
window_place() { wine 'C:\brenok\probe.exe' place 2>/dev/null | tr -d '\r'; }
gestures=0
while [ "$(window_place)" != "100 50" ] && [ "$gestures" -lt 5 ]; do
  gestures=$((gestures + 1))
  read -r x y <<<"$(window_place)"
  xdotool mousemove $((x + 16)) $((y + 16)) mousedown 1
  for _ in $(seq 30); do
    wine 'C:\brenok\probe.exe' moving 2>/dev/null && break
    sleep 0.1
  done
  for part in 1 2 3 4 5 6; do
    xdotool mousemove $((x + 16 + (100 - x) * part / 6)) $((y + 16 + (50 - y) * part / 6))
  done
  xdotool mouseup 1
  for _ in $(seq 30); do
    [ "$(window_place)" = "100 50" ] && break
    sleep 0.1
  done
done
echo "move gestures made: $gestures" >"$run/move.log"
[ "$(window_place)" = "100 50" ] || fail "the window stands at $(window_place), not at 100 50"

# The menu: its captions are text in the menu font.
xdotool mousemove 116 66 click 3
wine 'C:\brenok\probe.exe' menu 10000 2>/dev/null || fail "the right-click showed no menu"
"$grab" 0 0 520 480 ff00ff "$run/menu.png" >"$run/menu.log"
wine 'C:\brenok\probe.exe' glyphs '#ifdefタブサイズ出力先ブラウザ時の設定一時ファイル格納フォルダ拡張子登録バージョン情報終了' \
  >"$run/glyphs.log" 2>&1 || fail "the menu font cannot draw the captions: $(cat "$run/glyphs.log")"
# 終了 is the menu's last entry.
xdotool key Up key Return
wait_for_end "after 終了"
for key in 'Left=1500' 'Top=750' 'Out=TEXT' 'Tab=2' 'Ifdef=WIN32' 'C=C,CPP'; do
  grep -q "^$key"$'\r'"\?$" "$settings" || fail "the settings beside the program lack $key: $(cat "$settings")"
done
[ -z "$(find "$app/reports" -name '~ks*.txt')" ] || fail "終了 left reports: $(ls "$app/reports")"
[ -e "$(dirname "$project_page")/sub/a.c.txt" ] && fail "終了 left the project report"

# WM_CLOSE from outside runs the closing steps too.
printf '[Option]\r\nOutputPath=C:\\brenok\\reports\r\nTab=4\r\n' >"$settings"
(cd "$app" && exec wine 'C:\brenok\brenok.exe') >"$run/close.log" 2>&1 &
brenok_pid=$!
test_pids+=("$brenok_pid")
window_shown() { wine 'C:\brenok\probe.exe' style 2>/dev/null | grep -qw visible; }
wait_for 60 "the drop window to show" window_shown
wine 'C:\brenok\probe.exe' close 2>/dev/null || fail "no drop window to close"
wait_for_end "after WM_CLOSE"
grep -q "^Tab=4"$'\r'"\?$" "$settings" || fail "WM_CLOSE ran no closing steps: $(cat "$settings")"
grep -q "^Left=0" "$settings" || fail "WM_CLOSE saved no position: $(cat "$settings")"

# 2. A command-line run ends by itself, without the closing steps.
fresh_settings
rm -f "$app/reports"/*
(cd "$app/data" && exec wine ../brenok.exe a.c "b c.java") >"$run/cmdline.log" 2>&1 &
brenok_pid=$!
test_pids+=("$brenok_pid")
wait_for_end "after its command-line files"
wait_for_records "$app/reports" 2
check_records "$app/reports"
grep -q "^a.c"$'\r'"$" "$app/reports"/~ks*.txt || fail "no report names a.c"
grep -q "^b c.java"$'\r'"$" "$app/reports"/~ks*.txt || fail "no report names b c.java"
if grep -q "Left=" "$settings"; then fail "the command-line run ran the closing steps"; fi
# A name outside code page 932 is still read; the report names it with "?".
cp "$app/data/a.c" "$app/data/한글.c"
rm -f "$app/reports"/*
(cd "$app/data" && exec wine ../brenok.exe 한글.c) >"$run/korean.log" 2>&1 &
brenok_pid=$!
test_pids+=("$brenok_pid")
wait_for_end "after the Korean file name"
wait_for_records "$app/reports" 1
grep -qxF $'??.c\r' "$app/reports"/~ks*.txt || fail "the report does not name 한글.c as ??.c"

# 3. One message box for the batch, with the window lowered; the test
# presses its OK. The run ends with STATUS: 1 when it refused or could not
# read a file.
#   expect_message STATUS TEXT FILE...
expect_message() {
  local wanted=$1 want=$2
  shift 2
  (cd "$app/data" && exec wine ../brenok.exe "$@") >"$run/message.log" 2>&1 &
  brenok_pid=$!
test_pids+=("$brenok_pid")
  wine 'C:\brenok\probe.exe' message 30000 2>/dev/null | tr -d '\r' >"$run/box"
  [ -s "$run/box" ] || fail "no message box for $*"
  wait_for_end "after its message box" "$wanted"
  grep -qF "text=$want" "$run/box" || fail "the box for $* said $(cat "$run/box"), not $want"
  grep -qx "lowered" "$run/box" || fail "the window stayed on top while the box for $* showed"
}
# Starts the probe holding something (window_probe hold/clipboard ARG...) in
# the background as $holder, and waits until it holds it.
start_holder() {
  wine 'C:\brenok\probe.exe' "$@" >"$run/holder" 2>/dev/null &
  holder=$!
  test_pids+=("$holder")
  for _ in $(seq 100); do
    grep -q held "$run/holder" && return 0
    sleep 0.1
  done
  fail "the probe could not hold: $*"
}
expect_message 1 "登録されていない拡張子のファイルは処理できません。" notes.txt a.c
# A folder holding no source is refused as a file of another ending is.
expect_message 1 "登録されていない拡張子のファイルは処理できません。" folder.c
# A file that another program holds open, sharing nothing.
start_holder hold 'C:\brenok\data\a.c' 60000
expect_message 1 "読み込めないファイルがありました。" a.c
kill "$holder" 2>/dev/null || true
# No program registered for ".txt": the report is made, the box says so.
cat >"$run/none.reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Classes\.txt]
@="brenok.e2e.none"
REG
wine regedit /S "$(winepath -w "$run/none.reg")" </dev/null >/dev/null 2>&1
expect_message 0 "関連付けが指定されていません。" a.c
wine regedit /S "$(winepath -w "$run/viewer.reg")" </dev/null >/dev/null 2>&1
# A path longer than 260 characters is read like any other.
d=$(printf 'd%.0s' $(seq 120)) e=$(printf 'e%.0s' $(seq 120))
mkdir -p "$app/data/$d/$e"
cp "$app/data/a.c" "$app/data/$d/$e/long.c"
rm -f "$app/reports"/*
(cd "$app/data" && exec wine 'C:\brenok\brenok.exe' "C:\\brenok\\data\\$d\\$e\\long.c") >"$run/long.log" 2>&1 &
brenok_pid=$!
test_pids+=("$brenok_pid")
wait_for_end "after the long path"
wait_for_records "$app/reports" 1

# The clipboard held by another program: the clipboard report is lost, no
# box waits for the user, and the run ends by itself.
printf '[Option]\r\nOut=CLIP\r\n' >"$settings"
start_holder clipboard 60000
(cd "$app/data" && exec wine ../brenok.exe a.c) >"$run/clip.log" 2>&1 &
brenok_pid=$!
test_pids+=("$brenok_pid")
wait_for_end "while another program held the clipboard"
kill "$holder" 2>/dev/null || true

# The system's temporary folder refuses every file, even to root: TEMP and
# TMP lie below a regular file. Wine takes them from the prefix's
# HKCU\Environment, over the Unix ones, so the prefix is changed for these
# runs and restored after them. Meanwhile the handler for ".txt" and ".htm"
# records every start, whatever page it is given, in C:\brenok\started.args.
wine regedit /E "$(winepath -w "$run/environment.reg")" 'HKEY_CURRENT_USER\Environment' \
  </dev/null >/dev/null 2>&1
wine regedit /E "$(winepath -w "$run/htm.reg")" 'HKEY_LOCAL_MACHINE\Software\Classes\.htm' \
  </dev/null >/dev/null 2>&1
temp_before=$(wine cmd /c echo %TEMP% </dev/null | tr -d '\r')
cat >"$run/refusing.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Environment]
"TEMP"="C:\\brenok\\data\\a.c\\temp"
"TMP"="C:\\brenok\\data\\a.c\\temp"

[HKEY_LOCAL_MACHINE\Software\Classes\.htm]
@="brenok.e2e.txt"

[HKEY_LOCAL_MACHINE\Software\Classes\brenok.e2e.txt\shell\open\command]
@="\"C:\\brenok\\viewer.exe\" \"C:\\brenok\\started\" \"%1\""
REG
wine regedit /S "$(winepath -w "$run/refusing.reg")" </dev/null >/dev/null 2>&1
[ "$(wine cmd /c echo %TEMP% </dev/null | tr -d '\r')" = 'C:\brenok\data\a.c\temp' ] ||
  fail "TEMP did not follow the prefix's environment: $(wine cmd /c echo %TEMP% </dev/null)"
# The settings of each run: the text report into the system's folder; the
# folding report as a page set into a configured folder that is gone, which
# falls back to the system's.
refusing_settings=(
  '[Option]\r\n'
  '[Option]\r\nOutputPath=C:\\brenok\\gone\r\nOut=WWWX\r\nFrame=TRUE\r\n'
)
for row in "${refusing_settings[@]}"; do
  # What earlier runs left (in this copy of the prefix, or in the prefix it
  # was copied from) is not this run's.
  find "$run" \( -name '~ks*' -o -name '*.args' \) -delete
  rm -f "$app/started.args"
  printf '%b' "$row" >"$settings"
  # Wine's file channel lists every file the program opens or creates.
  (cd "$app/data" && WINEDEBUG=+file exec wine ../brenok.exe a.c "b c.java") >"$run/refusing.log" 2>&1 &
  brenok_pid=$!
  test_pids+=("$brenok_pid")
  # One box after the batch names both files and why their reports could
  # not be written; the run ends with status 1.
  wine 'C:\brenok\probe.exe' message 60000 2>/dev/null | tr -d '\r' >"$run/box"
  wait_for_end "when no report page could be created ($row)" 1
  grep -qF "text=レポートを書き込めないファイルがありました。" "$run/box" ||
    fail "no box for the reports that could not be written ($row): $(cat "$run/box")"
  for source in a.c 'b c.java'; do
    grep -qF "${source}（" "$run/box" ||
      fail "the box does not name $source with its reason ($row): $(cat "$run/box")"
  done
  [ "$(grep -c '\\temp\\~ks[0-9A-F]*\.\(txt\|htm\)' "$run/box")" -eq 2 ] ||
    fail "the box does not name the refused pages ($row): $(cat "$run/box")"
  [ ! -e "$app/started.args" ] || fail "a handler was started ($row): $(cat "$app/started.args")"
  [ -z "$(find "$run" -name '*.args')" ] || fail "a handler was started ($row): $(find "$run" -name '*.args')"
  [ -z "$(find "$run" -name '~ks*')" ] || fail "a page was left ($row): $(find "$run" -name '~ks*')"
  # Each source is read, then its report's pages are tried in the system's
  # folder and refused: the first file's failure did not end the batch.
  # (The log doubles every backslash of a name.)
  page='C:\\\\brenok\\\\data\\\\a\.c\\\\temp\\\\~ks'
  tried=$(grep -ao 'CreateFileW L"[^"]*"' "$run/refusing.log" |
    sed -n -e 's/^CreateFileW L"\(a\.c\|b c\.java\)"$/\1/p' \
      -e "s/^CreateFileW L\"${page}[0-9A-F]*\.\(txt\|htm\)\"$/page/p" | uniq | tr '\n' ' ')
  [ "$tried" = "a.c page b c.java page " ] || fail "the run tried, in order: $tried ($row)"
  [ "$(grep -ac "Unable to create file L\"$page" "$run/refusing.log")" -eq \
    "$(grep -ac "CreateFileW L\"$page" "$run/refusing.log")" ] || fail "a page was not refused ($row)"
done
for saved in environment htm; do
  wine regedit /S "$(winepath -w "$run/$saved.reg")" </dev/null >/dev/null 2>&1
done
wine regedit /S "$(winepath -w "$run/viewer.reg")" </dev/null >/dev/null 2>&1
[ "$(wine cmd /c echo %TEMP% </dev/null | tr -d '\r')" = "$temp_before" ] ||
  fail "TEMP was not restored to $temp_before"

# 4. The portable zip, unpacked into a fresh folder, run once.
mkdir -p "$c/portable"
(cd "$c/portable" && cmake -E tar xf "$zip")
portable=$(find "$c/portable" -name brenok.exe | head -n 1)
[ -n "$portable" ] || fail "the zip holds no brenok.exe"
[ -f "$(dirname "$portable")/brenok-report.exe" ] || fail "the zip holds no brenok-report.exe"
[ -f "$(dirname "$portable")/README.txt" ] || fail "the zip holds no README.txt"
wine 'C:\brenok\probe.exe' resources "$(winepath -w "$portable")" 2>/dev/null | tr -d '\r' \
  >"$run/resources" || fail "brenok.exe lacks a resource: $(cat "$run/resources")"
for want in "version 1.4.2" "icon 16 32 48" "manifest common-controls-6 dpi-aware"; do
  grep -qxF "$want" "$run/resources" || fail "brenok.exe's resources: $(cat "$run/resources")"
done
(cd "$app/data" && exec wine "$(winepath -w "$portable")" 'C:\brenok\data\a.c') >"$run/zip.log" 2>&1 &
brenok_pid=$!
test_pids+=("$brenok_pid")
wait_for_end "from the zip"
[ -f "$(dirname "$portable")/BRENOKIE.ini" ] || fail "no settings file beside the unpacked program"
temp=$(winepath -u "$(wine cmd /c echo %TEMP% | tr -d '\r')")
wait_for_records "$temp" 1
echo "Windows desktop end-to-end: every check passed"
