#!/bin/bash
# CPU of the game's audio thread on the still title, beside a bare SDL window with an audio device
# open (../shared/tools/floor.c --audio), all under one Xvfb with SDL's dummy audio driver (another
# with SDL_AUDIODRIVER=NAME).
#   bench/audio_idle.sh [PELLIMORE_BINARY] [SECONDS]   (default: build/release/pellimore, 30 s)
# Prints, as a share of one core, the audio thread and the whole process: with the sound on, with
# music and effects at 0 in the player's settings, and after a click on the sound button.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tests/xvfb.sh"
game=$(realpath "${1:-$root/build/release/pellimore}")
seconds=${2:-30}
[ -x "$game" ] || { echo "no game binary at $game (build it first, or give its path)"; exit 1; }
floor_c=${PM_FLOOR_C:-$root/../shared/tools/floor.c}

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/pm-audio.XXXXXX")
xvfb_pid=
run_pid=
cleanup() {
    for pid in $run_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

xvfb_start "$work" 1600x970 || fail "no X server"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# Nanoseconds of CPU the threads of process $1 whose name starts with $2 (all of them: "") have used.
cpu_ns() {
    local total=0 t name
    for t in /proc/"$1"/task/*; do
        name=$(cat "$t/comm" 2>/dev/null) || continue
        [[ "$name" == "$2"* ]] || continue
        if [ -r "$t/schedstat" ]; then
            total=$((total + $(cut -d' ' -f1 "$t/schedstat")))
        else
            # Clock ticks of user and system time, where the kernel keeps no schedstat.
            total=$((total + $(awk '{ print ($14 + $15) * 10000000 }' "$t/stat")))
        fi
    done
    echo "$total"
}
percent() { awk -v ns="$1" -v s="$seconds" 'BEGIN { printf "%.3f %%", ns / (s * 1e7) }'; }

# Measures the running process for $seconds and prints one line named $1.
measure() {
    local a0 p0 a1 p1
    a0=$(cpu_ns "$run_pid" SDLAudio)
    p0=$(cpu_ns "$run_pid" "")
    sleep "$seconds"
    kill -0 "$run_pid" 2>/dev/null || fail "$1: the process ended"
    a1=$(cpu_ns "$run_pid" SDLAudio)
    p1=$(cpu_ns "$run_pid" "")
    printf '%-34s %14s %14s\n' "$1" "$(percent $((a1 - a0)))" "$(percent $((p1 - p0)))"
}
stop_run() {
    kill "$run_pid" 2>/dev/null && wait "$run_pid" 2>/dev/null
    run_pid=
}

# Starts the game on a fresh data folder holding the settings $1 (none: "") and waits for the title.
start_game() {
    rm -rf "$work/data" "$work/config" "$work/game.log"
    mkdir -p "$work/data" "$work/config"
    if [ -n "$1" ]; then
        printf '%s' "$1" >"$work/data/pellimore_settings.json"
        cp "$work/data/pellimore_settings.json" "$work/config/"
    fi
    XDG_CONFIG_HOME=$work/config "$game" --data-dir "$work/data" --log "$work/game.log" >"$work/game.out" 2>&1 &
    run_pid=$!
    for _ in $(seq 100); do
        grep -q "Traced Log:	scene 2 " "$work/game.log" 2>/dev/null && break
        sleep 0.1
    done
    grep -q "Traced Log:	scene 2 " "$work/game.log" 2>/dev/null || fail "the title did not come"
    window=$(timeout 30 xdotool search --sync --name '^Pellimore$' | head -n1)
    [ -n "$window" ] || fail "no game window appeared"
    xdotool windowmove "$window" 0 0 windowsize "$window" 1600 970
    # The splash, and the first pictures rasterised.
    sleep 7
}

printf '%-34s %14s %14s\n' "${seconds} s on a still screen" "audio thread" "whole process"
if [ -f "$floor_c" ] && command -v gcc >/dev/null && command -v sdl2-config >/dev/null; then
    # shellcheck disable=SC2046
    gcc -O2 -o "$work/floor" "$floor_c" $(sdl2-config --cflags --libs) || fail "floor.c does not compile"
    "$work/floor" --audio 2>"$work/floor.log" &
    run_pid=$!
    sleep 2
    measure "bare window, audio device open"
    stop_run
else
    echo "NOTE: no bare window to compare with ($floor_c or gcc/sdl2-config missing)"
fi

start_game ""
measure "game, sound on"
stop_run

start_game '{"music": 0, "effects": 0}'
measure "game, music and effects at 0"
stop_run

start_game ""
# The sound button, at the top left of every scene.
xdotool mousemove $((100 * 2)) $((36 * 2)) click 1
sleep 1
measure "game, sound button off"
stop_run
