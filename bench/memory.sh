#!/bin/bash
# Resident memory of the game window beside a bare SDL2 window (the floor), both under one Xvfb at
# 1600x970, so that the figures share the same libraries and the same X server.
#   bench/memory.sh [PELLIMORE_BINARY]      (default: build/release/pellimore)
# Prints VmRSS of both on the title, the level select, rooms of levels 1 and 2 and the first room of
# every later level, the difference, the game's peak during the scene change that led there (how far
# its resident memory rose above where it settled), and the frames over 16 ms that the scene changes
# took. The floor is compiled from
# ../shared/tools/floor.c (relative to the repository root) or $PM_FLOOR_C; without it only the
# game's own figures are printed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tests/xvfb.sh"
game=$(realpath "${1:-$root/build/release/pellimore}")
[ -x "$game" ] || { echo "no game binary at $game (build it first, or give its path)"; exit 1; }
floor_c=${PM_FLOOR_C:-$root/../shared/tools/floor.c}
W=1600
H=970

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pm-memory.XXXXXX")
xvfb_pid=
floor_pid=
game_pid=
cleanup() {
    for pid in $game_pid $floor_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [ -s "$work/game.log" ] && tail -n 20 "$work/game.log"
    exit 1
}

floor=
if [ -f "$floor_c" ] && command -v gcc >/dev/null && command -v sdl2-config >/dev/null; then
    # shellcheck disable=SC2046
    gcc -O2 -o "$work/floor" "$floor_c" $(sdl2-config --cflags --libs) || fail "floor.c does not compile"
    floor=$work/floor
else
    echo "NOTE: no bare window to compare with ($floor_c or gcc/sdl2-config missing): the game's figures only"
fi

xvfb_start "$work" "${W}x${H}" || fail "no X server"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

if [ -n "$floor" ]; then
    "$floor" 2>"$work/floor.log" &
    floor_pid=$!
fi

# Every level is open, so that rooms of later levels can be reached from the level select.
mkdir -p "$work/data"
printf '{"EscChaName": 9}' >"$work/data/pellimore_lek_so_123s.json"
mkdir -p "$work/config"
XDG_CONFIG_HOME=$work/config "$game" --data-dir "$work/data" --log "$work/game.log" >"$work/game.out" 2>&1 &
game_pid=$!

window=$(timeout 30 xdotool search --sync --name '^Pellimore$' | head -n1)
[ -n "$window" ] || fail "no game window appeared"
xdotool windowmove "$window" 0 0
xdotool windowsize "$window" "$W" "$H"
for _ in $(seq 50); do
    xdotool getwindowgeometry "$window" | grep -q "Geometry: ${W}x${H}" && break
    sleep 0.1
done

# The kernel's peak (VmHWM) starts again from the resident memory of now; false where it cannot.
reset_peak() { echo 5 2>/dev/null >"/proc/$game_pid/clear_refs"; }
peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }

scene_lines() { grep -c "Traced Log:	scene " "$work/game.log" 2>/dev/null; }
wait_scene() {
    for _ in $(seq 100); do
        grep -q "Traced Log:	scene $1 " "$work/game.log" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "scene $1 was not entered"
}
# Clicks canvas point (X, Y) and waits until scene N is the newest scene entered.
go() {
    local before
    before=$(scene_lines)
    reset_peak
    xdotool mousemove "$(($1 * W / 800))" "$(($2 * H / 485))" click 1
    for _ in $(seq 100); do
        if [ "$(scene_lines)" -gt "$before" ] &&
           grep "Traced Log:	scene " "$work/game.log" | tail -n1 | grep -q "scene $3 "; then
            return 0
        fi
        sleep 0.1
    done
    fail "clicking canvas ($1, $2) did not lead to scene $3"
}

printf '%-28s %10s %10s %10s %12s\n' "where" "game MB" "floor MB" "game-floor" "change peak"
worst=0
worst_peak=0
peaks=0
measure() {
    # Preloading runs on background threads after each frame: let it settle.
    sleep 2.5
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
    local g f=0 p peak="-"
    g=$(rss_kb "$game_pid")
    p=$(peak_kb "$game_pid")
    # The peak since the click that led here, above where the game settled; only after a click.
    if [ "$2" != start ] && [ "$peaks" -eq 1 ] && [ -n "$p" ]; then
        peak="+$(mb $((p - g)))"
        if [ $((p - g)) -gt "$worst_peak" ]; then worst_peak=$((p - g)); fi
    fi
    [ -n "$floor_pid" ] && f=$(rss_kb "$floor_pid")
    if [ -n "$floor_pid" ]; then
        printf '%-28s %10s %10s %10s %12s\n' "$1" "$(mb "$g")" "$(mb "$f")" "$(mb $((g - f)))" "$peak"
        if [ "$2" = room ] && [ $((g - f)) -gt "$worst" ]; then worst=$((g - f)); fi
    else
        printf '%-28s %10s %10s %10s %12s\n' "$1" "$(mb "$g")" "-" "-" "$peak"
    fi
}

wait_scene 2
sleep 5   # the splash
start_peak=$(peak_kb "$game_pid")
reset_peak && peaks=1
measure "title" start
# Frames before this one include the start and the bench's own resize of the window.
log_lines=$(wc -l <"$work/game.log")
go 400 342 3;  measure "level select" shell
go 192 178 5;  measure "level 1, scene 5 (room)" room
go 593 254 6;  measure "level 1, scene 6 (cabinet)" room
go 48 437 5
go 410 150 8;  measure "level 1, scene 8 (painting)" room
go 48 437 5;   measure "level 1, scene 5 again" room
go 38 36 2
go 400 342 3
go 296 178 13; measure "level 2, scene 13 (room)" room
go 472 197 19; measure "level 2, scene 19" room
# The first room of each later level, through the menu button and the level select.
for level_at in "3:400:178:31" "4:504:178:52" "5:608:178:73" "6:192:310:93" "7:296:310:115" \
                "8:400:310:133" "9:504:310:154" "10:608:310:174"; do
    IFS=: read -r level x y scene <<<"$level_at"
    grep -q "level$(printf '%02d' "$level").json" "$root/assets/layout/index.json" || continue
    go 38 36 2
    go 400 342 3
    go "$x" "$y" "$scene"; measure "level $level, scene $scene" room
done
echo "game peak while starting (VmHWM on the title): $(mb "$start_peak") MB"
slow=$(tail -n +"$((log_lines + 1))" "$work/game.log" | grep -c "slow frame")
echo "frames over 16 ms while changing scenes: $slow"
tail -n +"$((log_lines + 1))" "$work/game.log" | grep "slow frame" | sed 's/^Traced Log:\t/    /' 
if [ -n "$floor_pid" ]; then
    echo "largest difference in a room: $(mb "$worst") MB (budget 40 MB)"
fi
if [ "$peaks" -eq 1 ]; then
    echo "largest peak during a scene change: $(mb "$worst_peak") MB above where the game settled"
else
    echo "NOTE: this kernel cannot restart the peak (/proc/PID/clear_refs): no peaks per scene change"
fi
