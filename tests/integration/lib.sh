# Shared by the integration scripts: a plain static file server on 127.0.0.1 at a free port.

# start_static_server DIR LOG: serves DIR until the script exits; sets `port`, or fails the test.
start_static_server() {
    python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$1" > "$2" 2>&1 &
    server=$!
    trap 'kill $server 2>/dev/null; wait $server 2>/dev/null' EXIT
    port=
    for _ in $(seq 100); do
        port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$2" | head -n1)
        [ -n "$port" ] && return 0
        sleep 0.05
    done
    echo "FAIL: the test server did not start"
    cat "$2"
    exit 1
}
