#!/usr/bin/env bash
# Builds TARGET of the wasm build (default the headless runner; `site`, the page's program and its
# static files in OUT/site) with Debian's emscripten into OUT, incrementally.
# Exits 77 (skipped) where emscripten or node is missing.
set -euo pipefail
src=$1 out=$2 target=${3:-pellimore-headless}
for tool in emcmake emcc node; do
  if ! command -v "$tool" > /dev/null; then
    echo "skipped: $tool is not installed (bash scripts/setup.sh installs emscripten)"
    exit 77
  fi
done
# Debian's emscripten finds its JavaScript helpers (node-acorn) only through NODE_PATH.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# One wasm compiler takes up to about 1 GB: no more of them than free memory holds, nor than cores.
cores=$(nproc 2>/dev/null || echo 2)
free_mb=$(awk '/MemAvailable/ {print int($2 / 1024)}' /proc/meminfo 2>/dev/null || echo 2048)
jobs=$(( free_mb / 1024 ))
if [ "$jobs" -gt "$cores" ]; then jobs=$cores; fi
if [ "$jobs" -lt 1 ]; then jobs=1; fi
mkdir -p "$out"
# Configured every time: the tree's programs are found at configure time, and it takes seconds.
emcmake cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLIMORE_TESTS=OFF > "$out.configure.log" 2>&1 ||
  { cat "$out.configure.log"; exit 1; }
cmake --build "$out" --target "$target" -j "$jobs"
