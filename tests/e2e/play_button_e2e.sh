#!/bin/bash
# A player clicks the title's play button in a real window stretched over a 1280x720 screen and sees
# the level select. Usage: play_button_e2e.sh PELLIMORE_BINARY SCRATCH_DIR
set -u

game_bin=${1:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}
work=${2:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}
screen_w=1280
screen_h=720

for tool in Xvfb xdotool import compare identify; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

fail() {
    echo "FAIL: $*"
    for f in game.log game.out; do
        if [ -s "$work/$f" ]; then
            echo "--- $f"
            cat "$work/$f"
        fi
    done
    exit 1
}

# Only this test's own files are cleared: the scratch folder may hold other things.
mkdir -p "$work"
rm -rf "$work/data" "$work"/{game.log,game.out,display,xvfb.log,splash.png,title.png,level_select.png}
mkdir -p "$work/data"

xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

# Xvfb picks a display number nobody uses and tells it, so parallel runs never collide.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not report a display"
export DISPLAY=":$(head -n1 "$work/display")"

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$game_bin" --data-dir "$work/data" --log "$work/game.log" >"$work/game.out" 2>&1 &
game_pid=$!

window=$(timeout 30 xdotool search --sync --name '^Pellimore$' | head -n1)
[ -n "$window" ] || fail "no Pellimore window appeared"
timeout 10 xdotool windowsize --sync "$window" "$screen_w" "$screen_h"
timeout 10 xdotool windowmove "$window" 0 0
sleep 1
geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry" | grep -q "Position: 0,0" || fail "window not at 0,0: $geometry"
echo "$geometry" | grep -q "Geometry: ${screen_w}x${screen_h}" || fail "window not ${screen_w}x${screen_h}: $geometry"

# The splash covers the title for 5 s; the title is up once the screen no longer shows the splash.
import -window root "$work/splash.png" || fail "no screenshot of the splash"
sleep 5.5
title_up=
for _ in $(seq 40); do
    import -window root "$work/title.png" || fail "no screenshot of the title"
    if ! compare -metric AE "$work/splash.png" "$work/title.png" null: 2>/dev/null; then
        title_up=yes
        break
    fi
    sleep 0.5
done
[ -n "$title_up" ] || fail "the splash never went away"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended on its own"

# The canvas is stretched over the whole window: letterboxing would leave black bars at the sides.
for strip in "16x${screen_h}+0+0" "16x${screen_h}+$((screen_w - 16))+0"; do
    mean=$(identify -format '%[fx:mean]' "$work/title.png[$strip]")
    awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }' || fail "the window's edge $strip is black (mean $mean): not stretched"
done

# The play button covers canvas x 320..480, y 300..384; its centre (400, 342) is stretched to the window.
click_x=$((400 * screen_w / 800))
click_y=$((342 * screen_h / 485))
timeout 10 xdotool mousemove --sync "$click_x" "$click_y" || fail "could not move the pointer"
sleep 0.3
xdotool click 1

entered=
for _ in $(seq 50); do
    if grep -q "scene 3" "$work/game.log" 2>/dev/null; then
        entered=yes
        break
    fi
    sleep 0.1
done
[ -n "$entered" ] || fail "the click at ($click_x, $click_y) did not open the level select (no 'scene 3' in the log)"
sleep 1
import -window root "$work/level_select.png" || fail "no screenshot of the level select"

# More must change than the play button's own area: a pressed button alone is not the level select.
button_pixels=$(((480 - 320) * screen_w / 800 * (384 - 300) * screen_h / 485))
changed=$(compare -metric AE "$work/title.png" "$work/level_select.png" null: 2>&1 | cut -d' ' -f1)
[[ "$changed" =~ ^[0-9.e+]+$ ]] || fail "could not compare the screenshots: $changed"
changed=$(printf '%.0f' "$changed")
if [ "$changed" -le "$button_pixels" ]; then
    fail "the screen barely changed after the click ($changed pixels, the button alone is $button_pixels)"
fi
kill -0 "$game_pid" 2>/dev/null || fail "the game ended after the click"

echo "PASS: the play button opened the level select ($changed pixels changed)"
exit 0
