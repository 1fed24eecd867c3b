#!/usr/bin/env bash
# The real tallix under Xvfb, driven by X key events: the window maps at 492 x 63, typed keys and
# Return evaluate, F12 copies the result (read back with xclip), F10 opens the main menu and its Exit
# entry closes the program, which writes its session. Exits 77 (skipped) only when Xvfb is missing.
# Usage: real_window_test.sh TALLIX_BINARY [SCREENSHOT_FILE]
set -uo pipefail

tallix=$1
shot=${2:-}
if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed"
    exit 77
fi
for tool in xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
chmod 700 "$work"
xvfb_pid=
tallix_pid=
cleanup() {
    [ -n "$tallix_pid" ] && kill "$tallix_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/tallix.log" ] && sed 's/^/  tallix: /' "$work/tallix.log"; exit 1; }

# A display of its own: Xvfb picks a free number and writes it to the descriptor given.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

TALLIX_SESSION_DIR=$work XDG_RUNTIME_DIR=$work TALLIX_PROGRAM_ID=real_window_test-$$ QT_QPA_PLATFORM=xcb "$tallix" >"$work/tallix.log" 2>&1 &
tallix_pid=$!

window=
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name '^ Tallix$' 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || fail "no window mapped"

geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "492x63" ] || fail "window is $geometry, expected 492x63"

# No window manager gives the focus: a click into the expression line does.
xdotool mousemove --window "$window" 100 15 click 1
sleep 0.2
xdotool type --delay 20 '2+3*4'
xdotool key Return
sleep 0.3
xdotool key F12
sleep 0.2
result=$(xclip -o -selection clipboard 2>/dev/null)
[ "$result" = "14" ] || fail "result panel copied as '$result', expected '14'"

# "*" became the multiplication sign; after Enter the whole line is selected and copied as Unicode.
xdotool key ctrl+c
sleep 0.2
line=$(xclip -o -selection clipboard 2>/dev/null)
[ "$line" = "2+3×4" ] || fail "line copied as '$line', expected '2+3×4'"

[ -n "$shot" ] && command -v import >/dev/null && import -window root "$shot"

xdotool key F10
sleep 0.3
xdotool key x
for _ in $(seq 50); do kill -0 "$tallix_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$tallix_pid" 2>/dev/null && fail "Exit in the main menu did not end the program"
wait "$tallix_pid"
status=$?
tallix_pid=
[ "$status" -eq 0 ] || fail "tallix ended with status $status"
size=$(stat -c %s "$work/tallix.inf" 2>/dev/null)
[ "$size" = "58815" ] || fail "session file is '${size:-missing}', expected 58815 bytes"
echo "PASS: mapped at 492x63, 2+3*4 gave 14, Exit saved the session"
