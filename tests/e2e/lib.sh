# Shared steps of the window tests: a private Xvfb screen, the game in it, clicks at canvas points.
# Source it, then call e2e_start GAME_BINARY SCRATCH_DIR. A test may set the window's place and size
# (win_x, win_y, win_w, win_h) before; by default the window covers the whole screen.
. "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"
screen_w=1280
screen_h=720
game_args=()
win_x=0
win_y=0
win_w=
win_h=

for tool in Xvfb xdotool import compare identify convert; do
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

# Starts Xvfb and the game, and puts the window in its place (by default over the whole screen).
e2e_start() {
    game_bin=$1
    work=$2
    mkdir -p "$work"
    rm -rf "$work/data" "$work"/{game.log,game.out,display,xvfb.log} "$work"/*.png
    mkdir -p "$work/data"
    # A test may prepare the data folder (stores) before the game starts.
    if declare -F seed_data >/dev/null; then seed_data "$work/data"; fi
    trap e2e_cleanup EXIT

    xvfb_start "$work" "${screen_w}x${screen_h}" || fail "no X server"

    # The window system's own libraries leak at exit; that is not the game's to report.
    ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        "$game_bin" --data-dir "$work/data" --log "$work/game.log" "${game_args[@]}" >"$work/game.out" 2>&1 &
    game_pid=$!

    : "${win_w:=$screen_w}" "${win_h:=$screen_h}"
    place_window "$win_x" "$win_y" "$win_w" "$win_h"
}

# "X Y W H" of the game's window as the X server has it; empty while there is none.
window_state() {
    xdotool getwindowgeometry "$window" 2>/dev/null |
        sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p; s/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p' | tr '\n' ' ' |
        sed 's/ $//'
}

# Waits until the X server shows the window mapped at X,Y with size WxH. With PLACE it also asks for
# that place and size, again now and then: a game still starting under load may miss a first request.
wait_window() {
    local want="$1 $2 $3 $4" place=${5:-} state='' asked=-10
    for i in $(seq 150); do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
        # Only a mapped window: one that is still being made has no place yet.
        window=$(xdotool search --onlyvisible --name '^Pellimore$' 2>/dev/null | tail -n1)
        if [ -n "$window" ]; then
            state=$(window_state)
            [ "$state" = "$want" ] && return 0
            if [ -n "$place" ] && [ $((i - asked)) -ge 10 ]; then
                asked=$i
                xdotool windowsize "$window" "$3" "$4" 2>/dev/null
                xdotool windowmove "$window" "$1" "$2" 2>/dev/null
            fi
        fi
        sleep 0.2
    done
    fail "the window is not at $want but at: ${state:-no window}"
}
place_window() { wait_window "$1" "$2" "$3" "$4" place; }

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

# Where the canvas lies in the window, as "X Y W H" in screen pixels: the largest rectangle of the
# canvas's shape, centred, with black bars around it (the desktop's letterbox); the whole window when
# a test sets canvas_fit=stretch (the phone devices).
canvas_fit=letterbox
canvas_area() {
    if [ "$canvas_fit" = stretch ]; then
        echo "$win_x $win_y $win_w $win_h"
        return
    fi
    awk -v x="$win_x" -v y="$win_y" -v w="$win_w" -v h="$win_h" 'BEGIN {
        s = w / 800 < h / 485 ? w / 800 : h / 485
        aw = int(800 * s + 0.5); ah = int(485 * s + 0.5)
        if (aw > w) aw = w; if (ah > h) ah = h
        printf "%d %d %d %d\n", x + int((w - aw) / 2), y + int((h - ah) / 2), aw, ah }'
}

# The screen pixels of canvas rectangle X Y W H, as an ImageMagick geometry WxH+X+Y.
canvas_rect() {
    local ax ay aw ah
    read -r ax ay aw ah <<< "$(canvas_area)"
    echo "$(($3 * aw / 800))x$(($4 * ah / 485))+$((ax + $1 * aw / 800))+$((ay + $2 * ah / 485))"
}

# A click at canvas point (X, Y), through the canvas's place in the window.
click_canvas() {
    local ax ay aw ah
    read -r ax ay aw ah <<< "$(canvas_area)"
    local x=$((ax + $1 * aw / 800)) y=$((ay + $2 * ah / 485))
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
