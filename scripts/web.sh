#!/usr/bin/env bash
# Builds the game for the browser, a folder of static files anyone can host (build/wasm/site), and
# serves it on 127.0.0.1.
#
#   bash scripts/web.sh [--build-only] [PORT]      (PORT defaults to 8000)
#
# Installs what the build needs from Debian first when it is missing (scripts/setup.sh web):
# emscripten (whose JavaScript helpers, the node-acorn package, it finds only through NODE_PATH),
# nlohmann-json, cmake, ninja, python3 for the server and sox for the MP3 copies of the sounds.
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
port=8000
for arg in "$@"; do
  case "$arg" in
    --build-only) build_only=1 ;;
    ''|*[!0-9]*) echo "usage: bash scripts/web.sh [--build-only] [PORT]" >&2; exit 2 ;;
    *) port=$arg ;;
  esac
done

bash scripts/setup.sh web

# Debian's emscripten looks for acorn and its other helpers in Debian's node module folder.
acorn_dir=$(dpkg -L node-acorn | grep -m1 '/acorn$' || true)
export NODE_PATH="${NODE_PATH:-$(dirname "${acorn_dir:-/usr/share/nodejs/acorn}")}"

# One wasm compile takes up to about 1 GB: no more of them than free memory and the cores allow.
cores=$(nproc 2>/dev/null || echo 2)
free_mb=$(awk '/MemAvailable/ {print int($2 / 1024)}' /proc/meminfo 2>/dev/null || echo 4096)
jobs=$(( free_mb / 1024 ))
if [ "$jobs" -gt "$cores" ]; then jobs=$cores; fi
if [ "$jobs" -lt 1 ]; then jobs=1; fi
cmake --preset wasm > /dev/null
cmake --build --preset wasm --target site -j "$jobs"

site=build/wasm/site
echo "The site is $site: copy the folder to any static web server."
if [ "$build_only" -eq 1 ]; then exit 0; fi
echo "Serving it on http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
