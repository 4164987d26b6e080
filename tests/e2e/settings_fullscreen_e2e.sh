#!/bin/bash
# The settings' full-screen switch in the real window, on an X screen without a window manager:
# switched on, the window covers the screen and the choice is stored; switched off, the window is
# given back; and a game started with the choice stored opens over the whole screen.
# Usage: settings_fullscreen_e2e.sh PELLIMORE_BINARY SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
win_x=100
win_y=50
win_w=960
win_h=582
e2e_start "${1:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}" "${2:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}"
store="$work/data/pellimore_settings.json"

wait_for_title
click_canvas 765 27    # the gear
sleep 1
shot settings
click_canvas 514 280   # the full-screen switch
wait_window 0 0 "$screen_w" "$screen_h"
grep -q '"fullScreen":true' "$store" || fail "the choice was not stored: $(cat "$store" 2>/dev/null)"

# The switch is now on the screen-sized window's canvas.
saved_x=$win_x saved_y=$win_y saved_w=$win_w saved_h=$win_h
win_x=0 win_y=0 win_w=$screen_w win_h=$screen_h
sleep 1
shot full
click_canvas 514 280
win_x=$saved_x win_y=$saved_y win_w=$saved_w win_h=$saved_h
wait_window "$win_x" "$win_y" "$win_w" "$win_h"
grep -q '"fullScreen":false' "$store" || fail "switching back was not stored: $(cat "$store")"

# A new start with the choice stored covers the screen by itself.
kill "$game_pid" && wait "$game_pid" 2>/dev/null
printf '{"fullScreen": true}' > "$store"
ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$game_bin" --data-dir "$work/data" --log "$work/game.log" >"$work/game.out" 2>&1 &
game_pid=$!
wait_window 0 0 "$screen_w" "$screen_h"
sleep 6
shot started_full
grep -q "Error Log" "$work/game.log" && fail "the game logged an error"
echo "PASS: the settings' switch covered the screen, gave the window back, and held at the next start"
