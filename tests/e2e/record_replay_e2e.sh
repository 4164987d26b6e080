#!/bin/bash
# A session in a tall window, recorded with --record: clicks through the letterbox (one on a bar,
# which hits nothing), the back key's quit dialog answered with the mouse and with Escape, and keys
# of keyboard play. Closed, the recording replays headless to the same scene and level state, which
# its closing checks confirm. Usage: record_replay_e2e.sh PELLIMORE_BINARY SCRATCH_DIR
set -u
source "$(dirname "$0")/lib.sh"
work=${2:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}
# Taller than the canvas: bars above and below.
win_w=640
win_h=700
game_args=(--record "$work/session.script")
e2e_start "${1:?usage: $0 PELLIMORE_BINARY SCRATCH_DIR}" "$work"

wait_for_title
click_canvas 400 342   # play
wait_for_scene 3
click_canvas 192 178   # level 1
wait_for_scene 5
click_canvas 593 254   # the cabinet
wait_for_scene 6
sleep 1
shot tall
# The menu button's corner as a stretched window would show it lies on the top bar here.
timeout 10 xdotool mousemove --sync 30 20 || fail "could not move the pointer"
xdotool click 1
sleep 0.5
xdotool key Escape      # the back key: the quit dialog
sleep 0.5
click_canvas 555 290    # its "No"
sleep 0.5
xdotool key Escape
sleep 0.5
xdotool key Escape      # the dialog's declining button
sleep 0.5
xdotool key Tab Tab Return
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
# Closing the window ends the recording with where the session was.
kill -TERM "$game_pid"
wait "$game_pid"
game_pid=

rec="$work/session.script"
[ -s "$rec" ] || fail "no recording was written"
head -n1 "$rec" | grep -q '^# pellimore ' || fail "the recording has no header: $(head -n1 "$rec")"
grep -qx '#! arg --device' "$rec" && grep -qx '#! arg desktop' "$rec" || fail "the recording names no options"
downs=$(grep -c '^pointer down ' "$rec")
# Three on the canvas; the bar's hit nothing and the dialog's is its answer.
[ "$downs" = 3 ] || fail "$downs presses recorded, not the 3 on the canvas"
grep -q '^dialog 2$' "$rec" || fail "the mouse's answer to the dialog is not recorded as its button"
[ "$(grep -c '^key escape$' "$rec")" = 3 ] || fail "the three Escapes are not recorded"
# The back key and the answer an Escape gives on are part of it: noted again, they would act twice.
grep -q '^key back$' "$rec" && fail "an Escape is recorded twice, as the back key too"
grep -q '^key enter$' "$rec" || fail "Enter is not recorded"
grep -q '^expect scene ' "$rec" || fail "the recording does not end with the state checks"

last_scene=$(sed -n 's/^Traced Log:\tscene \([0-9]*\) $/\1/p' "$work/game.log" | tail -n1)
grep -q "^expect scene $last_scene\$" "$rec" || fail "the recording ends elsewhere than scene $last_scene"
bash "$(dirname "$0")/../scripts/run_script.sh" "$game_bin" "$rec" "$work/replay" >"$work/replay.out" 2>&1 ||
    fail "the replay did not reach the recorded state: $(grep -m3 FAIL "$work/replay.out")"
grep -q FAIL "$work/replay.out" && fail "the replay failed a check: $(grep -m3 FAIL "$work/replay.out")"
echo "PASS: the recorded session (scene $last_scene, $(grep -c '^expect var' "$rec") variables) replayed headless to the same state"
