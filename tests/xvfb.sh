# Sourced by the scripts that run the real window: starts Xvfb on a display number nobody uses (it
# picks one and tells it, so parallel runs never collide).
#   xvfb_start DIR WxH   sets xvfb_pid and exports DISPLAY; on failure prints why and returns 1.
# DIR keeps the server's log (xvfb.log) and the display it told (display).
xvfb_start() {
    local dir=$1 screen=$2
    rm -f "$dir/display"
    exec 3>"$dir/display"
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$dir/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$dir/display" ]; then
        echo "Xvfb did not report a display: $(cat "$dir/xvfb.log")"
        return 1
    fi
    export DISPLAY=":$(head -n1 "$dir/display")"
}
