#!/bin/bash
# Keyboard play and the hotspot reveal in the real window, without the mouse: Tab draws the focus
# ring, Enter taps, Space held outlines the hotspots and its release takes them away, Escape opens
# the quit dialog and answers it "No". Screenshots are kept in the scratch folder to look at.
# Usage: keyboard_reveal_e2e.sh PELLIMORE_BINARY SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_start "${1:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}" "${2:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}"

# Pixels that differ between two whole shots.
changed() {
    local n
    n=$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1)
    [[ "$n" =~ ^[0-9.e+]+$ ]] || fail "could not compare $1 and $2: $n"
    printf '%.0f' "$n"
}
# Takes shot NAME until it differs from shot BASE by at least MIN pixels (at most MAX when given);
# the window draws a moment after the key.
shot_until_changed() {
    local name=$1 base=$2 min=$3 max=${4:-} n=0
    for _ in $(seq 20); do
        shot "$name"
        n=$(changed "$base" "$name")
        if [ "$n" -ge "$min" ] && { [ -z "$max" ] || [ "$n" -le "$max" ]; }; then return 0; fi
        sleep 0.25
    done
    fail "$name differs from $base by $n pixels (wanted at least $min${max:+, at most $max})"
}
key() { xdotool key "$@"; sleep 0.3; }
screen_pixels=$((screen_w * screen_h))

wait_for_title
# Tab goes over the room's own objects first: the gear, then the play button.
key Tab
key Tab
key Return
wait_for_scene 3
# The first button of the level select is level 1.
key Tab
key Return
wait_for_scene 5
sleep 1
shot room

# One Shift+Tab: a ring round the last object (the sound button), the room otherwise as it was.
key shift+Tab
shot_until_changed focus room 400 $((screen_pixels / 10))

# Space held: every hotspot outlined, many more pixels than the one ring.
focus_pixels=$(changed room focus)
xdotool keydown space
shot_until_changed reveal room $((focus_pixels * 2))
xdotool keyup space
# Released: the outlines are gone and the focus ring is back alone.
for _ in $(seq 20); do
    shot released
    [ "$(changed focus released)" -le 50 ] && break
    sleep 0.25
done
[ "$(changed focus released)" -le 50 ] || fail "the outlines stayed after Space was released"

# Escape without a dialog is the back key: the quit dialog covers the room. Escape again says "No".
key Escape
shot_until_changed quit_dialog released $((screen_pixels / 10))
key Escape
for _ in $(seq 20); do
    shot after_dialog
    [ "$(changed released after_dialog)" -le 50 ] && break
    sleep 0.25
done
[ "$(changed released after_dialog)" -le 50 ] || fail "Escape did not close the quit dialog"

kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
grep -q "Error Log" "$work/game.log" && fail "the game logged an error"
echo "PASS: the focus ring ($focus_pixels pixels), the reveal and Escape on the quit dialog, keys only"
