#!/bin/bash
# A player walks into level 1, clicks the cabinet's drawer and sees the drawer-code panel with its
# four dials. Usage: drawer_panel_e2e.sh PELLIMORE_BINARY SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_start "${1:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}" "${2:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}"

wait_for_title
click_canvas 400 342   # play
wait_for_scene 3
click_canvas 192 178   # level 1
wait_for_scene 5
click_canvas 593 254   # the cabinet
wait_for_scene 6
sleep 1
shot cabinet
click_canvas 360 310   # the drawer
sleep 1
shot drawer_panel

# The panel stands at canvas (135, 105), 420x270: most of that area must now show it.
panel=$(canvas_rect 135 105 420 270)
pw=${panel%%x*} ph=${panel#*x} ph=${ph%%+*}
area=$((pw * ph))
changed=$(changed_pixels cabinet drawer_panel "$panel")
[ "$changed" -gt $((area / 2)) ] || fail "the drawer-code panel did not appear ($changed of $area pixels changed)"
# Its brass face is warm and bright: the panel area's red channel outweighs its blue.
red=$(identify -format '%[fx:mean.r]' "$work/drawer_panel.png[$panel]")
blue=$(identify -format '%[fx:mean.b]' "$work/drawer_panel.png[$panel]")
awk -v r="$red" -v b="$blue" 'BEGIN { exit !(r > b + 0.15) }' || fail "the panel area does not look like the brass panel (r $red, b $blue)"
grep -q "Error Log" "$work/game.log" && fail "the game logged an error"
echo "PASS: the drawer-code panel opened ($changed of $area pixels changed)"
