#!/bin/bash
# A recorded session in a wide window killed outright: the lines written before the kill replay
# headless to the scene the window was on. Usage: record_killed_e2e.sh PELLIMORE_BINARY SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
work=${2:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}
game_args=(--record "$work/session.script")
e2e_start "${1:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}" "$work"

wait_for_title
click_canvas 400 342   # play
wait_for_scene 3
click_canvas 192 178   # level 1
wait_for_scene 5
click_canvas 593 254   # the cabinet
wait_for_scene 6
click_canvas 360 310   # the drawer
sleep 1
shot wide
kill -KILL "$game_pid"
wait "$game_pid" 2>/dev/null
game_pid=

rec="$work/session.script"
grep -q '^expect ' "$rec" && fail "a killed session wrote its closing checks"
[ "$(grep -c '^pointer up ' "$rec")" = 4 ] || fail "not every click before the kill is in the recording"
last_scene=$(sed -n 's/^Traced Log:\tscene \([0-9]*\) $/\1/p' "$work/game.log" | tail -n1)
cp "$rec" "$work/checked.script"
echo "expect scene $last_scene" >>"$work/checked.script"
echo "expect shown sahtelkoodid yes" >>"$work/checked.script"
bash "$(dirname "$0")/../scripts/run_script.sh" "$game_bin" "$work/checked.script" "$work/replay" >"$work/replay.out" 2>&1 ||
    fail "the replay of what the kill left did not reach scene $last_scene: $(grep -m3 FAIL "$work/replay.out")"
echo "PASS: the killed session's recording replayed to scene $last_scene with the drawer's panel open"
