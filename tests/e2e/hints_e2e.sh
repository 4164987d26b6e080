#!/bin/bash
# Hints in the real window: H shows the bubble, the third request rings the cabinet the player
# should go to, the bulb in the corner asks too, and a click elsewhere takes bubble and ring away.
# Screenshots are kept in the scratch folder to look at. Usage: hints_e2e.sh PELLIMORE_BINARY SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
e2e_start "${1:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}" "${2:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}"

changed_in() {
    local n
    n=$(compare -metric AE "$work/$1.png[$3]" "$work/$2.png[$3]" null: 2>&1 | cut -d' ' -f1)
    [[ "$n" =~ ^[0-9.e+]+$ ]] || fail "could not compare $1 and $2: $n"
    printf '%.0f' "$n"
}
key() { xdotool key "$@"; sleep 0.5; }
# The bubble's band at the top of the canvas, and the cabinet the ring goes round.
bubble=$(canvas_rect 150 14 534 70)
cabinet=$(canvas_rect 494 96 198 316)

wait_for_title
click_canvas 400 342
wait_for_scene 3
click_canvas 192 178
wait_for_scene 5
sleep 1
shot room

key h
shot tier1
[ "$(changed_in room tier1 "$bubble")" -gt 2000 ] || fail "no bubble at the top after H"
[ "$(changed_in room tier1 "$cabinet")" -lt 200 ] || fail "the cabinet changed at tier 1"

key h
key h
shot tier3
[ "$(changed_in room tier3 "$cabinet")" -gt 1500 ] || fail "no ring round the cabinet at tier 3"

# A click on the bookcase, which does nothing, answers the hint: the room is as it was.
click_canvas 60 300
sleep 0.7
shot answered
[ "$(changed_in room answered "$bubble")" -lt 200 ] || fail "the bubble stayed after a click"
[ "$(changed_in room answered "$cabinet")" -lt 200 ] || fail "the ring stayed after a click"
grep -q "Traced Log:	scene 5 " "$work/game.log" || fail "left the room"

# The bulb in the corner asks for the next hint as H does.
click_canvas 772 457
sleep 0.7
shot bulb
[ "$(changed_in room bulb "$bubble")" -gt 2000 ] || fail "the bulb gave no hint"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
echo "PASS: H and the bulb give hints; the ring marks the cabinet; a click takes them away"
