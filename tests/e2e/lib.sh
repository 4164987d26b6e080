# Shared steps of the window tests: a private Xvfb screen, the game in it, clicks at canvas points.
# Source it, then call e2e_start GAME_BINARY SCRATCH_DIR.
screen_w=1280
screen_h=720
game_args=()

for tool in Xvfb xdotool import compare identify; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

fail() {
    echo "FAIL: $*"
    for f in game.log game.out; do
        if [ -s "$work/$f" ]; then
            echo "--- $f"
            cat "$work/$f"
        fi
    done
    exit 1
}

xvfb_pid=
game_pid=
e2e_cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}

# Starts Xvfb and the game, and makes the window cover the whole 1280x720 screen.
e2e_start() {
    game_bin=$1
    work=$2
    mkdir -p "$work"
    rm -rf "$work/data" "$work"/{game.log,game.out,display,xvfb.log} "$work"/*.png
    mkdir -p "$work/data"
    # A test may prepare the data folder (stores) before the game starts.
    if declare -F seed_data >/dev/null; then seed_data "$work/data"; fi
    trap e2e_cleanup EXIT

    # Xvfb picks a display number nobody uses and tells it, so parallel runs never collide.
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not report a display"
    export DISPLAY=":$(head -n1 "$work/display")"

    # The window system's own libraries leak at exit; that is not the game's to report.
    ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        "$game_bin" --data-dir "$work/data" --log "$work/game.log" "${game_args[@]}" >"$work/game.out" 2>&1 &
    game_pid=$!

    window=$(timeout 30 xdotool search --sync --name '^Pellimore$' | head -n1)
    [ -n "$window" ] || fail "no Pellimore window appeared"
    timeout 10 xdotool windowsize --sync "$window" "$screen_w" "$screen_h"
    timeout 10 xdotool windowmove "$window" 0 0
    sleep 1
    geometry=$(xdotool getwindowgeometry "$window")
    echo "$geometry" | grep -q "Position: 0,0" || fail "window not at 0,0: $geometry"
    echo "$geometry" | grep -q "Geometry: ${screen_w}x${screen_h}" || fail "window not ${screen_w}x${screen_h}: $geometry"
}

# A screenshot of the whole screen as $work/NAME.png.
shot() { import -window root "$work/$1.png" || fail "no screenshot $1"; }

# Waits until the splash is gone: the screen then differs from a shot taken while it covered the title.
wait_for_title() {
    shot splash
    sleep 5.5
    for _ in $(seq 40); do
        shot title
        compare -metric AE "$work/splash.png" "$work/title.png" null: 2>/dev/null || return 0
        sleep 0.5
    done
    fail "the splash never went away"
}

# A click at canvas point (X, Y), stretched to the window.
click_canvas() {
    local x=$(($1 * screen_w / 800)) y=$(($2 * screen_h / 485))
    timeout 10 xdotool mousemove --sync "$x" "$y" || fail "could not move the pointer"
    sleep 0.3
    xdotool click 1
}

# Waits until the console shows the game entered scene N.
wait_for_scene() {
    for _ in $(seq 50); do
        grep -q "Traced Log:	scene $1 " "$work/game.log" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "scene $1 was not entered"
}

# Pixels that differ between two shots inside a window rectangle WxH+X+Y.
changed_pixels() {
    local n
    n=$(compare -metric AE "$work/$1.png[$3]" "$work/$2.png[$3]" null: 2>&1 | cut -d' ' -f1)
    [[ "$n" =~ ^[0-9.e+]+$ ]] || fail "could not compare the screenshots: $n"
    printf '%.0f' "$n"
}
