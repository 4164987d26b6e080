#!/bin/bash
# F11 (or Alt+Enter) on an X screen without a window manager: the window grows over the whole screen
# and the canvas is drawn for that size, taps land where things are drawn, and F11 again gives the
# window back.
# Usage: fullscreen_e2e.sh PELLIMORE_BINARY SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
# A window smaller than the screen, away from its corner, so that full screen has to change both.
win_x=100
win_y=50
win_w=960
win_h=582
e2e_start "${1:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}" "${2:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}"

wait_for_title
click_canvas 400 342   # play
wait_for_scene 3
click_canvas 192 178   # level 1
wait_for_scene 5
sleep 1
shot windowed
# The windowed canvas scaled to the canvas's place on the screen, with black bars beside it: what full
# screen must show.
windowed_area=$(canvas_area)
saved_x=$win_x saved_y=$win_y saved_w=$win_w saved_h=$win_h
win_x=0 win_y=0 win_w=$screen_w win_h=$screen_h
read -r fx fy fw fh <<< "$(canvas_area)"
win_x=$saved_x win_y=$saved_y win_w=$saved_w win_h=$saved_h
read -r ax ay aw ah <<< "$windowed_area"
convert "$work/windowed.png" -crop "${aw}x${ah}+${ax}+${ay}" +repage -resize "${fw}x${fh}!" \
    -background black -gravity center -extent "${screen_w}x${screen_h}" "$work/expected_full.png" ||
    fail "could not scale the windowed shot"

# Normalised RMSE of two shots, inside a rectangle WxH+X+Y of both when one is given.
difference() {
    local a="$work/$1.png" b="$work/$2.png" out
    [ -n "${3:-}" ] && a="$a[$3]" && b="$b[$3]"
    out=$(compare -metric RMSE "$a" "$b" null: 2>&1)
    out=${out##*(}
    out=${out%)*}
    [[ "$out" =~ ^[0-9.e+-]+$ ]] || fail "could not compare $1 and $2: $out"
    echo "$out"
}
# Takes shot NAME until it is within LIMIT of shot EXPECTED (inside RECT); the window redraws after
# its size changes, which may take a moment under load.
shot_until_like() {
    local name=$1 expected=$2 limit=$3 rect=${4:-} d=''
    for _ in $(seq 20); do
        shot "$name"
        d=$(difference "$expected" "$name" "$rect")
        awk -v d="$d" -v l="$limit" 'BEGIN { exit !(d < l) }' && return 0
        sleep 0.25
    done
    fail "$name differs from $expected by $d (at most $limit expected)"
}

xdotool key F11
wait_window 0 0 "$screen_w" "$screen_h"
# Drawn for the window's real size, the whole canvas shows letterboxed on the screen: a picture
# drawn for another size would be cropped or shifted and differ throughout.
shot_until_like full expected_full 0.08
# The menu button in the top left corner and the inventory bar along the right edge are where the
# letterboxed canvas puts them.
menu="$((56 * fw / 800))x$((56 * fh / 485))+$((fx + 10 * fw / 800))+$((fy + 8 * fh / 485))"
inventory="$((110 * fw / 800))x${fh}+$((fx + 690 * fw / 800))+${fy}"
for rect in "$menu" "$inventory"; do
    d=$(difference expected_full full "$rect")
    awk -v d="$d" 'BEGIN { exit !(d < 0.1) }' || fail "the area $rect does not show what the window showed (difference $d)"
done

xdotool key F11
wait_window "$win_x" "$win_y" "$win_w" "$win_h"
shot_until_like windowed_again windowed 0.02 "${win_w}x${win_h}+${win_x}+${win_y}"

# Alt+Enter is the other full-screen key; taps in full screen go through the same letterbox: the
# cabinet leads to its close view.
xdotool key alt+Return
wait_window 0 0 "$screen_w" "$screen_h"
shot_until_like full_again expected_full 0.08
saved_w=$win_w saved_h=$win_h
win_x=0 win_y=0 win_w=$screen_w win_h=$screen_h
click_canvas 593 254
wait_for_scene 6
win_w=$saved_w win_h=$saved_h

kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
grep -q "Error Log" "$work/game.log" && fail "the game logged an error"
echo "PASS: full screen filled the ${screen_w}x${screen_h} screen and F11 gave the ${win_w}x${win_h} window back"
