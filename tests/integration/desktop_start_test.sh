#!/bin/bash
# The window as a player starts it, with no options, on a private Xvfb screen and a private HOME: the
# terminal shows only the player's lines, the settings file moves once to the settings folder, the
# log goes to the state folder, and the window's switches and Ctrl+Q do what they say.
# Usage: desktop_start_test.sh PELLIMORE_BINARY SCRATCH_DIR
set -u
game=$1 work=$2
. "$(dirname "$0")/../xvfb.sh"
rm -rf "$work" && mkdir -p "$work"
for tool in Xvfb xdotool; do
    command -v "$tool" > /dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
fail() {
    echo "FAIL: $*"
    [ -s "$work/terminal.txt" ] && { echo "--- terminal"; cat "$work/terminal.txt"; }
    exit 1
}

home="$work/home"
data="$home/.local/share/Pellimore/pellimore"
config="$home/.config/pellimore"
log="$home/.local/state/pellimore/pellimore.log"
mkdir -p "$data"
# A settings file where earlier versions kept it, in bytes the game would not write itself.
printf '{"music": 4,  "fullScreen": false}\n' > "$data/pellimore_settings.json"
cp "$data/pellimore_settings.json" "$work/old_settings.json"

game_pid=
xvfb_pid=
trap '[ -n "$game_pid" ] && kill "$game_pid" 2> /dev/null; [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null' EXIT
xvfb_start "$work" 1280x720 || fail "no X server"

# start ARGS...: the game as a player's desktop starts it; returns once the title is entered.
start() {
    # The log of the run before is still there until the new game moves it to the side.
    local rotated=true
    [ -e "$log" ] && rotated=false && rm -f "$log.old"
    env -i PATH="$PATH" HOME="$home" DISPLAY="$DISPLAY" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS=detect_leaks=0 "$game" "$@" > "$work/terminal.txt" 2>&1 &
    game_pid=$!
    for _ in $(seq 300); do
        [ "$rotated" = true ] || { [ -e "$log.old" ] && rotated=true; }
        [ "$rotated" = true ] && grep -q "Traced Log:	scene 2 " "$log" 2> /dev/null && break
        kill -0 "$game_pid" 2> /dev/null || fail "the game ended at start"
        sleep 0.1
    done
    grep -q "Traced Log:	scene 2 " "$log" 2> /dev/null || fail "no title in the log $log"
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --onlyvisible --name '^Pellimore$' 2> /dev/null | tail -n1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window"
}
geometry() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
# Ctrl+Q ends the game at once, with exit 0 and no dialog to answer.
quit_with_ctrl_q() {
    xdotool mousemove --sync 640 360
    xdotool key ctrl+q
    for _ in $(seq 100); do kill -0 "$game_pid" 2> /dev/null || break; sleep 0.1; done
    kill -0 "$game_pid" 2> /dev/null && fail "Ctrl+Q did not end the game"
    wait "$game_pid"
    code=$?
    game_pid=
    [ "$code" = 0 ] || fail "the game ended with exit $code after Ctrl+Q"
}

# A plain start: one line for the player, where the settings went; the rest is in the log only.
start
sleep 1
want="pellimore: your settings moved from $data/pellimore_settings.json to $config/pellimore_settings.json"
[ "$(cat "$work/terminal.txt")" = "$want" ] || fail "the terminal of a plain start is not just \"$want\""
cmp -s "$work/old_settings.json" "$config/pellimore_settings.json" || fail "the settings did not move byte for byte"
[ -e "$data/pellimore_settings.json" ] && fail "the old settings file is still in the data folder"
grep -q "^Traced Log:	setProperty pellimore_lek_so" "$log" || fail "the developer lines are not in the log"
[ -e "$data/pellimore_lek_so_123s.json" ] || fail "the progress store is not in the data folder"
if command -v xprop > /dev/null 2>&1; then
    xprop -id "$window" _NET_WM_ICON | grep -q "Icon (128 x 128)" || fail "the window has no icon"
fi
quit_with_ctrl_q

# Again with a size: nothing at all on the terminal, the window as large as asked, the last run's log kept.
cp "$log" "$work/first.log"
start --size 900x546
sleep 1
[ -s "$work/terminal.txt" ] && fail "the second plain start printed on the terminal"
[ "$(geometry)" = "900x546" ] || fail "--size 900x546 gave a window of $(geometry)"
cmp -s "$work/first.log" "$log.old" || fail "the previous run's log was not kept as $log.old"
quit_with_ctrl_q

# Full screen for this run, the stored choice untouched; verbose shows the developer lines too.
cp "$config/pellimore_settings.json" "$work/stored.json"
start --fullscreen --verbose
for _ in $(seq 50); do [ "$(geometry)" = "1280x720" ] && break; sleep 0.1; done
[ "$(geometry)" = "1280x720" ] || fail "--fullscreen gave a window of $(geometry)"
grep -q "^Traced Log:	scene 2 " "$work/terminal.txt" || fail "--verbose did not show the console lines"
quit_with_ctrl_q
cmp -s "$work/stored.json" "$config/pellimore_settings.json" || fail "--fullscreen changed the stored settings"
echo "PASS: a quiet plain start, the settings moved once, the log in the state folder, --size, --fullscreen, --verbose, Ctrl+Q"
