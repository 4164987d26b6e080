#!/bin/bash
# A player clicks the title's play button in a real window over a 1280x720 screen, the canvas
# letterboxed in it, and sees the level select. Usage: play_button_e2e.sh PELLIMORE_BINARY SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_start "${1:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}" "${2:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}"

wait_for_title
kill -0 "$game_pid" 2>/dev/null || fail "the game ended on its own"

# The canvas keeps its shape: the window is wider than 800:485, so black bars stand at the sides
# and the canvas reaches them.
read -r ax ay aw ah <<< "$(canvas_area)"
[ "$ax" -gt 16 ] || fail "no room for bars in a ${screen_w}x${screen_h} window (canvas at $ax)"
for strip in "16x${screen_h}+0+0" "16x${screen_h}+$((screen_w - 16))+0"; do
    mean=$(identify -format '%[fx:mean]' "$work/title.png[$strip]")
    awk -v m="$mean" 'BEGIN { exit !(m < 0.005) }' || fail "the window's edge $strip is not black (mean $mean): not letterboxed"
done
for strip in "8x${ah}+${ax}+${ay}" "8x${ah}+$((ax + aw - 8))+${ay}"; do
    mean=$(identify -format '%[fx:mean]' "$work/title.png[$strip]")
    awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }' || fail "the canvas's edge $strip is black (mean $mean): the canvas does not reach its bars"
done

# The play button covers canvas x 320..480, y 300..384.
click_canvas 400 342
wait_for_scene 3
sleep 1
shot level_select

# More must change than the play button's own area: a pressed button alone is not the level select.
button_pixels=$(((480 - 320) * aw / 800 * (384 - 300) * ah / 485))
changed=$(changed_pixels title level_select "${screen_w}x${screen_h}+0+0")
if [ "$changed" -le "$button_pixels" ]; then
    fail "the screen barely changed after the click ($changed pixels, the button alone is $button_pixels)"
fi
kill -0 "$game_pid" 2>/dev/null || fail "the game ended after the click"
echo "PASS: the play button opened the level select ($changed pixels changed)"
